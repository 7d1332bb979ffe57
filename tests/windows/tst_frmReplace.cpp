// The search and replace dialog from the user's side: Ctrl+F, its layout and keys, the
// forward search and its start, replace, replace all with its undo and the view it keeps,
// the histories, hiding and showing again, a change of document and a target that has gone.
#include "platform/RichTextBox.h"
#include "platform/StatusBar.h"
#include "platform/Twips.h"
#include "platform/WindowList.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramTestCase.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"
#include "windows/search/frmReplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

// Replaces the text of a combo box as the user does: click into it, select all, type.
void typeInto(QComboBox* box, const QString& text)
{
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(box->lineEdit(), text);
}

// Qt counts an owned tool window as active while its owner is; this waits for the window
// itself to take the keyboard.
bool waitUntilActive(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Lines "abc line N" up to matchingLines, then "--- line N", joined by CR LF.
QString linesMatchingUpTo(int lineCount, int matchingLines)
{
    QStringList lines;
    for (int line = 0; line < lineCount; ++line)
        lines.append(u"%1 line %2"_s.arg(line < matchingLines ? u"abc"_s : u"---"_s).arg(line));
    return lines.join(u"\r\n"_s);
}

// The line of the top row and the caret's line and column: what a user sees of the view.
struct ViewPlace {
    qsizetype topLine = 0;
    LineColumn caret;
    bool operator==(const ViewPlace& other) const
    {
        return topLine == other.topLine && caret.line == other.caret.line &&
               caret.column == other.caret.column;
    }
};

ViewPlace viewPlace(const RichTextBox* box)
{
    const TextBuffer& text = box->buffer();
    return {text.lineOf(box->positionAt(QPointF(0, 0))), text.lineColumnOf(box->SelStart())};
}

char* toString(const ViewPlace& place)
{
    return QTest::toString(u"top line %1, caret at line %2 column %3"_s.arg(place.topLine)
                               .arg(place.caret.line)
                               .arg(place.caret.column));
}

bool hasFocus(const QWidget* control)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

} // namespace

class tst_frmReplace : public ProgramTestCase {
    Q_OBJECT
private slots:
    void controlsAreLaidOutAsGiven_data();
    void controlsAreLaidOutAsGiven();
    void firstShowIsCentredWithTheFocusInTheFindBox();
    void tabVisitsTheControlsInOrder();
    void enterPressesNothingAndTheLabelTicksNothing();
    void ctrlFWithoutADocumentShowsNothing();
    void threeSearchesOnAbcAbc();
    void clickPlacesTheCaretWhereTheNextSearchStarts();
    void handSelectionDoesNotMoveTheNextStart();
    void searchesStepOverLineBreaks_data();
    void searchesStepOverLineBreaks();
    void accessKeysPressTheButtons();
    void replaceTakesTheSelectionWhateverItHolds_data();
    void replaceTakesTheSelectionWhateverItHolds();
    void aLoneSurrogateInTheReplacementBecomesAReplacementCharacter_data();
    void aLoneSurrogateInTheReplacementBecomesAReplacementCharacter();
    void replaceAllIsOneUndoableEdit_data();
    void replaceAllIsOneUndoableEdit();
    void replaceAllKeepsTheViewAndTheCaret_data();
    void replaceAllKeepsTheViewAndTheCaret();
    void replaceAllKeepsWhatTheFileHeldBesideTheCharactersItLeaves_data();
    void replaceAllKeepsWhatTheFileHeldBesideTheCharactersItLeaves();
    void historiesHoldEachStringOnce_data();
    void historiesHoldEachStringOnce();
    void cmbAddItemRefusesBadIndexAndEmptyString();
    void hidingKeepsTextsListsAndWindowList_data();
    void hidingKeepsTextsListsAndWindowList();
    void anotherDocumentBecomesTheTarget();
    void buttonsDoNothingOnceTheTargetHasGone();

private:
    frmReplace* dialog() const { return frmReplace::instance(); }
    RichTextBox* document() const { return frame()->ActiveForm()->rtfText; }
    QString panel() const { return frame()->sbar->panelText(u"msg"_s); }

