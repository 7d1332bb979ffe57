#include "platform/RichTextBox.h"

#include "platform/InputState.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString crLf = u"\r\n"_s;

// CR LF, a lone CR and a lone LF each become CR LF, and so does a paragraph separator,
// which the document would otherwise take as a line break behind the text's back. A text
// that holds only CR LF pairs already (the usual case) comes back as it is, uncopied.
QString withCrLfBreaks(const QString& text)
{
    const QChar* characters = text.constData();
    const qsizetype length = text.size();
    QString result;
    qsizetype copied = 0; // characters before this one are in result, when it is in use
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = characters[i];
        if (c != u'\r' && c != u'\n' && c != QChar::ParagraphSeparator)
            continue;
        if (c == u'\r' && i + 1 < length && characters[i + 1] == u'\n') {
            ++i;
            continue;
        }
        if (copied == 0)
            result.reserve(length + length / 16);
        result.append(characters + copied, i - copied).append(crLf);
        copied = i + 1;
    }
    if (copied == 0)
        return text;
    return result.append(characters + copied, length - copied);
}

qsizetype sharedPrefixLength(const QString& one, const QString& other)
{
    const qsizetype limit = std::min(one.size(), other.size());
    return std::mismatch(one.begin(), one.begin() + limit, other.begin()).first - one.begin();
}

// The document holds one paragraph separator where the text has CR LF.
QString toDocumentText(QString crLfText)
{
    return crLfText.replace(crLf, u"\n"_s);
}

QString fromDocumentText(QString documentText)
{
    return documentText.replace(QChar::ParagraphSeparator, crLf);
}

bool hasDroppableData(const QMimeData* data)
{
    return data && (data->hasText() || data->hasUrls());
}

// The program takes a copy of what is dropped: accepting a move would make the drag source
// delete the text or the files it dragged.
void acceptAsCopy(QDropEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, [this] { m_textValid = false; });
}

QString RichTextBox::Text() const
{
    if (!m_textValid) {
        m_text = fromDocumentText(document()->toRawText());
        m_textValid = true;
    }
    return m_text;
}

void RichTextBox::setText(const QString& text)
{
    // Only the part that differs is replaced: the edit is one undo step, and appending to a
    // long text costs little more than comparing the two.
    const QString current = Text();
    qsizetype prefix = sharedPrefixLength(current, text);
    // The shared part is CR LF already, but for a CR at its end, which may stand alone in
    // the new text.
    if (prefix > 0 && text.at(prefix - 1) == u'\r')
        --prefix;
    const QString rest = text.sliced(prefix);
    const QString restWithCrLf = withCrLfBreaks(rest);
    // Making a line break CR LF always lengthens the text.
    const QString next =
        restWithCrLf.size() == rest.size() ? text : current.left(prefix) + restWithCrLf;
    const qsizetype limit = std::min(current.size(), next.size()) - prefix;
    const qsizetype suffix =
        std::mismatch(current.rbegin(), current.rbegin() + limit, next.rbegin()).first -
        current.rbegin();
    if (current.size() == next.size() && prefix + suffix == current.size())
        return; // the same text

    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(toDocument(int(prefix)));
    cursor.setPosition(toDocument(int(current.size() - suffix)), QTextCursor::KeepAnchor);
    cursor.insertText(toDocumentText(next.mid(prefix, next.size() - prefix - suffix)));
    cursor.endEditBlock();
    setTextCursor(cursor);
    m_text = next;
    m_textValid = true;
}

void RichTextBox::appendText(const QString& text)
{
    const QString added = withCrLfBreaks(text);
    if (added.isEmpty())
        return;
    QString next = Text();
    m_text.clear(); // so that next holds the only reference and grows in place
    next += added;
    QTextCursor cursor(document());
    cursor.beginEditBlock(); // an undo step of its own, never merged with the one before
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toDocumentText(added));
    cursor.endEditBlock();
    setTextCursor(cursor);
    m_text = std::move(next);
    m_textValid = true;
}

int RichTextBox::SelStart() const
{
    return toModel(textCursor().selectionStart());
}

void RichTextBox::setSelStart(int start)
{
    select(start, start);
}

int RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return toModel(cursor.selectionEnd()) - toModel(cursor.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    const int start = SelStart();
    select(start, start + std::max(0, length));
}

QString RichTextBox::SelText() const
{
    return fromDocumentText(textCursor().selectedText());
}

void RichTextBox::setSelText(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(toDocumentText(withCrLfBreaks(text)));
    setTextCursor(cursor);
}

int RichTextBox::Find(const QString& str, int start)
{
    const QString text = Text();
    if (str.isEmpty() || start > text.size())
        return -1;
    const auto found = text.indexOf(str, std::max(0, start), Qt::CaseSensitive);
    if (found < 0)
        return -1;
    select(int(found), int(found + str.size()));
    return int(found);
}

void RichTextBox::UpTo(const QString& characterSet, bool forward, bool negate)
{
    QTextCursor cursor = textCursor();
    const int from = forward ? cursor.selectionEnd() : cursor.selectionStart();
    cursor.setPosition(scan(from, forward, characterSet, !negate));
    setTextCursor(cursor);
}

