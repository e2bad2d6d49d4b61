#pragma once

#include <QStringList>

#include <utility>

namespace kt {

// The one row copy buffer of the program, shared by every table window: the
// data cells of the last copied row, in column order. Copying in one window
// replaces what another window copied. The application creates it once and
// hands it to the windows by reference.
class Copy_Buffer {
public:
    const QStringList& Copied_Row() const { return texts_; }
    void Set(QStringList texts) { texts_ = std::move(texts); }

private:
    QStringList texts_;
};

}  // namespace kt
