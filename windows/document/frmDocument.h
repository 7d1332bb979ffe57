#pragma once

#include <QMdiSubWindow>

class PictureBox;
class RichTextBox;
class frmMain;

// A document window: a child window of the frame that one text box fills.
class frmDocument : public QMdiSubWindow {
    Q_OBJECT
public:
    frmDocument();

    RichTextBox* rtfText = nullptr;
    // The frame; set as the last step of opening the window.
    frmMain* parentFrm = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();
    void Form_DblClick();
    void Form_KeyDown(int keyCode, int shift);
    void Form_Resize();
    void Form_Unload();
    void rtfText_MouseDown(int button, int shift, double x, double y);

    PictureBox* m_surface = nullptr;
};
