/*
 * Reads a text file as decoded text, in one string or in pieces, and writes text back as encoded
 * pieces. Reading first checks that the path names a regular file; writing encodes the whole text
 * before it goes near the disk. A failure returns false and puts a message with the path and the
 * reason in error, where the caller gave one. The caller's result is set only on success.
 */
#include "platform/TextFile.h"

#include "platform/Codec.h"
#include "platform/FileContents.h"
#include "platform/ParallelCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace TextFile {

namespace {

void report(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

QString readFailure(const QString& path, const QString& reason)
{
    // Both values go in through one arg call, so a path that itself contains %2 is not filled in
    // with the reason.
    return u"ファイルを読み込めません: %1\n%2"_s.arg(path, reason);
}

QString writeFailure(const QString& path, const QString& reason)
{
    return u"ファイルに保存できません: %1\n%2"_s.arg(path, reason);
}

// Names the character at index (a whole surrogate pair when there is one) and its line.
QString unencodableCharacter(const QString& text, qsizetype index)
{
    const qsizetype line = text.left(index).count(u'\n') + 1;
    const bool pair = text.at(index).isHighSurrogate() && index + 1 < text.size() &&
                      text.at(index + 1).isLowSurrogate();
    const QString character = text.mid(index, pair ? 2 : 1);
    const uint codePoint = character.toUcs4().value(0, text.at(index).unicode());
    // At least four digits: E9 becomes 00E9, while 1F600 stays as it is.
    const QString hex = QString::number(codePoint, 16).toUpper().rightJustified(4, u'0');
    return u"%1 行目の文字「%2」(U+%3) は Shift_JIS で保存できません。"_s.arg(line).arg(character,
                                                                                        hex);
}

// Opens the file for reading where it is a regular file.
bool openRegularFile(const QString& path, QFile* file, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        report(error, readFailure(path, u"ファイルがありません。"_s));
        return false;
    }
    // Checked before opening, since opening a pipe could wait for a writer.
    if (!info.isFile()) {
        report(error, readFailure(path, u"通常のファイルではありません。"_s));
        return false;
    }
    if (!file->open(QIODevice::ReadOnly)) {
        report(error, readFailure(path, file->errorString()));
        return false;
    }
    return true;
}

bool writePieces(QSaveFile* file, const std::vector<QByteArray>& pieces)
{
    for (const QByteArray& piece : pieces) {
        if (file->write(piece) != piece.size())
            return false;
    }
    return true;
}

} // namespace

bool read(const QString& path, QString* text, QString* error)
{
    QFile file(path);
    if (!openRegularFile(path, &file, error))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own; without this check a read error would pass for an
    // empty or shorter file.
    if (file.error() != QFileDevice::NoError) {
        report(error, readFailure(path, file.errorString()));
        return false;
    }
    *text = Codec::decode(bytes);
    return true;
}

bool read(const QString& path, std::vector<ParallelCodec::LinePiece>* pieces, QString* error)
{
    QFile file(path);
    if (!openRegularFile(path, &file, error))
        return false;
    try {
        // The handle belongs to file, which has to stay open until the decoding is done. Read
        // errors and lack of memory arrive as exceptions and become messages below.
        std::optional<std::vector<ParallelCodec::LinePiece>> decoded =
            FileContentsReading::decodeUnchanged(file.handle());
        if (!decoded) {
            report(error, readFailure(path, u"読み込むあいだにファイルが書き換えられました。"_s));
            return false;
        }
        *pieces = std::move(*decoded);
        return true;
    } catch (const ByteSource::ReadError& failure) {
        report(error, readFailure(path, qt_error_string(failure.number)));
    } catch (const std::bad_alloc&) {
        report(error, readFailure(path, u"メモリが足りません。"_s));
    }
    return false;
}

bool write(const QString& path, const QString& text, QString* error)
{
    ParallelCodec::Encoded encoded;
    try {
        // Encoding comes first, so a character that cannot be encoded or a lack of memory leaves
        // the file on disk as it was.
        encoded = ParallelCodec::encode(text);
    } catch (const std::bad_alloc&) {
        report(error, writeFailure(path, u"メモリが足りません。"_s));
        return false;
    }
    if (!encoded.ok()) {
        report(error, writeFailure(path, unencodableCharacter(text, encoded.failedAt)));
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and commit() puts it in place of the old one. A failed
    // step skips those after it, so after a failed write nothing is committed and the old file
    // stays.
    if (!file.open(QIODevice::WriteOnly) || !writePieces(&file, encoded.pieces) || !file.commit()) {
        report(error, writeFailure(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace TextFile
