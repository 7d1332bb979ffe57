// Code page 932 decoding then encoding. Every input decodes, and its text encodes to bytes
// that decode to the same text. Where several codes decode to one character (the NEC and
// IBM duplicates), encoding writes the one Windows prefers, so the bytes themselves come
// back only when the input holds none of the other codes. Decoding and encoding in pieces
// on several threads (ParallelCodec) give what the one-thread codec gives: the input's
// first byte chooses how many pieces.
#include "files/Codec.h"
#include "files/ParallelCodec.h"
#include "fuzz/Failure.h"
#include "textview/LineBreaks.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Pair : quint8 {
    NoCharacter, // the two bytes do not decode to one character together
    Preferred,   // a character whose code encoding writes back
    Duplicate,   // a character that encodes to another code
};

// What each of the 65536 byte pairs is, taken from the codec itself once per run.
const std::array<Pair, 0x10000>& pairs()
{
    static const std::array<Pair, 0x10000> table = [] {
        std::array<Pair, 0x10000> kinds{};
        for (int code = 0; code < 0x10000; ++code) {
            const char pair[2] = {char(code >> 8), char(code)};
            const QByteArray bytes(pair, 2);
            const QString character = Codec::decode(Encoding::ShiftJis, bytes);
            if (character.size() == 1)
                kinds[code] =
                    Codec::encode(Encoding::ShiftJis, character, {}, LineBreak::CrLf).bytes == bytes
                        ? Pair::Preferred
                        : Pair::Duplicate;
        }
        return kinds;
    }();
    return table;
}

// Whether the bytes, read from the start as the decoder reads them (a pair that forms a
// character is one character, any other byte is one on its own), hold a duplicate code.
bool holdsDuplicate(const QByteArray& bytes)
{
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        const Pair pair = pairs()[uchar(bytes[i]) << 8 | uchar(bytes[i + 1])];
        if (pair == Pair::Duplicate)
            return true;
        if (pair == Pair::Preferred)
            ++i;
    }
    return false;
}

// The decoded pieces put together, with their breaks checked against the text's own.
QString joinedText(const std::vector<ParallelCodec::LinePiece>& pieces, const QByteArray& bytes)
{
    QString text;
    for (const ParallelCodec::LinePiece& piece : pieces) {
        qsizetype breaks = 0;
        for (qsizetype lf = piece.text.indexOf(u"\r\n"); lf >= 0;
             lf = piece.text.indexOf(u"\r\n", lf + 1)) {
            if (breaks >= qsizetype(piece.breakEnds.size()) || piece.breakEnds[breaks] != lf + 2)
                fail(u"bytes %1: a piece's breaks are not where its CR LF pairs end"_s.arg(
                    hex(bytes)));
            ++breaks;
        }
        if (breaks != qsizetype(piece.breakEnds.size()))
            fail(u"bytes %1: a piece has more breaks than CR LF pairs"_s.arg(hex(bytes)));
        text += piece.text;
    }
    return text;
}

void compareWithPieces(const QByteArray& bytes, const QString& text)
{
    const ParallelCodec::Plan plan{1 + (bytes.isEmpty() ? 0 : uchar(bytes[0]) % 8), 1};
    const QString oneThread = LineBreaks::toCrLf(text);
    const QString parallel = joinedText(
        ParallelCodec::decodeLinesInPieces(MemoryBytes(bytes), FileFormat{}, plan).pieces, bytes);
    if (parallel != oneThread) {
        fail(u"bytes %1 decode in pieces to %2, whole to %3"_s.arg(hex(bytes), visible(parallel),
                                                                   visible(oneThread)));
    }
    const Codec::Encoded whole = Codec::encode(Encoding::ShiftJis, oneThread, {}, LineBreak::CrLf);
    const ParallelCodec::Encoded pieces = ParallelCodec::encode(FileFormat{}, oneThread, {}, plan);
    QByteArray encoded;
    for (const QByteArray& piece : pieces.pieces)
        encoded += piece;
    if (pieces.failedAt != whole.failedAt || encoded != whole.bytes) {
        fail(u"%1 encodes in pieces to %2 (failing at %3), whole to %4 (failing at %5)"_s.arg(
            visible(oneThread), hex(encoded), QString::number(pieces.failedAt), hex(whole.bytes),
            QString::number(whole.failedAt)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = Codec::decode(Encoding::ShiftJis, bytes);
    compareWithPieces(bytes, text);
    const Codec::Encoded encoded = Codec::encode(Encoding::ShiftJis, text, {}, LineBreak::CrLf);
    if (!encoded.ok()) {
        fail(u"bytes %1 decode to %2, whose character %3 does not encode"_s.arg(
            hex(bytes), visible(text), QString::number(encoded.failedAt)));
    }
    if (Codec::decode(Encoding::ShiftJis, encoded.bytes) != text) {
        fail(u"bytes %1 decode to %2, which encodes to %3, which decodes to %4"_s.arg(
            hex(bytes), visible(text), hex(encoded.bytes),
            visible(Codec::decode(Encoding::ShiftJis, encoded.bytes))));
    }
    if (encoded.bytes != bytes && !holdsDuplicate(bytes)) {
        fail(u"bytes %1 hold no duplicate code but come back as %2"_s.arg(hex(bytes),
                                                                          hex(encoded.bytes)));
    }
    return 0;
}
