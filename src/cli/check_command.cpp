// ktconf check: runs the checks of the three documents of a configuration
// folder, as the windows run them on OK and as every compile runs them
// first, and prints one line per document.
#include "cli/commands.hpp"

#include "core/common/product.hpp"
#include "core/compiler/checked_compile.hpp"
#include "core/texts/text_table.hpp"

#include <QFileInfo>

namespace kt::cli {

int Run_Check(const QStringList& args, const Streams& io) {
    const Configuration_Argument conf = Open_Configuration_Argument(args, "check", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    const Configuration_Paths& paths = conf.paths;
    Text_Table texts;
    texts.Load_Default_Texts();
    const std::array<Document_Verdict, 3> verdicts = Check_Configuration(paths, texts);
    // A missing frame document reads as its defaults, but a folder without
    // any of the three is no configuration at all.
    if (!verdicts[0].exists && !verdicts[1].exists && !verdicts[2].exists) {
        std::fprintf(io.err, "ktconf check: '%s' holds no configuration (none of %s, %s, %s)\n",
                     paths.Folder.toLocal8Bit().constData(), product::ParGen_File_Name,
                     product::Receive_Frame_File_Name, product::Send_Frame_File_Name);
        return 1;
    }
    bool all_ok = true;
    for (const Document_Verdict& v : verdicts) {
        const QString shown = v.problem ? *v.problem : QStringLiteral("OK");
        std::fprintf(io.out, "%s: %s\n", v.document, shown.toUtf8().constData());
        all_ok = all_ok && !v.problem;
    }
    return all_ok ? 0 : 1;
}

}  // namespace kt::cli
