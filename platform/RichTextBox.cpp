#include "platform/RichTextBox.h"

#include "files/Parallel.h"
#include "platform/DataObject.h"
#include "platform/InputState.h"
#include "platform/MemoryMessage.h"
#include "platform/Twips.h"
#include "text/Occurrences.h"
#include "textview/ForeignText.h"
#include "textview/LineBreaks.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace {

qsizetype sharedPrefixLength(const QString& one, const QString& other)
{
    const qsizetype limit = std::min(one.size(), other.size());
    return std::mismatch(one.begin(), one.begin() + limit, other.begin()).first - one.begin();
}

qsizetype sharedSuffixLength(QStringView one, QStringView other)
{
    const qsizetype limit = std::min(one.size(), other.size());
    return std::mismatch(one.rbegin(), one.rbegin() + limit, other.rbegin()).first - one.rbegin();
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : TextView(parent)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(this, &TextView::outOfMemory, this, [this] { MemoryMessage::tell(this); });
    // A copy of a long text is written on all the cores, as the files are read.
    setThreads({Parallel::threadCount(), &Parallel::runAtOnce});
    // An edit may add or remove a break of another kind, a load or an undo may bring another
    // format.
    connect(this, &TextView::contentsChange, this, &RichTextBox::tellFormatChange);
}

QString RichTextBox::Text() const
{
    return buffer().text();
}

void RichTextBox::setText(QString text)
{
    changeText(std::move(text), View::FollowsChange);
}

void RichTextBox::setTextInPlace(QString text, const Replacements& replacements)
{
    changeText(std::move(text), View::StaysInPlace, replacements);
}

void RichTextBox::changeText(QString text, View view, const Replacements& replacements)
{
    // Both texts break their lines with CR LF only, so neither end of the part that differs
    // falls inside a line break.
    text = LineBreaks::toCrLf(text);
    const qsizetype size = buffer().size();
    qsizetype prefix = 0;
    qsizetype suffix = 0;
    {
        const QString current = Text();
        prefix = sharedPrefixLength(current, text);
        const QStringView rest = QStringView(text).sliced(prefix);
        suffix = sharedSuffixLength(QStringView(current).sliced(prefix), rest);
        if (current.size() - prefix == rest.size() && suffix == rest.size())
            return; // the same text
    } // current shares the box's text: gone, it lets the edit change the text in place
    const qsizetype differingEnd = text.size() - suffix;
    // Either way the edit is one undo step. A change of most of the text (a replace-all)
    // replaces it whole: the old text and the new one pass to the undo step and the box as
    // they are, uncopied. A smaller change (an append) replaces only the part that differs,
    // at the cost of that part.
    using Replace = void (TextView::*)(qsizetype, qsizetype, const QString&);
    const Replace replaceText = view == View::StaysInPlace
                                    ? static_cast<Replace>(&TextView::replaceInPlace)
                                    : static_cast<Replace>(&TextView::replace);
    // The replacements tell where each character went while the text is theirs, line
    // breaks and all.
    const bool marksFollow =
        !replacements.at.empty() && text.size() == size + replacements.growth();
    const auto replaceSpan = [&](qsizetype from, qsizetype to, const QString& inserted) {
        const TextMarks marks = marksFollow ? buffer().marks(from, to) : TextMarks();
        if (marks.empty())
            (this->*replaceText)(from, to, inserted);
        else
            replaceInPlace(from, to, inserted, marksAfter(marks, from, replacements));
    };
    if (2 * (differingEnd - prefix) > text.size()) {
        replaceSpan(0, size, text);
        if (view == View::FollowsChange)
            setSelection(differingEnd, differingEnd);
        return;
    }
    QString inserted = QStringView(text).sliced(prefix, differingEnd - prefix).toString();
    text = QString(); // a text handed over by move is no longer needed beside its middle
    replaceSpan(prefix, size - suffix, inserted);
}

void RichTextBox::appendText(const QString& text)
{
    const QString added = LineBreaks::toCrLf(text);
    if (!added.isEmpty())
        replace(buffer().size(), buffer().size(), added);
}

int RichTextBox::SelStart() const
{
    return int(selectionStart());
}

void RichTextBox::setSelStart(int start)
{
    setSelection(start, start);
}

