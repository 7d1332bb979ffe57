// Qt's own texts in the program's Japanese: the Open dialog as the user sees it, the
// message box's button and the questions Qt asks in the dialogs the program shows.
#include "app/QtTranslation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class tst_QtTranslation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openDialogSpeaksJapanese_data();
    void openDialogSpeaksJapanese();
    void messageBoxButtonSpeaksJapanese();
    void questionsOfTheDialogsSpeakJapanese_data();
    void questionsOfTheDialogsSpeakJapanese();
};

void tst_QtTranslation::initTestCase()
{
    // Whatever the locale of the machine that runs the test.
    QLocale::setDefault(QLocale::c());
    QVERIFY2(Kelvora::installQtTranslation(),
             "Qt's Japanese translation (qt6-translations-l10n) is not installed");
}

void tst_QtTranslation::openDialogSpeaksJapanese_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("Look in:") << u"lookInLabel"_s << u"アドレス:"_s;
    QTest::newRow("File name:") << u"fileNameLabel"_s << u"ファイル名(&N):"_s;
    QTest::newRow("Files of type:") << u"fileTypeLabel"_s << u"ファイルの種類:"_s;
}

void tst_QtTranslation::openDialogSpeaksJapanese()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFileDialog dialog(nullptr, u"開く"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);

    QCOMPARE(dialog.findChild<QLabel*>(label)->text(), text);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Open)->text(), u"開く(&O)"_s);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), u"キャンセル"_s);
}

void tst_QtTranslation::messageBoxButtonSpeaksJapanese()
{
    QMessageBox box(QMessageBox::Question, u"KelvoraII"_s, u"?"_s,
                    QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), u"はい(&Y)"_s);
    QCOMPARE(box.button(QMessageBox::No)->text(), u"いいえ(&N)"_s);
}

void tst_QtTranslation::questionsOfTheDialogsSpeakJapanese_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("overwrite") << "QFileDialog"_ba
                               << "%1 already exists.\nDo you want to replace it?"_ba;
    QTest::newRow("missing file") << "QFileDialog"_ba
                                  << "%1\nFile not found.\nPlease verify the "
                                     "correct file name was given."_ba;
    QTest::newRow("new folder") << "QFileDialog"_ba
                                << "New Folder"_ba;
}

void tst_QtTranslation::questionsOfTheDialogsSpeakJapanese()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    const QString translated = QCoreApplication::translate(context.constData(), source.constData());
    QVERIFY2(translated != QString::fromLatin1(source), source.constData());
    QVERIFY2(!translated.contains(u"file"_s, Qt::CaseInsensitive), qPrintable(translated));
}

QTEST_MAIN(tst_QtTranslation)
#include "tst_QtTranslation.moc"
