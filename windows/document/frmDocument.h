#pragma once

#include <QMdiSubWindow>

class DocumentHost;
class PictureBox;
class RichTextBox;

// A document window: a child window of the frame that one text box fills.
class frmDocument : public QMdiSubWindow {
    Q_OBJECT
public:
    frmDocument();

    RichTextBox* rtfText = nullptr;
    // The frame; set as the last step of opening the window.
    DocumentHost* parentFrm = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Resize();

    PictureBox* m_surface = nullptr;
};
