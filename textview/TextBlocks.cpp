#include "textview/TextBlocks.h"

#include <algorithm>

TextBlocks::TextBlocks(qsizetype blockSize) : m_blockSize(blockSize)
{
    // A block indexes its breaks in 32 bits, and a cut must leave room for a whole pair.
    Q_ASSERT(blockSize >= 4 && blockSize < (qsizetype(1) << 29));
    load(QString());
}

TextBlocks::Piece::Piece(QString characters, qsizetype blockSize)
    : m_blocks(cut(characters, blockSize))
{
}

// A break belongs to the block that holds its LF, which is the one its end follows.
TextBlocks::Piece::Piece(QString characters, std::span<const qsizetype> breakEnds,
                         qsizetype blockSize)
{
    const std::vector<BlockRange> ranges = blockRanges(characters, blockSize);
    m_blocks.reserve(ranges.size());
    auto end = breakEnds.begin();
    for (const BlockRange range : ranges) {
        const auto first = end;
        end = std::upper_bound(first, breakEnds.end(), range.end);
        std::vector<qint32> ends;
        ends.reserve(size_t(end - first));
        for (auto breakEnd = first; breakEnd != end; ++breakEnd)
            ends.push_back(qint32(*breakEnd - range.start));
        m_blocks.emplace_back(characters, range.start, range.end - range.start, std::move(ends));
    }
}

std::vector<TextBlocks::Piece> TextBlocks::asOnePiece(QString text, qsizetype blockSize)
{
    std::vector<Piece> pieces;
    pieces.emplace_back(std::move(text), blockSize);
    return pieces;
}

void TextBlocks::load(QString text)
{
    load(asOnePiece(std::move(text), m_blockSize));
}

void TextBlocks::load(std::vector<Piece> pieces)
{
    std::vector<TextBlock> blocks = joinShortBlocks(std::move(pieces));
    BlockStarts starts;
    starts.replace(0, 0, startsOf(blocks, {}));
    m_blocks = std::move(blocks);
    m_starts = std::move(starts);
    m_found = {};
}

qsizetype TextBlocks::size() const
{
    return blockEnd(blockCount() - 1);
}

QChar TextBlocks::at(qsizetype position) const
{
    const Found& found = blockAt(position);
    return m_blocks[size_t(found.block)].at(position - found.start);
}

QString TextBlocks::mid(qsizetype position, qsizetype length) const
{
    if (position == 0 && length == size())
        return text(); // shared, while the text is still one string
    return copy(position, length);
}

QString TextBlocks::copy(qsizetype position, qsizetype length) const
{
    QString result = m_allocation.string(length);
    appendRange(&result, position, position + length);
    return result;
}

// The output's length is known from the index of breaks before a character is read, and with
// it where each block's part goes: the parts are written apart, on the threads at once.
QString TextBlocks::midWithLf(qsizetype position, qsizetype length,
                              const TextThreads& threads) const
{
    struct Part {
        qsizetype block;
        qsizetype from; // [from, to) of the block's characters
        qsizetype to;
        qsizetype at; // where they go in the output
    };
    std::vector<Part> parts;
    const qsizetype end = position + length;
    qsizetype written = 0;
    for (qsizetype block = blockAt(position).block; block < blockCount(); ++block) {
        const qsizetype start = m_starts.at(block).position;
        const qsizetype from = std::max(position, start) - start;
        const qsizetype to = std::min(end, blockEnd(block)) - start;
        if (to <= from)
            break;
        parts.push_back({block, from, to, written});
        written += to - from - m_blocks[size_t(block)].breaksWithin(from, to);
    }
    QString result = m_allocation.string(written);
    result.resize(written);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const auto writeParts = [&](qsizetype first, qsizetype last) {
        for (qsizetype index = first; index < last; ++index) {
            const Part& part = parts[size_t(index)];
            m_blocks[size_t(part.block)].writeWithLf(part.from, part.to, out + part.at);
        }
    };
    // A thread pays for its start only with a few megabytes to write.
    constexpr qsizetype leastPerThread = qsizetype(1) << 21;
    const qsizetype count =
        std::min({qsizetype(threads.count), written / leastPerThread, qsizetype(parts.size())});
    if (count < 2 || !threads.runAtOnce) {
        writeParts(0, qsizetype(parts.size()));
        return result;
    }
    const auto share = [&parts, count](qsizetype thread) {
        return qsizetype(parts.size()) * thread / count;
    };
    threads.runAtOnce(count,
                      [&](qsizetype thread) { writeParts(share(thread), share(thread + 1)); });
    return result;
}

