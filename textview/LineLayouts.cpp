#include "textview/LineLayouts.h"

#include "textview/TextBuffer.h"

#include <QTextOption>
#include <iterator>
#include <vector>

namespace {

// A few screens of text, however it is cut into lines: scrolling back and forth re-lays out
// nothing, and the memory of the layouts stays bounded. A trim keeps three quarters of it, so
// that a view moving on trims once in many screens.
constexpr qsizetype keptCharacters = 256 * 1024;
constexpr qsizetype trimmedCharacters = keptCharacters / 4 * 3;

} // namespace

void LineLayouts::setFont(const QFont& font)
{
    m_font = font;
    m_advances.setFont(font);
    clear();
}

void LineLayouts::setWidth(qreal width)
{
    if (width == m_width)
        return;
    m_width = width;
    clear();
}

void LineLayouts::setPreedit(Preedit preedit)
{
    forgetAround(m_preedit.line, m_preedit.offset);
    m_preedit = std::move(preedit);
    forgetAround(m_preedit.line, m_preedit.offset);
}

const QTextLayout& LineLayouts::layout(const TextBuffer& buffer, qsizetype line,
                                       const LinePiece& piece)
{
    const Key key{line, piece.index};
    auto found = m_layouts.find(key);
    if (found == m_layouts.end()) {
        const qsizetype length = piece.end - piece.start;
        const QString text = buffer.mid(buffer.lineStart(line) + piece.start, length);
        found = m_layouts.emplace(key, Entry{layOut(text, line, piece), length}).first;
        m_characters += length;
    }
    return *found->second.layout;
}

const QTextLayout* LineLayouts::laidOut(qsizetype line, const LinePiece& piece) const
{
    const auto found = m_layouts.find({line, piece.index});
    return found == m_layouts.end() ? nullptr : found->second.layout.get();
}

int LineLayouts::rowCount(const TextBuffer& buffer, qsizetype line, const LinePiece& piece)
{
    if (const QTextLayout* laid = laidOut(line, piece))
        return laid->lineCount();
    const qsizetype start = buffer.lineStart(line);
    if (!holdsPreedit(line, piece) &&
        m_advances.fitInOneRow(buffer, start + piece.start, start + piece.end, m_width))
        return 1;
    return layout(buffer, line, piece).lineCount();
}

qreal LineLayouts::height(const QTextLayout& layout)
{
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

qsizetype LineLayouts::layoutOffset(qsizetype line, const LinePiece& piece, qsizetype offset) const
{
    const bool afterPreedit = holdsPreedit(line, piece) && offset > m_preedit.offset;
    return offset - piece.start + (afterPreedit ? m_preedit.text.size() : 0);
}

qsizetype LineLayouts::lineOffset(qsizetype line, const LinePiece& piece,
                                  qsizetype layoutOffset) const
{
    const qsizetype offset = piece.start + layoutOffset;
    if (!holdsPreedit(line, piece) || offset <= m_preedit.offset)
        return offset;
    return std::max(m_preedit.offset, offset - m_preedit.text.size());
}

void LineLayouts::linesReplaced(qsizetype first, qsizetype before, qsizetype after,
                                qsizetype unchangedPrefix)
{
    // A piece is made of the unchanged characters alone, cut and all, when the next piece
    // starts no later than the prefix ends (cuts come before their nominal places).
    const qsizetype keptPieces =
        std::max<qsizetype>(0, unchangedPrefix / LinePiece::pieceLength - 1);
    const auto followers = forget(m_layouts.lower_bound({first, keptPieces}),
                                  m_layouts.lower_bound({first + before, 0}));
    if (before == after)
        return;
    // The followers leave the map before any of them comes back renumbered, so that no new
    // number meets an old one.
    std::vector<Layouts::node_type> renumbered;
    for (auto follower = followers; follower != m_layouts.end();)
        renumbered.push_back(m_layouts.extract(follower++));
    for (Layouts::node_type& node : renumbered) {
        node.key().first += after - before;
        m_layouts.insert(std::move(node));
    }
}

void LineLayouts::clear()
{
    m_layouts.clear();
    m_characters = 0;
}

void LineLayouts::trim(Key first, Key last)
{
    if (m_characters <= keptCharacters)
        return;
    // Distances in lines, then in pieces of the same line.
    const auto distance = [](Key from, Key to) {
        return Key{to.first - from.first, to.second - from.second};
    };
    while (m_characters > trimmedCharacters) {
        const auto front = m_layouts.begin();
        const auto back = std::prev(m_layouts.end());
        const bool frontKept = front->first >= first;
        const bool backKept = back->first <= last;
        if (frontKept && backKept)
            return;
        const bool frontFarther = !frontKept && (backKept || distance(front->first, first) >=
                                                                 distance(last, back->first));
        const auto farthest = frontFarther ? front : back;
        forget(farthest, std::next(farthest));
    }
}

bool LineLayouts::holdsPreedit(qsizetype line, const LinePiece& piece) const
{
    return line == m_preedit.line && piece.holds(m_preedit.offset);
}

std::unique_ptr<QTextLayout> LineLayouts::layOut(const QString& text, qsizetype line,
                                                 const LinePiece& piece) const
{
    auto layout = std::make_unique<QTextLayout>(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (holdsPreedit(line, piece)) {
        const qsizetype at = m_preedit.offset - piece.start;
        layout->setPreeditArea(int(at), m_preedit.text);
        QList<QTextLayout::FormatRange> formats = m_preedit.formats;
        for (QTextLayout::FormatRange& format : formats)
            format.start += int(at);
        layout->setFormats(formats);
    }
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLeadingIncluded(true);
        row.setLineWidth(m_width);
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout->endLayout();
    return layout;
}

// The pieces of line that may show text at offset: the one that holds it and its neighbours,
// whichever the cuts make it.
void LineLayouts::forgetAround(qsizetype line, qsizetype offset)
{
    const qsizetype nominal = offset / LinePiece::pieceLength;
    forget(m_layouts.lower_bound({line, nominal - 1}), m_layouts.upper_bound({line, nominal + 1}));
}

LineLayouts::Layouts::iterator LineLayouts::forget(Layouts::iterator from, Layouts::iterator to)
{
    for (auto entry = from; entry != to; ++entry)
        m_characters -= entry->second.characters;
    return m_layouts.erase(from, to);
}
