// ktconf check: runs the checks of the three documents of a configuration
// folder, as the windows run them on OK, and prints one line per document.
#include "cli/commands.hpp"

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

// The compiler takes every row of a document, while the checks and the
// windows end a table at its first row without the key field. That row and
// any after it would be compiled unchecked, so a document that holds them
// is refused (the windows never save them).
std::optional<QString> Rows_After_End(int end, std::size_t rows, const char* key) {
    if (static_cast<std::size_t>(end) >= rows) {
        return std::nullopt;
    }
    return QStringLiteral(
               "row %1 has no %2 and ends the table, but the document holds %3 rows; "
               "the compile would take row %1 onward unchecked")
        .arg(end + 1)
        .arg(QLatin1String(key))
        .arg(rows);
}

bool Exists(const QString& path) {
    return QFileInfo::exists(path);
}

}  // namespace

int Run_Check(const QStringList& args, const Streams& io) {
    const Configuration_Argument conf = Open_Configuration_Argument(args, "check", 2, io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    const Configuration_Paths& paths = conf.paths;
    // A missing document reads as its defaults, but a folder without any of
    // them is no configuration at all.
    if (!Exists(paths.ParGen) && !Exists(paths.Receive_Frame) && !Exists(paths.Send_Frame)) {
        std::fprintf(io.err, "ktconf check: '%s' holds no configuration (none of %s, %s, %s)\n",
                     paths.Folder.toLocal8Bit().constData(), product::ParGen_File_Name,
                     product::Receive_Frame_File_Name, product::Send_Frame_File_Name);
        return 2;
    }

    Text_Table texts;
    texts.Load_Default_Texts();

    // The parameter document is parsed once for its record and both limits.
    const ParGen_Reading par_gen = Read_ParGen_And_Limits(paths.ParGen);
    const int num_byte_in = par_gen.num_byte_in;
    const int num_byte_out = par_gen.num_byte_out;

    const struct {
        const char* name;
        std::optional<QString> verdict;
    } lines[] = {
        {product::ParGen_File_Name,
         Verdict(par_gen.parameters, [&](const ParGen_Parameters& p) { return Controllo_Dati(p, texts); })},
        {product::Receive_Frame_File_Name,
         Verdict(Load_Receive_Table(paths.Receive_Frame),
                 [&](const Receive_Table& rows) {
                     const Check_Outcome failure = Controllo_Dati(rows, num_byte_in, texts);
                     return failure ? failure : Rows_After_End(Receive_Table_End(rows), rows.size(), "PGN");
                 })},
        {product::Send_Frame_File_Name,
         Verdict(Load_Transmit_Table(paths.Send_Frame),
                 [&](const Transmit_Table& rows) {
                     const Check_Outcome failure = Controllo_Dati(rows, num_byte_out, texts);
                     return failure ? failure : Rows_After_End(Transmit_Save_End(rows), rows.size(), "Priority");
                 })},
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
