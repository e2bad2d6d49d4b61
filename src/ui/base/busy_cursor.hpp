#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace kt {

// Shows the busy cursor while a blocking call runs: from construction to
// destruction, or to an earlier Release.
class Busy_Cursor {
public:
    Busy_Cursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Busy_Cursor() { Release(); }
    Busy_Cursor(const Busy_Cursor&) = delete;
    Busy_Cursor& operator=(const Busy_Cursor&) = delete;

    // Restores the cursor now (for example before a message box); later
    // calls and the destructor do nothing.
    void Release() {
        if (!shown_) return;
        shown_ = false;
        QGuiApplication::restoreOverrideCursor();
    }

private:
    bool shown_ = true;
};

}  // namespace kt
