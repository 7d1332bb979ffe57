/*
 * Translates the style bits into an icon and shows the box through Desktop::current(). The box has
 * an OK button whatever the style, and the button pressed is not returned.
 */
#include "platform/MsgBox.h"

#include "platform/Desktop.h"

#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace MsgBox {

namespace {

QMessageBox::Icon iconOf(int style)
{
    // Tested first, so it wins when both icons are given: 16 + 64 shows the critical one.
    if (style & vbCritical)
        return QMessageBox::Critical;
    return (style & vbInformation) ? QMessageBox::Information : QMessageBox::NoIcon;
}

} // namespace

const QString& applicationTitle()
{
    static const QString title = u"KelvoraII"_s;
    return title;
}

void show(QWidget* owner, const QString& prompt, int style, const QString& title)
{
    Desktop::current().messageBox(owner, prompt, title.isEmpty() ? applicationTitle() : title,
                                  iconOf(style), QMessageBox::Ok);
}

} // namespace MsgBox
