#pragma once

#include "textview/LazySelection.h"
#include "textview/LineLayouts.h"
#include "textview/TextBuffer.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTextLine>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

// A plain text editor showing a TextBuffer. It lays out and paints only the pieces of lines
// on the screen (LinePiece), so that a text of hundreds of megabytes, or a line of tens of
// megabytes, opens, scrolls and edits as fast as a short one. Positions are the buffer's:
// UTF-16 indexes into a text whose lines end in CR LF; the caret never stands between the CR
// and the LF. The view scrolls vertically by rows, so that wrapping never needs more than
// the screen laid out.
class TextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);

    const TextBuffer& buffer() const { return m_buffer; }
    // The pieces the view keeps laid out, to see what it holds without laying out more.
    const LineLayouts& layouts() const { return m_layouts; }
    // Shows text, its line breaks CR LF, with a fresh undo history and the caret at the
    // start.
    void load(QString text);
    // The same for a text in pieces made by the buffer (TextBuffer::piece), with the marks and
    // the attribute of the text.
    void load(std::vector<TextBuffer::Piece> pieces, TextMarks marks = {}, quint32 attribute = 0);
    // Replaces [from, to) with text, its line breaks CR LF, as an undo step of its own, and
    // puts the caret after it. Out of memory, it throws std::bad_alloc and changes nothing.
    void replace(qsizetype from, qsizetype to, const QString& text);
    // The same, the new characters coming with their marks and the text taking a new
    // attribute, in the same undo step.
    void replace(qsizetype from, qsizetype to, const QString& text, TextMarks marks,
                 quint32 attribute);
    // Replaces [from, to) with text as one undo step, but the view stays where it was: the
    // top row's line and the caret's line and column are kept, each limited to the new text,
    // with nothing selected; the undo and redo of the step keep them in the same way. For a
    // command that rewrites much of the text, such as a replace-all, after which the user
    // reads on where they were. Out of memory, it throws std::bad_alloc and changes nothing.
    void replaceInPlace(qsizetype from, qsizetype to, const QString& text);
    // The same, the new characters coming with their marks (relative to from).
    void replaceInPlace(qsizetype from, qsizetype to, const QString& text, TextMarks marks);
    // The threads the view may spread long work over, such as a copy of a long text.
    void setThreads(TextThreads threads) { m_buffer.setThreads(std::move(threads)); }
    // Runs a command that may not get the memory it needs, as the view's own commands (keys,
    // the clipboard, undo) all are: when it throws std::bad_alloc, the view emits
    // outOfMemory. Whether it ran through.
    bool attempt(const std::function<void()>& command);
    // Changes the text's attribute, or every mark's value, outside the undo history.
    void setTextAttribute(quint32 attribute) { m_buffer.setAttribute(attribute); }
    void changeMarks(quint32 (*change)(quint32)) { m_buffer.changeMarks(change); }

    qsizetype anchor() const { return m_anchor; }
    qsizetype caret() const { return m_caret; }
    qsizetype selectionStart() const { return std::min(m_anchor, m_caret); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_caret); }
    QString selectedText() const;
    // Selects from anchor to caret, each limited to the text and moved out of a line break,
    // and scrolls the caret into view.
    void setSelection(qsizetype anchor, qsizetype caret);

    // Scrolls the row that shows position to the top of the screen, or as near the top as
    // the last screenful lets it come.
    void scrollToTop(qsizetype position);

    // Lines wrap at this width in pixels, or at the view's width when that is narrower; 0
    // wraps them at the view's width.
    void setWrapWidth(int pixels);
    // Where the caret stands when at position, in the viewport's coordinates; an empty
    // rectangle when position is off the screen.
    QRect cursorRect(qsizetype position) const;
    // The position nearest to point, in the viewport's coordinates: between characters by
    // default, or on the character under it.
    qsizetype
    positionAt(QPointF point,
               QTextLine::CursorPosition where = QTextLine::CursorBetweenCharacters) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();

signals:
    // The characters [position, position + removed) of the text became added characters.
    void contentsChange(qsizetype position, qsizetype removed, qsizetype added);
    // The caret or the anchor moved.
    void selectionChanged();
    // A command did not get the memory it needed. The view's edits allocate before they
    // change anything, so the text, the clipboard and the undo history are as they were;
    // only when the memory ran out as the view followed a change already made does that
    // change stand, whole.
    void outOfMemory();

protected:
    void settleAfterFailure();
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab types a tab rather than moving the focus on.
    bool focusNextPrevChild(bool next) override;

