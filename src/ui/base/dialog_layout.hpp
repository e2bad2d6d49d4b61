#pragma once

#include <QSize>

#include <initializer_list>

class QDialog;
class QWidget;

namespace kt {

class Image_Button;
class Title_Area;

// Helpers for dialogs laid out by Qt layouts whose size follows their
// content: the controls keep the sizes the window was drawn with, and grow
// where a text needs more room.

// The dialog takes the size its layout asks for and keeps it: no resizing
// and no maximise box, a close box only. The size follows the texts when
// they change (a language switch). Call after the dialog's layout is set.
void Fix_Size_To_Layout(QDialog* dialog);

// Keeps the title area at least as wide as its code and description, with
// the margin at their right that they have at their left. Call again after
// each change of the description.
void Fit_Title_Area(Title_Area* title);

// A button at least `least` in size and wide enough for its caption. Call
// again after each change of the caption.
void Fit_Caption(Image_Button* button, QSize least);

// Common size of the buttons of the button panel.
inline constexpr QSize Panel_Button_Size{110, 28};

// Lays out the button panel (Make_Button_Panel) of a dialog: the buttons
// side by side from the left, 16 px in and 8 px apart. A hidden button
// gives its place to the next one.
void Lay_Out_Button_Panel(QWidget* panel, std::initializer_list<Image_Button*> buttons);

}  // namespace kt
