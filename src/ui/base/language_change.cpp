#include "ui/base/language_change.hpp"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace kt {

namespace {

// The language change the program announces. Qt posts a plain
// QEvent::LanguageChange of its own to every window whenever a translator
// is installed or removed, which a switch to or from a language with Qt
// translations does just before announcing; telling the two apart lets
// each window rewrite its texts once per switch, at the announcement.
class Announced_Language_Change final : public QEvent {
public:
    Announced_Language_Change() : QEvent(QEvent::LanguageChange) {}
};

}  // namespace

void Announce_Language_Change() {
    // Sent, not posted: the windows show the new texts when the switch
    // returns. Only to windows without a parent: QWidget passes the event
    // on to its children, the dialogs of the main window among them, so each
    // window gets it once.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->parentWidget() != nullptr) continue;
        Announced_Language_Change event;
        QCoreApplication::sendEvent(window, &event);
    }
}

bool Is_Language_Change(const QEvent* event) {
    return dynamic_cast<const Announced_Language_Change*>(event) != nullptr;
}

}  // namespace kt
