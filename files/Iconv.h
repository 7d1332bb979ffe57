#pragma once

#include <QByteArray>
#include <array>
#include <iconv.h>
#include <optional>
#include <vector>

// glibc's iconv as the source of the code tables: each table is read once, on first use, by
// converting every code of the encoding one at a time.
namespace Iconv {

class Converter {
public:
    Converter(const char* to, const char* from);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; returns the number of bytes written to `out`, or nothing if
    // `in` is not a complete convertible sequence.
    std::optional<size_t> convert(const void* in, size_t inSize, void* out, size_t outSize);

private:
    iconv_t m_handle;
};

// The one BMP character that the decoder (to WCHAR_T) reads the bytes as, if exactly one.
std::optional<char16_t> decodeOne(Converter& decoder, QByteArrayView bytes);
// The bytes the encoder (from WCHAR_T) writes for the character, empty if none.
QByteArray encodeOne(Converter& encoder, char16_t character);

// Characters of two-byte codes by lead and trail byte: a row per lead byte, row 0 left
// empty for the bytes that lead nothing, so that a decoding loop looks every byte up alike.
// A cell is 0 where the code is unassigned.
struct PairRows {
    // Reads the codes prefix + lead + trail for every lead byte that isLead accepts and
    // every trail byte in [firstTrail, lastTrail].
    template <typename IsLead>
    void read(Converter& decoder, QByteArrayView prefix, const IsLead& isLead, uchar firstTrail,
              uchar lastTrail)
    {
        cells.assign(256, 0);
        quint8 row = 0;
        for (int lead = 0; lead < 256; ++lead) {
            if (!isLead(uchar(lead)))
                continue;
            leadRow[lead] = ++row;
            cells.resize(cells.size() + 256, 0);
            for (int trail = firstTrail; trail <= lastTrail; ++trail) {
                QByteArray code = prefix.toByteArray();
                code.append(char(lead)).append(char(trail));
                cells[row * 256 + trail] = decodeOne(decoder, code).value_or(0);
            }
        }
    }
    char16_t at(uchar lead, uchar trail) const { return cells[leadRow[lead] * 256 + trail]; }
    size_t indexOf(uchar lead, uchar trail) const { return leadRow[lead] * 256u + trail; }

    std::array<quint8, 256> leadRow{};
    std::vector<char16_t> cells;
};

} // namespace Iconv
