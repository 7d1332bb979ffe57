// The settings file layer on random file bytes and a random sequence of reads and writes.
// Nothing crashes, a read or a refused write leaves the file as it was, and a write changes
// only the lines it owns: the key's own line, which it rewrites in place, or the lines it
// adds (the key's line, and the section's header when the section is missing). Every other
// line stays, byte for byte and in order; only a last line without terminator may gain the
// CR LF that puts an added line on a line of its own.
#include "files/Codec.h"
#include "fuzz/Failure.h"
#include "platform/Profile.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The file lives in a folder of its own, made once per run and removed at its end.
const QString& settingsPath()
{
    static const QTemporaryDir folder;
    if (!folder.isValid())
        fail(u"no temporary folder: %1"_s.arg(folder.errorString()));
    static const QString path = folder.filePath(u"settings.ini"_s);
    return path;
}

QByteArray readFile()
{
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QByteArray& bytes)
{
    QFile file(settingsPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail(u"cannot write %1: %2"_s.arg(settingsPath(), file.errorString()));
}

// Names and values over a few characters that matter to the format: letters in both cases,
// digits, the format's own signs, blanks, line breaks, the ideographic space (text, not a
// blank), a double-byte character whose second byte is "]" and one the code page lacks.
QString textFrom(FuzzedDataProvider& input)
{
    static const QString alphabet = u"aAb1-=[]; \t\r\n\u3000\u30BE\u00A9"_s;
    QString text;
    for (const char byte : input.ConsumeRandomLengthString(8))
        text += alphabet[uchar(byte) % alphabet.size()];
    return text;
}

// Only space and tab are blanks, as in the file.
QString blanksTrimmed(QStringView text)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text.toString();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line of the file: an LF ends it, with the CR just before the LF if there is one.
struct Line {
    QByteArray content;
    QByteArray terminator; // "\r\n", "\n", or empty on a last line without one
    QString text() const { return blanksTrimmed(Codec::decode(Encoding::ShiftJis, content)); }
};

QList<Line> linesOf(const QByteArray& bytes)
{
    QList<Line> lines;
    for (qsizetype begin = 0; begin < bytes.size();) {
        const qsizetype lf = bytes.indexOf('\n', begin);
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        const qsizetype contentEnd =
            lf < 0 ? end : (lf > begin && bytes[lf - 1] == '\r' ? lf - 1 : lf);
        lines.append(
            {bytes.sliced(begin, contentEnd - begin), bytes.sliced(contentEnd, end - contentEnd)});
        begin = end;
    }
    return lines;
}

// The line of key in the first section named section, which is the line a write owns, or
// -1. Header lines start with "[" and name the section up to "]"; a setting is any other
// line that holds "=" and does not start with ";", and its key is what stands before the
// first "=".
qsizetype keyLine(const QList<Line>& lines, const QString& section, const QString& key)
{
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lines[i].text();
        if (text.startsWith(u'[')) {
            if (inSection)
                return -1;
            inSection = sameName(blanksTrimmed(text.sliced(1).section(u']', 0, 0)), section);
        } else if (inSection && !text.startsWith(u';') && text.contains(u'=') &&
                   sameName(blanksTrimmed(text.section(u'=', 0, 0)), key)) {
            return i;
        }
    }
    return -1;
}

class WriteCheck {
public:
    WriteCheck(const QByteArray& before, const QByteArray& after, const QString& section,
               const QString& key, const QString& value)
        : m_before(linesOf(before)), m_after(linesOf(after)),
          m_owned(keyLine(m_before, blanksTrimmed(section), blanksTrimmed(key))),
          m_header(u'[' + blanksTrimmed(section) + u']'),
          m_setting(settingName(key) + u'=' + blanksTrimmed(value)),
          m_description(u"writing [%1] %2=%3 over %4 gave %5"_s.arg(
              visible(section), visible(key), visible(value), hex(before), hex(after)))
    {
    }

