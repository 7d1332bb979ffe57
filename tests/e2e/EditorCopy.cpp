/*
 * Copies the built editor under its own file name; QFile::copy does not overwrite, so an existing
 * file means failure.
 */
#include "tests/e2e/EditorCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString copyEditorInto(const QString& folder)
{
    const QString built = QStringLiteral(KELVORA_EXECUTABLE);
    const QString copy = QDir(folder).filePath(QFileInfo(built).fileName());
    return QFile::copy(built, copy) ? copy : QString();
}
