// The text box and its file: reading, saving and the file's format.
#include "files/MemoryGuard.h"
#include "files/OriginalForm.h"
#include "files/Parallel.h"
#include "files/TextFile.h"
#include "platform/RichTextBox.h"
#include "textview/LineBreaks.h"

#include <bit>
#include <utility>

namespace {

// The pieces of a file's text as the buffer takes them, made on all the cores; the decoded
// pieces give up their characters.
std::vector<TextBuffer::Piece> bufferPieces(std::vector<ParallelCodec::LinePiece>& decoded,
                                            const TextBuffer& buffer)
{
    std::vector<TextBuffer::Piece> pieces(decoded.size());
    Parallel::runAtOnce(qsizetype(decoded.size()), [&](qsizetype piece) {
        ParallelCodec::LinePiece& lines = decoded[size_t(piece)];
        pieces[size_t(piece)] = buffer.piece(std::exchange(lines.text, {}), lines.breakEnds);
        lines.breakEnds = {};
    });
    return pieces;
}

// The marks of the pieces, at their places in the whole text moved on by offset.
TextMarks marksOf(const std::vector<ParallelCodec::LinePiece>& decoded, qsizetype offset = 0)
{
    TextMarks marks;
    for (const ParallelCodec::LinePiece& piece : decoded) {
        for (const TextMark& mark : piece.marks)
            marks.push_back({offset + mark.position, mark.value});
        offset += piece.text.size();
    }
    return marks;
}

// The pieces' text in one string, after prefix.
QString joined(const std::vector<ParallelCodec::LinePiece>& decoded, QStringView prefix = {})
{
    qsizetype size = prefix.size();
    for (const ParallelCodec::LinePiece& piece : decoded)
        size += piece.text.size();
    QString text;
    text.reserve(size);
    text.append(prefix);
    for (const ParallelCodec::LinePiece& piece : decoded)
        text.append(piece.text);
    return text;
}

} // namespace

bool RichTextBox::LoadFile(const QString& path, QString* error, QString* notice)
{
    TextFile::ReadText read;
    if (!TextFile::read(path, &read, error))
        return false;
    if (notice)
        *notice = TextFile::interruptedSaveNotice(path);
    const bool loaded = MemoryGuard::attempt([&] {
        TextMarks marks = marksOf(read.pieces);
        load(bufferPieces(read.pieces, buffer()), std::move(marks),
             FileFormats::toWord(read.format));
    });
    if (loaded)
        return true;
    // A load that ran out of memory may have got halfway: the box is left empty.
    load(QString());
    if (error)
        *error = TextFile::readFailure(path, MemoryGuard::outOfMemoryReason());
    return false;
}

bool RichTextBox::SaveFile(const QString& path, int /*fileType*/, QString* error)
{
    return TextFile::write(path, buffer(), fileFormat(), error);
}

bool RichTextBox::appendFile(const QString& path, QString* error)
{
    TextFile::ReadText read;
    if (!TextFile::read(path, &read, error))
        return false;
    const qsizetype end = buffer().size();
    const bool appended = attemptQuietly([&] {
        const qsizetype before = LineBreaks::crLf.size();
        replace(end, end, joined(read.pieces, LineBreaks::crLf), marksOf(read.pieces, before),
                FileFormats::toWord(read.format));
    });
    if (!appended && error)
        *error = TextFile::readFailure(path, MemoryGuard::outOfMemoryReason());
    return appended;
}

bool RichTextBox::reopenFile(const QString& path, Encoding encoding, QString* error)
{
    TextFile::ReadText read;
    if (!TextFile::read(path, encoding, &read, error))
        return false;
    const bool reopened = attemptQuietly([&] {
        replace(0, buffer().size(), joined(read.pieces), marksOf(read.pieces),
                FileFormats::toWord(read.format));
    });
    if (!reopened && error)
        *error = TextFile::readFailure(path, MemoryGuard::outOfMemoryReason());
    return reopened;
}

// The memory may run out as the view follows a text already changed, as in any command: the
// view then settles as TextView::attempt has it do.
bool RichTextBox::attemptQuietly(const std::function<void()>& work)
{
    if (MemoryGuard::attempt(work))
        return true;
    settleAfterFailure();
    return false;
}

FileFormat RichTextBox::fileFormat() const
{
    return FileFormats::fromWord(buffer().attribute());
}

bool RichTextBox::hasMixedBreaks() const
{
    // A break kind is kept with the text only where it differs from the format's: in the
    // bits of a mark's value that OriginalForm gives it.
    const MarkList& marks = buffer().markList();
    for (quint32 bits = OriginalForm::breakBits; bits != 0; bits &= bits - 1) {
        if (marks.countWithBit(std::countr_zero(bits)) > 0)
            return true;
    }
    return false;
}

void RichTextBox::setSaveEncoding(Encoding encoding, bool byteOrderMark)
{
    FileFormat format = fileFormat();
    format.encoding = encoding;
    format.byteOrderMark = byteOrderMark;
    setTextAttribute(FileFormats::toWord(format));
    tellFormatChange();
}

void RichTextBox::setLineBreaks(LineBreak lineBreak)
{
    FileFormat format = fileFormat();
    format.lineBreak = lineBreak;
    setTextAttribute(FileFormats::toWord(format));
    changeMarks(OriginalForm::withoutBreak);
    tellFormatChange();
}

void RichTextBox::tellFormatChange()
{
    const FileFormat format = fileFormat();
    const bool mixedBreaks = hasMixedBreaks();
    if (format == m_toldFormat && mixedBreaks == m_toldMixedBreaks)
        return;
    m_toldFormat = format;
    m_toldMixedBreaks = mixedBreaks;
    emit formatChanged();
}
