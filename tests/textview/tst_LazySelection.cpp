/*
 * Checks when the data made by LazySelections fixes its text: on being asked, or earlier, through
 * takeTexts() or when the LazySelections object ends. The tests own the data they receive, and it
 * may outlive both the selections and the buffer.
 */
#include "textview/LazySelection.h"
#include "textview/TextBuffer.h"

#include <QTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

class tst_LazySelection : public QObject {
    Q_OBJECT
private slots:
    void readsTheRangeWhenAskedWithLfBreaks();
    void keepsWhatWasSelectedOnceTheTextChanges();
    void keepsWhatWasSelectedWhenTheTextGoes();
};

void tst_LazySelection::readsTheRangeWhenAskedWithLfBreaks()
{
    TextBuffer buffer;
    buffer.load(u"one\r\ntwo three"_s);
    LazySelections selections(buffer);
    // The end is exclusive and the CR LF counts as two: 2 is the "e", 8 lies just behind "two".
    const std::unique_ptr<QMimeData> data(selections.make(2, 8));
    QCOMPARE(data->formats(), QStringList{u"text/plain"_s});
    QVERIFY(data->hasText());
    QVERIFY(!data->hasHtml());
    QCOMPARE(data->text(), u"e\ntwo"_s);
    QCOMPARE(data->data(u"text/plain"_s), "e\ntwo"_ba);
}

void tst_LazySelection::keepsWhatWasSelectedOnceTheTextChanges()
{
    TextBuffer buffer;
    buffer.load(u"one\r\ntwo"_s);
    LazySelections selections(buffer);
    const std::unique_ptr<QMimeData> before(selections.make(0, 3));
    // This must come before the replace, while the buffer still holds "one".
    selections.takeTexts();
    buffer.replace(0, 3, u"ONE!"_s);
    QCOMPARE(before->text(), u"one"_s);

    // Handed out after the change, a range reads the text as it is now.
    const std::unique_ptr<QMimeData> after(selections.make(0, 4));
    QCOMPARE(after->text(), u"ONE!"_s);
}

void tst_LazySelection::keepsWhatWasSelectedWhenTheTextGoes()
{
    std::unique_ptr<QMimeData> data;
    {
        TextBuffer buffer;
        buffer.load(u"gone soon"_s);
        // Declared after the buffer and so destroyed before it, while the text can still be read.
        LazySelections selections(buffer);
        data.reset(selections.make(5, 9));
    }
    QCOMPARE(data->text(), u"soon"_s);
}

QTEST_APPLESS_MAIN(tst_LazySelection)
#include "tst_LazySelection.moc"
