#pragma once

#include "ui/base/widget_helpers.hpp"

#include <QRect>

namespace kt {

// A button of a frame window's button panel, made by the part of the window
// that handles it: its object name, its icon, its place and the panel's
// font. `place` gives the button's size and where it sits at the window's
// first size: its top chooses its row, its left the order and the gap to
// the button before it; a negative left puts it at the right end of its row.
// Lay_Out_Panel_Buttons then lays the rows out.
Image_Button* Add_Panel_Button(QWidget& panel, const char* name, const char* icon, const QRect& place,
                               Image_Button::Kind kind = Image_Button::Kind::Caption_Centre);

// Lays out the panel's buttons as Add_Panel_Button placed them, in rows
// that keep their gaps; a button at the right end follows the panel's right
// edge. The panel's minimum width holds every button.
void Lay_Out_Panel_Buttons(QWidget& panel);

// A panel button's caption and its hint, kept for screen readers and shown
// as its tool tip.
void Set_Panel_Button_Texts(Image_Button& button, const QString& text, const QString& hint);

}  // namespace kt
