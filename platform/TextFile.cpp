#include "platform/TextFile.h"

#include "platform/Codec.h"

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
    const QString hex = QString::number(codePoint, 16).toUpper().rightJustified(4, u'0');
    return u"%1 行目の文字「%2」(U+%3) は Shift_JIS で保存できません。"_s.arg(line).arg(character, hex);
}

} // namespace

bool read(const QString& path, QString* text, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        report(error, readFailure(path, u"ファイルがありません。"_s));
        return false;
    }
    if (!info.isFile()) {
        report(error, readFailure(path, u"通常のファイルではありません。"_s));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(error, readFailure(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        report(error, readFailure(path, file.errorString()));
        return false;
    }
    *text = Codec::decode(bytes);
    return true;
}

bool write(const QString& path, const QString& text, QString* error)
{
    const Codec::Encoded encoded = Codec::encode(text);
    if (!encoded.ok()) {
        report(error, writeFailure(path, unencodableCharacter(text, encoded.failedAt)));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded.bytes) != encoded.bytes.size() ||
        !file.commit()) {
        report(error, writeFailure(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace TextFile
