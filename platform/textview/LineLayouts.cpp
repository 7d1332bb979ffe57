/*
 * Lays out lines of text on demand and keeps the layouts in a map by line number. A new font or
 * width empties the map, a change of preedit text drops the lines it touches, and an edit drops
 * the replaced lines and renumbers those below. Offsets are translated between a line's text and
 * its layout, which differ while preedit text stands in the line.
 */
#include "platform/textview/LineLayouts.h"

#include "platform/textview/TextBuffer.h"

#include <QTextOption>
#include <vector>

namespace {

// A few screens of lines: scrolling back and forth re-lays out nothing.
constexpr size_t keptLayouts = 1000;

} // namespace

void LineLayouts::setFont(const QFont& font)
{
    m_font = font;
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
    // Both the line that loses the preedit text and the one that gains it must be laid out again.
    forget(m_preedit.line);
    m_preedit = std::move(preedit);
    forget(m_preedit.line);
}

const QTextLayout& LineLayouts::layout(const TextBuffer& buffer, qsizetype line)
{
    auto found = m_layouts.find(line);
    if (found == m_layouts.end())
        found = m_layouts.emplace(line, layOut(buffer.lineText(line), line)).first;
    return *found->second;
}

qreal LineLayouts::height(const QTextLayout& layout)
{
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

qsizetype LineLayouts::layoutOffset(qsizetype line, qsizetype offset) const
{
    // With 3 preedit characters at offset 5, offset 5 stays 5 and 6 becomes 9.
    const bool afterPreedit = line == m_preedit.line && offset > m_preedit.offset;
    return afterPreedit ? offset + m_preedit.text.size() : offset;
}

qsizetype LineLayouts::textOffset(qsizetype line, qsizetype layoutOffset) const
{
    if (line != m_preedit.line || layoutOffset <= m_preedit.offset)
        return layoutOffset;
    // Places within the preedit text map to its start: in that example 7 gives max(5, 4) = 5, and
    // 9 gives 6.
    return std::max(m_preedit.offset, layoutOffset - m_preedit.text.size());
}

void LineLayouts::linesReplaced(qsizetype first, qsizetype before, qsizetype after)
{
    const auto followers =
        m_layouts.erase(m_layouts.lower_bound(first), m_layouts.lower_bound(first + before));
    if (before == after)
        return;
    // The followers leave the map before any of them comes back renumbered, so that no new
    // number meets an old one.
    std::vector<Layouts::node_type> renumbered;
    // The iterator steps on before its node is extracted, as it could not lead to the next one
    // afterwards.
    for (auto follower = followers; follower != m_layouts.end();)
        renumbered.push_back(m_layouts.extract(follower++));
    for (Layouts::node_type& node : renumbered) {
        node.key() += after - before;
        m_layouts.insert(std::move(node));
    }
}

void LineLayouts::trim(qsizetype first, qsizetype last)
{
    if (m_layouts.size() <= keptLayouts)
        return;
    m_layouts.erase(m_layouts.begin(), m_layouts.lower_bound(first));
    m_layouts.erase(m_layouts.upper_bound(last), m_layouts.end());
}

std::unique_ptr<QTextLayout> LineLayouts::layOut(const QString& text, qsizetype line) const
{
    auto layout = std::make_unique<QTextLayout>(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (line == m_preedit.line) {
        layout->setPreeditArea(int(m_preedit.offset), m_preedit.text);
        QList<QTextLayout::FormatRange> formats = m_preedit.formats;
        // The preedit formats count from its own start, the layout's from the start of the line.
        for (QTextLayout::FormatRange& format : formats)
            format.start += int(m_preedit.offset);
        layout->setFormats(formats);
    }
    layout->beginLayout();
    qreal y = 0;
    // The width decides which characters a row takes, and so has to be set before its height is
    // read. Each row is placed at the summed height of those above it.
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLeadingIncluded(true);
        row.setLineWidth(m_width);
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout->endLayout();
    return layout;
}
