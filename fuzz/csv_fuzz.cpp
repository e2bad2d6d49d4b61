// Feeds arbitrary bytes to the frame-table CSV import, both tables, with
// the English titles and attribute names.
#include "core/exchange/frame_csv.hpp"
#include "core/texts/text_table.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kt::Column_Titles titles;
    static const kt::Text_Table texts = [] {
        kt::Text_Table t;
        t.Load_Default_Texts();
        return t;
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const kt::Frame_Side side : {kt::Frame_Side::Receive, kt::Frame_Side::Transmit}) {
        const kt::Frame_Import imported = kt::Import_Frame_Csv(side, bytes, titles, 496, texts);
        for (const kt::Import_Problem& problem : imported.problems) {
            kt::Describe_Import_Problem(side, problem, texts);
        }
        if (imported.ok() && imported.rows.size() > static_cast<std::size_t>(kt::Table_Rows_Max)) {
            __builtin_trap();  // an accepted file never holds more rows than the table
        }
    }
    return 0;
}
