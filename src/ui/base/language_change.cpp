#include "ui/base/language_change.hpp"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace kt {

void Announce_Language_Change() {
    // Sent, not posted: the windows show the new texts when the switch
    // returns. Only to windows without a parent: QWidget passes the event
    // on to its children, the dialogs of the main window among them, so each
    // window gets it once.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->parentWidget() != nullptr) continue;
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &event);
    }
}

bool Is_Language_Change(const QEvent* event) {
    return event != nullptr && event->type() == QEvent::LanguageChange;
}

}  // namespace kt
