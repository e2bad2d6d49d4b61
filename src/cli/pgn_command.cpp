// ktconf pgn TEXT: looks a parameter group up in the J1939 catalogue by
// number (decimal or hexadecimal) or by acronym or word, and prints one line
// per match: PGN, PGN in hexadecimal, acronym, name.
#include "cli/commands.hpp"

#include "core/j1939/pgn_catalogue.hpp"

namespace kt::cli {

int Run_Pgn(const QStringList& args, const Streams& io) {
    if (args.isEmpty()) {
        return Usage_Error("pgn", io);
    }
    const QString wanted = args.join(QLatin1Char(' '));
    const std::vector<j1939::Pgn_Entry> found = j1939::Search_Pgns(wanted);
    for (const j1939::Pgn_Entry& e : found) {
        std::fprintf(io.out, "%u\t0x%04X\t%s\t%s\n", static_cast<unsigned>(e.pgn), static_cast<unsigned>(e.pgn),
                     e.acronym, e.name);
    }
    if (found.empty()) {
        std::fprintf(io.err, "ktconf pgn: no parameter group matches '%s'\n", wanted.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

}  // namespace kt::cli