private:
    enum class Motion {
        PreviousCharacter,
        NextCharacter,
        PreviousWord,
        NextWord,
        PreviousRow,
        NextRow,
        PreviousPage,
        NextPage,
        RowStart,
        RowEnd,
        TextStart,
        TextEnd,
    };

    // Where the view stands in lines and columns, which an edit leaves as they are.
    struct Place {
        LineColumn top;
        LineColumn caret;
        bool caretShown = false;
    };

    // Editing (TextView.cpp).
    // The selection for the clipboard, its line breaks LF.
    std::unique_ptr<QMimeData> selectionData() const;
    void edit(qsizetype from, qsizetype to, const QString& text, TextBuffer::EditKind kind);
    void replaceSelection(const QString& text, TextBuffer::EditKind kind);
    Place place() const;
    // Shows a change made to the buffer: with the view where it stood before (the place)
    // when the change is one in place, otherwise as applyChangeAt does with the caret after
    // the change.
    void applyChange(const TextChange& change, const Place& before);
    // Shows a change with the caret at caret, scrolled into view; the top row keeps its text.
    void applyChangeAt(const TextChange& change, qsizetype caret);
    // Shows a change with the top row starting at top (or the row that holds it) and the
    // caret at caret; revealCaret scrolls the caret into view.
    void showChange(const TextChange& change, qsizetype top, qsizetype caret, bool revealCaret);
    void placeCaret(qsizetype anchor, qsizetype caret);
    void movePreeditToCaret();
    void restartBlinking();

    // Keys and input methods (TextView_keys.cpp).
    std::function<void()> actionFor(const QKeyEvent* event);
    void typeText(const QString& text);
    void typeLineBreak();
    // Deletes the selection, or else the characters between the caret and end(caret).
    void deleteSelectionOrUpTo(qsizetype (TextView::*end)(qsizetype) const);
    void showPreedit(const QInputMethodEvent* event);
    // The part of the caret's line that an input method sees: [first, second).
    std::pair<qsizetype, qsizetype> surroundingText() const;

    // Caret motions (TextView_motion.cpp).
    void moveCaret(Motion motion, bool select);
    qsizetype target(Motion motion) const;
    qsizetype rowsAway(qsizetype from, int rows, qreal x) const;
    qsizetype rowEnd(qsizetype position) const;
    qsizetype nextCharacter(qsizetype position) const;
    qsizetype previousCharacter(qsizetype position) const;
    qsizetype previousCodePoint(qsizetype position) const;
    qsizetype nextWord(qsizetype position) const;
    qsizetype previousWord(qsizetype position) const;
    qsizetype step(qsizetype position, bool forward, QTextLayout::CursorMode mode) const;
    std::pair<qsizetype, qsizetype> wordAt(qsizetype position) const;
    int pageRows() const;

    // A position as the layout of its piece sees it.
    struct Spot {
        qsizetype line = 0;
        LinePiece piece;
        int offset = 0; // into the piece's layout
    };
    // A row of the screen: one row of a piece's layout.
    struct Row {
        qsizetype line = 0;
        LinePiece piece;
        int number = 0;
    };
    // A piece on the screen, its top in the viewport's coordinates.
    struct ShownPiece {
        qsizetype line = 0;
        LinePiece piece;
        const QTextLayout* layout = nullptr;
        qreal top = 0;
    };

    // Where lines and positions stand on the screen (TextView_geometry.cpp).
    Spot spotOf(qsizetype position) const;
    // Where the caret is drawn: within the preedit text, if any.
    Spot caretSpot() const;
    qsizetype positionIn(qsizetype line, const LinePiece& piece, int layoutOffset) const;
    const QTextLayout& layoutOf(qsizetype line, const LinePiece& piece) const;
    int rowsOf(qsizetype line, const LinePiece& piece) const;
    QTextLine textLineOf(const Row& row) const;
    Row rowOf(const Spot& spot) const;
    qsizetype rowStart(const Row& row) const;
    // Where the row that shows position starts.
    qsizetype rowStartAt(qsizetype position) const;
    std::optional<Row> nextRow(const Row& row) const;
    std::optional<Row> previousRow(const Row& row) const;
    qsizetype topLine() const;
    qreal contentX() const;
    qreal textWidth() const;
    // Calls visit with each piece on the screen from the top down, until it returns false.
    void forEachShownPiece(const std::function<bool(const ShownPiece&)>& visit) const;
    std::optional<qreal> pieceTop(qsizetype line, const LinePiece& piece) const;
    QRect caretRect(const QTextLayout& layout, qreal top, int layoutOffset) const;

    // Scrolling (TextView_geometry.cpp). The vertical scroll bar counts positions (in
    // units, for a text too long for an int), so that any row of any line is reached in a
    // logarithm of the text; the top of the screen is always the start of a row.
    void updateScrollBars();
    // Gives the scroll bar its exact range, once the last screenful is laid out.
    void settleScrollRange();
    // Moves the scroll bar by rows for its arrows and page clicks.
    void scrollBarAction(int action);
    int scrollValue(qsizetype position) const;
    qsizetype scrollPosition(int value) const;
    qsizetype scrollUnit() const;
    // The start of the top row of the last screenful: the view scrolls no further than to
    // show the last row at the bottom. Worked out once, until an edit near the end of the
    // text, or a change of size, width or font.
    qsizetype lastTop() const;
    qsizetype lastScreenfulTop() const;
    // Keeps the last screenful's top through an edit before it.
    void moveLastTop(const TextChange& change);
    // The start of the row rows (negative: up) away from the top row, within reach.
    qsizetype topRowsAway(int rows) const;
    qreal widestVisibleRow() const;
    // Puts the row that starts at position at the top, or the last screenful's top row.
    void setTop(qsizetype position);
    // Scrolls the text by rows of the screen: down for positive rows, up for negative ones.
    void scrollByRows(int rows);
    void ensureCaretVisible();
    // The same just before the next paint: page moves faster than the screen is painted
    // lay out none of the pages they pass.
    void revealCaretBeforePaint();
    void revealPendingCaret();
    void forgetHiddenLayouts() const;

    // Painting (TextView_paint.cpp). Only what changed is painted again: the caret's old and
    // new places, the rows of an edited line, or everything from an edit down when rows come
    // or go; a scroll or a selection paints the whole view.
    void updateWholeView();
    // After the caret moved: the whole view when a selection or a preedit text is shown
    // before or after.
    void updateCaretMove(bool wholeView);
    // Where the rows an edit changes stood on the screen before it: their top, and the
    // height of the edited line when the edit stays within one short line.
    struct EditedRows {
        qreal top = 0;
        std::optional<qreal> lineHeight;
    };
    // Found once the text has changed but while its old layouts are kept; none when the edit
    // lies below the screen.
    std::optional<EditedRows> editedRows(const TextChange& change) const;
    void updateEditedRows(const std::optional<EditedRows>& rows, const TextChange& change);
    // caretOffset: where the caret stands in the piece's layout, if there.
    void paintPiece(QPainter* painter, const ShownPiece& shown, const QRect& area,
                    std::optional<int> caretOffset) const;
    QList<QTextLayout::FormatRange> selectionFormats(qsizetype line, const LinePiece& piece) const;

    TextBuffer m_buffer;
    mutable LineLayouts m_layouts; // a cache: laying out changes nothing that is shown
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    // The x that Up, Down and the page keys keep across short lines; none before the first
    // of them.
    std::optional<qreal> m_stickyX;
    qsizetype m_top = 0; // where the top row of the screen starts
    mutable std::optional<qsizetype> m_lastTop;
    bool m_settleScrollRangeAfterPaint = false;
    bool m_revealBeforePaint = false;
    bool m_wholeViewUpdated = false; // a paint of the whole view is on its way
    mutable QRect m_paintedCaret;    // where the caret was last drawn
    bool m_settingScrollBar = false; // the view, not the user, moves the scroll bar
    int m_wheelRemainder = 0;        // the part of a wheel turn too small to scroll a row yet
    int m_wrapWidth = 0;
    qsizetype m_preeditCursor = 0; // the caret's offset within the preedit text
    bool m_preeditCursorShown = true;
    bool m_caretShown = true;
    bool m_revealCaretOnShow = false;
    QTimer m_blinking;

    // Mouse habits (TextView_mouse.cpp).
    enum class SelectionUnit { Character, Word, Line };
    struct DoubleClick {
        quint64 time;
        QPointF point;
    };
    void timerEvent(QTimerEvent* event) override;
    bool isTripleClick(const QMouseEvent* event) const;
    bool isInSelection(QPointF point) const;
    std::pair<qsizetype, qsizetype> lineAt(qsizetype position) const;
    void selectByUnit(SelectionUnit unit, std::pair<qsizetype, qsizetype> range);
    void extendSelectionTo(QPointF point);
    void autoScroll();
    void dragSelectionOut();
    void pastePrimarySelection(QPointF point);
    void offerPrimarySelection();

    LazySelections m_lazySelections{m_buffer}; // after m_buffer: takes its texts before it goes
    bool m_mouseSelecting = false;
    SelectionUnit m_selectionUnit = SelectionUnit::Character;
    std::pair<qsizetype, qsizetype> m_unitRange; // the word or line first selected
    std::optional<QPointF> m_dragStart;          // a press in the selection, not yet a drag
    std::optional<DoubleClick> m_doubleClick;
    QPointF m_pointer;        // where the mouse last was while selecting
    QBasicTimer m_autoScroll; // runs while a selection is dragged past the viewport's edge
};
