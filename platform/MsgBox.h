#pragma once

#include <QString>

class QWidget;

// Modal message boxes, with the button and icon values the windows pass (added together).
namespace MsgBox {

enum Style : int {
    vbOKOnly = 0,
    vbCritical = 16,
    vbInformation = 64,
};

// The program's title, shown by a message box that names none.
const QString& applicationTitle();

// Shows the box through the desktop seam and waits until it is closed.
void show(QWidget* owner, const QString& prompt, int style = vbOKOnly,
          const QString& title = QString());

} // namespace MsgBox
