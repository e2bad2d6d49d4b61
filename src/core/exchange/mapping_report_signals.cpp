/*
 * Turns the placed signals of one array of a signal map into the report's text rows, one row per
 * signal in the map's order. Numbers are written through sig::Plain_Number and sig::Ranges_Text.
 * The capture column joins a yes, partly or no word with the reason the signal was cut.
 */
#include "core/exchange/mapping_report_signals.hpp"

namespace kt {

namespace {

// Cut::None gives the empty text. A value outside the listed enumerators falls through to the
// empty text after the switch.
QString Reason(sig::Cut cut) {
    switch (cut) {
        case sig::Cut::None:
            return {};
        case sig::Cut::Outside_Window:
            return QStringLiteral("bytes outside the row's start byte and count");
        case sig::Cut::Past_Array_End:
            return QStringLiteral("bytes past the end of the array");
        case sig::Cut::Longer_Than_Frame:
            return QStringLiteral("the message needs TP, the row has none");
    }
    return {};
}

QString Captured_Words(const sig::Placed_Signal& s) {
    switch (s.capture) {
        case sig::Capture::Captured:
            return QStringLiteral("yes");
        case sig::Capture::Partly:
            // Partly and Not_Captured both append the reason, so with Cut::None the text ends
            // right after the colon.
            return QStringLiteral("partly: ") + Reason(s.cut);
        case sig::Capture::Not_Captured:
            return QStringLiteral("no: ") + Reason(s.cut);
    }
    return {};
}

}  // namespace

std::vector<Mapping_Report::Signal> Report_Signals(const sig::Signal_Map& map, sig::Array_Kind array) {
    std::vector<Mapping_Report::Signal> list;
    for (const sig::Placed_Signal& p : map.Array(array)) {
        Mapping_Report::Signal s;
        s.row = p.row;
        s.message = p.message;
        s.name = p.name;
        s.spn = p.spn ? QString::number(*p.spn) : QString();
        const bool placed = p.capture == sig::Capture::Captured;
        // Only a fully captured signal shows its array bytes; a partly captured one shows "-" like
        // an uncaptured one. For example, first 4 and last 4 give "4", and first 4 and last 5 give
        // "4-5".
        s.array_bytes = !placed             ? QStringLiteral("-")
                        : p.first == p.last ? QString::number(p.first)
                                            : QStringLiteral("%1-%2").arg(p.first).arg(p.last);
        s.lsb = p.Array_Bit_Text();
        s.j1939 = p.J1939_Position();
        s.bits = p.bits;
        s.order = p.order == dbc::Byte_Order::Intel ? QStringLiteral("Intel") : QStringLiteral("Motorola");
        s.is_signed = p.is_signed;
        s.factor = sig::Plain_Number(p.factor);
        s.offset = sig::Plain_Number(p.offset);
        s.unit = p.unit;
        s.minimum = sig::Plain_Number(p.minimum);
        s.maximum = sig::Plain_Number(p.maximum);
        // The error and not-available texts depend only on the raw width and signedness, never on
        // factor or offset.
        const sig::Range_Texts ranges = sig::Ranges_Text(p.bits, p.is_signed);
        s.error = ranges.error;
        s.not_available = ranges.not_available;
        s.captured = Captured_Words(p);
        list.push_back(std::move(s));
    }
    return list;
}

}  // namespace kt