    // Walks the old lines in order: each is found again, past only lines the write adds,
    // except the key's own line, which the new setting replaces where it stood.
    void run()
    {
        for (qsizetype i = 0; i < m_before.size(); ++i) {
            if (i == m_owned)
                takeRewrittenSetting(m_before[i]);
            else
                takeKeptLine(m_before[i], i + 1 == m_before.size());
        }
        while (m_next < m_after.size())
            takeAddedLine();
    }

private:
    // An existing key keeps the spelling it has in the file.
    QString settingName(const QString& key) const
    {
        if (m_owned < 0)
            return blanksTrimmed(key);
        return blanksTrimmed(m_before[m_owned].text().section(u'=', 0, 0));
    }

    void takeRewrittenSetting(const Line& old)
    {
        const bool rewritten =
            m_next < m_after.size() &&
            Codec::decode(Encoding::ShiftJis, m_after[m_next].content) == m_setting &&
            m_after[m_next].terminator == old.terminator;
        if (!rewritten)
            fail(u"the key's line %1 was not rewritten in place: %2"_s.arg(hex(old.content),
                                                                           m_description));
        ++m_next;
        m_settingWritten = true;
    }

    void takeKeptLine(const Line& old, bool lastLine)
    {
        while (m_next < m_after.size() && !kept(old, lastLine))
            takeAddedLine();
        if (m_next == m_after.size())
            fail(u"the line %1 is lost: %2"_s.arg(hex(old.content), m_description));
        ++m_next;
    }

    // The line at m_next is old, or old gained CR LF in front of lines added after it.
    bool kept(const Line& old, bool lastLine) const
    {
        const Line& line = m_after[m_next];
        const bool gainedLineBreak = lastLine && old.terminator.isEmpty() &&
                                     line.terminator == "\r\n" && m_next + 1 < m_after.size();
        return line.content == old.content &&
               (line.terminator == old.terminator || gainedLineBreak);
    }

    // The line at m_next must be one the write adds: the setting or the header, each once,
    // ended by CR LF.
    void takeAddedLine()
    {
        const Line& line = m_after[m_next++];
        const QString text = Codec::decode(Encoding::ShiftJis, line.content);
        const bool endsInCrLf = line.terminator == "\r\n";
        if (endsInCrLf && !m_settingWritten && text == m_setting)
            m_settingWritten = true;
        else if (endsInCrLf && !m_headerWritten && text == m_header)
            m_headerWritten = true;
        else
            fail(u"the line %1 is not the write's: %2"_s.arg(hex(line.content), m_description));
    }

    const QList<Line> m_before;
    const QList<Line> m_after;
    const qsizetype m_owned;
    const QString m_header;
    const QString m_setting;
    const QString m_description;
    qsizetype m_next = 0; // the first line of the new file not yet accounted for
    bool m_settingWritten = false;
    bool m_headerWritten = false;
};

void write(FuzzedDataProvider& input)
{
    const QString section = textFrom(input);
    const QString key = textFrom(input);
    const QString value = textFrom(input);
    const QByteArray before = readFile();
    const bool written = WritePrivateProfileString(section, key, value, settingsPath());
    const QByteArray after = readFile();
    if (after == before)
        return;
    if (!written)
        fail(u"a refused write of [%1] %2 changed %3 into %4"_s.arg(visible(section), visible(key),
                                                                    hex(before), hex(after)));
    WriteCheck(before, after, section, key, value).run();
    // The key is found: its value does not depend on the default.
    if (GetPrivateProfileInt(section, key, 0, settingsPath()) !=
        GetPrivateProfileInt(section, key, 1, settingsPath()))
        fail(u"[%1] %2 is not found after it was written into %3"_s.arg(visible(section),
                                                                        visible(key), hex(after)));
}

void read(FuzzedDataProvider& input)
{
    const QString section = textFrom(input);
    const QString key = textFrom(input);
    const QByteArray before = readFile();
    GetPrivateProfileInt(section, key, 0, settingsPath());
    if (readFile() != before)
        fail(u"reading [%1] %2 changed the file %3"_s.arg(visible(section), visible(key),
                                                          hex(before)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    writeFile(QByteArray::fromStdString(input.ConsumeRandomLengthString()));
    while (input.remaining_bytes() > 0) {
        if (input.ConsumeBool())
            write(input);
        else
            read(input);
    }
    return 0;
}
