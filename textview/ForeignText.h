#pragma once

#include <QString>

// Text that comes into a view from outside its own text: the clipboard, the primary
// selection, typing, an input method, a screen reader, a drop.
namespace ForeignText {

// The text with its line breaks CR LF (LineBreaks::toCrLf) and every lone surrogate
// replaced by U+FFFD. No character is a lone surrogate, so none can mean one in text from
// outside; a view's owner may then give lone surrogates a meaning of its own (bytes of a
// file that did not decode) and know that they came from its own reading.
QString toText(const QString& text);

} // namespace ForeignText
