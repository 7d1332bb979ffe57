/*
 * Hands out MIME data that reads its range from the buffer at each request until takeTexts copies
 * the text into it. QPointers track that data, since the clipboard or a drag deletes it. takeTexts
 * must run before the buffer changes, or the stored positions would read other text.
 */
#include "textview/LazySelection.h"

#include "textview/LineBreaks.h"
#include "textview/TextBuffer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString plainText = u"text/plain"_s;

} // namespace

LazySelectionData::LazySelectionData(const TextBuffer& buffer, qsizetype from, qsizetype to)
    : m_buffer(&buffer), m_from(from), m_to(to)
{
}

bool LazySelectionData::readsRange(qsizetype from, qsizetype to) const
{
    return m_buffer && m_from == from && m_to == to;
}

void LazySelectionData::takeText()
{
    // The text comes first: rangeText reads the buffer only while m_buffer is set.
    m_text = rangeText();
    m_buffer = nullptr;
}

QStringList LazySelectionData::formats() const
{
    return {plainText};
}

bool LazySelectionData::hasFormat(const QString& mimeType) const
{
    return mimeType == plainText;
}

QVariant LazySelectionData::retrieveData(const QString& mimeType, QMetaType) const
{
    if (mimeType != plainText)
        return {};
    // Qt asks from inside its handling of a paste in another program or of a drop: a range
    // too large for the memory left gives no text rather than ending the editor.
    try {
        return m_buffer ? m_buffer->midWithLf(m_from, m_to - m_from) : LineBreaks::toLf(m_text);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

QString LazySelectionData::rangeText() const
{
    return m_buffer ? m_buffer->mid(m_from, m_to - m_from) : m_text;
}

LazySelectionData* LazySelections::make(qsizetype from, qsizetype to)
{
    // Entries whose data was deleted go here, so that repeated selecting doesn't grow the list.
    std::erase_if(m_handedOut, [](const QPointer<LazySelectionData>& data) { return !data; });
    auto* data = new LazySelectionData(m_buffer, from, to);
    m_handedOut.emplace_back(data);
    return data;
}

void LazySelections::offerAsPrimarySelection(qsizetype from, qsizetype to)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    // Data that has taken its text fails this test, so the same positions are offered anew once
    // the text has changed.
    if (m_primarySelection && m_primarySelection->readsRange(from, to))
        return;
    m_primarySelection = make(from, to);
    clipboard->setMimeData(m_primarySelection, QClipboard::Selection);
}

void LazySelections::takeTexts()
{
    for (const QPointer<LazySelectionData>& data : m_handedOut) {
        if (data)
            data->takeText();
    }
    // Data with its own text no longer reads the buffer and needs no more tracking.
    m_handedOut.clear();
}
