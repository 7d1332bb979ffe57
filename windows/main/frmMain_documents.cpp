// The frame's bookkeeping of its document windows: opening, numbering and counting them,
// the focus cycle on a click on the count, and the start-up's document that files given
// at start-up replace.
#include "platform/RichTextBox.h"
#include "platform/StatusBar.h"
#include "platform/WindowList.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString countPrefix = u"ウィンドウ数: "_s;
// The status panel whose click cycles the focus: the count of document windows.
constexpr int countPanelIndex = 1;
// The status panel whose click pops up the File menu's format submenu.
constexpr int formatPanelIndex = 3;
// The frame's position in the list of open windows, after the splash and the search
// dialog; the documents follow it in opening order.
constexpr int framePosition = 2;

// Where a frame puts its next child window: each new one a title bar's height lower and
// further right than the one before, starting again at the top-left corner once a third
// of the area's height has been walked down.
QPoint cascadePlace(const QMdiArea* area, const QMdiSubWindow* child, int childrenBefore)
{
    const int step = std::max(1, child->contentsMargins().top());
    const int places = area->viewport()->height() / (3 * step) + 1;
    const int offset = step * (childrenBefore % places);
    return QPoint(offset, offset);
}

} // namespace

frmDocument* frmMain::newDocWindow()
{
    // The new window is not in the list yet: the count and its number include it.
    auto* document = new frmDocument();
    const int number = openWindows().count() - fixedFormCount + 1;
    sbar->setPanelText(u"numWins"_s, countPrefix + QString::number(number));
    document->setWindowTitle(u"Document %1"_s.arg(number));
    m_documents->addSubWindow(document);
    // Placed and sized before it is shown, so that a maximised window has this normal
    // geometry to return to.
    const int documentsBefore = openWindows().count() - fixedFormCount;
    document->setGeometry(
        QRect(cascadePlace(m_documents, document, documentsBefore), document->designSize()));
    openWindows().open(document);
    document->show();
    m_documents->setActiveSubWindow(document);
    document->parentFrm = this;
    connect(document->rtfText, &RichTextBox::formatChanged, this, &frmMain::showFormat);
    return document;
}

void frmMain::closedDocWindow()
{
    // The closing window is still in the list.
    const int remaining = openWindows().count() - fixedFormCount - 1;
    sbar->setPanelText(u"numWins"_s, countPrefix + QString::number(remaining));
}

void frmMain::keepStartDocument(frmDocument* document)
{
    // An edit (typed, pasted, dropped) or a new caption (saved under a name) means the user
    // has taken the document up.
    m_startDocument = document;
    const auto takenUp = [this] { m_startDocument = nullptr; };
    connect(document->rtfText, &RichTextBox::contentsChange, this, takenUp);
    connect(document, &QWidget::windowTitleChanged, this, takenUp);
}

void frmMain::closeUntouchedStartDocument()
{
    if (m_startDocument && !m_startDocument->picture())
        m_startDocument->close();
}

frmDocument* frmMain::ActiveForm() const
{
    return qobject_cast<frmDocument*>(m_documents->activeSubWindow());
}

void frmMain::sbar_PanelClick(int index)
{
    if (index == formatPanelIndex) {
        sbarFormat_Click();
        return;
    }
    // Cycles over the list from the frame's position: the frame, then the documents.
    if (index != countPanelIndex)
        return;
    const qint16 n = qint16(openWindows().count() - framePosition);
    if (n < 1)
        return;
    focusCycle = qint16((focusCycle + 1) % n);
    QWidget* window = openWindows().at(focusCycle + framePosition);
    if (auto* document = qobject_cast<frmDocument*>(window)) {
        activateWindow();
        document->SetFocus();
        return;
    }
    window->activateWindow();
    window->setFocus();
}