QString TextBlocks::text() const
{
    if (!isOneString()) {
        const QString whole = copy(0, size());
        qsizetype offset = 0;
        for (TextBlock& block : m_blocks) {
            block.shareFrom(whole, offset);
            offset += block.size();
        }
    }
    return m_blocks.front().storage();
}

// Whether the blocks show one string whole, in order.
bool TextBlocks::isOneString() const
{
    const QString& first = m_blocks.front().storage();
    qsizetype shared = 0; // the characters of first that the blocks show in order
    for (const TextBlock& block : m_blocks) {
        if (block.storage().constData() != first.constData() || block.offset() != shared)
            return false;
        shared += block.size();
    }
    return shared == first.size();
}

qsizetype TextBlocks::lineCount() const
{
    const qsizetype last = blockCount() - 1;
    return m_starts.at(last).line + m_blocks.back().breakCount() + 1;
}

qsizetype TextBlocks::lineOf(qsizetype position) const
{
    const Found& found = blockAt(position);
    return m_starts.at(found.block).line +
           m_blocks[size_t(found.block)].breaksUpTo(position - found.start);
}

// Line n starts at the end of the n-th break, which lies in the last block that starts
// before it.
qsizetype TextBlocks::lineStart(qsizetype line) const
{
    if (line == 0)
        return 0;
    const qsizetype block = m_starts.lastAtLine(line - 1);
    const BlockStarts::Start start = m_starts.at(block);
    return start.position + m_blocks[size_t(block)].breakEnd(line - 1 - start.line);
}

void TextBlocks::replace(qsizetype position, qsizetype length, QStringView with)
{
    const qsizetype end = position + length;
    const Range range = rangeToRebuild(position, end, with);
    const qsizetype rebuiltSize =
        blockEnd(range.last) - m_starts.at(range.first).position - length + with.size();
    if (range.first == range.last && rebuiltSize <= maximumSize()) {
        TextBlock& block = m_blocks[size_t(range.first)];
        const qsizetype breaksBefore = block.breakCount();
        block.replace(position - m_starts.at(range.first).position, length, with, m_allocation);
        m_starts.shift(range.first + 1, {with.size() - length, block.breakCount() - breaksBefore});
    } else {
        rebuild(range, position, end, with);
    }
    m_found = {};
}

// Puts the characters of range together with the replacement and cuts them into new blocks.
void TextBlocks::rebuild(Range range, qsizetype position, qsizetype end, QStringView with)
{
    const qsizetype rangeStart = m_starts.at(range.first).position;
    const qsizetype rangeEnd = blockEnd(range.last);
    qsizetype breaksBefore = 0;
    for (qsizetype block = range.first; block <= range.last; ++block)
        breaksBefore += m_blocks[size_t(block)].breakCount();
    QString rebuilt = m_allocation.string(rangeEnd - rangeStart - (end - position) + with.size());
    appendRange(&rebuilt, rangeStart, position);
    rebuilt.append(with);
    appendRange(&rebuilt, end, rangeEnd);
    std::vector<TextBlock> pieces = cut(rebuilt, m_blockSize);
    qsizetype breaksAfter = 0;
    for (const TextBlock& piece : pieces)
        breaksAfter += piece.breakCount();
    const qsizetype following = range.first + qsizetype(pieces.size());
    replaceBlocks(range, std::move(pieces));
    m_starts.shift(following, {with.size() - (end - position), breaksAfter - breaksBefore});
}

