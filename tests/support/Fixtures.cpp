/*
 * Simulates a drag and drop: fileList or plainText builds the payload, and drop sends it to a
 * widget.
 */
#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <memory>

namespace Fixtures {

void drop(QWidget* target, QMimeData* data)
{
    // Takes over data and frees it on return; sendEvent is synchronous, so both events have been
    // handled by then.
    const std::unique_ptr<QMimeData> owned(data);
    const QPointF inside(5, 5);
    QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(inside, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

QMimeData* fileList(const QStringList& paths)
{
    // Has no parent, so the caller owns it until handing it to drop.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

QMimeData* plainText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

} // namespace Fixtures
