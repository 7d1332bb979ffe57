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
    LineText decoded;
    decoded.characters = reinterpret_cast<char16_t*>(text.data());
    LineSink sink(&decoded, LineBreak::CrLf, LineSink::Breaks::AsRead);
    decodeInto(encoding, bytes, false, sink);
    text.resize(decoded.size);
    return text;
}

Encoded encode(Encoding encoding, QStringView text, std::span<const TextMark> marks,
               LineBreak lineBreak)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return ShiftJisCodec::encode(text, marks, lineBreak);
    case Encoding::Utf8:
        return Utf8Codec::encode(text, marks, lineBreak);
    case Encoding::Utf16LE:
        return Utf16Codec::encode(Utf16Codec::ByteOrder::LittleEndian, text, marks, lineBreak);
    case Encoding::Utf16BE:
        return Utf16Codec::encode(Utf16Codec::ByteOrder::BigEndian, text, marks, lineBreak);
    case Encoding::EucJp:
        return EucJpCodec::encode(text, marks, lineBreak);
    case Encoding::Iso2022Jp:
        return Iso2022JpCodec::encode(text, marks, lineBreak);
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace Codec
