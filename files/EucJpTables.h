#pragma once

#include "files/Iconv.h"

#include <QtGlobal>
#include <array>
#include <vector>

// The tables of glibc's iconv "EUC-JP": single bytes, the two-byte codes (JIS X 0208, and
// half-width katakana after 0x8E) and the three-byte codes of JIS X 0212 after 0x8F; and
// the code each character is written as. ISO-2022-JP reads the same character sets.
struct EucJpTables {
    // How the encoding table stores a code: a single byte b as b, a two-byte code as
    // lead << 8 | trail (lead 0x8E or above), a three-byte code 0x8F lead trail as
    // (lead & 0x7F) << 8 | trail. 0xFFFF (no lead byte 0xFF) means "cannot be encoded".
    using Code = quint16;
    static constexpr Code unencodable = 0xFFFF;
    static constexpr uchar threeByteLead = 0x8F;

    EucJpTables();

    static constexpr bool isThreeByte(Code code) { return code > 0xFF && code < 0x8E00; }
    // The code as its bytes read (0x8F lead trail for a three-byte code).
    static constexpr quint32 bytesOf(Code code)
    {
        return isThreeByte(code) ? quint32(threeByteLead) << 16 | (code | 0x8000) : code;
    }
    // The table's form of the code of those bytes, or unencodable.
    static Code codeOfBytes(quint32 bytes);
    bool decodesTo(Code code, char16_t character) const;

    std::array<char16_t, 256> single{}; // each byte read on its own, a marker where none
    Iconv::PairRows pairs;              // two-byte codes
    Iconv::PairRows triples;            // the two bytes after 0x8F
    // 1 for the codes whose character encoding writes with another code.
    std::vector<quint8> pairNotWritten;
    std::vector<quint8> tripleNotWritten;
    std::array<Code, 0x10000> encoding{};

private:
    void buildEncoding(Iconv::Converter& encoder);
};

const EucJpTables& eucJpTables();
