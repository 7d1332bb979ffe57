#include "platform/Profile.h"

#include "files/Codec.h"
#include "files/WholeFile.h"
#include "platform/FolderAccess.h"
#include "textview/LineBreaks.h"

#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <optional>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only space and tab count as blanks: the ideographic space of code page 932 is text.
QStringView blanksTrimmed(QStringView text)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line as offsets into the file's bytes, so that an edit splices exactly the bytes it
// owns and every other byte stays where it was.
struct Line {
    qsizetype begin = 0;
    qsizetype contentEnd = 0; // where the LF or CR LF starts
    qsizetype end = 0;        // past the LF or CR LF; equals contentEnd on a last line without
};

QList<Line> splitLines(const QByteArray& bytes)
{
    QList<Line> lines;
    for (qsizetype begin = 0; begin < bytes.size();) {
        const qsizetype lf = bytes.indexOf('\n', begin);
        if (lf < 0) {
            lines.append({begin, bytes.size(), bytes.size()});
            break;
        }
        const bool crBefore = lf > begin && bytes.at(lf - 1) == '\r';
        lines.append({begin, crBefore ? lf - 1 : lf, lf + 1});
        begin = lf + 1;
    }
    return lines;
}

// What a line means. Comments and lines without "=" are Inert: they carry no setting but
// still belong to their section.
struct Entry {
    enum Kind { Blank, Header, Setting, Inert };
    Kind kind = Inert;
    QString name; // the section of a header, the key of a setting
    QString value;
};

Entry parseLine(QStringView line)
{
    const QStringView text = blanksTrimmed(line);
    if (text.isEmpty())
        return {Entry::Blank, {}, {}};
    if (text.startsWith(u'[')) {
        const QStringView rest = text.sliced(1);
        const qsizetype close = rest.indexOf(u']');
        return {Entry::Header, blanksTrimmed(close < 0 ? rest : rest.first(close)).toString(), {}};
    }
    const qsizetype equals = text.indexOf(u'=');
    if (text.startsWith(u';') || equals < 0)
        return {Entry::Inert, {}, {}};
    return {Entry::Setting, blanksTrimmed(text.first(equals)).toString(),
            blanksTrimmed(text.sliced(equals + 1)).toString()};
}

// Where a key lies, as reads and writes both see it: the first section of that name, and
// in it the first key of that name.
struct Location {
    qsizetype header = -1;     // line of the section's header; -1 when the section is missing
    qsizetype lastFilled = -1; // the section's last non-blank line, after which a new key goes
    qsizetype setting = -1;    // line of the key; -1 when the key is missing
    Entry entry;               // the key's line, parsed
};

struct SettingsFile {
    QByteArray bytes;
    QList<Line> lines;

    explicit SettingsFile(QByteArray content) : bytes(std::move(content)), lines(splitLines(bytes))
    {
    }

    // Lines are decoded before they are parsed: a double-byte character of code page 932
    // may carry "[" or "]" as its second byte.
    Entry entryAt(qsizetype index) const
    {
        const Line& line = lines.at(index);
        return parseLine(
            Codec::decode(Encoding::ShiftJis,
                          QByteArrayView(bytes).sliced(line.begin, line.contentEnd - line.begin)));
    }

    Location locate(QStringView section, QStringView key) const
    {
        Location at;
        qsizetype index = 0;
        for (; index < lines.size() && at.header < 0; ++index) {
            const Entry entry = entryAt(index);
            if (entry.kind == Entry::Header && sameName(entry.name, section))
                at.header = at.lastFilled = index;
        }
        for (; index < lines.size(); ++index) {
            const Entry entry = entryAt(index);
            if (entry.kind == Entry::Header)
                break;
            if (entry.kind != Entry::Blank)
                at.lastFilled = index;
            if (entry.kind == Entry::Setting && sameName(entry.name, key)) {
                at.setting = index;
                at.entry = entry;
                break;
            }
        }
        return at;
    }
};

// The file's bytes; empty for a file that does not exist yet, nothing for one that cannot
// be read or is no regular file (a FIFO or device in its place is refused unread).
std::optional<QByteArray> readBytes(const QString& path)
{
    QByteArray bytes;
    const WholeFile::Error error = WholeFile::read(path, &bytes);
    if (error == ENOENT)
        return QByteArray();
    if (error)
        return std::nullopt;
    return bytes;
}

