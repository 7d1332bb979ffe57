#include "windows/search/frmReplace.h"

#include "platform/Twips.h"
#include "platform/WindowList.h"

using namespace Qt::Literals::StringLiterals;

frmReplace* frmReplace::instance()
{
    static QPointer<frmReplace> dialog;
    if (!dialog)
        dialog = new frmReplace();
    return dialog;
}

frmReplace::frmReplace() : QDialog(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(u"痴漢"_s);
    setFixedSize(Twips::toPixels(6615), Twips::toPixels(1950));
    openWindows().open(this);
}
