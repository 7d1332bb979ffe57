#pragma once

#include <QString>

class QWidget;

// The modal Open and Save file dialogs, set up as the windows set them: FileName,
// DialogTitle and Filter ("description|pattern", patterns in the "*.*" form where "*.*"
// means every file). A cancelled dialog leaves FileName empty and raises no error.
class CommonDialog {
public:
    explicit CommonDialog(QWidget* owner);

    QString FileName;
    QString DialogTitle;
    QString Filter;

    void ShowOpen();
    void ShowSave();

private:
    QString qtFilter() const;

    QWidget* m_owner;
};
