/*
 * Times 10,000 send-line commands in a large document and again in a small one, and sets the two
 * side by side as one measurement. A single main window, built for the measurement and deleted
 * after it, serves both. The document is filled before the clock starts; each timed run then
 * empties the log and moves the caret before every send.
 */
#include "bench/SendLineBench.h"

#include "app/Kelvora.h"
#include "bench/Timing.h"
#include "platform/Program.h"
#include "platform/RichTextBox.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"
#include "windows/search/frmReplace.h"
#include "windows/splash/frmSplash.h"

#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int sends = 10'000;
constexpr int repetitions = 3;

QString numberedLines(int count)
{
    QString text;
    for (int line = 0; line < count; ++line)
        text += u"line %1 of the document, with some words on it\r\n"_s.arg(line);
    return text;
}

// The frame as start-up creates it, with its settings file in a temporary folder.
class Frame {
public:
    Frame()
    {
        Program::overrideExecutablePath(m_folder.filePath(u"kelvora"_s));
        frmSplash::instance();
        frmReplace::instance();
        Kelvora::setAppDir();
        Kelvora::mainForm = new frmMain();
    }
    ~Frame()
    {
        // The frame goes while m_folder still exists, since members are destroyed only after this
        // body.
        delete Kelvora::mainForm;
        Kelvora::mainForm = nullptr;
        Program::overrideExecutablePath(QString());
    }

    // Sends lines spread over the whole document, each from the caret at a line's middle.
    Runs sendLinesRuns(int documentLines) const
    {
        frmMain* frame = Kelvora::mainForm;
        RichTextBox* document = frame->ActiveForm()->rtfText;
        document->setText(numberedLines(documentLines));
        const int lineLength = int(document->Text().indexOf(u"\r\n"_s)) + 2;
        return timedRuns(repetitions, [&] {
            // Emptied in each run, so that no run appends to the text the one before it left.
            frame->rtfLog->setText(QString());
            for (int send = 0; send < sends; ++send) {
                // 7919 shares no factor with 1,000 or 100,000: the large document gets 10,000
                // different values (0, 7919, 15838, ...), the small one each value ten times.
                const int line = int((qint64(send) * 7919) % documentLines);
                document->setSelStart(line * lineLength + 5);
                frame->p_mnuEditSendLine();
            }
            // secondsOf stores what the work returns, so the lambda must return a value.
            return frame->rtfLog->Text().size();
        });
    }

private:
    QTemporaryDir m_folder;
};

} // namespace

Measurement sendLineFromLargeDocument()
{
    const Frame frame;
    const Runs small = frame.sendLinesRuns(1'000);
    const Runs large = frame.sendLinesRuns(100'000);
    return {u"10,000 send-lines, 100,000-line document"_s, large,
            u"same from a 1,000-line document"_s, small,
            RatioGoal{0.0, 1.5, u"<= 1.5 (flat in document size)"_s}};
}
