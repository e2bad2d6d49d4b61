// ktconf map CONFIG [--svg FILE]: where the bytes of each frame-table
// row lie in the EtherNet/IP input and output arrays, as tab-separated lines
// (and, with --svg, as a picture).
#include "cli/commands.hpp"

#include "core/common/int_text.hpp"
#include "core/common/product.hpp"
#include "core/j1939/data_map.hpp"
#include "core/j1939/identifier.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/texts/text_table.hpp"
#include "render/paint_module.hpp"

#include <QFileInfo>

namespace kt::cli {

namespace {

// A cell of a tab-separated line: tabs and line breaks become blanks.
template <typename Row>
void Print_Rows(const j1939::Array_Map& array, const std::vector<Row>& rows, const char* name, std::FILE* out) {
    for (const j1939::Row_Place& p : array.places) {
        if (p.bytes.num_byte == 0) {
            continue;  // a row that takes no byte lands nowhere
        }
        const Row& row = rows[static_cast<std::size_t>(p.row - 1)];
        const std::optional<std::int32_t> dp = Try_Str_To_Int(row.DataPage);
        const std::optional<std::int32_t> pgn = Try_Str_To_Int(row.PGN);
        const std::uint32_t full = j1939::Row_Pgn(dp.value_or(0), pgn.value_or(0));
        const j1939::Pgn_Entry* entry = j1939::Find_Pgn(full);
        std::fprintf(out, "%s\t%u\t%u\t%d\t%u\t%d\t%s\t%s\n", name, static_cast<unsigned>(p.first),
                     static_cast<unsigned>(p.Last()), p.row, static_cast<unsigned>(full),
                     Try_Str_To_Int(row.SA).value_or(0), entry ? entry->acronym : "",
                     Tab_Cell(row.Mnemonic).constData());
    }
}

}  // namespace

int Run_Map(const QStringList& args, const Streams& io) {
    QString folder;
    QString svg;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--svg") && i + 1 < args.size() && svg.isEmpty()) {
            svg = args[++i];
        } else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            folder = args[i];
        } else {
            folder.clear();
            break;
        }
    }
    if (folder.isEmpty()) {
        return Usage_Error("map", io);
    }
    const Configuration_Argument conf = Find_Configuration(folder, "map", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    if (!svg.isEmpty() && Refuse_Shipped_Data(svg, "map", io)) {
        return Exit_Failed;
    }
    // main() loads the paint module for --svg.
    if (!svg.isEmpty() && Painting() == nullptr) {
        std::fputs("ktconf map: cannot draw the picture here\n", io.err);
        return Exit_Failed;
    }
    Text_Table texts;
    texts.Load_Default_Texts();
    j1939::Data_Map map = j1939::Load_Data_Map(conf.paths, texts);

    // Rows of a document the check refuses are not mapped.
    bool refused = false;
    if (map.par_gen_problem) {
        std::fprintf(io.err, "ktconf map: %s: %s\n", product::ParGen_File_Name,
                     map.par_gen_problem->toUtf8().constData());
        refused = true;
    }
    for (j1939::Array_Map* array : {&map.input, &map.output}) {
        if (!array->Accepted()) {
            const QString why = array->load_error ? *array->load_error : *array->check;
            std::fprintf(io.err, "ktconf map: %s: %s; its rows are not mapped\n",
                         array->document.toUtf8().constData(), why.toUtf8().constData());
            array->places.clear();
            refused = true;
        }
    }

    std::fputs("array\tfirst\tlast\trow\tpgn\tsa\tacronym\tmnemonic\n", io.out);
    Print_Rows(map.input, map.receive, "in", io.out);
    Print_Rows(map.output, map.transmit, "out", io.out);

    if (!svg.isEmpty()) {
        if (Status s = Painting()->write_map_svg(map, texts, svg); !s) {
            std::fprintf(io.err, "ktconf map: %s\n", s.error().message.toUtf8().constData());
            return 1;
        }
    }
    return refused ? 1 : 0;
}

}  // namespace kt::cli
