/*
 * Reads a drop's files and text once, in the constructor, and answers the format questions from
 * that copy. Accepting a drag builds a temporary object, so it applies the same rules as reading
 * the data later does.
 */
#include "platform/DataObject.h"

#include "textview/ForeignText.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

// The text as a list of paths, one a line, each a path or a file: address.
QStringList pathsIn(const QString& text)
{
    QStringList paths;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        // Trimming also removes the CR that a CR LF line break leaves after the split.
        const QString entry = line.trimmed();
        if (entry.isEmpty())
            continue;
        paths.append(entry.startsWith(u"file:"_s) ? QUrl(entry).toLocalFile() : entry);
    }
    return paths;
}

} // namespace

DataObject::DataObject(const QMimeData* data)
{
    if (!data)
        return;
    m_files = localFiles(data);
    m_text = data->text();
    m_hasText = data->hasText() && !(!m_files.isEmpty() && pathsIn(m_text) == m_files);
}

void DataObject::acceptAsCopy(QDropEvent* event)
{
    const DataObject offered(event->mimeData());
    if (!offered.GetFormat(vbCFText) && !offered.GetFormat(vbCFFiles))
        return event->ignore();
    // acceptProposedAction() would take the source's proposal instead, which may be a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

bool DataObject::GetFormat(int format) const
{
    switch (format) {
    case vbCFText:
        return m_hasText;
    case vbCFFiles:
        return !m_files.isEmpty();
    default:
        return false;
    }
}

QString DataObject::GetData(int format) const
{
    return format == vbCFText && m_hasText ? ForeignText::toText(m_text) : QString();
}
