#include "ui/base/octet_keys.hpp"

#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace kt {
namespace {

bool Can_Take_Focus(const QLineEdit* edit) {
    return edit->isEnabled() && edit->isVisibleTo(edit->window()) && (edit->focusPolicy() & Qt::TabFocus) != 0;
}

}  // namespace

Octet_Dot_Keys::Octet_Dot_Keys(std::vector<QLineEdit*> chain, QObject* parent)
    : QObject(parent), chain_(std::move(chain)) {
    for (QLineEdit* edit : chain_) edit->installEventFilter(this);
}

bool Octet_Dot_Keys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->text() != QLatin1String("."))
        return QObject::eventFilter(watched, event);
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        if (chain_[i] != watched) continue;
        if (i + 1 < chain_.size() && Can_Take_Focus(chain_[i + 1])) chain_[i + 1]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kt
