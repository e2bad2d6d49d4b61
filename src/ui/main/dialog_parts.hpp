#pragma once

#include <QWidget>

namespace kt {

// The button panel along the bottom of a dialog (40 px high, full width).
QWidget* Make_Button_Panel(QWidget* dialog);

}  // namespace kt
