#include "core/plc/plc_load.hpp"

#include "core/j1939/data_map.hpp"

namespace kt::plc {

Result<Plc_Export> Load_Plc_Export(const QString& conf_dir, const QString& name, const QString& prefix,
                                   const Text_Table& texts, const QDateTime& written) {
    const j1939::Data_Map map = j1939::Load_Data_Map(conf_dir, texts);
    return Build_Plc_Export(map, name, prefix.isEmpty() ? Default_Prefix(name) : prefix, {}, {}, written);
}

}  // namespace kt::plc
