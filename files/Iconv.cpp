/*
 * Wraps one iconv descriptor that is reused for many small conversions, and builds
 * single-character decoding and encoding on it. Each conversion resets the descriptor first, so
 * calls do not affect one another. A failed conversion gives an empty result, while a pair of
 * encodings that iconv cannot open ends the program.
 */
#include "files/Iconv.h"

#include <QtGlobal>

namespace Iconv {

namespace {
iconv_t invalidHandle()
{
    return reinterpret_cast<iconv_t>(-1);
}
} // namespace

Converter::Converter(const char* to, const char* from) : m_handle(iconv_open(to, from))
{
    if (m_handle == invalidHandle())
        qFatal("iconv cannot convert from %s to %s", from, to);
}

Converter::~Converter()
{
    iconv_close(m_handle);
}

std::optional<size_t> Converter::convert(const void* in, size_t inSize, void* out, size_t outSize)
{
    // Back to the initial state, for the stateful encodings.
    iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
    // iconv's interface is not const-correct; it does not write to the input.
    char* inPtr = static_cast<char*>(const_cast<void*>(in));
    char* outPtr = static_cast<char*>(out);
    size_t outLeft = outSize;
    // iconv counts inSize down as it reads, so a rest above 0 means that part of the input was not
    // taken.
    if (iconv(m_handle, &inPtr, &inSize, &outPtr, &outLeft) == size_t(-1) || inSize != 0)
        return std::nullopt;
    return outSize - outLeft;
}

std::optional<char16_t> decodeOne(Converter& decoder, QByteArrayView bytes)
{
    // Room for two, so that a code that decodes to two characters shows as a larger size and is
    // refused.
    wchar_t out[2];
    const auto written = decoder.convert(bytes.data(), size_t(bytes.size()), out, sizeof out);
    if (written != sizeof(wchar_t) || out[0] > 0xFFFF)
        return std::nullopt;
    return char16_t(out[0]);
}

QByteArray encodeOne(Converter& encoder, char16_t character)
{
    const wchar_t in = character;
    char out[4];
    const auto written = encoder.convert(&in, sizeof in, out, sizeof out);
    return written ? QByteArray(out, qsizetype(*written)) : QByteArray();
}

} // namespace Iconv
