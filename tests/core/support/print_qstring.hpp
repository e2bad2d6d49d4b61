#pragma once

#include <QString>

#include <ostream>

// Shows texts readably in assertion messages (GoogleTest finds it by the
// argument's namespace, the global one for QString).
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
