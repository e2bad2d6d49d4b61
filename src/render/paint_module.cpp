/*
 * Loads the paint module's entry function and calls it. The returned table is accepted only when
 * it exists and its create_application, write_map_svg and write_report slots are all set.
 */
#include "render/paint_module.hpp"

#include "core/workspace/program_module.hpp"

namespace kt {

const Paint_Module* Load_Paint_Module(const QString& path, QString& error) {
    const auto get = reinterpret_cast<Paint_Module_Get>(Load_Module_Entry(path, Paint_Module_Entry, error));
    if (get == nullptr) {
        return nullptr;
    }
    const Paint_Module* table = get();
    // A null table and a table with any null slot both fail the same way. `error` then names the
    // module's path.
    if (table == nullptr || table->create_application == nullptr || table->write_map_svg == nullptr ||
        table->write_report == nullptr) {
        error = QStringLiteral("%1 has an incomplete entry table").arg(path);
        return nullptr;
    }
    return table;
}

}  // namespace kt
