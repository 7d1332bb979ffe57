#include "files/RunCutter.h"

#include "files/Codec.h"
#include "textview/TextBuffer.h"

#include <algorithm>

RunCutter::RunCutter(const TextBuffer& text, qsizetype runSize)
    : m_text(text), m_runSize(std::max<qsizetype>(runSize, 1))
{
}

void RunCutter::next(TextRun* run)
{
    run->start = m_position;
    run->size = 0;
    run->chunks.clear();
    const qsizetype blocks = m_text.blockCount();
    while (m_block < blocks && run->size < m_runSize)
        take(run, m_runSize - run->size);
    // On to a cut the encoding allows: within the block where there is one, else its rest.
    while (m_block < blocks && !Codec::cutsAfter(run->chunks.back().back().unicode())) {
        const QStringView rest = m_text.block(m_block).sliced(m_offset);
        const auto cut = std::find_if(rest.begin(), rest.end(),
                                      [](QChar c) { return Codec::cutsAfter(c.unicode()); });
        take(run, cut == rest.end() ? rest.size() : cut - rest.begin() + 1);
    }
    m_position += run->size;
    m_done = m_block == blocks;
    run->endsText = m_done;
    run->marks = m_text.marks(run->start, m_position + (m_done ? 1 : 0));
}

// Takes up to count characters of the current block, joining the last chunk where they
// follow it in the same block.
void RunCutter::take(TextRun* run, qsizetype count)
{
    const QStringView block = m_text.block(m_block);
    const QStringView taken = block.sliced(m_offset, std::min(count, block.size() - m_offset));
    if (!taken.isEmpty()) {
        if (!run->chunks.empty() && run->chunks.back().end() == taken.begin())
            run->chunks.back() = QStringView(run->chunks.back().begin(), taken.end());
        else
            run->chunks.push_back(taken);
        run->size += taken.size();
    }
    m_offset += taken.size();
    if (m_offset == block.size()) {
        ++m_block;
        m_offset = 0;
    }
}
