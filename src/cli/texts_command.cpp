// ktconf texts [LANGUAGE_FILE]: prints the text table, one "slot<TAB>text"
// line per slot, after the English defaults and the optional language file.
#include "cli/commands.hpp"

#include "core/texts/text_table.hpp"

#include <QByteArray>
#include <QDir>

namespace kt::cli {

int Run_Texts(const QStringList& args, const Streams& io) {
    if (args.size() > 1) {
        return Usage_Error("texts", io);
    }
    Text_Table table;
    table.Load_Default_Texts();
    QString why;
    if (!args.isEmpty() && !table.Load_Lng_File(args.first(), &why)) {
        std::fprintf(io.err, "ktconf texts: cannot read language file '%s': %s\n",
                     QDir::toNativeSeparators(args.first()).toLocal8Bit().constData(),
                     why.toLocal8Bit().constData());
        return 1;
    }
    QByteArray out;
    for (int n = 0; n < table.size(); ++n) {
        out += QByteArray::number(n);
        out += '\t';
        out += table.Text(n).toUtf8();
        out += '\n';
    }
    if (std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), io.out) !=
            static_cast<std::size_t>(out.size()) ||
        std::fflush(io.out) != 0) {
        std::fputs("ktconf texts: cannot write the output\n", io.err);
        return 1;
    }
    return 0;
}

}  // namespace kt::cli
