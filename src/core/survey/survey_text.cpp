#include "core/survey/survey_text.hpp"

#include "core/j1939/pgn_catalogue.hpp"

#include <QByteArrayList>

namespace kt::survey {

namespace {

QByteArray Number(std::uint64_t n) {
    return QByteArray::number(static_cast<qulonglong>(n));
}

QByteArray Milliseconds(double us) {
    return QByteArray::number(us / 1000.0, 'f', 1);
}

QByteArray Pgn_Named(std::uint32_t pgn) {
    QByteArray text = "PGN " + Number(pgn & 0xFFFF);
    if (pgn & 0x10000) text += " (data page 1)";
    if (const j1939::Pgn_Entry* e = j1939::Find_Pgn(pgn)) text += " " + QByteArray(e->acronym);
    return text;
}

QByteArray Address_List(std::span<const std::uint8_t> list) {
    QByteArray text;
    for (const std::uint8_t a : list) {
        if (!text.isEmpty()) text += ", ";
        text += Number(a);
    }
    return text;
}

}  // namespace

QByteArray Destination_Text(const Survey_Group& g) {
    return g.Addressed() ? Number(g.da) : QByteArray("-");
}

QByteArray Acronym_Text(std::uint32_t pgn) {
    const j1939::Pgn_Entry* e = j1939::Find_Pgn(pgn);
    return e != nullptr ? QByteArray(e->acronym) : QByteArray("-");
}

QByteArray Period_Text(const Survey_Group& g) {
    return g.count < 2 ? QByteArray("-") : Milliseconds(g.intervals.Median_Us());
}

QByteArray Jitter_Text(const Survey_Group& g) {
    return g.count < 2 ? QByteArray("-") : Milliseconds(g.intervals.Jitter_Us());
}

QByteArray Length_Text(const Survey_Group& g) {
    if (g.min_length == g.max_length) return Number(static_cast<std::uint64_t>(g.min_length));
    return Number(static_cast<std::uint64_t>(g.min_length)) + "-" +
           Number(static_cast<std::uint64_t>(g.max_length));
}

QByteArray Transport_Text(const Survey_Group& g) {
    QByteArray text;
    const auto add = [&](Transport t, const char* name) {
        if ((g.transports & t) == 0) return;
        if (!text.isEmpty()) text += "+";
        text += name;
    };
    add(Single_Frame, "-");
    add(Bam, "bam");
    add(Rts_Cts, "rts/cts");
    return text;
}

QByteArray Seconds_Text(std::int64_t us) {
    return QByteArray::number(static_cast<double>(us) / 1e6, 'f', 3);
}

QByteArray Rows_Text(std::span<const int> rows) {
    if (rows.empty()) return "-";
    QByteArray text;
    for (const int r : rows) {
        if (!text.isEmpty()) text += ",";
        text += QByteArray::number(r);
    }
    return text;
}

QByteArray Format_Group_Line(const Survey_Group& g, std::span<const int> rows) {
    const QByteArrayList cells = {Number(g.Row_Pgn()),
                                  Number(static_cast<std::uint64_t>(g.Data_Page())),
                                  Number(g.sa),
                                  Destination_Text(g),
                                  Acronym_Text(g.pgn),
                                  Number(g.count),
                                  Period_Text(g),
                                  Jitter_Text(g),
                                  Length_Text(g),
                                  Transport_Text(g),
                                  Seconds_Text(g.first_us),
                                  Seconds_Text(g.last_us),
                                  Rows_Text(rows)};
    return cells.join('\t');
}

QByteArray Format_Unfilled_Line(const Unfilled_Row& u) {
    QByteArray text = "# row " + QByteArray::number(u.row) + ": " + Pgn_Named(u.pgn) + " ";
    switch (u.reason) {
        case Unfilled_Reason::Other_Destination:
            return text + "came from the row's source address, but addressed to " + Address_List(u.addresses);
        case Unfilled_Reason::Needs_Tp:
            return text +
                   "came from the row's source address only as multi-packet messages, and the row has no TP";
        case Unfilled_Reason::Other_Source:
            return text + "seen from another source address: " + Address_List(u.addresses);
        case Unfilled_Reason::Only_Requested:
            return text + "only requested, by " + Address_List(u.addresses);
        case Unfilled_Reason::Not_Seen:
            break;
    }
    return text + "not seen at all";
}

QByteArray Format_Request_Line(const Survey_Request& q) {
    return "# request for " + Pgn_Named(q.pgn) + " from " + Number(q.sa) + " to " + Number(q.da) + ": " +
           Number(q.count) + (q.count == 1 ? " time" : " times");
}

QByteArray Format_Claim_Line(const Claim& c) {
    const Name_Fields f = Decode_Name(c.name);
    return QByteArrayList{Number(c.sa),
                          QByteArray::number(static_cast<qulonglong>(f.name), 16).rightJustified(16, '0'),
                          Number(f.identity),
                          Number(f.manufacturer),
                          Number(f.ecu_instance),
                          Number(f.function_instance),
                          Number(f.function),
                          Number(f.vehicle_system),
                          Number(f.vehicle_system_instance),
                          Number(f.industry_group),
                          Number(f.arbitrary_address ? 1 : 0)}
        .join('\t');
}

}  // namespace kt::survey
