#pragma once

#include <QMimeData>
#include <QPointer>
#include <vector>

class TextBuffer;

// A range of a view's text for the clipboard or a drag: "text/plain" with LF line breaks,
// read from the text only when someone asks for it, so that selecting all of a huge text
// copies nothing until it is pasted.
class LazySelectionData : public QMimeData {
    Q_OBJECT
public:
    LazySelectionData(const TextBuffer& buffer, qsizetype from, qsizetype to);

    // Whether the data still reads [from, to) of the buffer rather than a text of its own.
    bool readsRange(qsizetype from, qsizetype to) const;
    // Takes the range's text now, before the buffer changes or goes.
    void takeText();

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QString rangeText() const;

    const TextBuffer* m_buffer; // none once the text is taken
    qsizetype m_from;
    qsizetype m_to;
    QString m_text; // with CR LF, as the buffer holds it
};

// The lazy ranges a view has handed out and that are still alive: the clipboard deletes the
// data it no longer holds (another program took the selection, or the view offered a new
// one), and a drag deletes its own once done. Before the view's text changes, and when the
// view goes, each takes its text, so that a later paste gives what was selected.
class LazySelections {
public:
    explicit LazySelections(const TextBuffer& buffer) : m_buffer(buffer) {}
    ~LazySelections() { takeTexts(); }
    LazySelections(const LazySelections&) = delete;
    LazySelections& operator=(const LazySelections&) = delete;

    // Data for a drag of [from, to); the caller hands it on to its owner.
    LazySelectionData* make(qsizetype from, qsizetype to);
    // Makes [from, to) the X11 primary selection, where the desktop has one. Offering the
    // range on offer already does nothing.
    void offerAsPrimarySelection(qsizetype from, qsizetype to);
    // The text is about to change.
    void takeTexts();

private:
    const TextBuffer& m_buffer;
    std::vector<QPointer<LazySelectionData>> m_handedOut;
    QPointer<LazySelectionData> m_primarySelection;
};
