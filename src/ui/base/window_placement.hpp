#pragma once

#include <QWidget>

namespace kt {

// The size, frame and place on the screen of top-level windows.

// A fixed-size window with a close box only (no minimise, maximise or
// resize), whose client area is `width` x `height`.
void Set_Fixed_Client_Size(QWidget* window, int width, int height);

// Title bar with a maximise and a close box, resizable; client area
// `width` x `height`.
void Set_Resizable_Client_Size(QWidget* window, int width, int height);

// Moves the window so that it sits in the middle of its screen; a window
// whose top would lie above the screen's top is moved down to it.
void Center_On_Screen(QWidget* window);

// Shrinks a window whose frame would not fit the available area of its
// screen to that area (a fixed-size window too).
void Fit_Into_Screen(QWidget* window);

// The client height a window's frame leaves on its screen's available area;
// 0 without a screen.
int Available_Client_Height(const QWidget* window);

// Places a window beside the window that opens it (its parent's): right of
// it when the screen has room for the whole frame there, else left of it,
// level with its top; else, or without an opener on the screen, centred.
void Place_Beside_Opener(QWidget* window);

// Both, as a window that opens from another is placed: fitted to its
// screen, then beside its opener.
void Fit_And_Place_Beside_Opener(QWidget* window);

// Moves a top-level window the least distance that puts its whole frame on
// the screen that shows it; a window taller or wider than that screen keeps
// its top-left corner on it.
void Keep_On_Screen(QWidget* window);

}  // namespace kt
