/*
 * Joins detection, decoding, encoding and whole-file access into reads and writes that end in
 * success or one message for the user. Both reads pass a decoding function to readDecoded, which
 * runs it under the memory guard and hands over the result only when the file stayed unchanged.
 * The write runs the encoding inside WholeFile::replace. Failures travel as WholeFile::Error
 * numbers, zero meaning success, and become text only after the guarded work has ended.
 */
#include "files/TextFile.h"

#include "files/ByteOrderMark.h"
#include "files/Codec.h"
#include "files/Detection.h"
#include "files/EncodingPipeline.h"
#include "files/FileContents.h"
#include "files/MemoryGuard.h"
#include "files/ParallelCodec.h"
#include "files/SaveCopies.h"
#include "files/SystemError.h"
#include "textview/TextBuffer.h"

#include <QList>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace TextFile {

namespace {

void report(QString* error, const QString& message)
{
    // A caller that wants no message passes null.
    if (error)
        *error = message;
}

// Names the character at index (a whole surrogate pair when there is one), or the byte it
// stands for when it is the marker of a byte that did not decode, and its line.
QString unencodableCharacter(const TextBuffer& text, qsizetype index, Encoding encoding)
{
    const qsizetype line = text.lineOf(index) + 1;
    if (const char16_t unit = text.at(index).unicode(); Codec::isMarker(unit)) {
        const QString hex =
            QString::number(unit - Codec::markerBase, 16).toUpper().rightJustified(2, u'0');
        // The line fills %1 first, and the call with two arguments then fills the lowest places
        // left, %2 and %3, in order.
        return u"%1 行目にある読み込めなかったバイト 0x%2 は、%3 では元のとおりに保存できません。"_s
            .arg(line)
            .arg(hex, FileFormats::nameOf(encoding));
    }
    // The bound is tested before the next character is looked at, since a high surrogate may be
    // the last of the text.
    const bool pair = text.at(index).isHighSurrogate() && index + 1 < text.size() &&
                      text.at(index + 1).isLowSurrogate();
    const QString character = text.mid(index, pair ? 2 : 1);
    const uint codePoint = character.toUcs4().value(0, text.at(index).unicode());
    // At least four digits, as code points are usually written: 0xA5 gives 00A5, while 0x1F600
    // keeps its five.
    const QString hex = QString::number(codePoint, 16).toUpper().rightJustified(4, u'0');
    return u"%1 行目の文字「%2」(U+%3) は %4 で保存できません。\n"
           u"「ファイル」メニューの「文字コードと改行」で UTF-8 を選ぶと保存できます。"_s.arg(line)
               .arg(character, hex, FileFormats::nameOf(encoding));
}

QString reasonFor(WholeFile::Error error)
{
    // The conditions WholeFile reports beyond the system's errors are told here first, since
    // SystemError::reason knows only errno values.
    if (error == WholeFile::notRegularFile)
        return u"通常のファイルではありません。"_s;
    if (error == WholeFile::noCopyPossible)
        return u"上書きする前の内容の控えを、ファイルのフォルダーにも設定のフォルダーにも作れません。"_s;
    if (error == WholeFile::changedWhileRead)
        return u"読み込むあいだにファイルが書き換えられました。"_s;
    return SystemError::reason(error);
}

// Runs the read under the memory guard; a failure, a lack of memory included, becomes the
// message that names the path.
bool readGuarded(const QString& path, QString* error, const std::function<WholeFile::Error()>& read)
{
    WholeFile::Error failure = 0;
    // The read leaves its result in failure, because attempt itself tells only whether the memory
    // sufficed.
    if (!MemoryGuard::attempt([&] { failure = read(); })) {
        report(error, readFailure(path, MemoryGuard::outOfMemoryReason()));
        return false;
    }
    if (failure) {
        report(error, readFailure(path, reasonFor(failure)));
        return false;
    }
    return true;
}

// How many undecoded bytes a UTF-8 file may hold whatever its size.
constexpr qint64 kFewMarkers = 16;

qint64 markerCount(const ParallelCodec::DecodedLines& decoded)
{
    qint64 count = 0;
    for (const ParallelCodec::LinePiece& piece : decoded.pieces)
        count += piece.markerCount;
    return count;
}

// Reads the file through the decoding, unchanged throughout.
bool readDecoded(const QString& path, ReadText* text, QString* error,
                 const std::function<ParallelCodec::DecodedLines(const ByteSource&)>& decode)
{
    return readGuarded(path, error, [&]() -> WholeFile::Error {
        return WholeFile::readThrough(path, [&](int descriptor) -> WholeFile::Error {
            try {
                std::optional<ParallelCodec::DecodedLines> decoded =
                    FileContentsReading::decodeUnchanged(descriptor, decode);
                // An empty result means the file did not stay the same while it was read, so *text
                // keeps what it held.
                if (!decoded)
                    return WholeFile::changedWhileRead;
                *text = std::move(*decoded);
                return 0;
            } catch (const ByteSource::ReadError& readError) {
                // A read that fails deep inside the decoding arrives as an exception and goes on
                // as a plain error number.
                return readError.number;
            }
        });
    });
}

} // namespace

