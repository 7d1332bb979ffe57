#include "files/ParallelCodec.h"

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

// Cuts [0, size) into the plan's pieces, each cut at afterLineFeed(from): the end of the
// first line feed at or after from, or size when none follows.
template <typename AfterLineFeed>
std::vector<Range> cut(qint64 size, const Plan& plan, const AfterLineFeed& afterLineFeed)
{
    const qint64 count =
        std::clamp<qint64>(size / std::max<qint64>(plan.minimumPiece, 1), 1, plan.pieces);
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

qint64 afterLineFeed(const ByteSource& source, qint64 from)
{
    std::vector<char> bytes(size_t(std::min(kWindow, source.size() - from)));
    for (qint64 length = 0; from < source.size(); from += length) {
        length = std::min(kWindow, source.size() - from);
        source.read(from, bytes.data(), length);
        if (const void* found = std::memchr(bytes.data(), '\n', size_t(length)))
            return from + (static_cast<const char*>(found) - bytes.data()) + 1;
    }
    return source.size();
}

} // namespace

std::vector<Range> pieceRanges(const ByteSource& source, const Plan& plan)
{
    return cut(source.size(), plan, [&source](qint64 from) { return afterLineFeed(source, from); });
}

LinePiece decodeLinesOf(const ByteSource& source, Range range)
{
    // At most two characters per byte (a lone LF becomes CR LF); what stays unused is given
    // back at the end.
    QString text(2 * (range.end - range.start), Qt::Uninitialized);
    Codec::LineText decoded{reinterpret_cast<char16_t*>(text.data()), 0, {}};
    HugePages::request(decoded.characters, text.size() * qsizetype(sizeof(char16_t)));
    // A chunk, after the byte the chunk before left for it.
    std::vector<char> bytes(size_t(std::min(kChunk, range.end - range.start) + 1));
    qsizetype carried = 0;
    for (qint64 offset = range.start; offset < range.end;) {
        const qint64 length = std::min(kChunk, range.end - offset);
        source.read(offset, bytes.data() + carried, length);
        offset += length;
        const qsizetype available = carried + length;
        const qsizetype read = Codec::decodeLines(QByteArrayView(bytes.data(), available),
                                                  offset < range.end, &decoded);
        carried = available - read;
        if (carried > 0)
            bytes[0] = bytes[size_t(available - 1)];
    }
    text.resize(decoded.size);
    text.squeeze();
    return {std::move(text), std::move(decoded.breakEnds)};
}

std::vector<LinePiece> decodeLinesInPieces(const ByteSource& source, const Plan& plan)
{
    const std::vector<Range> ranges = pieceRanges(source, plan);
    std::vector<LinePiece> pieces(ranges.size());
    Parallel::runAtOnce(qsizetype(ranges.size()), [&](qsizetype piece) {
        pieces[size_t(piece)] = decodeLinesOf(source, ranges[size_t(piece)]);
    });
    return pieces;
}

Encoded encode(QStringView text, const Plan& plan)
{
    const std::vector<Range> ranges = cut(text.size(), plan, [text](qint64 from) {
        const qsizetype lineFeed = text.indexOf(u'\n', from);
        return lineFeed < 0 ? text.size() : lineFeed + 1;
    });
    std::vector<Codec::Encoded> pieces(ranges.size());
    Parallel::runAtOnce(qsizetype(ranges.size()), [&](qsizetype piece) {
        const Range range = ranges[size_t(piece)];
        pieces[size_t(piece)] = Codec::encode(text.sliced(range.start, range.end - range.start));
    });
    Encoded encoded;
    encoded.pieces.reserve(pieces.size());
    for (size_t piece = 0; piece < pieces.size(); ++piece) {
        if (!pieces[piece].ok())
            return {{}, ranges[piece].start + pieces[piece].failedAt};
        encoded.pieces.push_back(std::move(pieces[piece].bytes));
    }
    return encoded;
}

} // namespace ParallelCodec
