// Code page 932 decoding then encoding. Every input decodes, and its text encodes to bytes
// that decode to the same text. Where several codes decode to one character (the NEC and
// IBM duplicates), encoding writes the one Windows prefers, so the bytes themselves come
// back only when the input holds none of the other codes.
#include "fuzz/Failure.h"
#include "platform/Codec.h"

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
            const QString character = Codec::decode(bytes);
            if (character.size() == 1)
                kinds[code] =
                    Codec::encode(character).bytes == bytes ? Pair::Preferred : Pair::Duplicate;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = Codec::decode(bytes);
    const Codec::Encoded encoded = Codec::encode(text);
    if (!encoded.ok()) {
        fail(u"bytes %1 decode to %2, whose character %3 does not encode"_s.arg(
            hex(bytes), visible(text), QString::number(encoded.failedAt)));
    }
    if (Codec::decode(encoded.bytes) != text) {
        fail(u"bytes %1 decode to %2, which encodes to %3, which decodes to %4"_s.arg(
            hex(bytes), visible(text), hex(encoded.bytes), visible(Codec::decode(encoded.bytes))));
    }
    if (encoded.bytes != bytes && !holdsDuplicate(bytes)) {
        fail(u"bytes %1 hold no duplicate code but come back as %2"_s.arg(hex(bytes),
                                                                          hex(encoded.bytes)));
    }
    return 0;
}
