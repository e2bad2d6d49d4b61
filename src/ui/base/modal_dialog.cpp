#include "ui/base/modal_dialog.hpp"

#include "ui/base/language_change.hpp"
#include "ui/base/window_placement.hpp"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>

namespace kt {

Modal_Dialog::Modal_Dialog(QWidget* parent, Placement placement) : QDialog(parent), placement_(placement) {}

int Modal_Dialog::Show_Modal() {
    if (!Load_For_Opening()) return QDialog::Rejected;
    Place_For_Opening();
    return exec();
}

void Modal_Dialog::Show_Modeless() {
    if (!isVisible()) Place_For_Opening();
    show();
    raise();
    activateWindow();
}

void Modal_Dialog::Place_For_Opening() {
    Fit_Into_Screen(this);
    if (placement_ == Placement::Beside || !placed_once_) Place_Beside_Opener(this);
    placed_once_ = true;
}

void Modal_Dialog::Set_Dialog_Buttons(QAbstractButton* accept_button, QAbstractButton* cancel_button) {
    accept_button_ = accept_button;
    cancel_button_ = cancel_button;
}

void Modal_Dialog::changeEvent(QEvent* event) {
    if (Is_Language_Change(event)) Apply_Texts();
    QDialog::changeEvent(event);
}

bool Press_Dialog_Button(QKeyEvent* event, QWidget* dialog, QAbstractButton* accept_button,
                         QAbstractButton* cancel_button) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A push button with the focus that let Enter through (the program's
    // own buttons do) is pressed by it; on any other control Enter is the
    // dialog's.
    auto* focused = qobject_cast<QPushButton*>(dialog->focusWidget());
    QAbstractButton* target = nullptr;
    const bool control = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (plain && enter) {
        target = focused != nullptr && focused->isVisible() ? focused : accept_button;
    } else if (control && enter) {
        // Ctrl+Enter is OK wherever the focus is, in a grid that keeps Enter
        // for itself too.
        target = accept_button;
    } else if (plain && event->key() == Qt::Key_Escape) {
        target = cancel_button;
    }
    if (target == nullptr) return false;
    if (target->isEnabled() && target->isVisible() && !event->isAutoRepeat()) target->click();
    event->accept();
    return true;
}

void Modal_Dialog::keyPressEvent(QKeyEvent* event) {
    if (!Press_Dialog_Button(event, this, accept_button_.data(), cancel_button_.data()))
        QDialog::keyPressEvent(event);
}

}  // namespace kt
