#pragma once

#include <QAccessibleWidget>

class TextView;
struct TextChange;

// What screen readers see of a TextView: an editable text of many lines with the view's
// characters, caret and selection, whose edits go through the view as undoable steps. It
// reads the text piecewise: no question copies more of the text than its answer, and the
// pieces around an offset (characters, words, sentences) are looked for in a bounded
// stretch of it, so that a reader following the caret costs the same in a text of any size.
//
// Offsets are the view's own positions: UTF-16 indexes into the text with every line break
// as CR LF, two characters. Counting a break as one character, as other text boxes do,
// would turn every offset of every question and every event into a search of the line
// index, both ways; with the view's positions the caret, the selection and the edits are
// told as they are. The CR LF of a break is one character for the character boundary, as
// it is one grapheme, and lines and paragraphs are told without their break.
//
// The interface answers for the view itself, as it is the view that takes the focus; the
// viewport inside it is no object of its own, only the shown scroll bars are children.
class TextViewAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TextViewAccessible(TextView* view);

    // Makes view known to assistive technology: installs the interface factory the first
    // time, and reports the caret and selection moves of view from then on.
    static void attach(TextView* view);
    // Reports a change of view's text to assistive technology when one listens. Called once
    // the text has changed and before the caret moves, so that readers hear of the new
    // text before they hear of the caret in it.
    static void reportChange(TextView* view, const TextChange& change);

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    using QAccessibleWidget::text;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    // The characters [start, end) of the text.
    struct Span {
        qsizetype start = 0;
        qsizetype end = 0;
        bool operator==(const Span&) const = default;
    };
    enum class Side { Before, At, After };

    TextView* view() const;
    QList<QWidget*> shownScrollBars() const;
    // Sends the caret and selection events of what moved since they were last sent.
    void reportSelection();

    // The pieces of text around an offset (TextViewAccessible_spans.cpp).
    QString spanText(int offset, QAccessible::TextBoundaryType type, Side side, int* startOffset,
                     int* endOffset) const;
    Span spanAt(qsizetype position, QAccessible::TextBoundaryType type) const;
    Span spanBefore(qsizetype position, QAccessible::TextBoundaryType type) const;
    Span spanAfter(qsizetype position, QAccessible::TextBoundaryType type) const;
    Span linePieceAt(qsizetype position) const;
    Span segmentAt(qsizetype position, QAccessible::TextBoundaryType type) const;

    qsizetype m_reportedCaret = -1;
    Span m_reportedSelection;
};
