#include "textview/LineLayouts.h"
#include "textview/TextBuffer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QFont& viewFont()
{
    static const QFont font = QGuiApplication::font();
    return font;
}

LineLayouts layoutsAt(qreal width)
{
    LineLayouts layouts;
    layouts.setFont(viewFont());
    layouts.setWidth(width);
    return layouts;
}

TextBuffer bufferOf(const QString& text)
{
    TextBuffer buffer;
    buffer.load(text);
    return buffer;
}

// The width of the text laid out in one row.
qreal naturalWidth(const QString& text)
{
    QTextLayout layout(text, viewFont());
    layout.beginLayout();
    QTextLine row = layout.createLine();
    row.setLineWidth(1e6);
    layout.endLayout();
    return row.naturalTextWidth();
}

} // namespace

class tst_LineLayouts : public QObject {
    Q_OBJECT
private slots:
    void rowsCountedWithoutALayoutAreTheLayoutsRows_data();
    void rowsCountedWithoutALayoutAreTheLayoutsRows();
    void trimKeepsThePiecesNearestTheView();
};

void tst_LineLayouts::rowsCountedWithoutALayoutAreTheLayoutsRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("countedWithoutALayout"); // when the width is ample
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("kerning pairs") << u"AVAVAV To Ty Wa LT \"A\" f)"_s << true;
    QTest::newRow("ligatures") << u"office affluent ffi ffl"_s << true;
    QTest::newRow("Japanese with its punctuation")
        << u"今日は晴れ。「東京」から、大阪へ…新幹線で。"_s << true;
    QTest::newRow("half-width katakana and symbols")
        << u"ｶﾀｶﾅ half-width and ①②③ NEC symbols, ＩＢＭ extensions 纊褜."_s << true;
    QTest::newRow("digits and signs after kanji") << u"第2会議室: 3,000円 × 4 = 12,000円"_s << true;
    QTest::newRow("an emoji") << u"ok 😀 ok"_s << true;
    QTest::newRow("a tab") << u"a\tb"_s << false;
    QTest::newRow("a combining mark") << u"cafe\u0301"_s << false;
    QTest::newRow("Arabic joins") << u"مرحبا بالعالم"_s << false;
    QTest::newRow("a lone surrogate") << QString(QChar(0xDC80)) << false;
}

// A row count told without laying the line out is always the layout's own; a text whose
// characters a layout may join, reorder or place by tab stops is always laid out.
void tst_LineLayouts::rowsCountedWithoutALayoutAreTheLayoutsRows()
{
    QFETCH(QString, text);
    QFETCH(bool, countedWithoutALayout);
    const TextBuffer buffer = bufferOf(text);
    const LinePiece piece = LinePiece::at(buffer, 0, 0);
    const qreal natural = naturalWidth(text);
    const qreal em = QFontInfo(viewFont()).pixelSize();
    const qreal ample = natural + em * qreal(text.size() + 1);
    for (const qreal width : {natural - 1, natural, natural + 1, natural * 1.5, ample}) {
        if (width < 1)
            continue;
        LineLayouts counted = layoutsAt(width);
        const int rows = counted.rowCount(buffer, 0, piece);
        LineLayouts laidOut = layoutsAt(width);
        const int layoutRows = laidOut.layout(buffer, 0, piece).lineCount();
        const QByteArray where = QByteArray::number(width);
        QCOMPARE(rows, layoutRows);
        if (!counted.laidOut(0, piece))
            QVERIFY2(rows == 1, where.constData());
        if (width == ample)
            QCOMPARE(counted.laidOut(0, piece) == nullptr, countedWithoutALayout);
    }
}

// Far more lines laid out than the bound lets stay: a trim forgets those farthest from the
// view first, on both sides, and keeps the view's own and its neighbours.
void tst_LineLayouts::trimKeepsThePiecesNearestTheView()
{
    QStringList lines;
    for (int line = 0; line < 20'000; ++line)
        lines.append(u"line %1 of a text of many lines, each about fifty characters"_s.arg(line));
    const TextBuffer buffer = bufferOf(lines.join(u"\r\n"_s));
    LineLayouts layouts = layoutsAt(2000);
    for (qsizetype line = 0; line < buffer.lineCount(); ++line)
        layouts.layout(buffer, line, LinePiece::at(buffer, line, 0));
    const auto isLaidOut = [&](qsizetype line) {
        return layouts.laidOut(line, LinePiece::at(buffer, line, 0)) != nullptr;
    };

    layouts.trim({10'000, 0}, {10'040, 0});
    for (const qsizetype kept : {9'000, 9'999, 10'000, 10'040, 10'041, 11'000})
        QVERIFY2(isLaidOut(kept), qPrintable(QString::number(kept)));
    for (const qsizetype forgotten : {0, 5'000, 15'000, 19'999})
        QVERIFY2(!isLaidOut(forgotten), qPrintable(QString::number(forgotten)));
    qsizetype keptLines = 0;
    for (qsizetype line = 0; line < buffer.lineCount(); ++line)
        keptLines += isLaidOut(line);
    // At most the bound of characters in all, at about sixty characters a line.
    QVERIFY2(keptLines * 60 <= 256 * 1024, qPrintable(QString::number(keptLines)));
}

QTEST_MAIN(tst_LineLayouts)
#include "tst_LineLayouts.moc"
