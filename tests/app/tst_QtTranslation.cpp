// Qt's own texts in the program's Japanese: the Open dialog as the user sees it, the kinds
// of its detail view that Qt's translation lacks, the message box's button and the
// questions Qt asks in the dialogs the program shows.
#include "app/QtTranslation.h"
#include "platform/FileDialogSetup.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Checks the translation in three ways: by reading the labels and buttons of real dialogs, by
// reading the kind column of the file dialog's model, and by asking QCoreApplication::translate
// for texts that appear only in the middle of a dialog's work. initTestCase installs the
// translation once, and every test depends on it, because the widgets take their texts from it as
// they are built.
class tst_QtTranslation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openDialogSpeaksJapanese_data();
    void openDialogSpeaksJapanese();
    void detailViewNamesKindsInJapanese_data();
    void detailViewNamesKindsInJapanese();
    void messageBoxButtonSpeaksJapanese();
    void questionsOfTheDialogsSpeakJapanese_data();
    void questionsOfTheDialogsSpeakJapanese();

private:
    QTemporaryDir m_configuration;
};

void tst_QtTranslation::initTestCase()
{
    // Qt's file dialog keeps its state in the user's configuration when it goes: here in a
    // folder of the test's own.
    QVERIFY(m_configuration.isValid());
    // Has to come before the first file dialog is made.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configuration.path()));
    // Whatever the locale of the machine that runs the test.
    QLocale::setDefault(QLocale::c());
    QVERIFY2(Kelvora::installQtTranslation(),
             "Qt's Japanese translation (qt6-translations-l10n) is not installed");
}

void tst_QtTranslation::openDialogSpeaksJapanese_data()
{
    // The object name of a label inside Qt's own file dialog, by which the test finds it.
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
    // A native dialog would not have these child widgets to look into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);

    QCOMPARE(dialog.findChild<QLabel*>(label)->text(), text);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Open)->text(), u"開く(&O)"_s);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), u"キャンセル"_s);
}

void tst_QtTranslation::detailViewNamesKindsInJapanese_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind");
    // Both entries are created for each row, so a row differs only in the one it looks at.
    QTest::newRow("a folder") << u"資料"_s << u"フォルダ"_s;
    QTest::newRow("a link to nothing") << u"リンク"_s << u"ショートカット"_s;
}

void tst_QtTranslation::detailViewNamesKindsInJapanese()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"資料"_s));
    // The target "gone" is never created, which makes this a link to nothing.
    QVERIFY(QFile::link(folder.filePath(u"gone"_s), folder.filePath(u"リンク"_s)));

    // The dialog has no parent to delete it, so the pointer owns it.
    const std::unique_ptr<QFileDialog> dialog(createFileDialog(nullptr));
    dialog->setFilter(dialog->filter() | QDir::System); // links to nothing are listed so
    dialog->setDirectory(folder.path());
    const auto* details = dialog->findChild<QTreeView*>();
    QVERIFY(details);
    const auto* files = qobject_cast<const QFileSystemModel*>(details->model());
    QVERIFY(files);
    // Column 2 of QFileSystemModel holds the kind, after the name and the size. The model reads
    // folders in the background, so the value is tried again until it arrives.
    QTRY_COMPARE(files->index(folder.filePath(entry), 2).data().toString(), kind);
}

void tst_QtTranslation::messageBoxButtonSpeaksJapanese()
{
    QMessageBox box(QMessageBox::Question, u"KelvoraII"_s, u"?"_s,
                    QMessageBox::Yes | QMessageBox::No);
    // The "&" marks the access key and belongs to the text.
    QCOMPARE(box.button(QMessageBox::Yes)->text(), u"はい(&Y)"_s);
    QCOMPARE(box.button(QMessageBox::No)->text(), u"いいえ(&N)"_s);
}

void tst_QtTranslation::questionsOfTheDialogsSpeakJapanese_data()
{
    // Qt looks a text up by the class it is used in together with its English source, so both must
    // match Qt's own exactly.
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    // These questions would need a running dialog and a user's answer to appear, so they are
    // looked up directly.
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
    // translate returns the source text itself when it finds no translation.
    QVERIFY2(translated != QString::fromLatin1(source), source.constData());
    // Catches a translation that leaves the English word "file" standing in the sentence.
    QVERIFY2(!translated.contains(u"file"_s, Qt::CaseInsensitive), qPrintable(translated));
}

QTEST_MAIN(tst_QtTranslation)
#include "tst_QtTranslation.moc"
