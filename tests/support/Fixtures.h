#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;
class QWidget;

// Small fixtures for the file tests.
namespace Fixtures {

// Drops the data on the widget as the windowing system would (a copy).
void drop(QWidget* target, QMimeData* data);
// Data offering a list of local files.
QMimeData* fileList(const QStringList& paths);
// Data offering plain text only.
QMimeData* plainText(const QString& text);

} // namespace Fixtures
