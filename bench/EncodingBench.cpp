#include "bench/EncodingBench.h"

#include "bench/CommandBaseline.h"
#include "bench/FileBench.h"
#include "bench/Timing.h"
#include "files/Codec.h"
#include "files/TextFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 3;
constexpr int openRuns = 7;
constexpr qsizetype size = 50'000'000;

// Lines that every encoding holds (JIS X 0208 and ASCII), about two thirds of the Shift_JIS
// bytes in double-byte characters, as in the Shift_JIS benchmark file.
QString sampleText()
{
    const QStringList lines = {
        u"今日は晴れ。東京から大阪へ新幹線で移動する予定です。\n"_s,
        u"Meeting notes: 会議は午後三時から、第二会議室で行います。\n"_s,
        u"全角の記号（「」、。・）と数字１２３、ギリシャ文字αβγ。\n"_s,
        u"The quick brown fox jumps over the lazy dog.\n"_s,
    };
    QRandomGenerator random(13);
    QString text;
    // About two bytes a character in Shift_JIS.
    text.reserve(size / 2 + 100);
    qsizetype shiftJisBytes = 0;
    while (shiftJisBytes < size) {
        const QString& line = lines.at(random.bounded(int(lines.size())));
        text += line;
        for (const QChar character : line)
            shiftJisBytes += character.unicode() < 0x80 ? 1 : 2;
    }
    return text;
}

// iconv's names are the editor's but for code page 932.
QString iconvName(Encoding encoding)
{
    return encoding == Encoding::ShiftJis ? u"CP932"_s : FileFormats::nameOf(encoding);
}

// The sample text written once in each encoding (UTF-16 with its byte order mark, as such
// files mostly come), and the runs measured on each file, so that the rows beside Shift_JIS
// and beside iconv show the same runs.
class EncodedFiles {
public:
    QString path(Encoding encoding)
    {
        const QString name = m_folder.filePath(iconvName(encoding) + u".txt"_s);
        if (!m_written.count(encoding)) {
            const QString& text = this->text();
            QByteArray bytes =
                encoding == Encoding::Utf16LE ? QByteArray("\xFF\xFE") : QByteArray();
            bytes += Codec::encode(encoding, text, {}, LineBreak::Lf).bytes;
            QFile file(name);
            m_written[encoding] =
                file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        }
        return name;
    }
    QString saveTarget() const { return m_folder.filePath(u"saved.txt"_s); }

    // The opens of the rows' encodings are measured in turn, run by run, so that a moment
    // when the shared machine is busier weighs on each of them alike.
    const Runs& opened(Encoding encoding)
    {
        if (m_opened.empty()) {
            const Encoding measured[] = {Encoding::ShiftJis, Encoding::Utf8, Encoding::Utf16LE,
                                         Encoding::EucJp, Encoding::Iso2022Jp};
            std::map<Encoding, QList<double>> seconds;
            for (int run = 0; run < openRuns; ++run) {
                for (const Encoding each : measured)
                    seconds[each].append(boxOpenSeconds(path(each)));
            }
            for (const auto& [each, runs] : seconds)
                m_opened[each] = Runs(runs);
        }
        return m_opened.at(encoding);
    }
    const Runs& saved(Encoding encoding)
    {
        if (!m_saved.count(encoding))
            m_saved[encoding] = boxSaveRuns(path(encoding), saveTarget());
        return m_saved[encoding];
    }

private:
    const QString& text()
    {
        if (m_text.isEmpty())
            m_text = sampleText();
        return m_text;
    }

    QTemporaryDir m_folder;
    QString m_text;
    std::map<Encoding, bool> m_written;
    std::map<Encoding, Runs> m_opened;
    std::map<Encoding, Runs> m_saved;
};

EncodedFiles& files()
{
    static EncodedFiles encodedFiles;
    return encodedFiles;
}

QString title(const char16_t* action, Encoding encoding)
{
    return u"%1 50 MB %2"_s.arg(QString::fromUtf16(action), FileFormats::nameOf(encoding));
}

// The open within 1.2x of Shift_JIS; ISO-2022-JP, whose escapes carry state from one byte
// to the next, decodes on one thread and has no goal.
RatioGoal openGoal(Encoding encoding)
{
    return encoding == Encoding::Iso2022Jp ? noGoal : RatioGoal{0.0, 1.2, u"<= 1.2"_s};
}

} // namespace

Measurement openEncodedAgainstShiftJis(Encoding encoding)
{
    return {title(u"open", encoding) + u" (read, detect, decode, box, paint)"_s,
            files().opened(encoding), u"the same text in Shift_JIS"_s,
            files().opened(Encoding::ShiftJis), openGoal(encoding)};
}

Measurement openEncodedAgainstIconv(Encoding encoding)
{
    return {
        title(u"open", encoding), files().opened(encoding), u"iconv -f "_s + iconvName(encoding),
        commandRuns(u"iconv"_s,
                    {u"-f"_s, iconvName(encoding), u"-t"_s, u"UTF-16LE"_s, files().path(encoding)},
                    repetitions),
        noGoal};
}

Measurement saveEncodedAgainstShiftJis(Encoding encoding)
{
    return {title(u"save", encoding), files().saved(encoding), u"the same text in Shift_JIS"_s,
            files().saved(Encoding::ShiftJis), noGoal};
}

Measurement readDetectedAgainstTold()
{
    // The read alone, so that the few milliseconds of the detection are not lost in the
    // spread of the box and its paint; the two reads in turn, run by run.
    constexpr int reads = 15;
    const QString path = shiftJisFile(50);
    QList<double> detected;
    QList<double> told;
    for (int run = 0; run < reads; ++run) {
        detected.append(secondsOf([&] {
            TextFile::ReadText text;
            return TextFile::read(path, &text, nullptr);
        }));
        told.append(secondsOf([&] {
            TextFile::ReadText text;
            return TextFile::read(path, Encoding::ShiftJis, &text, nullptr);
        }));
    }
    return {u"read 50 MB Shift_JIS, its format detected"_s, Runs(detected),
            u"the same read told Shift_JIS"_s, Runs(told), RatioGoal{0.0, 1.02, u"<= 1.02"_s}};
}
