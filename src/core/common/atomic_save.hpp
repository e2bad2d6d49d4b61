#pragma once

#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>

namespace kt {

// Writes `bytes` to `path` through a temporary file in the same folder and a
// rename, so a failed write never leaves a truncated file: the earlier file
// stays whole and an Error with a readable message comes back. After a
// successful save, temporary copies of `path` left by interrupted saves are
// removed (Remove_Save_Leftovers). The temporary file is named by
// Save_Temporary_Name. A new file gets 0666 less the umask; a replaced file
// keeps its permission bits. A symbolic link at `path` is followed: the
// file it leads to is replaced and the link stays.
Status Save_File_Atomic(const QString& path, const QByteArray& bytes);

}  // namespace kt
