#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace kt {

// The look every window shares.
QColor Background_Color();  // RGB 248, 247, 237
QColor Title_Grey();        // the grey of the title and step labels
QColor Text_Dark_Grey();    // RGB 51, 51, 51

// Verdana at `pixel_size`, falling back to a similar sans-serif face where
// Verdana is not installed.
QFont Window_Font(int pixel_size = 11, bool bold = false);

// Background colour and font of a top-level window.
void Apply_Window_Look(QWidget* window);

}  // namespace kt
