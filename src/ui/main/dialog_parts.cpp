/*
 * Creates a bottom strip, styled by its object name and owned by the dialog.
 */
#include "ui/main/dialog_parts.hpp"

namespace kt {

QWidget* Make_Button_Panel(QWidget* dialog)
{
    auto* panel = new QWidget(dialog);
    panel->setObjectName(QStringLiteral("P_Button"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral(
        "QWidget#P_Button { background: rgb(240, 238, 224); border-top: 1px solid rgb(214, 211, 196); }"));
    // Sized once from the dialog: a 300 x 200 dialog gets a strip 300 wide starting at y 160.
    panel->setGeometry(0, dialog->height() - 40, dialog->width(), 40);
    return panel;
}

}  // namespace kt
