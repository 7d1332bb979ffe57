// TextBuffer against a plain QString and the list of its past texts. The input bytes pick a
// block size small enough that a few characters span many blocks, then spell edits, undos
// and redos over a, b, CR and LF: pairs form and break at every edge of an edit and of a
// block. Some steps find the memory running out after a few requests: such a step fails and
// changes nothing, or it needed no more than it got. After each step the buffer holds its
// invariants, and the text, every character, every line start and the line of every
// position agree with the model.
#include "fuzz/Failure.h"
#include "textview/TextBuffer.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads the input a byte at a time, zeros once it is used up.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_next >= m_size; }
    uint8_t next() { return m_next < m_size ? m_data[m_next++] : 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_next = 0;
};

QString textFrom(Bytes& bytes)
{
    static constexpr std::array<char16_t, 4> alphabet{u'a', u'b', u'\r', u'\n'};
    QString text;
    for (int length = bytes.next() % 12; length > 0; --length)
        text += QChar(alphabet[bytes.next() % alphabet.size()]);
    return text;
}

void check(const TextBuffer& buffer, const QString& model, const QString& step)
{
    const QString failure = buffer.invariantFailure();
    if (!failure.isEmpty())
        fail(u"after %1 in %2: %3"_s.arg(step, visible(model), failure));
    if (buffer.text() != model)
        fail(u"after %1 the text is %2, expected %3"_s.arg(step, visible(buffer.text()),
                                                           visible(model)));
    qsizetype line = 0;
    for (qsizetype position = 0; position <= model.size(); ++position) {
        if (position >= 2 && model.at(position - 2) == u'\r' && model.at(position - 1) == u'\n') {
            ++line;
            if (buffer.lineStart(line) != position)
                fail(u"after %1 line %2 starts at %3, expected %4 in %5"_s.arg(
                    step, QString::number(line), QString::number(buffer.lineStart(line)),
                    QString::number(position), visible(model)));
        }
        if (buffer.lineOf(position) != line)
            fail(u"after %1 position %2 is in line %3, expected %4 in %5"_s.arg(
                step, QString::number(position), QString::number(buffer.lineOf(position)),
                QString::number(line), visible(model)));
        if (position < model.size() && buffer.at(position) != model.at(position))
            fail(u"after %1 the character at %2 differs in %3"_s.arg(
                step, QString::number(position), visible(model)));
    }
    if (buffer.lineCount() != line + 1)
        fail(u"after %1 there are %2 lines, expected %3"_s.arg(
            step, QString::number(buffer.lineCount()), QString::number(line + 1)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes bytes(data, size);
    TextBuffer buffer(4 + bytes.next() % 16);
    std::vector<QString> texts{textFrom(bytes)}; // texts[done] is the current one
    size_t done = 0;
    buffer.load(texts.front());
    while (!bytes.atEnd()) {
        const uint8_t operation = bytes.next() % 8;
        const uint8_t memory = bytes.next();
        const QString model = texts[done]; // shared, and safe from the list growing
        const qsizetype from = bytes.next() % (model.size() + 1);
        const qsizetype to = from + bytes.next() % (model.size() - from + 1);
        const QString inserted = operation > 1 ? textFrom(bytes) : QString();
        if (memory % 4 == 0)
            buffer.failAllocations(1, memory / 4 % 4);
        std::optional<TextChange> change;
        try {
            change = operation == 0   ? buffer.undo()
                     : operation == 1 ? buffer.redo()
                                      : buffer.replace(from, to, inserted);
        } catch (const std::bad_alloc&) {
            buffer.failAllocations(-1);
            check(buffer, model, u"a step that ran out of memory"_s);
            continue;
        }
        buffer.failAllocations(-1);
        if (operation == 0) {
            if (change.has_value() != (done > 0))
                fail(u"undo answered %1 with %2 steps done"_s.arg(int(change.has_value()))
                         .arg(done));
            done -= change ? 1 : 0;
            check(buffer, texts[done], u"undo"_s);
        } else if (operation == 1) {
            if (change.has_value() != (done + 1 < texts.size()))
                fail(u"redo answered %1 with %2 of %3 steps done"_s.arg(int(change.has_value()))
                         .arg(done)
                         .arg(texts.size() - 1));
            done += change ? 1 : 0;
            check(buffer, texts[done], u"redo"_s);
        } else {
            if (change->removedText != model.mid(from, to - from))
                fail(u"replacing [%1, %2) of %3 reported %4 as removed"_s.arg(from).arg(to).arg(
                    visible(model), visible(change->removedText)));
            QString edited = QString(model).replace(from, to - from, inserted);
            texts.resize(done + 1);
            texts.push_back(std::move(edited));
            ++done;
            check(buffer, texts[done],
                  u"replacing [%1, %2) of %3 with %4"_s.arg(from).arg(to).arg(visible(model),
                                                                              visible(inserted)));
        }
    }
    return 0;
}
