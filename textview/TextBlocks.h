#pragma once

#include "textview/BlockStarts.h"
#include "textview/TextAllocation.h"
#include "textview/TextBlock.h"
#include "textview/TextThreads.h"

#include <QString>
#include <span>
#include <vector>

// A text in blocks of about a planned size, with the line breaks indexed block by block.
// No edit moves the characters of more than a few blocks, and the blocks' starts follow an
// edit lazily (BlockStarts), so an edit costs the same in a short text and in a huge one;
// finding a position or a line costs a logarithm of the text. Lines end in CR LF and a pair
// never straddles two blocks; a lone CR or LF is a character like any other.
//
// Every change allocates what it needs before it changes anything, so that when the memory
// runs out (std::bad_alloc) the text stays as it was.
class TextBlocks {
public:
    // Small enough that the first edit of a loaded block, which copies it, touches only a
    // few pages; large enough that a huge text has few blocks to step over.
    static constexpr qsizetype defaultBlockSize = 16 * 1024;

    // blockSize is the planned number of characters of a block; a block holds between half
    // of it and twice it, unless it is the only one.
    explicit TextBlocks(qsizetype blockSize = defaultBlockSize);

    // One piece of a text to load, cut into blocks and indexed on its own, so that the
    // pieces of a long text can be prepared on several threads at once. The characters are
    // shared, not copied.
    class Piece {
    public:
        Piece() = default;
        Piece(QString characters, qsizetype blockSize);
        // The same with the breaks known already: where each CR LF ends, in order.
        Piece(QString characters, std::span<const qsizetype> breakEnds, qsizetype blockSize);

    private:
        friend class TextBlocks;
        std::vector<TextBlock> m_blocks;
    };

    // The text as the one piece of itself.
    static std::vector<Piece> asOnePiece(QString text, qsizetype blockSize);

    // Takes the text as it is, without copying it, and indexes its lines in one pass.
    void load(QString text);
    // Takes the pieces, in order, as one text, without putting them together. A piece may
    // not end in a CR whose LF begins the next one.
    void load(std::vector<Piece> pieces);

    qsizetype size() const;
    QChar at(qsizetype position) const;
    QString mid(qsizetype position, qsizetype length) const;
    // The characters [position, position + length) with each CR LF pair among them as one
    // LF, written in one pass, on the threads given where the range is long.
    QString midWithLf(qsizetype position, qsizetype length, const TextThreads& threads) const;
    // The whole text: shared when it still is one string, as a text loaded in one piece is
    // until edited. Otherwise it is put together, and the blocks share what was put
    // together, so that asking again costs nothing until the next edit.
    QString text() const;
    qsizetype blockSize() const { return m_blockSize; }
    qsizetype blockCount() const { return qsizetype(m_blocks.size()); }
    // The characters of a block: put together in order, the blocks are the text.
    QStringView block(qsizetype index) const { return m_blocks[size_t(index)].characters(); }

    qsizetype lineCount() const;
    // The line that holds position; a line break belongs to the line it ends.
    qsizetype lineOf(qsizetype position) const;
    qsizetype lineStart(qsizetype line) const;

    // Replaces length characters at position with the given ones.
    void replace(qsizetype position, qsizetype length, QStringView with);

    // Where the text asks for the strings whose size follows its own (a test makes them
    // fail through it).
    const TextAllocation& allocation() const { return m_allocation; }
    // What is wrong with the blocks and their index, or an empty string when nothing is: each
    // block within its bounds, no pair across two blocks, every block's breaks where its
    // characters have them, the starts of the blocks adding up their sizes and breaks.
    QString invariantFailure() const;

private:
    // Blocks [first, last], the ones an edit rebuilds.
    struct Range {
        qsizetype first;
        qsizetype last;
    };

    // A block with the range of positions it holds.
    struct Found {
        qsizetype block = 0;
        qsizetype start = 0;
        qsizetype end = -1;
    };

    qsizetype minimumSize() const { return m_blockSize / 2; }
    qsizetype maximumSize() const { return m_blockSize * 2; }
    const Found& blockAt(qsizetype position) const;
    qsizetype blockEnd(qsizetype block) const;
    void appendRange(QString* to, qsizetype from, qsizetype end) const;
    // The characters [position, position + length), in a string of their own.
    QString copy(qsizetype position, qsizetype length) const;
    bool isOneString() const;
    std::vector<TextBlock> joinShortBlocks(std::vector<Piece> pieces) const;

    Range rangeToRebuild(qsizetype position, qsizetype end, QStringView with) const;
    void rebuild(Range range, qsizetype position, qsizetype end, QStringView with);
    // The ranges [start, end) of the blocks text is cut into.
    struct BlockRange {
        qsizetype start;
        qsizetype end;
    };
    static std::vector<BlockRange> blockRanges(QStringView text, qsizetype blockSize);
    static std::vector<TextBlock> cut(const QString& text, qsizetype blockSize);
    static std::vector<BlockStarts::Start> startsOf(const std::vector<TextBlock>& blocks,
                                                    BlockStarts::Start first);
    void replaceBlocks(Range range, std::vector<TextBlock> with);

    qsizetype m_blockSize;
    TextAllocation m_allocation;
    // Never empty: an empty text is one empty block. Changed by text() only in where the
    // blocks keep their characters, never in what they hold.
    mutable std::vector<TextBlock> m_blocks;
    BlockStarts m_starts;
    mutable Found m_found; // where blockAt looks first, for sequential reading
};
