#pragma once

#include "platform/Picture.h"
#include "platform/Twips.h"

#include <QMdiSubWindow>
#include <optional>

class QMimeData;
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

    // The window's outer size, frame included, when its inner area has its design size.
    QSize designSize() const;
    // Activates the window in its frame and gives the keyboard focus to its box (to the
    // window itself while the box is hidden), as focusing a form focuses its control.
    void SetFocus();

    // Takes in one file: a text file is appended to the text, a picture shown behind it.
    void ProcessFile(const QString& FileName);

    // Hides the box and shows the picture at path behind it. A picture that cannot be
    // loaded shows the box again with a message in place of its text; false then.
    bool showPicture(const QString& path);
    // The picture shown behind the box, with the path it came from.
    const std::optional<Picture>& picture() const { return m_picture; }
    // The file the box's text is read from and saved to: the window's caption, the only
    // record of it, unless the caption still begins with "Document" (no file yet) or names
    // the picture shown, which the text must never be written over or read from; empty then.
    QString textFile() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();
    void Form_DblClick();
    void Form_KeyDown(int keyCode, int shift);
    void Form_Resize();
    void Form_Unload();
    void rtfText_MouseDown(int button, int shift, Twips x, Twips y);
    void rtfText_OLEDragDrop(const QMimeData* mimeData);
    void setPicture(const Picture& picture);

    PictureBox* m_surface = nullptr;
    std::optional<Picture> m_picture;
};
