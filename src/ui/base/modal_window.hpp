#pragma once

namespace kt {

// How the main window sees every window it opens. Each window is made the
// first time it is opened, kept from then on, and shown modally on demand.
class Modal_Window {
public:
    virtual ~Modal_Window() = default;

    // Prepares the window for this opening and runs it modally; returns
    // QDialog::Accepted (OK) or QDialog::Rejected (Cancel, close box).
    virtual int Show_Modal() = 0;

    // Writes the texts of the window's block of the text table into its
    // controls (at creation and after a language change).
    virtual void Apply_Texts() = 0;
};

}  // namespace kt
