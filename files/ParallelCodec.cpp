#include "files/ParallelCodec.h"

#include "files/BreakSettling.h"
#include "files/ByteOrderMark.h"
#include "files/Codec.h"
#include "textview/HugePages.h"

#include <algorithm>
#include <cstring>

namespace ParallelCodec {

namespace {

// Bytes read at a time: the chunk and what it decodes to stay in the core's cache.
constexpr qint64 kChunk = 256 * 1024;
// Bytes read at a time while looking for a line feed to cut after.
constexpr qint64 kWindow = 64 * 1024;
// The most bytes a decoder leaves for the next chunk.
constexpr qsizetype kMostCarried = 3;

// Cuts [0, size) into the plan's pieces, each cut at afterLineFeed(from): the end of the
// first line feed at or after from, or size when none follows.
template <typename AfterLineFeed>
std::vector<Range> cut(qint64 size, qint64 pieces, const Plan& plan,
                       const AfterLineFeed& afterLineFeed)
{
    const qint64 count =
        std::clamp<qint64>(size / std::max<qint64>(plan.minimumPiece, 1), 1, pieces);
    std::vector<Range> ranges;
    ranges.reserve(size_t(count));
    qint64 start = 0;
    for (qint64 piece = 1; piece < count; ++piece) {
        const qint64 end = afterLineFeed(std::max(start, size * piece / count));
        if (end >= size)
            break;
        ranges.push_back({start, end});
        start = end;
    }
    ranges.push_back({start, size});
    return ranges;
}

// The end of the first line feed at or after from: the byte 0x0A, or in UTF-16 the unit
// at an even offset.
qint64 afterLineFeed(const ByteSource& source, Encoding encoding, qint64 from)
{
    const bool utf16 = encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
    // Where the byte 0x0A stands in a line-feed unit, and where the other byte is.
    const qint64 tenAt = encoding == Encoding::Utf16BE ? 1 : 0;
    if (utf16)
        from += from % 2;
    std::vector<char> bytes(size_t(std::min(kWindow, source.size() - from) + 1));
    for (qint64 length = 0; from < source.size(); from += length) {
        length = std::min(kWindow, source.size() - from);
        source.read(from, bytes.data(), length);
        if (!utf16) {
            if (const void* found = std::memchr(bytes.data(), '\n', size_t(length)))
                return from + (static_cast<const char*>(found) - bytes.data()) + 1;
            continue;
        }
        length -= length % 2;
        for (qint64 unit = 0; unit < length; unit += 2) {
            if (bytes[size_t(unit + tenAt)] == '\n' && bytes[size_t(unit + 1 - tenAt)] == 0)
                return from + unit + 2;
        }
        if (length == 0)
            break;
    }
    return source.size();
}

// Gives the text room beyond what it holds for what the bytes may decode to, two characters
// a byte, growing it by a quarter at least where it has less. The text grows to its size
// exactly: Qt's growth would round it up to a power of two.
void makeRoom(QString& text, Codec::LineText& decoded, qsizetype bytes)
{
    const qsizetype needed = decoded.size + 2 * bytes;
    if (needed <= text.size())
        return;
    const qsizetype grown = std::max(needed, text.size() + text.size() / 4);
    text.reserve(grown);
    text.resize(grown);
    decoded.characters = reinterpret_cast<char16_t*>(text.data());
    HugePages::request(decoded.characters, text.size() * qsizetype(sizeof(char16_t)));
}

} // namespace

std::vector<Range> pieceRanges(const ByteSource& source, Encoding encoding, const Plan& plan)
{
    const qint64 pieces = encoding == Encoding::Iso2022Jp ? 1 : plan.pieces;
    return cut(source.size(), pieces, plan,
               [&source, encoding](qint64 from) { return afterLineFeed(source, encoding, from); });
}

namespace {

// Reads the range chunk by chunk and decodes it for a text view (Codec::decodeLines).
LinePiece decodeLinesOf(const ByteSource& source, Range range, Encoding encoding, LineBreak usual)
{
    // Text takes a character per byte or fewer, but a lone LF or CR becomes CR LF: the text
    // starts with room for the one, and grows where its breaks need more. What stays unused
    // is given back at the end.
    const qint64 size = range.end - range.start;
    QString text(size + std::min(size, kChunk + kMostCarried), Qt::Uninitialized);
    Codec::LineText decoded;
    decoded.characters = reinterpret_cast<char16_t*>(text.data());
    HugePages::request(decoded.characters, text.size() * qsizetype(sizeof(char16_t)));
    // A chunk, after the bytes the chunk before left for it.
    std::vector<char> bytes(size_t(std::min(kChunk, range.end - range.start) + kMostCarried));
    qsizetype carried = 0;
    for (qint64 offset = range.start; offset < range.end;) {
        const qint64 length = std::min(kChunk, range.end - offset);
        source.read(offset, bytes.data() + carried, length);
        offset += length;
        const qsizetype available = carried + length;
        makeRoom(text, decoded, available);
        const qsizetype read = Codec::decodeLines(encoding, QByteArrayView(bytes.data(), available),
                                                  offset < range.end, usual, &decoded);
        carried = available - read;
        std::memmove(bytes.data(), bytes.data() + read, size_t(carried));
    }
    text.resize(decoded.size);
    text.squeeze();
    return {std::move(text), std::move(decoded.breakEnds), std::move(decoded.marks),
            decoded.breakCounts, decoded.markerCount};
}

} // namespace

DecodedLines decodeLinesInPieces(const ByteSource& whole, FileFormat format, const Plan& plan)
{
    const ByteSlice source(
        whole, format.byteOrderMark ? FileFormats::byteOrderMarkOf(format.encoding).size() : 0);
    const std::vector<Range> ranges = pieceRanges(source, format.encoding, plan);
    DecodedLines decoded{std::vector<LinePiece>(ranges.size()), format};
    std::vector<LinePiece>& pieces = decoded.pieces;
    Parallel::runAtOnce(qsizetype(ranges.size()), [&](qsizetype piece) {
        pieces[size_t(piece)] =
            decodeLinesOf(source, ranges[size_t(piece)], format.encoding, format.lineBreak);
    });
    std::array<qsizetype, 3> counts{};
    for (const LinePiece& piece : pieces) {
        for (size_t kind = 0; kind < counts.size(); ++kind)
            counts[kind] += piece.breakCounts[kind];
    }
    const LineBreak settled = BreakSettling::predominant(counts, format.lineBreak);
    if (settled != format.lineBreak) {
        Parallel::runAtOnce(qsizetype(pieces.size()), [&](qsizetype index) {
            LinePiece& piece = pieces[size_t(index)];
            piece.marks =
                BreakSettling::remarked(piece.marks, piece.breakEnds, format.lineBreak, settled);
        });
        decoded.format.lineBreak = settled;
    }
    return decoded;
}

} // namespace ParallelCodec
