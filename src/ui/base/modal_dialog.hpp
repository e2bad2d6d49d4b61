#pragma once

#include "ui/base/modal_window.hpp"

#include <QDialog>

namespace kt {

// A dialog the main window opens modally. Show_Modal is the same for all of
// them: load the window for this opening, centre it on its screen and run
// it. A window that cannot be loaded stays closed.
class Modal_Dialog : public QDialog, public Modal_Window {
    Q_OBJECT
public:
    // How the window is placed at each opening.
    enum class Placement {
        Centred,  // in the middle of its screen
        Kept,     // where Qt first put it, or where the user last moved it
    };

    explicit Modal_Dialog(QWidget* parent = nullptr, Placement placement = Placement::Centred);

    int Show_Modal() final;

protected:
    // Fills the window for this opening. False keeps it closed; the window
    // has then told the user why.
    virtual bool Load_For_Opening() = 0;

    // A language switch (Announce_Language_Change) rewrites the texts.
    void changeEvent(QEvent* event) override;

private:
    Placement placement_;
};

}  // namespace kt
