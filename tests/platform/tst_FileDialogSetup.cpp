// The program's file dialog in its detail view, in Japanese as the program shows it and
// with the user's Japanese locale (the test's environment): no column cuts its text short.
#include "app/QtTranslation.h"
#include "platform/FileDialogSetup.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace Qt::Literals::StringLiterals;

class tst_FileDialogSetup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void detailColumnsShowTheirTextsWhole();

private:
    QTemporaryDir m_configuration;
};

void tst_FileDialogSetup::initTestCase()
{
    // Qt's file dialog keeps its state, columns included, in the user's configuration when
    // it goes: here in a folder of the test's own, read by no later run.
    QVERIFY(m_configuration.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configuration.path()));
    QVERIFY2(Kelvora::installQtTranslation(),
             "Qt's Japanese translation (qt6-translations-l10n) is not installed");
}

void tst_FileDialogSetup::detailColumnsShowTheirTextsWhole()
{
    // A folder, a file of one byte ("1 バイト"), a larger one and a file type with a long
    // name, each a row of the view.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"資料"_s));
    QVERIFY(FileBytes::write(folder.filePath(u"a.txt"_s), "a"_ba));
    QVERIFY(FileBytes::write(folder.filePath(u"b.txt"_s), QByteArray(123'456, 'b')));
    QVERIFY(FileBytes::write(folder.filePath(u"c.html"_s), "<html></html>"_ba));

    const std::unique_ptr<QFileDialog> dialog(createFileDialog(nullptr));
    dialog->setDirectory(folder.path());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* details = dialog->findChild<QTreeView*>();
    QVERIFY(details);
    dialog->setViewMode(QFileDialog::Detail);
    const QModelIndex root = details->rootIndex();
    QTRY_COMPARE(details->model()->rowCount(root), 4);
    const auto* files = qobject_cast<const QFileSystemModel*>(details->model());
    QVERIFY(files);
    QTRY_COMPARE(files->index(folder.filePath(u"a.txt"_s), 1).data().toString(), u"1 バイト"_s);

    const QHeaderView* header = details->header();
    QTRY_VERIFY(header->count() == 4);
    // What the rows' texts need, as the view measures them for their column.
    const QAbstractItemView* rows = details;
    for (int column = 1; column < header->count(); ++column) {
        const QString name = files->headerData(column, Qt::Horizontal).toString();
        QTRY_VERIFY2(rows->sizeHintForColumn(column) <= header->sectionSize(column),
                     qPrintable(name));
        QVERIFY2(header->sectionSizeHint(column) <= header->sectionSize(column), qPrintable(name));
    }
    // The name column keeps the rest of the view's width.
    QCOMPARE(header->length(), details->viewport()->width());
}

QTEST_MAIN(tst_FileDialogSetup)
#include "tst_FileDialogSetup.moc"