    // Ctrl+F in the active document, or in the frame when there is none.
    bool pressCtrlF() const;
    bool openDialog() const;
    void click(QWidget* control) const { QTest::mouseClick(control, Qt::LeftButton); }
    void search(const QString& findStr) const;
    void replaceAll(const QString& findStr, const QString& replacement) const;
};

bool tst_frmReplace::pressCtrlF() const
{
    frame()->activateWindow();
    if (!waitUntilActive(frame()))
        return false;
    QWidget* target = frame()->ActiveForm() ? static_cast<QWidget*>(document()) : frame();
    QTest::keyClick(target, Qt::Key_F, Qt::ControlModifier);
    return true;
}

bool tst_frmReplace::openDialog() const
{
    return pressCtrlF() && waitUntilActive(dialog());
}

void tst_frmReplace::search(const QString& findStr) const
{
    typeInto(dialog()->cmbRep[0], findStr);
    click(dialog()->cmdSearch);
}

void tst_frmReplace::replaceAll(const QString& findStr, const QString& replacement) const
{
    typeInto(dialog()->cmbRep[0], findStr);
    typeInto(dialog()->cmbRep[1], replacement);
    click(dialog()->cmdRepAll);
}

// Every control stands at its place; a label or button grows where its caption needs it.
void tst_frmReplace::controlsAreLaidOutAsGiven_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("lblRep(0)") << u"lblRep(0)"_s << u"検索"_s << QRect(120, 120, 615, 255);
    QTest::newRow("lblRep(1)") << u"lblRep(1)"_s << u"置換"_s << QRect(120, 600, 615, 255);
    QTest::newRow("cmbRep(0)") << u"cmbRep(0)"_s << QString() << QRect(600, 120, 4575, 300);
    QTest::newRow("cmbRep(1)") << u"cmbRep(1)"_s << QString() << QRect(600, 600, 4575, 300);
    QTest::newRow("cmdCancel") << u"cmdCancel"_s << u"キャンセル"_s << QRect(5280, 1560, 1215, 375);
    QTest::newRow("cmdRepAll") << u"cmdRepAll"_s << u"一括痴漢(&A)"_s
                               << QRect(5280, 120, 1215, 375);
    QTest::newRow("chckOp(0)") << u"chckOp(0)"_s << u"Check1"_s << QRect(600, 1080, 255, 180);
    QTest::newRow("lblRep(2)") << u"lblRep(2)"_s << u"包含関係があるときにも機械的に痴漢"_s
                               << QRect(960, 1080, 3015, 255);
    QTest::newRow("cmdSearch") << u"cmdSearch"_s << u"検索(&F)"_s << QRect(5280, 600, 1215, 375);
    QTest::newRow("cmdRep") << u"cmdRep"_s << u"置換(&R)"_s << QRect(5280, 1080, 1215, 375);
}

void tst_frmReplace::controlsAreLaidOutAsGiven()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    QVERIFY(openDialog());
    QCOMPARE(dialog()->windowTitle(), u"痴漢"_s);
    QCOMPARE(dialog()->size(), QSize(Twips(6615).toPixels(), Twips(1950).toPixels()));
    const auto* control = dialog()->findChild<QWidget*>(name);
    QVERIFY(control);
    const QRect given(Twips(twips.x()).toPixels(), Twips(twips.y()).toPixels(),
                      Twips(twips.width()).toPixels(), Twips(twips.height()).toPixels());
    // At its place, grown only to the right and down for its caption, within the dialog and
    // onto no control that its place does not already overlap (the labels of the boxes do).
    QCOMPARE(control->pos(), given.topLeft());
    QVERIFY(control->width() >= given.width() && control->height() >= given.height());
    QVERIFY(dialog()->rect().contains(control->geometry()));
    for (const QWidget* other : dialog()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != control && !given.intersects(other->geometry()))
            QVERIFY2(!control->geometry().intersects(other->geometry()),
                     qPrintable(other->objectName()));
    }
    if (qobject_cast<const QLabel*>(control) || qobject_cast<const QPushButton*>(control)) {
        QVERIFY2(control->size().expandedTo(control->sizeHint()) == control->size(),
                 "the caption is cut off");
    }
    if (const auto* label = qobject_cast<const QLabel*>(control))
        QCOMPARE(label->text(), caption);
    else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        QCOMPARE(button->text(), caption);
    else
        QCOMPARE(qobject_cast<const QComboBox*>(control)->currentText(), caption);
}

