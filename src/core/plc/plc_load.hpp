#pragma once

#include "core/common/configuration_paths.hpp"
#include "core/common/result.hpp"
#include "core/plc/plc_export.hpp"

#include <QDateTime>
#include <QString>

namespace kt {
class Text_Table;
}

namespace kt::plc {

// Reads the configuration of `paths` (its three documents and its signals)
// and builds the export of both arrays. `name` is the configuration's
// name; `prefix` the names' prefix (empty: from the name).
Result<Plc_Export> Load_Plc_Export(const Configuration_Paths& paths, const QString& name, const QString& prefix,
                                   const Text_Table& texts, const QDateTime& written);

}  // namespace kt::plc
