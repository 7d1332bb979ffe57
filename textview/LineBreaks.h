#pragma once

#include <QString>

// The text views hold every line break as CR LF; text from outside may break its lines in
// any of the usual ways.
namespace LineBreaks {

inline constexpr QStringView crLf = u"\r\n";

// CR LF, a lone CR, a lone LF and a paragraph separator (U+2029) each become CR LF. A text
// that holds only CR LF pairs already (the usual case) comes back as it is, uncopied.
QString toCrLf(const QString& text);

// Every CR LF becomes LF, the line break other programs on this desktop expect from the
// clipboard; in one pass over the text.
QString toLf(const QString& crLfText);

} // namespace LineBreaks
