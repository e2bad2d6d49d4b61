#pragma once

#include "core/common/result.hpp"

#include <QString>

namespace kt {

class Text_Table;

// What a window says when writing `path` (in `folder`) failed with `error`:
// its own translated text for a writer lock that could not be had
// (Error_Kind::Busy) and for a document changed since the window read it
// (Error_Kind::Changed), the error's own message otherwise.
QString Write_Refusal_Message(const Error& error, const QString& folder, const QString& path,
                              const Text_Table& texts);

}  // namespace kt
