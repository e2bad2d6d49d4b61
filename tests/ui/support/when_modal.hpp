#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kt::test {

// Runs `act` on the modal window once it is up inside the next exec().
// Keep the returned object alive across that exec(); destroying it cancels
// the action. Gives up after about two seconds and closes every open
// dialog, so a wiring fault fails the test instead of hanging it.
using Modal_Action = std::unique_ptr<QTimer>;

[[nodiscard]] inline Modal_Action When_Modal(const std::function<void(QWidget*)>& act) {
    auto timer = std::make_unique<QTimer>();
    QTimer* raw = timer.get();
    auto tries = std::make_shared<int>(0);
    QObject::connect(raw, &QTimer::timeout, [raw, tries, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*tries < 200) return;
        raw->stop();
        if (modal != nullptr) {
            act(modal);
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog != nullptr && dialog->isVisible())
                dialog->reject();
    });
    raw->start(10);
    return timer;
}

// The same for a modal window of type `Window`: any other modal dialog is
// rejected instead, so the wrong window fails the test without hanging it.
template <class Window>
[[nodiscard]] Modal_Action When_Modal_Is(std::function<void(Window*)> act) {
    return When_Modal([act](QWidget* modal) {
        if (auto* window = qobject_cast<Window*>(modal))
            act(window);
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
}

}  // namespace kt::test
