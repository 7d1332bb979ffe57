#pragma once

#include "files/FileFormat.h"
#include "platform/Twips.h"
#include "textview/ReplacedMarks.h"
#include "textview/TextView.h"

class QMimeData;

// The text box of every text area: plain text only, with the operations the windows rely
// on. Window code uses only what this class declares.
//
// Position model: Text() joins lines with CR LF, and every position (SelStart, SelLength,
// Find and its start) counts the UTF-16 characters of Text() from 0, so a line break
// counts two. Any line break set as text (CR LF, a lone CR, a lone LF or a paragraph
// separator, U+2029) becomes one line break of the box. Measures (Move, Width, Height, the
// right margin, mouse positions) are in twips.
//
// The box is a TextView (the editor component of textview/), which shows only the lines on
// the screen, so that a file of hundreds of megabytes opens in about the time its decoding
// takes.
class RichTextBox : public TextView {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString Text() const;
    // Replaces all content. On a box that holds text this is one undoable edit, so the old
    // text comes back with one undo; the caret stands after the part that differs. A text
    // moved in is kept as it is when most of it differs, and let go otherwise, so that a
    // long text is never held twice beside the box's own.
    void setText(QString text);
    // The same, but the view stays where it was: the top line and the caret's line and column
    // (limited to the new text), and so on the undo and redo of the edit. For a command that
    // rewrites the whole text, such as a replace-all; where it tells its replacements, the
    // marks of the characters it did not replace stay with them (a line's own break, a
    // character's own code).
    void setTextInPlace(QString text, const Replacements& replacements = {});
    // Adds text at the end as one undoable edit: the same as setting Text() + text, at the
    // cost of the added text only.
    void appendText(const QString& text);

    int SelStart() const;
    // Places the caret, with nothing selected.
    void setSelStart(int start);
    int SelLength() const;
    // Selects length characters from SelStart; 0 leaves no selection.
    void setSelLength(int length);
    QString SelText() const;
    // Replaces the selection with text as text from outside the box is taken in
    // (ForeignText): a lone surrogate becomes U+FFFD.
    void setSelText(const QString& text);

    // Searches Text() from start for str, letter case respected. Selects the first match
    // and returns its position, or returns -1. An empty str finds nothing. A line break in
    // str (CR LF, a lone CR or LF, U+2029) matches a line break of the box, as it would
    // become one if set as text.
    int Find(const QString& str, int start);

    // Moves the caret up to, not including, the nearest character that is a member of
    // characterSet (negate false) or that is not (negate true): forward from the end of the
    // selection, or backward from its start, stopping just after that character. A line
    // break is one character here, a member when the set holds CR or LF. Without such a
    // character the caret goes to the end or the start of the text.
    void UpTo(const QString& characterSet, bool forward, bool negate);
    // Extends the selection over the characters that are members of characterSet (negate
    // false) or that are not (negate true): forward from its end or backward from its start.
    void Span(const QString& characterSet, bool forward, bool negate);

    // The box and its file (RichTextBox_file.cpp). The box remembers the format of the file
    // it read (FileFormat: encoding, byte order mark, line breaks) and, with its text, what
    // the file held beyond the characters (OriginalForm), so that a save writes an untouched
    // text as the very bytes it was read from and an edit changes only what was edited. A
    // new box is Shift_JIS with CR LF.

    // Reads a file in the format it is found to be in and starts a fresh undo history. On
    // failure *error says why, naming the path: a file that cannot be read leaves the box
    // as it was, a text too large for the memory leaves it empty. *notice gets what the user
    // should hear of the file beside its text (the copy of its old content that a save cut
    // off left), or nothing.
    bool LoadFile(const QString& path, QString* error = nullptr, QString* notice = nullptr);
    // Writes Text() in the box's format (fileType 1: plain text), replacing the file
    // atomically where the file allows it, else in place after a copy of the old content
    // (see TextFile). A character the encoding cannot hold refuses the save and the file
    // stays as it was; *error names the character and its line.
    bool SaveFile(const QString& path, int fileType, QString* error = nullptr);
    // Adds CR LF and the file's text at the end, as one undoable edit, and takes the file's
    // format. On failure the box stays as it was and *error says why.
    bool appendFile(const QString& path, QString* error = nullptr);
    // Reads the file again in the given encoding, in place of the whole text, as one edit
    // that undo takes back (the format with it). On failure the box stays as it was.
    bool reopenFile(const QString& path, Encoding encoding, QString* error = nullptr);

    FileFormat fileFormat() const;
    // Whether the text holds line breaks of another kind than the format's.
    bool hasMixedBreaks() const;
    // The encoding and byte order mark the next save writes.
    void setSaveEncoding(Encoding encoding, bool byteOrderMark);
    // Makes every line break of the text one of the given kind when saved.
    void setLineBreaks(LineBreak lineBreak);

    // The width, from the left edge of the text, at which lines wrap; a negative width is
    // refused.
    bool setRightMargin(Twips margin);

    bool Visible() const;
    using TextView::setVisible;
    bool Move(Twips left, Twips top, Twips width, Twips height);
    Twips Width() const;
    Twips Height() const;
    bool setHeight(Twips height);
    // Where a point of the box in twips, as MouseDown gives it, stands on the screen.
    QPoint ScreenPoint(Twips x, Twips y) const;

signals:
    // button and shift are bit sets: left 1, right 2, middle 4; Shift 1, Ctrl 2, Alt 4. x and
    // y are where the mouse was pressed; for the context-menu key (or Shift+F10), which
    // counts as the right button, where the caret is.
    void MouseDown(int button, int shift, Twips x, Twips y);
    // Something was dropped on the box; the box itself inserts nothing.
    void OLEDragDrop(const QMimeData* data);
    // The format of the box's file, or whether its breaks are mixed, changed.
    void formatChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether the view follows a change of the text to its end, or stays where it was.
    enum class View { FollowsChange, StaysInPlace };
    void changeText(QString text, View view, const Replacements& replacements = {});
    // Runs work as attempt does, the view settled after a failure, but without the box's
    // message: for an edit whose failure the caller tells (reading a file). Whether it ran
    // through.
    bool attemptQuietly(const std::function<void()>& work);
    void emitMouseDown(int button, Qt::KeyboardModifiers modifiers, QPointF inBox);
    void menuKeyPressed(Qt::KeyboardModifiers modifiers);
    qsizetype scan(qsizetype from, bool forward, const QString& characterSet,
                   bool stopOnMember) const;
    // Emits formatChanged when the format or hasMixedBreaks() differs from what it last told.
    void tellFormatChange();

    // What formatChanged last told, at first a new box's.
    FileFormat m_toldFormat;
    bool m_toldMixedBreaks = false;
};
