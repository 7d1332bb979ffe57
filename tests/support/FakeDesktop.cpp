/*
 * Each override records the call and returns at once, so a test can run code that would otherwise
 * wait on a dialog.
 */
#include "tests/support/FakeDesktop.h"

#include <QDialog>
#include <QMenu>

FakeDesktop::FakeDesktop()
{
    Desktop::install(this);
}

FakeDesktop::~FakeDesktop()
{
    // Installs null, not an earlier Desktop, so two fakes must not overlap.
    Desktop::install(nullptr);
}

int FakeDesktop::messageBox(QWidget*, const QString& text, const QString& title, int icon,
                            int buttons)
{
    messageBoxes.append({text, title, icon, buttons});
    // Answers with the whole buttons argument, not one choice picked from it.
    return buttons;
}

QString FakeDesktop::fileDialog(QWidget*, FileDialogKind kind, const QString& title,
                                const QString& filter)
{
    fileDialogs.append({kind, title, filter});
    return fileDialogAnswers.isEmpty() ? QString() : fileDialogAnswers.takeFirst();
}

void FakeDesktop::popupMenu(QMenu* menu, const QPoint& globalPosition)
{
    emit menu->aboutToShow();
    // The entry turns null if the menu is deleted, but keeps its index matching popupPositions.
    popups.append(menu);
    popupPositions.append(globalPosition);
}

void FakeDesktop::showModal(QDialog* dialog)
{
    modals.append(dialog);
}

bool FakeDesktop::openUrl(const QString& address)
{
    openedUrls.append(address);
    return openUrlSucceeds;
}

void FakeDesktop::endProcess()
{
    ++endProcessCalls;
}
