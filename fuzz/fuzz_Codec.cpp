// Every encoding's decoding then encoding. The input's first byte chooses the encoding and
// how many pieces the text is cut into; the rest is decoded for a text view, on one thread
// and in pieces on several (ParallelCodec), which must give the same text, breaks, marks
// and format, and the text with its marks must encode back to exactly the bytes, whole on
// one thread and as a save encodes it, from a buffer's blocks in runs on several threads
// (EncodingPipeline). The rest read as UTF-16 units, any text at all, must encode in runs to
// what it encodes to whole, or fail at the same character, and what encodes must read back as
// the text. The plain decoding of code page
// 932 (the settings file's) must give a text that encodes to bytes that decode to the same
// text; the bytes themselves come back when the input holds none of the duplicate codes
// (encoding writes the one Windows prefers).
#include "files/Codec.h"
#include "files/EncodingPipeline.h"
#include "files/ParallelCodec.h"
#include "fuzz/Failure.h"
#include "tests/support/DecodedText.h"
#include "tests/support/TextBuffers.h"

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

// The text as a save encodes it: from a buffer of small blocks, in runs on up to three
// threads (enough for the writing thread to take runs beside the others; threads started for
// every input would slow the fuzzer down).
SavedBytes saved(const QString& text, const TextMarks& marks, const FileFormat& format, int choice)
{
    const int threads = 1 + choice % 3;
    return SavedBytes::of(*TextBuffers::of(text, marks, 4 + choice), format, {threads, choice + 1});
}

void checkLinesComeBack(Encoding encoding, const QByteArray& bytes, const ParallelCodec::Plan& plan)
{
    const QString name = FileFormats::nameOf(encoding);
    const MemoryBytes source(bytes);
    const FileFormat format{encoding, false, LineBreak::CrLf};
    const ParallelCodec::DecodedLines whole =
        ParallelCodec::decodeLinesInPieces(source, format, {1, 1});
    const ParallelCodec::DecodedLines inPieces =
        ParallelCodec::decodeLinesInPieces(source, format, plan);
    const DecodedText text = DecodedText::of(whole.pieces);
    if (DecodedText::of(inPieces.pieces) != text || inPieces.format != whole.format) {
        fail(u"%1 bytes %2 decode in pieces to %3, whole to %4 (or their breaks, marks or "
             u"formats differ)"_s.arg(name, hex(bytes),
                                      visible(DecodedText::of(inPieces.pieces).text),
                                      visible(text.text)));
    }
    const Codec::Encoded encoded =
        Codec::encode(encoding, text.text, text.marks, whole.format.lineBreak);
    if (encoded.bytes != bytes || !encoded.ok()) {
        fail(u"%1 bytes %2 decode to %3, which encodes to %4 (failing at %5)"_s.arg(
            name, hex(bytes), visible(text.text), hex(encoded.bytes),
            QString::number(encoded.failedAt)));
    }
    const SavedBytes inRuns = saved(text.text, text.marks, whole.format, int(plan.pieces));
    if (inRuns.bytes != bytes || inRuns.outcome.failedAt >= 0)
        fail(u"%1 bytes %2 encode back in runs to %3"_s.arg(name, hex(bytes), hex(inRuns.bytes)));
}

void checkAnyTextEncodesAsWhole(Encoding encoding, const QByteArray& bytes, int choice)
{
    const QString text(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
    const FileFormat format{encoding, false, LineBreak::CrLf};
    const Codec::Encoded whole = Codec::encode(encoding, text, {}, format.lineBreak);
    const SavedBytes inRuns = saved(text, {}, format, choice);
    // What encodes reads back as itself, in the encodings whose markers are checked against
    // their neighbours (UTF-16 writes a marker as its byte wherever it stands, ISO-2022-JP an
    // escape's bytes as they are).
    const bool checksMarkers =
        encoding == Encoding::ShiftJis || encoding == Encoding::Utf8 || encoding == Encoding::EucJp;
    if (whole.ok() && checksMarkers && Codec::decode(encoding, whole.bytes) != text) {
        fail(u"%1 text %2 encodes to %3, which reads back as %4"_s.arg(
            FileFormats::nameOf(encoding), visible(text), hex(whole.bytes),
            visible(Codec::decode(encoding, whole.bytes))));
    }
    if (inRuns.outcome.failedAt != whole.failedAt || (whole.ok() && inRuns.bytes != whole.bytes)) {
        fail(u"%1 text %2 encodes whole to %3 (failing at %4), in runs to %5 (failing at %6)"_s
                 .arg(FileFormats::nameOf(encoding), visible(text), hex(whole.bytes))
                 .arg(whole.failedAt)
                 .arg(hex(inRuns.bytes))
                 .arg(inRuns.outcome.failedAt));
    }
}

void checkPlainShiftJis(const QByteArray& bytes)
{
    const QString text = Codec::decode(Encoding::ShiftJis, bytes);
    const Codec::Encoded encoded = Codec::encode(Encoding::ShiftJis, text, {}, LineBreak::CrLf);
    if (!encoded.ok()) {
        fail(u"bytes %1 decode to %2, whose character %3 does not encode"_s.arg(
            hex(bytes), visible(text), QString::number(encoded.failedAt)));
    }
    const QString again = Codec::decode(Encoding::ShiftJis, encoded.bytes);
    if (again != text) {
        fail(u"bytes %1 decode to %2, which encodes to %3, which decodes to %4"_s.arg(
            hex(bytes), visible(text), hex(encoded.bytes), visible(again)));
    }
    if (encoded.bytes != bytes && !holdsDuplicate(bytes)) {
        fail(u"bytes %1 hold no duplicate code but come back as %2"_s.arg(hex(bytes),
                                                                          hex(encoded.bytes)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    constexpr int encodings = 6;
    const Encoding encoding = Encoding(data[0] % encodings);
    const ParallelCodec::Plan plan{1 + data[0] / encodings % 8, 1};
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    checkLinesComeBack(encoding, bytes, plan);
    checkAnyTextEncodesAsWhole(encoding, bytes, int(plan.pieces));
    if (encoding == Encoding::ShiftJis)
        checkPlainShiftJis(bytes);
    return 0;
}
