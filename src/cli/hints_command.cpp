// ktconf hints CONFIG: the J1939 hints of a configuration's frame
// tables, one line each (document, row, text), then those of the DBC
// files in its signals folder (signals/FILE, -, text). Hints never fail a
// configuration: the exit status is 0 whatever they say.
#include "cli/commands.hpp"

#include "core/common/product.hpp"
#include "core/j1939/data_map.hpp"
#include "core/signals/placed_signals.hpp"
#include "core/texts/text_table.hpp"

#include <QFileInfo>

namespace kt::cli {

int Run_Hints(const QStringList& args, const Streams& io) {
    const Configuration_Argument conf = Open_Configuration_Argument(args, "hints", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    Text_Table texts;
    texts.Load_Default_Texts();
    const j1939::Data_Map map = j1939::Load_Data_Map(conf.paths, texts);
    for (const j1939::Hint& hint : map.hints) {
        const char* document = hint.table == j1939::Table::Receive ? product::Receive_Frame_File_Name
                                                                   : product::Send_Frame_File_Name;
        std::fprintf(io.out, "%s\t%d\t%s\n", document, hint.row,
                     j1939::Hint_Text(hint, texts).toUtf8().constData());
    }
    // The signals folder's hints: a file that cannot be read, a PGN two files define.
    for (const sig::Signal_Hint& hint : sig::Load_Signal_Map(conf.paths.Folder, map).hints) {
        std::fprintf(io.out, "signals/%s\t-\t%s\n", hint.file.toUtf8().constData(),
                     sig::Hint_Text(hint, texts).toUtf8().constData());
    }
    return 0;
}

}  // namespace kt::cli