void RichTextBox::Span(const QString& characterSet, bool forward, bool negate)
{
    QTextCursor cursor = textCursor();
    const int anchor = forward ? cursor.selectionStart() : cursor.selectionEnd();
    const int from = forward ? cursor.selectionEnd() : cursor.selectionStart();
    const int to = scan(from, forward, characterSet, negate);
    cursor.setPosition(anchor);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool RichTextBox::LoadFile(const QString& path, QString* error)
{
    QString text;
    if (!TextFile::read(path, &text, error))
        return false;
    setPlainText(toDocumentText(withCrLfBreaks(text)));
    return true;
}

bool RichTextBox::SaveFile(const QString& path, int /*fileType*/, QString* error)
{
    return TextFile::write(path, Text(), error);
}

bool RichTextBox::setRightMargin(double twips)
{
    if (twips < 0)
        return false;
    m_rightMargin = twips;
    applyRightMargin();
    return true;
}

bool RichTextBox::Visible() const
{
    return !isHidden();
}

bool RichTextBox::Move(double left, double top, double width, double height)
{
    return Twips::move(this, left, top, width, height);
}

double RichTextBox::Width() const
{
    return Twips::width(this);
}

double RichTextBox::Height() const
{
    return Twips::height(this);
}

bool RichTextBox::setHeight(double height)
{
    return Twips::setHeight(this, height);
}

void RichTextBox::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    const QPointF inBox = event->position() + viewport()->pos();
    emit MouseDown(InputState::buttonValue(event->buttons()),
                   InputState::shiftValue(event->modifiers()), Twips::fromPixels(int(inBox.x())),
                   Twips::fromPixels(int(inBox.y())));
}

void RichTextBox::keyPressEvent(QKeyEvent* event)
{
    // Qt types Shift+Enter as a line separator inside the line: it shows as a break but is
    // no line break of Text() and cannot be saved. It is typed as Enter instead.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(event->type(), Qt::Key_Return, Qt::NoModifier, u"\r"_s,
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void RichTextBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button belongs to the windows (MouseDown), not to a menu of the box's own.
    event->accept();
}

void RichTextBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (hasDroppableData(event->mimeData()))
        acceptAsCopy(event);
    else
        event->ignore();
}

void RichTextBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (hasDroppableData(event->mimeData()))
        acceptAsCopy(event);
    else
        event->ignore();
}

void RichTextBox::dropEvent(QDropEvent* event)
{
    // The drop belongs to the window: the box inserts nothing at the drop point.
    acceptAsCopy(event);
    emit OLEDragDrop(event->mimeData());
}

void RichTextBox::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    applyRightMargin();
}

int RichTextBox::toModel(int documentPosition) const
{
    return documentPosition + document()->findBlock(documentPosition).blockNumber();
}

int RichTextBox::toDocument(int modelPosition) const
{
    // The last block whose first character lies at or before the position in the model,
    // where block n starts at its document position plus n (one more character per break).
    const QTextDocument* doc = document();
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (doc->findBlockByNumber(middle).position() + middle <= modelPosition)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const int offset = std::clamp(modelPosition - (block.position() + low), 0, block.length() - 1);
    return block.position() + offset;
}

void RichTextBox::select(int modelStart, int modelEnd)
{
    QTextCursor cursor(document());
    cursor.setPosition(toDocument(modelStart));
    cursor.setPosition(toDocument(modelEnd), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

int RichTextBox::scan(int from, bool forward, const QString& characterSet,
                      bool stopOnMember) const
{
    const bool breakIsMember = characterSet.contains(u'\r') || characterSet.contains(u'\n');
    const auto stopsAt = [&](bool member) { return member == stopOnMember; };
    QTextBlock block = document()->findBlock(from);
    int offset = from - block.position();
    if (forward) {
        for (;;) {
            const QString line = block.text();
            for (int i = offset; i < line.size(); ++i) {
                if (stopsAt(characterSet.contains(line.at(i))))
                    return block.position() + i;
            }
            const QTextBlock next = block.next();
            if (!next.isValid() || stopsAt(breakIsMember))
                return block.position() + int(line.size());
            block = next;
            offset = 0;
        }
    }
    for (;;) {
        const QString line = block.text();
        for (int i = offset - 1; i >= 0; --i) {
            if (stopsAt(characterSet.contains(line.at(i))))
                return block.position() + i + 1;
        }
        const QTextBlock previous = block.previous();
        if (!previous.isValid() || stopsAt(breakIsMember))
            return block.position();
        block = previous;
        offset = block.length() - 1;
    }
}

void RichTextBox::applyRightMargin()
{
    // Lines wrap at the box's width; a right margin narrower than that takes the rest of
    // the width away from the text area.
    const int available = viewport()->width() + viewportMargins().right();
    const int extra =
        m_rightMargin > 0 ? std::max(0, available - Twips::toPixels(m_rightMargin)) : 0;
    if (extra != viewportMargins().right())
        setViewportMargins(0, 0, extra, 0);
}
