#pragma once

#include <QString>

namespace kt {

// Removes every character up to U+0020 (blanks and control characters) at
// both ends. Language-file lines, table cells and typed addresses are all
// trimmed this way.
QString Trim_Controls(const QString& text);

// True when nothing is left of `text` after Trim_Controls.
bool Is_Blank(const QString& text);

}  // namespace kt