// The block that holds position, or the last one for the end of the text. Sequential reading
// finds it in the block of the last call.
const TextBlocks::Found& TextBlocks::blockAt(qsizetype position) const
{
    if (position < m_found.start || position >= m_found.end) {
        const qsizetype block = m_starts.lastAtPosition(position);
        m_found = {block, m_starts.at(block).position, blockEnd(block)};
    }
    return m_found;
}

qsizetype TextBlocks::blockEnd(qsizetype block) const
{
    return m_starts.at(block).position + m_blocks[size_t(block)].size();
}

void TextBlocks::appendRange(QString* to, qsizetype from, qsizetype end) const
{
    for (qsizetype block = blockAt(from).block; from < end; ++block) {
        const qsizetype start = m_starts.at(block).position;
        const QStringView characters = m_blocks[size_t(block)].characters();
        const qsizetype until = std::min(end - start, characters.size());
        to->append(characters.sliced(from - start, until - (from - start)));
        from = start + until;
    }
}

// The blocks that replacing [position, end) with `with` rebuilds: those that hold the
// replaced characters, joined by a neighbour when the rebuilt characters would be too few
// for a block, or when they would begin with an LF after a neighbour's CR or end in a CR
// before a neighbour's LF (a pair would straddle two blocks).
TextBlocks::Range TextBlocks::rangeToRebuild(qsizetype position, qsizetype end,
                                             QStringView with) const
{
    Range range{blockAt(position).block, blockAt(std::max(position, end - 1)).block};
    const auto blockEndsWith = [this](qsizetype block, QChar c) {
        const TextBlock& b = m_blocks[size_t(block)];
        return b.size() > 0 && b.at(b.size() - 1) == c;
    };
    const auto blockStartsWith = [this](qsizetype block, QChar c) {
        const TextBlock& b = m_blocks[size_t(block)];
        return b.size() > 0 && b.at(0) == c;
    };
    for (;;) {
        const qsizetype start = m_starts.at(range.first).position;
        const qsizetype rangeEnd = blockEnd(range.last);
        const bool hasPrevious = range.first > 0;
        const bool hasNext = range.last + 1 < blockCount();
        if ((position - start) + with.size() + (rangeEnd - end) < minimumSize() &&
            (hasPrevious || hasNext)) {
            if (hasNext)
                ++range.last;
            else
                --range.first;
            continue;
        }
        const QChar first = position > start  ? at(start)
                            : !with.isEmpty() ? with.front()
                            : end < rangeEnd  ? at(end)
                                              : QChar();
        const QChar last = end < rangeEnd     ? at(rangeEnd - 1)
                           : !with.isEmpty()  ? with.back()
                           : position > start ? at(position - 1)
                                              : QChar();
        if (hasPrevious && first == u'\n' && blockEndsWith(range.first - 1, u'\r')) {
            --range.first;
            continue;
        }
        if (hasNext && last == u'\r' && blockStartsWith(range.last + 1, u'\n')) {
            ++range.last;
            continue;
        }
        return range;
    }
}

// Ranges of the planned size but for the last one, which takes up to twice that; no cut
// parts a CR from its LF. An empty text is one empty range.
std::vector<TextBlocks::BlockRange> TextBlocks::blockRanges(QStringView text, qsizetype blockSize)
{
    std::vector<BlockRange> ranges;
    ranges.reserve(size_t(text.size() / blockSize + 1));
    qsizetype from = 0;
    while (text.size() - from > 2 * blockSize) {
        qsizetype to = from + blockSize;
        if (text[to - 1] == u'\r' && text[to] == u'\n')
            ++to;
        ranges.push_back({from, to});
        from = to;
    }
    ranges.push_back({from, text.size()});
    return ranges;
}

// Blocks of text, shared rather than copied, in the ranges of blockRanges.
std::vector<TextBlock> TextBlocks::cut(const QString& text, qsizetype blockSize)
{
    std::vector<TextBlock> blocks;
    for (const BlockRange range : blockRanges(text, blockSize))
        blocks.emplace_back(text, range.start, range.end - range.start);
    return blocks;
}

