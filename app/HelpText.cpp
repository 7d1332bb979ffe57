/*
 * Builds the text of --help from two small tables, one for options and one for arguments. Widths
 * are measured in terminal columns, not characters, since the Japanese text takes two columns
 * each. The widest term of both tables is found first, and each section is then laid out with that
 * width.
 */
#include "app/HelpText.h"

#include <QList>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// An option or the argument, and its explanation in lines that fit beside it.
struct Entry {
    QString term;
    QStringList explanation;
};

const QString indent = u"  "_s;
const QString gap = u"  "_s;

// Whether the character takes two columns on a terminal (East Asian wide and full-width).
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// For example, "ファイル..." has four wide characters and three dots, so it takes 4 * 2 + 3 = 11
// columns.
int terminalColumns(QStringView text)
{
    int columns = 0;
    // UTF-32 makes a surrogate pair one character, so it is not counted twice.
    for (const char32_t c : text.toUcs4())
        columns += isWide(c) ? 2 : 1;
    return columns;
}

QString padded(const QString& text, int columns)
{
    return text + QString(std::max(0, columns - terminalColumns(text)), u' ');
}

QString section(const QString& title, const QList<Entry>& entries, int termColumns)
{
    QString text = title + u'\n';
    for (const Entry& entry : entries) {
        QString term = padded(entry.term, termColumns);
        // The term is written only together with a line of explanation, so an entry without one
        // would not appear.
        for (const QString& line : entry.explanation) {
            text += indent + term + gap + line + u'\n';
            // Further lines get blanks as wide as the term, which keeps them under the first.
            term = padded(QString(), termColumns);
        }
    }
    return text;
}

} // namespace

QString helpText(const QString& programName)
{
    const QList<Entry> options = {
        {u"-h, --help"_s, {u"この説明を表示して終了する。"_s}},
        {u"-v, --version"_s, {u"バージョンを表示して終了する。"_s}},
    };
    const QList<Entry> arguments = {
        {u"ファイル..."_s,
         {u"開くファイル: パスか file:// の URL。"_s,
          u"一つずつ別のウィンドウで、この順に開く。"_s}},
    };
    // One column for the explanations of both sections.
    int termColumns = 0;
    // "-v, --version" is the widest at 13 columns, so explanations start after 2 + 13 + 2 = 17.
    for (const QList<Entry>* entries : {&options, &arguments}) {
        for (const Entry& entry : *entries)
            termColumns = std::max(termColumns, terminalColumns(entry.term));
    }
    return u"使い方: %1 [オプション] [ファイル...]\n"_s.arg(programName) +
           u"Shift_JIS のテキストを編集するテキストエディタ。\n\n"_s +
           section(u"オプション:"_s, options, termColumns) + u'\n' +
           section(u"引数:"_s, arguments, termColumns);
}
