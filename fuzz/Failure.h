#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

// Reports a property that does not hold and ends the run. libFuzzer takes the abort for a
// crash and saves the input that caused it, so the case can be replayed by passing that
// file to the fuzzer.
[[noreturn]] inline void fail(const QString& message)
{
    std::fprintf(stderr, "Property failed: %s\n", message.toUtf8().constData());
    std::abort();
}

// Bytes as space-separated hex, the way the messages show them.
inline QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// Text with CR, LF and every character outside printable ASCII as \uXXXX, so that a
// message shows exactly what the text holds.
inline QString visible(const QString& text)
{
    using namespace Qt::Literals::StringLiterals;
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\')
            shown += c;
        else
            shown += u"\\u%1"_s.arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return u'"' + shown + u'"';
}
