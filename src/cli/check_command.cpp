// ktconf check: runs the checks of the three documents of a configuration
// folder, as the windows run them on OK, and prints one line per document.
#include "cli/commands.hpp"

#include "core/common/path_name.hpp"
#include "core/common/product.hpp"
#include "core/documents/byte_limit.hpp"
#include "core/documents/par_gen.hpp"
#include "core/documents/par_rules.hpp"
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/texts/text_table.hpp"

#include <QFileInfo>

#include <optional>

namespace kt::cli {

namespace {

// Empty when the document loads and passes its check; otherwise the first
// failing rule's message or the document's load error.
template <typename T, typename Check>
std::optional<QString> Verdict(const Result<T>& loaded, Check check) {
    if (!loaded) {
        return loaded.error().message;
    }
    return check(*loaded);
}

}  // namespace

int Run_Check(const QStringList& args, const Streams& io) {
    if (args.size() != 1) {
        std::fputs("Usage: ktconf check CONFIG_DIR\n", io.err);
        return 2;
    }
    const QString folder = args.front();
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(io.err, "ktconf check: '%s' is not a folder\n", folder.toLocal8Bit().constData());
        return 2;
    }
    Text_Table texts;
    texts.Load_Default_Texts();

    const QString par_gen_path = Join_Path(folder, product::ParGen_File_Name);
    // The parameter document is parsed once for its record and both limits.
    const ParGen_Reading par_gen = Read_ParGen_And_Limits(par_gen_path);
    const int num_byte_in = par_gen.num_byte_in;
    const int num_byte_out = par_gen.num_byte_out;

    const struct {
        const char* name;
        std::optional<QString> verdict;
    } lines[] = {
        {product::ParGen_File_Name, Verdict(par_gen.parameters,
                               [&](const ParGen_Parameters& p) { return Controllo_Dati(p, texts); })},
        {product::Receive_Frame_File_Name,
         Verdict(Load_Receive_Table(Join_Path(folder, product::Receive_Frame_File_Name)),
                 [&](const Receive_Table& rows) { return Controllo_Dati(rows, num_byte_in, texts); })},
        {product::Send_Frame_File_Name,
         Verdict(Load_Transmit_Table(Join_Path(folder, product::Send_Frame_File_Name)),
                 [&](const Transmit_Table& rows) { return Controllo_Dati(rows, num_byte_out, texts); })},
    };

    bool all_ok = true;
    for (const auto& line : lines) {
        const QString shown = line.verdict ? *line.verdict : QStringLiteral("OK");
        std::fprintf(io.out, "%s: %s\n", line.name, shown.toUtf8().constData());
        all_ok = all_ok && !line.verdict;
    }
    return all_ok ? 0 : 1;
}

}  // namespace kt::cli
