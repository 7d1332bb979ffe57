#pragma once

#include <QString>
#include <QStringList>

class QDropEvent;
class QMimeData;

// The data of a drop, as the windows ask for it: plain text (format 1) and a list of files
// (format 15), each file a full local path. A file manager that offers its file list a
// second time as text offers no plain text here: such a drop is a list of files.
class DataObject {
public:
    static constexpr int vbCFText = 1;
    static constexpr int vbCFFiles = 15;

    explicit DataObject(const QMimeData* data);

    // Accepts a drag or drop that offers text or files, as a copy: accepting a move would
    // make the drag source delete what it dragged. Ignores any other.
    static void acceptAsCopy(QDropEvent* event);

    bool GetFormat(int format) const;
    // The plain text (format 1), as text from outside a box is (ForeignText); empty for any
    // other format.
    QString GetData(int format) const;
    const QStringList& Files() const { return m_files; }

private:
    bool m_hasText = false;
    QString m_text;
    QStringList m_files;
};
