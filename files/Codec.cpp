/*
 * Routes each call to the codec of the given encoding, so that callers need no knowledge of the
 * single codecs. Both ways of decoding meet in decodeInto and differ in the LineSink they hand it,
 * which takes the characters to a LineText. Encoding a whole text is encoding a single run, into a
 * buffer sized by mostBytes beforehand and cut to the written length afterwards.
 */
#include "files/Codec.h"

#include "files/EucJpCodec.h"
#include "files/Iso2022JpCodec.h"
#include "files/LineSink.h"
#include "files/ShiftJisCodec.h"
#include "files/Utf16Codec.h"
#include "files/Utf8Codec.h"

namespace Codec {

namespace {

qsizetype decodeInto(Encoding encoding, QByteArrayView bytes, bool moreFollow, LineSink& sink)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return ShiftJisCodec::decodeLines(bytes, moreFollow, sink);
    case Encoding::Utf8:
        return Utf8Codec::decodeLines(bytes, moreFollow, sink);
    case Encoding::Utf16LE:
        return Utf16Codec::decodeLines(Utf16Codec::ByteOrder::LittleEndian, bytes, moreFollow,
                                       sink);
    case Encoding::Utf16BE:
        return Utf16Codec::decodeLines(Utf16Codec::ByteOrder::BigEndian, bytes, moreFollow, sink);
    case Encoding::EucJp:
        return EucJpCodec::decodeLines(bytes, moreFollow, sink);
    case Encoding::Iso2022Jp:
        return Iso2022JpCodec::decodeLines(bytes, moreFollow, sink);
    }
    // The cases above return for each encoding they name; a value outside them, say from a bad
    // cast, is undefined behaviour here, not an error result.
    Q_UNREACHABLE();
    return 0;
}

} // namespace

qsizetype decodeLines(Encoding encoding, QByteArrayView bytes, bool moreFollow, LineBreak usual,
                      LineText* text)
{
    LineSink sink(text, usual);
    return decodeInto(encoding, bytes, moreFollow, sink);
}

QString decode(Encoding encoding, QByteArrayView bytes)
{
    // At most one character per byte, a line break as it was read.
    QString text(bytes.size(), Qt::Uninitialized);
    // Starts at size 0, so the codec fills the string from its first character. The string keeps
    // owning the buffer and must not be resized before decoding ends, or the pointer would dangle.
    LineText decoded;
    decoded.characters = reinterpret_cast<char16_t*>(text.data());
    LineSink sink(&decoded, LineBreak::CrLf, LineSink::Breaks::AsRead);
    // With no bytes to follow, a character cut short at the end is decoded now and not left over,
    // so the returned count is not needed.
    decodeInto(encoding, bytes, false, sink);
    // Three UTF-8 bytes of one kana reserve three characters and fill one; the other two are cut
    // off here.
    text.resize(decoded.size);
    return text;
}

bool carriesState(Encoding encoding)
{
    return encoding == Encoding::Iso2022Jp;
}

qsizetype mostBytes(Encoding encoding, qsizetype characters)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return ShiftJisCodec::mostBytes(characters);
    case Encoding::Utf8:
        return Utf8Codec::mostBytes(characters);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return Utf16Codec::mostBytes(characters);
    case Encoding::EucJp:
        return EucJpCodec::mostBytes(characters);
    case Encoding::Iso2022Jp:
        return Iso2022JpCodec::mostBytes(characters);
    }
    Q_UNREACHABLE();
    return 0;
}

// Only ISO-2022-JP is handed the state; for the others it stays as it was, so their runs need no
// order.
RunEncoded encodeRun(Encoding encoding, std::span<const QStringView> chunks,
                     std::span<const TextMark> marks, LineBreak lineBreak, bool endsText,
                     RunState* state, char* out)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return ShiftJisCodec::encodeRun(chunks, marks, lineBreak, endsText, out);
    case Encoding::Utf8:
        return Utf8Codec::encodeRun(chunks, marks, lineBreak, endsText, out);
    case Encoding::Utf16LE:
        return Utf16Codec::encodeRun(Utf16Codec::ByteOrder::LittleEndian, chunks, marks, lineBreak,
                                     endsText, out);
    case Encoding::Utf16BE:
        return Utf16Codec::encodeRun(Utf16Codec::ByteOrder::BigEndian, chunks, marks, lineBreak,
                                     endsText, out);
    case Encoding::EucJp:
        return EucJpCodec::encodeRun(chunks, marks, lineBreak, endsText, out);
    case Encoding::Iso2022Jp:
        return Iso2022JpCodec::encodeRun(chunks, marks, lineBreak, endsText, state, out);
    }
    Q_UNREACHABLE();
    return {};
}

Encoded encode(Encoding encoding, QStringView text, std::span<const TextMark> marks,
               LineBreak lineBreak)
{
    QByteArray bytes(mostBytes(encoding, text.size()), Qt::Uninitialized);
    // An empty text gives one empty chunk, which encodeRun allows where it is the only one.
    const QStringView chunks[] = {text};
    RunState state;
    const RunEncoded run =
        encodeRun(encoding, chunks, marks, lineBreak, true, &state, bytes.data());
    // The run starts at the text's start, so its index of the failure is the text's too. Bytes
    // written before the failure are dropped.
    if (!run.ok())
        return {QByteArray(), run.failedAt};
    bytes.resize(run.written);
    return {std::move(bytes), -1};
}

} // namespace Codec
