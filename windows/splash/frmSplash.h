#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The splash window: the program's title, version and maker, shown during start-up and
// again, with its close button, as the About box.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    // The splash window, created (and loaded) first if it does not exist: the windowing
    // system may have closed and so destroyed it.
    static frmSplash* instance();

    QLabel* lblTitle = nullptr;
    QLabel* lblVer = nullptr;
    QLabel* lblCopy = nullptr;
    QPushButton* cmdClose = nullptr;

    // Shows the splash without waiting and returns once it has been painted on screen.
    void showPainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    frmSplash();

    void Form_Load();
    void Form_MouseDown();
    void Form_Click();
    void Form_LostFocus();
    void cmdClose_Click();

    QLabel* addLabel(const QString& text, const QFont& font);
    void placeControls();

    bool m_painted = false;
};