QString readFailure(const QString& path, const QString& reason)
{
    // Both arguments go in with one call, so a path that itself contains "%2" is shown as it is;
    // chained calls would put the reason there.
    return u"ファイルを読み込めません: %1\n%2"_s.arg(path, reason);
}

QString writeFailure(const QString& path, const QString& reason)
{
    return u"ファイルに保存できません: %1\n%2"_s.arg(path, reason);
}

bool read(const QString& path, ReadText* text, QString* error)
{
    return readDecoded(path, text, error, [](const ByteSource& source) {
        ParallelCodec::DecodedLines decoded =
            ParallelCodec::decodeLinesInPieces(source, Detection::detect(source));
        // Up to 16,999 bytes the limit is 16 markers; a file of 1,000,000 bytes may hold 1,000,
        // and the 1,001st brings the second reading. That one is returned however many markers it
        // has.
        if (decoded.format.encoding == Encoding::Utf8 &&
            markerCount(decoded) > std::max<qint64>(kFewMarkers, source.size() / 1000)) {
            // The first reading goes before the second is made, so that the text is never
            // held twice.
            decoded = {};
            decoded =
                ParallelCodec::decodeLinesInPieces(source, Detection::detectBesidesUtf8(source));
        }
        return decoded;
    });
}

bool read(const QString& path, Encoding encoding, ReadText* text, QString* error)
{
    return readDecoded(path, text, error, [encoding](const ByteSource& source) {
        const QByteArrayView mark = FileFormats::byteOrderMarkOf(encoding);
        // A file shorter than the mark gives a shorter array, which cannot equal the mark: two
        // bytes never match the three of UTF-8.
        QByteArray start(std::min<qint64>(mark.size(), source.size()), Qt::Uninitialized);
        source.read(0, start.data(), start.size());
        // Without the isEmpty test, an encoding that has no mark would compare two empty arrays as
        // equal and claim one.
        const FileFormat format{encoding, !mark.isEmpty() && start == mark, LineBreak::CrLf};
        return ParallelCodec::decodeLinesInPieces(source, format);
    });
}

bool write(const QString& path, const TextBuffer& text, const FileFormat& format, QString* error,
           WholeFile::Temporary temporary)
{
    WholeFile::Error failure = 0;
    qsizetype unencodable = -1;
    const bool done = MemoryGuard::attempt([&] {
        failure = WholeFile::replace(
            path,
            [&](const WholeFile::Put& put) {
                const EncodingPipeline::Outcome encoded =
                    EncodingPipeline::encode(text, format, put);
                unencodable = encoded.failedAt;
                // A character that cannot be encoded has no error number, so contentRefused makes
                // replace give up, while its index leaves through unencodable.
                return unencodable >= 0 ? WholeFile::contentRefused : encoded.error;
            },
            temporary);
    });
    if (!done) {
        report(error, writeFailure(path, MemoryGuard::outOfMemoryReason()));
        return false;
    }
    // Tested before failure, since contentRefused has no text in reasonFor and the character's own
    // message says more.
    if (unencodable >= 0) {
        report(error, writeFailure(path, unencodableCharacter(text, unencodable, format.encoding)));
        return false;
    }
    if (failure) {
        report(error, writeFailure(path, reasonFor(failure)));
        return false;
    }
    return true;
}

QString interruptedSaveNotice(const QString& path)
{
    const QStringList copies = SaveCopies::leftOver(path);
    if (copies.isEmpty())
        return {};
    // The copies are listed one to a line.
    return u"このファイルの前回の保存は途中で止まりました。保存する前の内容の控えが残っています:\n"
           u"%1\nファイルはいまの内容のまま開きました。"_s.arg(copies.join(u'\n'));
}

} // namespace TextFile
