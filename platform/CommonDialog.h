#pragma once

#include <QString>

class QWidget;

// The modal Open and Save file dialogs, set up as the windows set them: FileName,
// DialogTitle, CancelError and Filter ("description|pattern", patterns in the "*.*" form
// where "*.*" means every file). A cancelled dialog leaves FileName empty; with no
// exceptions in the program, cancelling never raises an error, whatever CancelError says.
class CommonDialog {
public:
    explicit CommonDialog(QWidget* owner);

    QString FileName;
    QString DialogTitle;
    bool CancelError = false;
    QString Filter;

    void ShowOpen();
    void ShowSave();

private:
    QString qtFilter() const;

    QWidget* m_owner;
};