int leadingInteger(QStringView value)
{
    const bool negative = value.startsWith(u'-');
    // Saturating at the limit keeps any run of digits from overflowing.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 magnitude = 0;
    for (const QChar c : value.sliced(negative ? 1 : 0)) {
        if (c < u'0' || c > u'9')
            break;
        magnitude = std::min(magnitude * 10 + (c.unicode() - u'0'), limit);
    }
    return int(negative ? -magnitude : magnitude);
}

// Text that would not come back as written is refused: a line break would inject lines, a
// "]" would end the section name early, an "=" would split the key, a leading "[" or ";"
// would turn the key's line into a header or a comment, and an empty name is never found.
bool fileCanHold(QStringView section, QStringView key, QStringView value)
{
    const std::array<QStringView, 3> texts{section, key, value};
    const auto holdsLineBreak = [](QStringView text) {
        return text.contains(u'\r') || text.contains(u'\n');
    };
    const auto encodable = [](QStringView text) {
        return Codec::encode(Encoding::ShiftJis, text, {}, LineBreak::CrLf).ok();
    };
    return !section.isEmpty() && !key.isEmpty() && !section.contains(u']') && !key.contains(u'=') &&
           !key.startsWith(u'[') && !key.startsWith(u';') &&
           std::ranges::none_of(texts, holdsLineBreak) && std::ranges::all_of(texts, encodable);
}

// Every part was checked by fileCanHold or decoded from the file, so the encoding holds.
QByteArray encoded(const QString& text)
{
    return Codec::encode(Encoding::ShiftJis, text, {}, LineBreak::CrLf).bytes;
}

// Inserts whole lines at pos, which is the end of a line; a last line without terminator
// first gets CR LF so that the new lines start on lines of their own.
QByteArray insertedAt(QByteArray bytes, qsizetype pos, QByteArray newLines)
{
    if (pos > 0 && bytes.at(pos - 1) != '\n')
        newLines.prepend(LineBreaks::crLf.toLatin1());
    return bytes.insert(pos, newLines);
}

// The file's bytes with key set to value. An existing key's line is rewritten with the
// key's spelling from the file and the line's own terminator.
QByteArray withValue(const SettingsFile& file, const Location& at, const QString& section,
                     const QString& key, const QString& value)
{
    QByteArray bytes = file.bytes;
    if (at.setting >= 0) {
        const Line& line = file.lines.at(at.setting);
        return bytes.replace(line.begin, line.contentEnd - line.begin,
                             encoded(at.entry.name + u'=' + value));
    }
    const QByteArray setting = encoded(key + u'=' + value + LineBreaks::crLf);
    if (at.header >= 0)
        return insertedAt(bytes, file.lines.at(at.lastFilled).end, setting);
    return insertedAt(bytes, bytes.size(),
                      encoded(u'[' + section + u']' + LineBreaks::crLf) + setting);
}

// Whether the file has names besides this one (hard links), which a new file would not have.
bool hasOtherNames(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && status.st_nlink > 1;
}

// QSaveFile writes beside the file and renames over it, so a failure leaves the old file
// whole. A file with other names would lose them that way, and one that can be written in
// a folder that cannot has no room beside it: such a file is written in place, at the risk
// of a file cut short should the disk fill up during the write.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    if (hasOtherNames(path) || !canWriteIn(QFileInfo(path).absolutePath())) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size() && file.flush();
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& path)
{
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return defaultValue;
    const Location at = SettingsFile(*bytes).locate(blanksTrimmed(section), blanksTrimmed(key));
    return at.setting >= 0 ? leadingInteger(at.entry.value) : defaultValue;
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path)
{
    const QString sectionName = blanksTrimmed(section).toString();
    const QString keyName = blanksTrimmed(key).toString();
    const QString text = blanksTrimmed(value).toString();
    if (!fileCanHold(sectionName, keyName, text))
        return false;
    std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return false;
    const SettingsFile file(std::move(*bytes));
    const Location at = file.locate(sectionName, keyName);
    if (at.setting >= 0 && at.entry.value == text)
        return true; // the current value again: no write, so the file keeps its time stamp
    return replaceFile(path, withValue(file, at, sectionName, keyName, text));
}
