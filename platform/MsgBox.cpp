#include "platform/MsgBox.h"

#include "platform/Desktop.h"

#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace MsgBox {

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbExclamation:
        return QMessageBox::Warning;
    default:
        return QMessageBox::NoIcon;
    }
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