int RichTextBox::SelLength() const
{
    return int(selectionEnd() - selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    const qsizetype start = selectionStart();
    setSelection(start, start + std::max(0, length));
}

QString RichTextBox::SelText() const
{
    return selectedText();
}

void RichTextBox::setSelText(const QString& text)
{
    // The text comes from outside the box (the search dialog's replacement): a lone surrogate
    // in it must not stand for a byte of the file that did not decode.
    replace(selectionStart(), selectionEnd(), ForeignText::toText(text));
}

int RichTextBox::Find(const QString& str, int start)
{
    // The find string breaks its lines as the box does, so that a match never begins or ends
    // inside a line break: the selection is the match, and a search from its end goes on.
    const QString find = LineBreaks::toCrLf(str);
    const qsizetype found = Occurrences(find).firstIn(Text(), start);
    if (found < 0)
        return -1;
    setSelection(found, found + find.size());
    return int(found);
}

void RichTextBox::UpTo(const QString& characterSet, bool forward, bool negate)
{
    const qsizetype from = forward ? selectionEnd() : selectionStart();
    const qsizetype to = scan(from, forward, characterSet, !negate);
    setSelection(to, to);
}

void RichTextBox::Span(const QString& characterSet, bool forward, bool negate)
{
    const qsizetype anchor = forward ? selectionStart() : selectionEnd();
    const qsizetype from = forward ? selectionEnd() : selectionStart();
    setSelection(anchor, scan(from, forward, characterSet, negate));
}

bool RichTextBox::setRightMargin(Twips margin)
{
    if (margin < 0_tw)
        return false;
    // No margin wraps the lines at the box's width.
    setWrapWidth(margin > 0_tw ? margin.toPixels() : 0);
    return true;
}

bool RichTextBox::Visible() const
{
    return !isHidden();
}

bool RichTextBox::Move(Twips left, Twips top, Twips width, Twips height)
{
    return TwipsGeometry::move(this, left, top, width, height);
}

Twips RichTextBox::Width() const
{
    return TwipsGeometry::width(this);
}

Twips RichTextBox::Height() const
{
    return TwipsGeometry::height(this);
}

bool RichTextBox::setHeight(Twips height)
{
    return TwipsGeometry::setHeight(this, height);
}

QPoint RichTextBox::ScreenPoint(Twips x, Twips y) const
{
    return mapToGlobal(QPoint(x.toPixels(), y.toPixels()));
}

void RichTextBox::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 stands for the context-menu key, which the desktop turns into a context-menu
    // event of its own.
    if (event->keyCombination() == QKeyCombination(Qt::ShiftModifier, Qt::Key_F10))
        menuKeyPressed(Qt::NoModifier);
    else
        TextView::keyPressEvent(event);
}

void RichTextBox::mousePressEvent(QMouseEvent* event)
{
    TextView::mousePressEvent(event);
    emitMouseDown(InputState::buttonValue(event->buttons()), event->modifiers(),
                  event->position() + viewport()->pos());
}

void RichTextBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button belongs to the windows (MouseDown), not to a menu of the box's own;
    // the context-menu key is the right button pressed at the caret.
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard)
        menuKeyPressed(event->modifiers());
}

void RichTextBox::emitMouseDown(int button, Qt::KeyboardModifiers modifiers, QPointF inBox)
{
    emit MouseDown(button, InputState::shiftValue(modifiers), Twips::fromPixels(int(inBox.x())),
                   Twips::fromPixels(int(inBox.y())));
}

// The caret's foot, or the middle of the text when the caret is out of view.
void RichTextBox::menuKeyPressed(Qt::KeyboardModifiers modifiers)
{
    const QRect atCaret = cursorRect(caret());
    const QPoint inViewport =
        atCaret.isEmpty() ? viewport()->rect().center() : atCaret.bottomLeft();
    emitMouseDown(InputState::rightButton, modifiers, inViewport + viewport()->pos());
}

void RichTextBox::dragEnterEvent(QDragEnterEvent* event)
{
    DataObject::acceptAsCopy(event);
}

void RichTextBox::dragMoveEvent(QDragMoveEvent* event)
{
    DataObject::acceptAsCopy(event);
}

void RichTextBox::dropEvent(QDropEvent* event)
{
    // The drop belongs to the window: the box inserts nothing at the drop point.
    DataObject::acceptAsCopy(event);
    emit OLEDragDrop(event->mimeData());
}

// Where a scan from `from` stops: before (forward) or just after (backward) the first
// character whose membership of characterSet is stopOnMember, or at the end of the text. A
// line break is one character, a member when the set holds CR or LF.
qsizetype RichTextBox::scan(qsizetype from, bool forward, const QString& characterSet,
                            bool stopOnMember) const
{
    const TextBuffer& text = buffer();
    const bool breakIsMember = characterSet.contains(u'\r') || characterSet.contains(u'\n');
    const auto isMember = [&](qsizetype index, bool lineBreak) {
        return lineBreak ? breakIsMember : characterSet.contains(text.at(index));
    };
    if (forward) {
        for (qsizetype i = from; i < text.size();) {
            const bool lineBreak = text.splitsLineBreak(i + 1);
            if (isMember(i, lineBreak) == stopOnMember)
                return i;
            i += lineBreak ? 2 : 1;
        }
        return text.size();
    }
    for (qsizetype i = from; i > 0;) {
        const bool lineBreak = text.splitsLineBreak(i - 1);
        if (isMember(i - 1, lineBreak) == stopOnMember)
            return i;
        i -= lineBreak ? 2 : 1;
    }
    return 0;
}