// The blocks of the pieces in order, where a block too short for the planned size (a whole
// short piece) is put together with its neighbour and cut anew. An empty text is one empty
// block.
std::vector<TextBlock> TextBlocks::joinShortBlocks(std::vector<Piece> pieces) const
{
    std::vector<TextBlock> blocks;
    for (Piece& piece : pieces) {
        for (TextBlock& block : piece.m_blocks) {
            if (blocks.empty() ||
                (blocks.back().size() >= minimumSize() && block.size() >= minimumSize())) {
                blocks.push_back(std::move(block));
                continue;
            }
            QString joined = blocks.back().characters().toString();
            joined.append(block.characters());
            blocks.pop_back();
            for (TextBlock& part : cut(joined, m_blockSize))
                blocks.push_back(std::move(part));
        }
    }
    if (blocks.empty())
        blocks.emplace_back(QString(), 0, 0);
    return blocks;
}

// The starts of blocks that follow each other from first on.
std::vector<BlockStarts::Start> TextBlocks::startsOf(const std::vector<TextBlock>& blocks,
                                                     BlockStarts::Start first)
{
    std::vector<BlockStarts::Start> starts;
    starts.reserve(blocks.size());
    for (const TextBlock& block : blocks) {
        starts.push_back(first);
        first.position += block.size();
        first.line += block.breakCount();
    }
    return starts;
}

// The blocks of range give way to pieces, which start where the range started. The room for
// them is taken first, so that nothing changes when it cannot be had.
void TextBlocks::replaceBlocks(Range range, std::vector<TextBlock> pieces)
{
    const qsizetype count = range.last - range.first + 1;
    m_blocks.reserve(m_blocks.size() - size_t(count) + pieces.size());
    m_starts.replace(range.first, count, startsOf(pieces, m_starts.at(range.first)));
    const auto begin = m_blocks.begin() + range.first;
    m_blocks.insert(m_blocks.erase(begin, begin + count), std::make_move_iterator(pieces.begin()),
                    std::make_move_iterator(pieces.end()));
}

QString TextBlocks::invariantFailure() const
{
    using namespace Qt::Literals::StringLiterals;
    if (m_blocks.empty() || m_starts.size() != blockCount())
        return u"%1 blocks with %2 starts"_s.arg(blockCount()).arg(m_starts.size());
    BlockStarts::Start expected;
    for (qsizetype index = 0; index < blockCount(); ++index) {
        const TextBlock& block = m_blocks[size_t(index)];
        const QString where = u"block %1 of %2"_s.arg(index).arg(blockCount());
        const BlockStarts::Start start = m_starts.at(index);
        if (start.position != expected.position || start.line != expected.line)
            return u"%1 starts at %2, line %3; its blocks before end at %4, line %5"_s.arg(
                where, QString::number(start.position), QString::number(start.line),
                QString::number(expected.position), QString::number(expected.line));
        if (blockCount() > 1 && (block.size() < minimumSize() || block.size() > maximumSize()))
            return u"%1 holds %2 characters, planned %3"_s.arg(where)
                .arg(block.size())
                .arg(m_blockSize);
        if (index > 0 && block.size() > 0 && block.at(0) == u'\n' &&
            m_blocks[size_t(index - 1)].at(m_blocks[size_t(index - 1)].size() - 1) == u'\r')
            return u"a line break straddles %1 and the block before"_s.arg(where);
        const TextBlock indexed(block.characters().toString(), 0, block.size());
        bool breaksAgree = indexed.breakCount() == block.breakCount();
        for (qsizetype n = 0; breaksAgree && n < block.breakCount(); ++n)
            breaksAgree = indexed.breakEnd(n) == block.breakEnd(n);
        if (!breaksAgree)
            return u"%1 indexes %2 breaks where its characters hold %3"_s.arg(where)
                .arg(block.breakCount())
                .arg(indexed.breakCount());
        expected.position += block.size();
        expected.line += block.breakCount();
    }
    return {};
}
