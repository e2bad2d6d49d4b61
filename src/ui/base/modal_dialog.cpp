#include "ui/base/modal_dialog.hpp"

#include "ui/base/language_change.hpp"
#include "ui/base/window_placement.hpp"

namespace kt {

Modal_Dialog::Modal_Dialog(QWidget* parent, Placement placement) : QDialog(parent), placement_(placement) {}

int Modal_Dialog::Show_Modal() {
    if (!Load_For_Opening()) return QDialog::Rejected;
    if (placement_ == Placement::Centred) Center_On_Screen(this);
    return exec();
}

void Modal_Dialog::changeEvent(QEvent* event) {
    if (Is_Language_Change(event)) Apply_Texts();
    QDialog::changeEvent(event);
}

}  // namespace kt
