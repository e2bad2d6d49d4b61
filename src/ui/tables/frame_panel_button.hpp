#pragma once

#include "ui/base/widget_helpers.hpp"

#include <QRect>

namespace kt {

// A button of a frame window's button panel, made by the part of the window
// that handles it: its object name, its icon, where it sits and the panel's
// font.
Image_Button* Add_Panel_Button(QWidget& panel, const char* name, const char* icon, const QRect& place,
                               Image_Button::Kind kind = Image_Button::Kind::Caption_Centre);

// A panel button's caption and its hint, kept for screen readers and shown
// as its tool tip.
void Set_Panel_Button_Texts(Image_Button& button, const QString& text, const QString& hint);

}  // namespace kt
