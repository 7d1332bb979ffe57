#pragma once

// What the text view's tests share: a shown view, keys pressed one after the other, and long
// texts made of a repeated unit.
#include "textview/TextView.h"

#include <QFontDatabase>
#include <QTest>

// A shown view with a fixed-width font, so that columns line up from one line to the next.
inline void prepare(TextView& view, const QString& text, qsizetype caret)
{
    view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view.resize(400, 200);
    view.load(text);
    view.setSelection(caret, caret);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

inline void press(TextView& view, const QKeySequence& keys)
{
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(&view, keys[i].key(), keys[i].keyboardModifiers());
}

// unit again and again, up to at least length characters.
inline QString repeated(const QString& unit, qsizetype length)
{
    QString text;
    text.reserve(length + unit.size());
    while (text.size() < length)
        text += unit;
    return text;
}
