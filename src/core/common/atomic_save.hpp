#pragma once

#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>

#include <functional>

namespace kt {

// Writes `bytes` to `path` through a temporary file in the same folder and a
// rename, so a failed write never leaves a truncated file: the earlier file
// stays whole and an Error with a readable message comes back. After a
// successful save, temporary copies of `path` left by interrupted saves are
// removed (Remove_Save_Leftovers). A symbolic link at `path` is followed.
Status Save_File_Atomic(const QString& path, const QByteArray& bytes);

// Hands one piece of a file's contents to the save; false once a write
// failed (the save then fails, and the rest need not be made).
using Save_Sink = std::function<bool(const QByteArray& piece)>;

// The same save for contents made piece by piece, too large to hold whole:
// `fill` passes every piece to the sink it is given. When `fill` returns an
// Error, or a write or the final flush fails, the earlier file stays as it
// was and that Error comes back.
Status Save_File_Atomic(const QString& path, const std::function<Status(const Save_Sink&)>& fill);

}  // namespace kt
