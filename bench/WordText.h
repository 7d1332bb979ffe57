#pragma once

#include <QString>

// Prose of ASCII words separated by spaces, length characters in all, drawn in a fixed
// random order: in one line, or in lines of about seventy characters ending in CR LF.
QString wordLine(qsizetype length);
QString wordLines(qsizetype length);

// The short text of the baselines: about a hundred such lines.
QString shortWordText();
