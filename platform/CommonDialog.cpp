/*
 * Runs the modal Open and Save dialogs through Desktop::current(), so an installed replacement
 * answers in place of a real dialog. Both calls read DialogTitle and Filter, which must be set
 * beforehand, and overwrite FileName with the result.
 */
#include "platform/CommonDialog.h"

#include "platform/Desktop.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

CommonDialog::CommonDialog(QWidget* owner) : m_owner(owner) {}

void CommonDialog::ShowOpen()
{
    FileName = Desktop::current().fileDialog(m_owner, Desktop::FileDialogKind::Open, DialogTitle,
                                             qtFilter());
}

void CommonDialog::ShowSave()
{
    FileName = Desktop::current().fileDialog(m_owner, Desktop::FileDialogKind::Save, DialogTitle,
                                             qtFilter());
}

QString CommonDialog::qtFilter() const
{
    // "description|pattern|description|pattern" becomes Qt's "description (patterns)"
    // entries, one per line. On Windows "*.*" matches every name, with a dot or without.
    const QStringList parts = Filter.split(u'|');
    QStringList entries;
    // A description without a pattern is dropped: "A|*.a|B" gives one entry, an empty Filter none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        // Qt separates patterns by spaces: "*.txt;*.*" becomes "*.txt *".
        patterns.replace(u';', u' ').replace(u"*.*"_s, u"*"_s);
        entries.append(u"%1 (%2)"_s.arg(parts.at(i), patterns));
    }
    return entries.join(u";;"_s);
}
