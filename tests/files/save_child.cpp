// A process that saves as the editor does, for the tests that kill a save at random moments
// or give it little address space (tst_SaveProcess). Its modes:
//   loop PATH LINES WAY [SPARE]  saves the texts B and A in turn until it is killed, after
//                                printing "ready"
//   once PATH LINES WAY [SPARE]  saves the text A once and prints the milliseconds it took
//   bound PATH CHARACTERS        holds a text of that many characters, prints "ready" and its
//                                address space in bytes, waits for a line on its input
//                                (the test meanwhile limits the address space), saves, and
//                                prints "saved" or the message, then whether the text could
//                                still be copied whole ("copied" or "no room for a copy")
// WAY is "unnamed" or "named", the new file the save writes before its rename. SPARE is the
// folder for the copies of files written in place whose folder takes none.
#include "files/MemoryGuard.h"
#include "files/SaveCopies.h"
#include "files/TextFile.h"
#include "tests/files/SaveChildTexts.h"
#include "tests/support/ProcessStatus.h"
#include "textview/TextBuffer.h"

#include <QElapsedTimer>
#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether the buffer's text was saved; otherwise the message is printed.
bool saved(const QString& path, const TextBuffer& text, WholeFile::Temporary temporary)
{
    QString error;
    if (TextFile::write(path, text, FileFormat{}, &error, temporary))
        return true;
    std::printf("%s\n", qPrintable(error));
    return false;
}

TextBuffer bufferOf(const QString& text)
{
    TextBuffer buffer;
    buffer.load(text);
    return buffer;
}

int saveInTurn(const QString& path, int lines, WholeFile::Temporary temporary, bool untilKilled)
{
    const TextBuffer a = bufferOf(SaveChildTexts::text(u'A', lines));
    if (!untilKilled) {
        QElapsedTimer timer;
        timer.start();
        if (!saved(path, a, temporary))
            return 1;
        std::printf("%lld\n", timer.elapsed());
        return 0;
    }
    const TextBuffer b = bufferOf(SaveChildTexts::text(u'B', lines));
    std::printf("ready\n");
    std::fflush(stdout);
    for (bool second = false;; second = !second) {
        if (!saved(path, second ? a : b, temporary))
            return 1;
    }
}

int saveUnderALimit(const QString& path, qsizetype characters)
{
    QString text(characters, u'x');
    for (qsizetype end = 99; end + 1 < characters; end += 100) {
        text[end - 1] = u'\r';
        text[end] = u'\n';
    }
    const TextBuffer buffer = bufferOf(std::move(text));
    // The tables of the encoding, built before the limit.
    Codec::encode(Encoding::ShiftJis, u"x"_s, {}, LineBreak::CrLf);
    std::printf("ready %lld\n", ProcessStatus::bytes(u"self"_s, "VmSize").value_or(-1));
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    if (saved(path, buffer, WholeFile::Temporary::Unnamed))
        std::printf("saved\n");
    QString copy;
    const bool copied = MemoryGuard::attempt([&] { copy = buffer.text() + u'.'; });
    std::printf("%s\n", copied ? "copied" : "no room for a copy");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    const QString mode = arguments.value(0);
    if (mode == u"bound"_s && arguments.size() == 3)
        return saveUnderALimit(arguments[1], arguments[2].toLongLong());
    if ((mode == u"loop"_s || mode == u"once"_s) && arguments.size() >= 4) {
        SaveCopies::setSpareFolder(arguments.value(4));
        const WholeFile::Temporary temporary = arguments[3] == u"named"_s
                                                   ? WholeFile::Temporary::Named
                                                   : WholeFile::Temporary::Unnamed;
        return saveInTurn(arguments[1], arguments[2].toInt(), temporary, mode == u"loop"_s);
    }
    std::fprintf(stderr, "usage: see the head of save_child.cpp\n");
    return 2;
}
