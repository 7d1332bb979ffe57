/*
 * Times a click on Replace All in the real dialog, on a generated 50 MB document, beside Python's
 * str.replace on the same file with the same two strings. The document is written once into a
 * temporary folder, and one series of child runs serves both rows: each child prints its seconds
 * and then its peak memory, and each row takes one of the two lists. The child loads the document
 * before the clock starts, so the open counts towards the peak but not towards the time.
 */
#include "bench/ReplaceDialogBench.h"

#include "bench/ChildProcess.h"
#include "bench/LoadedBox.h"
#include "bench/PythonBaseline.h"
#include "files/Codec.h"
#include "platform/RichTextBox.h"
#include "windows/search/frmReplace.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype fileSize = 50'000'000; // bytes

// A replacement that grows the text, as renaming a place in a long document does.
const QString find = u"東京"_s;
// Each match grows from two characters to three, so all the text after it shifts. No line of the
// document already holds this string, so a replace that spares existing copies would still change
// the same places as Python's.
const QString replacement = u"東京都"_s;

// Times only the replacement and prints the seconds.
const QString pythonReplaceSnippet = uR"(import sys, time
with open(sys.argv[1], encoding='cp932', newline='') as f:
    text = f.read()
start = time.perf_counter()
result = text.replace(sys.argv[2], sys.argv[3])
print(time.perf_counter() - start)
)"_s;

// Lines of Japanese and English in Shift_JIS with CR LF endings, in a fixed random order,
// most of them holding the find string.
QByteArray shiftJisDocument()
{
    const QList<QByteArray> lines = {
        Codec::encode(Encoding::ShiftJis, u"東京から大阪へ新幹線で移動する予定です。\r\n"_s, {},
                      LineBreak::CrLf)
            .bytes,
        Codec::encode(Encoding::ShiftJis,
                      u"Meeting notes: 会議は東京支社の第二会議室で行います。\r\n"_s, {},
                      LineBreak::CrLf)
            .bytes,
        Codec::encode(Encoding::ShiftJis, u"The quick brown fox jumps over the lazy dog.\r\n"_s, {},
                      LineBreak::CrLf)
            .bytes,
        Codec::encode(Encoding::ShiftJis, u"東京タワー、東京駅、and the rest of 東京.\r\n"_s, {},
                      LineBreak::CrLf)
            .bytes,
    };
    QRandomGenerator random(13);
    QByteArray bytes;
    // Lines are appended whole, so the last may run past fileSize; the spare 100 bytes hold it
    // without a reallocation.
    bytes.reserve(fileSize + 100);
    while (bytes.size() < fileSize)
        bytes += lines.at(random.bounded(int(lines.size())));
    return bytes;
}

// Owns the folder together with the document; QTemporaryDir removes both when the object goes.
class DocumentFile {
public:
    DocumentFile() : m_path(m_folder.filePath(u"document.txt"_s))
    {
        QFile file(m_path);
        const QByteArray bytes = shiftJisDocument();
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    const QString& path() const { return m_path; }

private:
    // Must stay above m_path: members are initialised in the order of their declaration, and
    // m_path is built from this folder.
    QTemporaryDir m_folder;
    QString m_path;
};

// Written once for both rows.
const QString& documentPath()
{
    // Static, so the file outlives every child and Python run that reads it.
    static const DocumentFile file;
    return file.path();
}

constexpr int repetitions = 3;

// Both rows come from the same runs of the child: the seconds, then the peak memory.
const QList<Runs>& childFigures()
{
    static const QList<Runs> figures =
        repeatedChildRuns({u"replace-all-dialog"_s, documentPath()}, repetitions, 2);
    return figures;
}

} // namespace

Measurement replaceAllFromDialog50MB()
{
    // Python replaces once per call, so the median of its side is that single figure.
    return {u"replace-all from the dialog, 50 MB (click to repaint)"_s, childFigures()[0],
            u"Python str.replace"_s,
            pythonRuns(pythonReplaceSnippet, {documentPath(), find, replacement}),
            RatioGoal{0.0, 3.0, u"<= 3.0"_s}};
}

Measurement replaceAllFromDialogPeakMemory50MB()
{
    // The baseline is a constant, not a measurement: four times 50,000,000 bytes allows a peak of
    // 200 MB.
    return {u"peak memory of the 50 MB open and replace-all"_s,
            childFigures()[1],
            u"the file's size"_s,
            Runs({double(fileSize)}),
            RatioGoal{0.0, 4.0, u"< 4.0"_s},
            Measurement::Unit::Bytes};
}

int replaceAllFromDialogInChild(int argc, char* argv[])
{
    QApplication application(argc, argv);
    RichTextBox box;
    if (!showLoaded(box, roleArguments().value(0)))
        return EXIT_FAILURE;
    frmReplace* dialog = frmReplace::instance();
    // The dialog is given its box and both strings before the click.
    dialog->TextBox = &box;
    dialog->cmbRep[0]->setEditText(find);
    dialog->cmbRep[1]->setEditText(replacement);

    const auto start = std::chrono::steady_clock::now();
    dialog->cmdRepAll->click();
    // repaint() paints before it returns, where update() would only queue the paint and leave it
    // outside the time.
    box.repaint();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The order matters: childFigures()[0] is read as seconds and [1] as bytes.
    std::printf("%f %lld\n", elapsed.count(), static_cast<long long>(peakResidentBytes()));
    return EXIT_SUCCESS;
}
