#pragma once

#include "ui/base/modal_window.hpp"

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;

namespace kt {

// The keys of a dialog whose buttons are the program's own (which do not
// take Enter as QDialog's default button): Enter presses the push button
// that has the focus, else `accept_button`; Ctrl+Enter presses
// `accept_button`; Escape presses `cancel_button` (so a dialog that asks
// before dropping changes asks here too). True when the key was taken;
// call from the dialog's keyPressEvent and leave other keys to QDialog.
bool Press_Dialog_Button(QKeyEvent* event, QWidget* dialog, QAbstractButton* accept_button,
                         QAbstractButton* cancel_button);

// A dialog the main window opens modally. Show_Modal is the same for all of
// them: load the window for this opening, fit it to its screen, place it
// and run it. A window that cannot be loaded stays closed.
class Modal_Dialog : public QDialog, public Modal_Window {
    Q_OBJECT
public:
    // How the window is placed at each opening.
    enum class Placement {
        Beside,  // beside the window that opens it, else in the middle of its screen
        Kept,    // beside its opener the first time, then where the user last moved it
    };

    explicit Modal_Dialog(QWidget* parent = nullptr, Placement placement = Placement::Beside);

    int Show_Modal() final;
    // Shows the window (already loaded) without a modal loop, fitted to its
    // screen and placed as Show_Modal does; one already shown is raised.
    void Show_Modeless();

protected:
    // Fills the window for this opening. False keeps it closed; the window
    // has then told the user why.
    virtual bool Load_For_Opening() = 0;

    // The keys of Press_Dialog_Button. Without buttons set, QDialog's keys
    // apply.
    void Set_Dialog_Buttons(QAbstractButton* accept_button, QAbstractButton* cancel_button);

    // A language switch (Announce_Language_Change) rewrites the texts.
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Place_For_Opening();

    Placement placement_;
    bool placed_once_ = false;
    QPointer<QAbstractButton> accept_button_;
    QPointer<QAbstractButton> cancel_button_;
};

}  // namespace kt
