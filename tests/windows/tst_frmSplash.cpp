// The splash window as start-up shows it and as the mouse hides it.
#include "platform/Twips.h"
#include "windows/splash/frmSplash.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks the splash window's texts, size, fonts and hiding by driving the real widget through Qt
// Test. The test functions work on the window that frmSplash::instance() returns, so state left by
// one carries into the next. Qt Test runs the slots in declaration order, which matters here: the
// first expects the close button still hidden, while the last shows it and leaves it that way.
class tst_frmSplash : public QObject {
    Q_OBJECT
private slots:
    void loadsWithItsTextsAndHiddenCloseButton();
    void asksForFontsWithFreeSubstitutes_data();
    void asksForFontsWithFreeSubstitutes();
    void pressOnTheSurfaceHidesButPressOnALabelDoesNot();
    void closeButtonHidesAndHidingKeepsTheWindow();
};

void tst_frmSplash::loadsWithItsTextsAndHiddenCloseButton()
{
    frmSplash* splash = frmSplash::instance();
    QCOMPARE(splash->lblTitle->text(), u"kelvora"_s);
    QCOMPARE(splash->lblVer->text(), u"ver.2.1.1"_s);
    QVERIFY(!splash->lblCopy->text().isEmpty());
    // isHidden() reads the button's own flag; isVisible() would also be false merely because the
    // window is not shown yet.
    QVERIFY(splash->cmdClose->isHidden());
    // A twip is 1/1440 inch, so at 96 dpi this is 276 by 164 pixels.
    QCOMPARE(splash->size(), QSize(Twips(4140).toPixels(), Twips(2460).toPixels()));
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
}

void tst_frmSplash::asksForFontsWithFreeSubstitutes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("substitute");
    QTest::addColumn<int>("points");
    QTest::newRow("title") << u"lblTitle"_s << u"Bookman Old Style"_s << u"TeX Gyre Bonum"_s << 36;
    QTest::newRow("version") << u"lblVer"_s << u"Comic Sans MS"_s << u"Comic Neue"_s << 18;
    QTest::newRow("maker") << u"lblCopy"_s << u"Century Gothic"_s << u"URW Gothic"_s << 12;
}

void tst_frmSplash::asksForFontsWithFreeSubstitutes()
{
    QFETCH(QString, label);
    QFETCH(QString, family);
    QFETCH(QString, substitute);
    QFETCH(int, points);
    frmSplash* splash = frmSplash::instance();
    const QLabel* const labels[] = {splash->lblTitle, splash->lblVer, splash->lblCopy};
    const QString names[] = {u"lblTitle"_s, u"lblVer"_s, u"lblCopy"_s};
    // The name's index picks the label: "lblVer" gives 1. A data row must use a listed name, or
    // the index runs past the array.
    const QLabel* shown = labels[std::find(std::begin(names), std::end(names), label) - names];
    QCOMPARE(shown->font().family(), family);
    QCOMPARE(shown->font().pointSize(), points);
    QVERIFY(QFont::substitutes(family).contains(substitute, Qt::CaseInsensitive));
    const QStringList installed = QFontDatabase::families();
    // A family offered by two foundries is listed with the foundry: "URW Gothic [urw]".
    if (std::none_of(installed.begin(), installed.end(),
                     [&](const QString& name) { return name.startsWith(substitute); }))
        QSKIP("the substitute font is not installed on this machine");
    // font() holds the requested family; QFontInfo tells which one was really matched.
    QVERIFY(QFontInfo(shown->font()).family().startsWith(substitute));
}

void tst_frmSplash::pressOnTheSurfaceHidesButPressOnALabelDoesNot()
{
    frmSplash* splash = frmSplash::instance();
    splash->showPainted();
    // A press that a label ignores propagates to its parent, so this one could reach the window's
    // own handler.
    QTest::mousePress(splash->lblVer, Qt::LeftButton);
    QVERIFY(splash->isVisible());

    // The frame line at the edge belongs to the surface; the right button counts too.
    QTest::mousePress(splash, Qt::RightButton, {}, QPoint(1, 1));
    QVERIFY(!splash->isVisible());
}

void tst_frmSplash::closeButtonHidesAndHidingKeepsTheWindow()
{
    // QPointer turns null if hiding destroys the window, which the comparison with instance()
    // would then reveal.
    QPointer<frmSplash> splash = frmSplash::instance();
    splash->cmdClose->show();
    splash->show();
    QTest::mouseClick(splash->cmdClose, Qt::LeftButton);
    QVERIFY(!splash->isVisible());
    QCOMPARE(frmSplash::instance(), splash.data());
    // Hiding a parent leaves the child's own flag alone, so a button still marked shown means the
    // window was not rebuilt.
    QVERIFY(!splash->cmdClose->isHidden());
    QCOMPARE(splash->lblVer->text(), u"ver.2.1.1"_s);
}

QTEST_MAIN(tst_frmSplash)
#include "tst_frmSplash.moc"