void tst_frmReplace::firstShowIsCentredWithTheFocusInTheFindBox()
{
    QVERIFY(openDialog());
    QVERIFY(dialog()->isVisible());
    QCOMPARE(dialog()->parentWidget(), frame()); // owned: it stays in front of the frame
    QVERIFY(dialog()->windowFlags().testFlag(Qt::Tool));
    const QPoint offCentre = dialog()->frameGeometry().center() - frame()->frameGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(u"off by %1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
    QTRY_VERIFY(hasFocus(dialog()->cmbRep[0]));

    // Shown again it comes back where the user left it, not centred again.
    const QPoint left = dialog()->pos() + QPoint(40, 30);
    dialog()->move(left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // in the find box
    QVERIFY(!dialog()->isVisible());
    frame()->move(frame()->pos() + QPoint(25, 15));
    QVERIFY(openDialog());
    QCOMPARE(dialog()->pos(), left);
}

void tst_frmReplace::tabVisitsTheControlsInOrder()
{
    QVERIFY(openDialog());
    frmReplace* d = dialog();
    const QList<QWidget*> order = {d->cmbRep[1], d->cmdCancel, d->cmdRepAll, d->chckOp[0],
                                   d->cmdSearch, d->cmdRep,    d->cmbRep[0]};
    QTRY_VERIFY(hasFocus(d->cmbRep[0]));
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(hasFocus(next), qPrintable(next->objectName()));
    }
}

void tst_frmReplace::enterPressesNothingAndTheLabelTicksNothing()
{
    document()->setText(u"abc"_s);
    QVERIFY(openDialog());
    typeInto(dialog()->cmbRep[0], u"zzz"_s);
    QTest::keyClick(dialog()->cmbRep[0]->lineEdit(), Qt::Key_Return);
    QVERIFY(desktop().messageBoxes.isEmpty());     // no button searched
    QVERIFY(items(dialog()->cmbRep[0]).isEmpty()); // and the box added nothing
    QVERIFY(dialog()->isVisible());

    click(dialog()->lblRep[2]);
    QCOMPARE(dialog()->chckOp[0]->checkState(), Qt::Unchecked);
    click(dialog()->chckOp[0]);
    QCOMPARE(dialog()->chckOp[0]->checkState(), Qt::Checked);
}

void tst_frmReplace::ctrlFWithoutADocumentShowsNothing()
{
    QPointer<frmDocument> only = frame()->ActiveForm();
    only->close();
    QVERIFY(QTest::qWaitFor([&] { return only.isNull(); }));
    QVERIFY(pressCtrlF());
    QCoreApplication::processEvents();
    QVERIFY(!dialog()->isVisible());
}

void tst_frmReplace::threeSearchesOnAbcAbc()
{
    document()->setText(u"abc abc"_s);
    document()->setSelStart(0);
    QVERIFY(openDialog());

    search(u"abc"_s);
    QCOMPARE(document()->SelStart(), 0);
    QCOMPARE(document()->SelLength(), 3);
    QCOMPARE(panel(), u"abc"_s);

    // The match still selected, the search goes on from right after it.
    click(dialog()->cmdSearch);
    QCOMPARE(document()->SelStart(), 4);
    QCOMPARE(document()->SelLength(), 3);
    QCOMPARE(panel(), u"abc"_s);
    QVERIFY(desktop().messageBoxes.isEmpty());

    click(dialog()->cmdSearch);
    QCOMPARE(panel(), u"Not Found"_s);
    QCOMPARE(desktop().messageBoxes.size(), 1);
    const FakeDesktop::MessageBox shown = desktop().messageBoxes.first();
    QCOMPARE(shown.text, u"NotFound"_s);
    QCOMPARE(shown.title, u"KelvoraII"_s);
    QCOMPARE(shown.icon, int(QMessageBox::NoIcon));
    QCOMPARE(shown.buttons, int(QMessageBox::Ok));
    QCOMPARE(document()->Text(), u"abc abc"_s);

    // The failed search put the start back at the top: with text still selected the next
    // search finds the first match again.
    QVERIFY(document()->SelLength() > 0);
    click(dialog()->cmdSearch);
    QCOMPARE(document()->SelStart(), 0);
    QCOMPARE(document()->SelLength(), 3);
}

void tst_frmReplace::clickPlacesTheCaretWhereTheNextSearchStarts()
{
    document()->setText(u"abc abc abc"_s);
    document()->setSelStart(0);
    QVERIFY(openDialog());
    search(u"abc"_s);
    QCOMPARE(document()->SelStart(), 0);

    QTest::mouseClick(document()->viewport(), Qt::LeftButton, {},
                      document()->cursorRect(8).center());
    QCOMPARE(document()->SelStart(), 8);
    QCOMPARE(document()->SelLength(), 0);

    click(dialog()->cmdSearch);
    QCOMPARE(document()->SelStart(), 8);
    QCOMPARE(document()->SelLength(), 3);
}

void tst_frmReplace::handSelectionDoesNotMoveTheNextStart()
{
    document()->setText(u"abc abc abc"_s);
    document()->setSelStart(0);
    QVERIFY(openDialog());
    search(u"abc"_s);

    // The user selects the last "abc" with the keyboard.
    QTest::keyClick(document(), Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(document(), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(document()->SelText(), u"abc"_s);
    QCOMPARE(document()->SelStart(), 8);

    click(dialog()->cmdSearch);
    QCOMPARE(document()->SelStart(), 4);
    QCOMPARE(document()->SelLength(), 3);
}

void tst_frmReplace::searchesStepOverLineBreaks_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("LF") << u"\n"_s;
    QTest::newRow("CR") << u"\r"_s;
    QTest::newRow("CR LF") << u"\r\n"_s;
}

// A line break pasted into the find box: each Search selects the next line break of the
// document and shows it, and the one after the last finds nothing.
void tst_frmReplace::searchesStepOverLineBreaks()
{
    QFETCH(QString, pasted);
    document()->setText(u"a\r\nb\r\nc"_s);
    document()->setSelStart(0);
    QVERIFY(openDialog());
    QApplication::clipboard()->setText(pasted);
    QTest::mouseClick(dialog()->cmbRep[0]->lineEdit(), Qt::LeftButton);
    QTest::keyClick(dialog()->cmbRep[0]->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dialog()->cmbRep[0]->currentText(), pasted);

    for (const int lineBreak : {1, 4}) {
        click(dialog()->cmdSearch);
        QCOMPARE(document()->SelStart(), lineBreak);
        QCOMPARE(document()->SelText(), u"\r\n"_s);
        QCOMPARE(panel(), u"\r\n"_s);
    }
    click(dialog()->cmdSearch);
    QCOMPARE(panel(), u"Not Found"_s);
}

void tst_frmReplace::accessKeysPressTheButtons()
{
    document()->setText(u"abc"_s);
    document()->setSelStart(0);
    QVERIFY(openDialog());
    typeInto(dialog()->cmbRep[0], u"b"_s);
    typeInto(dialog()->cmbRep[1], u"X"_s);

    // Alt+F is also the frame's File menu; in the dialog it searches.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(document()->SelText(), u"b"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(document()->Text(), u"aXc"_s);
    typeInto(dialog()->cmbRep[0], u"a"_s);
    typeInto(dialog()->cmbRep[1], u"z"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // from a button as well
    QCOMPARE(QApplication::focusWidget(), dialog()->cmdCancel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QCOMPARE(document()->Text(), u"zXc"_s);
    QVERIFY(!QApplication::activePopupWidget()); // no menu of the frame opened
}

void tst_frmReplace::replaceTakesTheSelectionWhateverItHolds_data()
{
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a selection that is no match") << 2 << 3 << u"abXbc"_s;
    QTest::newRow("nothing selected") << 2 << 0 << u"abc abc"_s;
}

void tst_frmReplace::replaceTakesTheSelectionWhateverItHolds()
{
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, expected);
    document()->setText(u"abc abc"_s);
    QVERIFY(openDialog());
    typeInto(dialog()->cmbRep[0], u"abc"_s);
    typeInto(dialog()->cmbRep[1], u"X"_s);
    document()->setSelStart(selStart);
    document()->setSelLength(selLength);

    click(dialog()->cmdRep);
    QCOMPARE(document()->Text(), expected);
    QVERIFY(items(dialog()->cmbRep[0]).isEmpty());
    QVERIFY(items(dialog()->cmbRep[1]).isEmpty());
    QVERIFY(desktop().messageBoxes.isEmpty());
}

void tst_frmReplace::aLoneSurrogateInTheReplacementBecomesAReplacementCharacter_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("Replace") << false;
    QTest::newRow("Replace All") << true;
}

// A lone surrogate in a box stands for a byte of its file that did not decode; one pasted
// into the replacement must not become such a byte, as none pasted into the box does.
void tst_frmReplace::aLoneSurrogateInTheReplacementBecomesAReplacementCharacter()
{
    QFETCH(bool, all);
    document()->setText(u"abc"_s);
    QVERIFY(openDialog());
    typeInto(dialog()->cmbRep[0], u"b"_s);
    dialog()->cmbRep[1]->setEditText(u"x"_s + QChar(0xD800) + u"y"_s);
    document()->setSelStart(1);
    document()->setSelLength(1);

    click(all ? dialog()->cmdRepAll : dialog()->cmdRep);
    QCOMPARE(document()->Text(), u"ax\uFFFDyc"_s);
}

void tst_frmReplace::replaceAllIsOneUndoableEdit_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("guarded") << false << u"ab ab"_s;
    QTest::newRow("mechanical") << true << u"aab ab"_s;
}

void tst_frmReplace::replaceAllIsOneUndoableEdit()
{
    QFETCH(bool, ticked);
    QFETCH(QString, expected);
    QTest::keyClicks(document(), u"ab b"_s);
    QVERIFY(openDialog());
    if (ticked)
        click(dialog()->chckOp[0]);

    replaceAll(u"b"_s, u"ab"_s);
    QCOMPARE(document()->Text(), expected);
    QCOMPARE(items(dialog()->cmbRep[0]), QStringList{u"b"_s});
    QCOMPARE(items(dialog()->cmbRep[1]), QStringList{u"ab"_s});
    QCOMPARE(dialog()->cmbRep[0]->currentText(), u"b"_s);
    QCOMPARE(dialog()->cmbRep[1]->currentText(), u"ab"_s);

    // One Ctrl+Z in the document undoes the whole replace-all, and only that.
    QTest::keyClick(document(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(document()->Text(), u"ab b"_s);
}

void tst_frmReplace::replaceAllKeepsWhatTheFileHeldBesideTheCharactersItLeaves_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("findStr");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QByteArray>("saved");
    // Files of LF lines with one line of its own break, replaced whole or in the middle.
    QTest::newRow("the whole text")
        << "a1\nb\r\nc\na1\n"_ba << u"a1"_s << u"XYZ"_s << "XYZ\nb\r\nc\nXYZ\n"_ba;
    QTest::newRow("between two matches") << "keep\nq\nb\r\nq\nkeep\nkeep\nkeep\n"_ba << u"q"_s
                                         << QString() << "keep\n\nb\r\n\nkeep\nkeep\nkeep\n"_ba;
    QTest::newRow("a match right before its break")
        << "a\nb\r\nc\n"_ba << u"b"_s << u"BB"_s << "a\nBB\r\nc\n"_ba;
    // Code page 932's NEC code of "≒" beside the one that Windows writes, 0x81E0.
    QTest::newRow("a character's own code")
        << "\x87\x90 a\r\n"_ba << u"a"_s << u"b"_s << "\x87\x90 b\r\n"_ba;
}

// What the file held beside its characters (a line's own break, a character's own code)
// stays with every character that Replace All leaves, and comes back whole on Ctrl+Z.
void tst_frmReplace::replaceAllKeepsWhatTheFileHeldBesideTheCharactersItLeaves()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, findStr);
    QFETCH(QString, replacement);
    QFETCH(QByteArray, saved);
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"mixed.txt"_s);
    QVERIFY(FileBytes::write(path, file));
    QVERIFY(document()->LoadFile(path));
    QVERIFY(openDialog());

    replaceAll(findStr, replacement);
    QVERIFY(document()->SaveFile(path, 1));
    QCOMPARE(FileBytes::read(path), saved);

    QTest::keyClick(document(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(document()->SaveFile(path, 1));
    QCOMPARE(FileBytes::read(path), file);
}

void tst_frmReplace::replaceAllKeepsTheViewAndTheCaret_data()
{
    QTest::addColumn<int>("matchingLines");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("caretColumn");
    // The caret's column once replaced: the same, or the end of its shorter line.
    QTest::addColumn<int>("columnAfter");
    QTest::newRow("every line matches") << 20'000 << u"xyzxyz"_s << 4 << 4;
    QTest::newRow("lines 1-100 match") << 100 << u"xyz"_s << 4 << 4;
    QTest::newRow("the caret's line grows shorter than its column")
        << 20'000 << QString() << 14 << 11;
}

void tst_frmReplace::replaceAllKeepsTheViewAndTheCaret()
{
    QFETCH(int, matchingLines);
    QFETCH(QString, replacement);
    QFETCH(int, caretColumn);
    QFETCH(int, columnAfter);
    const QString before = linesMatchingUpTo(20'000, matchingLines);
    RichTextBox* box = document();
    box->setText(before);
    // The caret on line 10,000 scrolls it into view, far from the matches and the text's end.
    box->setSelStart(int(box->buffer().positionOf({10'000, caretColumn})));
    const ViewPlace reading = viewPlace(box);
    QVERIFY(reading.topLine > 9'900 && reading.topLine <= 10'000);
    QVERIFY(openDialog());

    replaceAll(u"abc"_s, replacement);
    QCOMPARE(box->Text(), QString(before).replace(u"abc"_s, replacement));
    const ViewPlace replaced{reading.topLine, {10'000, columnAfter}};
    QCOMPARE(viewPlace(box), replaced);
    QCOMPARE(box->SelLength(), 0);

    // Ctrl+Z brings the old text back the same way, and Ctrl+Y the new one: the view stays.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->Text(), before);
    QCOMPARE(viewPlace(box), replaced);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box->Text(), QString(before).replace(u"abc"_s, replacement));
    QCOMPARE(viewPlace(box), replaced);
}

void tst_frmReplace::historiesHoldEachStringOnce_data()
{
    using Run = QPair<QString, QString>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Run>>("runs");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("findHistory");
    QTest::addColumn<QStringList>("replacementHistory");
    QTest::newRow("the same strings twice")
        << u"x b"_s << QList<Run>{{u"b"_s, u"ab"_s}, {u"b"_s, u"ab"_s}} << u"x ab"_s
        << QStringList{u"b"_s} << QStringList{u"ab"_s};
    QTest::newRow("letter case counts")
        << u"abc ABC"_s << QList<Run>{{u"abc"_s, u"x"_s}, {u"ABC"_s, u"x"_s}} << u"x x"_s
        << QStringList{u"abc"_s, u"ABC"_s} << QStringList{u"x"_s};
    QTest::newRow("empty replacement") << u"a-b-c"_s << QList<Run>{{u"-"_s, QString()}} << u"abc"_s
                                       << QStringList{u"-"_s} << QStringList();
    QTest::newRow("empty find string") << u"abc"_s << QList<Run>{{QString(), u"x"_s}} << u"abc"_s
                                       << QStringList() << QStringList{u"x"_s};
}

void tst_frmReplace::historiesHoldEachStringOnce()
{
    using Run = QPair<QString, QString>;
    QFETCH(QString, text);
    QFETCH(QList<Run>, runs);
    QFETCH(QString, expected);
    QFETCH(QStringList, findHistory);
    QFETCH(QStringList, replacementHistory);
    document()->setText(text);
    QVERIFY(openDialog());
    for (const Run& run : runs) {
        replaceAll(run.first, run.second);
        // The typed text is what was used, whatever the list already holds.
        QCOMPARE(dialog()->cmbRep[0]->currentText(), run.first);
    }
    QCOMPARE(document()->Text(), expected);
    QCOMPARE(items(dialog()->cmbRep[0]), findHistory);
    QCOMPARE(items(dialog()->cmbRep[1]), replacementHistory);
}

void tst_frmReplace::cmbAddItemRefusesBadIndexAndEmptyString()
{
    QVERIFY(openDialog());
    typeInto(dialog()->cmbRep[1], u"typed"_s);
    dialog()->cmbAddItem(1, u"added"_s);
    dialog()->cmbAddItem(1, QString());
    dialog()->cmbAddItem(2, u"x"_s);
    dialog()->cmbAddItem(-1, u"x"_s);
    QCOMPARE(items(dialog()->cmbRep[1]), QStringList{u"added"_s});
    QCOMPARE(dialog()->cmbRep[1]->currentText(), u"typed"_s);
    QVERIFY(items(dialog()->cmbRep[0]).isEmpty());
}

void tst_frmReplace::hidingKeepsTextsListsAndWindowList_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Esc") << false;
    QTest::newRow("close box") << true;
}

void tst_frmReplace::hidingKeepsTextsListsAndWindowList()
{
    QFETCH(bool, closeBox);
    document()->setText(u"abc abc"_s);
    document()->setSelStart(0);
    QVERIFY(openDialog());
    replaceAll(u"abc"_s, u"abc"_s);
    typeInto(dialog()->cmbRep[0], u"abc"_s);
    click(dialog()->cmdSearch); // the first match: the next search starts at 3
    click(dialog()->chckOp[0]);

    if (closeBox)
        dialog()->close();
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(openWindows().at(1), dialog());
    QCOMPARE(frame()->sbar->panelText(u"numWins"_s), u"ウィンドウ数: 1"_s);

    QVERIFY(openDialog());
    QCOMPARE(dialog()->cmbRep[0]->currentText(), u"abc"_s);
    QCOMPARE(dialog()->cmbRep[1]->currentText(), u"abc"_s);
    QCOMPARE(items(dialog()->cmbRep[0]), QStringList{u"abc"_s});
    QCOMPARE(items(dialog()->cmbRep[1]), QStringList{u"abc"_s});
    QCOMPARE(dialog()->chckOp[0]->checkState(), Qt::Checked);
    click(dialog()->cmdSearch);
    QCOMPARE(document()->SelStart(), 4);
}

void tst_frmReplace::anotherDocumentBecomesTheTarget()
{
    frmDocument* first = frame()->ActiveForm();
    first->rtfText->setText(u"abc abc abc"_s);
    frame()->mnuFileNew->trigger();
    document()->setText(u"abc abc"_s);
    document()->setSelStart(0);
    QVERIFY(openDialog());
    search(u"abc"_s); // in the second document: the next start is 3

    // The user selects by hand in the first document, then goes to it through the count.
    first->rtfText->setSelStart(0);
    first->rtfText->setSelLength(1);
    QTest::mouseClick(frame()->sbar->findChild<QLabel*>(u"numWins"_s), Qt::LeftButton);
    QCOMPARE(frame()->ActiveForm(), first);
    QVERIFY(dialog()->isVisible());

    click(dialog()->cmdSearch);
    QCOMPARE(first->rtfText->SelStart(), 4); // from 3, kept across the change
    QCOMPARE(first->rtfText->SelLength(), 3);
}

void tst_frmReplace::buttonsDoNothingOnceTheTargetHasGone()
{
    document()->setText(u"abc"_s);
    QVERIFY(openDialog());
    typeInto(dialog()->cmbRep[0], u"abc"_s);
    typeInto(dialog()->cmbRep[1], u"x"_s);
    const QString panelBefore = panel();

    QPointer<frmDocument> only = frame()->ActiveForm();
    only->close();
    QVERIFY(QTest::qWaitFor([&] { return only.isNull(); }));
    QVERIFY(dialog()->TextBox.isNull());

    for (QPushButton* button : {dialog()->cmdSearch, dialog()->cmdRep, dialog()->cmdRepAll})
        click(button);
    QVERIFY(desktop().messageBoxes.isEmpty());
    QCOMPARE(panel(), panelBefore);
    QVERIFY(items(dialog()->cmbRep[0]).isEmpty());
    QVERIFY(items(dialog()->cmbRep[1]).isEmpty());
    QCOMPARE(frame()->rtfLog->Text(), QString());

    click(dialog()->cmdCancel);
    QVERIFY(!dialog()->isVisible());
}

QTEST_MAIN(tst_frmReplace)
#include "tst_frmReplace.moc"
