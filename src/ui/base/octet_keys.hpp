#pragma once

#include <QObject>

#include <vector>

class QLineEdit;

namespace kt {

// The "." key in edits that take an IP address one octet per edit, as a
// user types "192.168.2.1" straight through: a "." is never entered into an
// octet. It moves the focus to the next edit of the chain when that edit can
// take the focus now (enabled, shown, reachable by Tab), which selects its
// text so typing replaces it; in the last edit of the chain it is dropped.
// Every other key reaches the edit unchanged.
class Octet_Dot_Keys : public QObject {
    Q_OBJECT
public:
    // Watches the keys of every edit of `chain`, in typing order.
    Octet_Dot_Keys(std::vector<QLineEdit*> chain, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QLineEdit*> chain_;
};

}  // namespace kt
