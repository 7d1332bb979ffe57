// The format of the active document's file: the status panel that shows it, and the File
// menu's submenu (also popped up by a click on that panel) that chooses the encoding and
// the line breaks to save with, or reads the file again in another encoding.
#include "platform/Desktop.h"
#include "platform/MsgBox.h"
#include "platform/RichTextBox.h"
#include "platform/StatusBar.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QActionGroup>
#include <QCursor>
#include <QMdiArea>
#include <QMenu>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

struct SaveEncoding {
    Encoding encoding;
    bool byteOrderMark;
    const char16_t* caption;
};

constexpr std::array<SaveEncoding, 7> saveEncodings{{
    {Encoding::ShiftJis, false, u"Shift_JIS(&S)"},
    {Encoding::Utf8, false, u"UTF-8(&U)"},
    {Encoding::Utf8, true, u"UTF-8 BOM 付き(&8)"},
    {Encoding::Utf16LE, true, u"UTF-16LE BOM 付き(&L)"},
    {Encoding::Utf16BE, true, u"UTF-16BE BOM 付き(&B)"},
    {Encoding::EucJp, false, u"EUC-JP(&E)"},
    {Encoding::Iso2022Jp, false, u"ISO-2022-JP(&J)"},
}};

struct ReadEncoding {
    Encoding encoding;
    const char16_t* caption;
};

constexpr std::array<ReadEncoding, 6> readEncodings{{
    {Encoding::ShiftJis, u"Shift_JIS(&S)"},
    {Encoding::Utf8, u"UTF-8(&U)"},
    {Encoding::Utf16LE, u"UTF-16LE(&L)"},
    {Encoding::Utf16BE, u"UTF-16BE(&B)"},
    {Encoding::EucJp, u"EUC-JP(&E)"},
    {Encoding::Iso2022Jp, u"ISO-2022-JP(&J)"},
}};

struct SaveBreak {
    LineBreak lineBreak;
    const char16_t* caption;
};

constexpr std::array<SaveBreak, 3> saveBreaks{{
    {LineBreak::CrLf, u"CRLF(&W)"},
    {LineBreak::Lf, u"LF(&L)"},
    {LineBreak::Cr, u"CR(&C)"},
}};

// An item of the submenu for each caption, that calls chosen with the index of the item
// chosen.
template <typename Entries, typename Chosen>
QList<QAction*> addItems(QMenu* menu, const QString& name, const Entries& entries, Chosen chosen)
{
    QList<QAction*> items;
    for (size_t index = 0; index < entries.size(); ++index) {
        QAction* item = menu->addAction(QString::fromUtf16(entries[index].caption));
        item->setObjectName(u"%1(%2)"_s.arg(name).arg(index));
        QObject::connect(item, &QAction::triggered, menu, [chosen, index] { chosen(int(index)); });
        items.append(item);
    }
    return items;
}

// The same, the items checkable, one of them at a time.
template <typename Entries, typename Chosen>
QList<QAction*> addChoices(QMenu* menu, const QString& name, const Entries& entries, Chosen chosen)
{
    const QList<QAction*> items = addItems(menu, name, entries, chosen);
    auto* group = new QActionGroup(menu);
    for (QAction* item : items) {
        item->setCheckable(true);
        group->addAction(item);
    }
    return items;
}

QMenu* addSubmenu(QMenu* menu, const QString& name, const QString& caption)
{
    QMenu* submenu = menu->addMenu(caption);
    submenu->setObjectName(name);
    submenu->menuAction()->setObjectName(name);
    return submenu;
}

} // namespace

void frmMain::createFormatMenu()
{
    mnuFileFormat = addSubmenu(mnuFile, u"mnuFileFormat"_s, u"文字コードと改行(&E)"_s);
    QMenu* encodings = addSubmenu(mnuFileFormat, u"mnuFileEncoding"_s, u"保存する文字コード(&S)"_s);
    mnuFileEncoding = addChoices(encodings, u"mnuFileEncoding"_s, saveEncodings,
                                 [this](int index) { mnuFileEncoding_Click(index); });
    QMenu* breaks = addSubmenu(mnuFileFormat, u"mnuFileBreak"_s, u"改行コード(&B)"_s);
    mnuFileBreak = addChoices(breaks, u"mnuFileBreak"_s, saveBreaks,
                              [this](int index) { mnuFileBreak_Click(index); });
    QMenu* reopen =
        addSubmenu(mnuFileFormat, u"mnuFileReopen"_s, u"文字コードを指定して開き直す(&R)"_s);
    mnuFileReopen = addItems(reopen, u"mnuFileReopen"_s, readEncodings,
                             [this](int index) { mnuFileReopen_Click(index); });
    connect(mnuFileFormat, &QMenu::aboutToShow, this, &frmMain::checkFormatItems);
}

void frmMain::showFormat()
{
    const frmDocument* document = ActiveForm();
    sbar->setPanelText(u"format"_s, document
                                        ? FileFormats::describe(document->rtfText->fileFormat(),
                                                                document->rtfText->hasMixedBreaks())
                                        : QString());
}

// The items show the active document's format; without a document none can be chosen,
// and a document without a text file has nothing to read again.
void frmMain::checkFormatItems()
{
    const frmDocument* document = ActiveForm();
    const FileFormat format = document ? document->rtfText->fileFormat() : FileFormat();
    const bool mixed = document && document->rtfText->hasMixedBreaks();
    for (size_t index = 0; index < saveEncodings.size(); ++index) {
        const SaveEncoding& entry = saveEncodings[index];
        mnuFileEncoding[qsizetype(index)]->setChecked(entry.encoding == format.encoding &&
                                                      entry.byteOrderMark == format.byteOrderMark);
        mnuFileEncoding[qsizetype(index)]->setEnabled(document);
    }
    for (size_t index = 0; index < saveBreaks.size(); ++index) {
        mnuFileBreak[qsizetype(index)]->setChecked(!mixed &&
                                                   saveBreaks[index].lineBreak == format.lineBreak);
        mnuFileBreak[qsizetype(index)]->setEnabled(document);
    }
    for (QAction* item : std::as_const(mnuFileReopen))
        item->setEnabled(document && !document->textFile().isEmpty());
}

void frmMain::mnuFileEncoding_Click(int index)
{
    if (frmDocument* document = ActiveForm()) {
        const SaveEncoding& entry = saveEncodings[size_t(index)];
        document->rtfText->setSaveEncoding(entry.encoding, entry.byteOrderMark);
    }
}

void frmMain::mnuFileBreak_Click(int index)
{
    if (frmDocument* document = ActiveForm())
        document->rtfText->setLineBreaks(saveBreaks[size_t(index)].lineBreak);
}

// The document's file is read again; a failure leaves the document as it was.
void frmMain::mnuFileReopen_Click(int index)
{
    frmDocument* document = ActiveForm();
    const QString path = document ? document->textFile() : QString();
    if (path.isEmpty())
        return;
    QString error;
    if (!document->rtfText->reopenFile(path, readEncodings[size_t(index)].encoding, &error))
        MsgBox::show(this, error, MsgBox::vbCritical);
}

void frmMain::sbarFormat_Click()
{
    Desktop::current().popupMenu(mnuFileFormat, QCursor::pos());
}
