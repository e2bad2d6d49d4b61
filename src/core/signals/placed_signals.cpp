/*
 * Places the signals of DBC messages onto the input and output arrays through the rows of a J1939
 * data map, and collects hints about the signals folder. Hints come first: unreadable files, then
 * later files that lay out a PGN differently from the first file defining it. For each placed row,
 * Frame_Of turns the row's cells into a PGN and SA, and Match_Row picks a message from the first
 * file defining that PGN. Place_Row then maps each of the message's signals from message bytes to
 * array bytes through the row's window. It marks each signal captured, partly or not captured,
 * with a reason for any cut.
 */
#include "core/signals/placed_signals.hpp"

#include "core/common/int_text.hpp"
#include "core/j1939/identifier.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>

namespace kt::sig {

namespace {

constexpr int Frame_Bytes = 8;
constexpr std::uint32_t Pgn_Mask = 0x1FFFF;  // data page and the 16 bits of PF and PS

// Two messages lay their signals out alike: same names, bits, order,
// signedness, scaling and unit.
bool Same_Layout(const dbc::Message& a, const dbc::Message& b) {
    // The check is positional: signals must match pairwise in list order. Minimum, maximum and SPN
    // are not compared, so messages differing only there count as alike.
    if (a.dlc != b.dlc || a.signal_list.size() != b.signal_list.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.signal_list.size(); ++i) {
        const dbc::Signal& x = a.signal_list[i];
        const dbc::Signal& y = b.signal_list[i];
        if (x.name != y.name || x.start_bit != y.start_bit || x.length != y.length || x.order != y.order ||
            x.is_signed != y.is_signed || x.factor != y.factor || x.offset != y.offset || x.unit != y.unit) {
            return false;
        }
    }
    return true;
}

// For each PGN, the index of the first readable file that defines it.
std::map<std::uint32_t, std::size_t> Pgn_Owners(const std::vector<Signal_File>& files) {
    std::map<std::uint32_t, std::size_t> owners;
    for (std::size_t f = 0; f < files.size(); ++f) {
        if (!files[f].database) continue;
        for (const dbc::Message& m : files[f].database->messages) {
            // emplace keeps the first entry, so the earliest file in the given order owns a PGN.
            if (m.Is_J1939()) owners.emplace(m.pgn & Pgn_Mask, f);
        }
    }
    return owners;
}

// Returns the file even when no message matches; callers test message. An exact SA match returns
// at once. Otherwise the first 254/255 sender wins over the first message of the PGN.
Matched_Message Match_In_File(const Signal_File& file, std::uint32_t pgn, int row_sa) {
    const dbc::Message* any = nullptr;
    const dbc::Message* generic = nullptr;
    for (const dbc::Message& m : file.database->messages) {
        if (!m.Is_J1939() || (m.pgn & Pgn_Mask) != pgn) continue;
        if (m.source_address == row_sa) return {&file, &m};
        if ((m.source_address == 254 || m.source_address == 255) && generic == nullptr) generic = &m;
        if (any == nullptr) any = &m;
    }
    return {&file, generic != nullptr ? generic : any};
}

struct Row_Frame {
    std::uint32_t row_pgn = 0;  // as the row's cells give it
    std::uint32_t pgn = 0;      // with the PDU1 rule applied
    int sa = 0;
};

// A PGN cell that is missing, not a number or negative drops the row. A missing data page counts
// as 0, and a non-numeric SA becomes -1, which leaves only the generic or first-message fallbacks.
std::optional<Row_Frame> Frame_Of(const QString& data_page, const QString& pgn_cell, const QString& sa_cell) {
    const std::optional<std::int32_t> pgn = Try_Str_To_Int(pgn_cell);
    const std::optional<std::int32_t> dp = Try_Str_To_Int(data_page);
    if (!pgn || *pgn < 0) return std::nullopt;
    const std::uint32_t full = j1939::Row_Pgn(dp.value_or(0), *pgn);
    return Row_Frame{full, j1939::Group_Of(full), Try_Str_To_Int(sa_cell).value_or(-1)};
}

void Place_Row(const Matched_Message& match, const j1939::Row_Place& place, int array_size, Array_Kind kind,
               const Row_Frame& frame, std::vector<Placed_Signal>& out) {
    const dbc::Message& m = *match.message;
    const int start = place.bytes.start_byte;
    int window_last = start + static_cast<int>(place.bytes.num_byte) - 1;
    // Input rows without TP only ever see one frame, so their window is cut to bytes 0..7 whatever
    // Num_Byte says.
    const bool single_frames_only = kind == Array_Kind::Input && !place.bytes.tp;
    if (single_frames_only) window_last = std::min(window_last, Frame_Bytes - 1);
    // The last message byte that still lands inside the array.
    const std::int64_t room = std::int64_t{array_size} - place.first;
    // Example: array size 20 and first 16 give room 4. With start 0, array_last is 3 and shift is
    // 16, so message byte 2 lands in array byte 18. When room <= 0, array_last is start-1, which
    // leaves no byte inside.
    const std::int64_t array_last = room <= 0 ? std::int64_t{start} - 1 : std::int64_t{start} + room - 1;
    const std::int64_t shift = std::int64_t{place.first} - start;  // array byte = message byte + shift

    for (const dbc::Signal& s : m.signal_list) {
        Placed_Signal p;
        p.array = kind;
        p.row = place.row;
        p.pgn = frame.row_pgn;
        p.sa = frame.sa;
        p.file = match.file->name;
        p.message = m.name;
        p.name = s.name;
        p.spn = s.spn;
        p.bits = s.length;
        p.order = s.order;
        p.is_signed = s.is_signed;
        p.factor = s.factor;
        p.offset = s.offset;
        p.minimum = s.minimum;
        p.maximum = s.maximum;
        p.unit = s.unit;
        p.ranges = Ranges_Of(s.length, s.is_signed);
        const dbc::Byte_Range bytes = s.Bytes();
        p.message_first = bytes.first;
        p.message_last = bytes.Last();
        p.message_lsb = Lsb_Position(s);

        const auto inside = [&](std::int64_t lo, std::int64_t hi) {
            return p.message_first >= lo && p.message_last <= hi;
        };
        const auto overlaps = [&](std::int64_t lo, std::int64_t hi) {
            return p.message_last >= lo && p.message_first <= hi;
        };
        const std::int64_t captured_last = std::min<std::int64_t>(window_last, array_last);
        // Checked first: a message longer than a frame is not captured on such a row even if the
        // signal's own bytes sit in 0..7.
        if (single_frames_only && m.dlc > Frame_Bytes) {
            p.capture = Capture::Not_Captured;
            p.cut = Cut::Longer_Than_Frame;
        } else if (inside(start, captured_last)) {
            p.capture = Capture::Captured;
            p.first = static_cast<int>(p.message_first + shift);
            p.last = static_cast<int>(p.message_last + shift);
            // Bit positions move by whole bytes, so the LSB shifts by 8 bits for every byte of
            // shift.
            p.lsb = static_cast<int>(p.message_lsb + shift * 8);
        } else {
            p.capture = overlaps(start, captured_last) ? Capture::Partly : Capture::Not_Captured;
            // The cut names the array end only when the window alone would have held the signal;
            // otherwise the window is to blame.
            p.cut = inside(start, window_last) ? Cut::Past_Array_End : Cut::Outside_Window;
        }
        out.push_back(std::move(p));
    }
}

}  // namespace

// Example: bits 3, one byte and message_lsb 34 give "5.3" (byte 34/8+1, bit 34%8+1). A full single
// byte gives just the byte number, and several bytes give a 1-based range.
QString Placed_Signal::J1939_Position() const {
    if (message_first == message_last && bits < 8) {
        return QStringLiteral("%1.%2").arg(message_lsb / 8 + 1).arg(message_lsb % 8 + 1);
    }
    if (message_first == message_last) {
        return QString::number(message_first + 1);
    }
    return QStringLiteral("%1-%2").arg(message_first + 1).arg(message_last + 1);
}

QString Placed_Signal::Array_Bit_Text() const {
    // Example: lsb 99 gives "12.3". Signals that were not captured show "-".
    if (lsb < 0) return QStringLiteral("-");
    return QStringLiteral("%1.%2").arg(lsb / 8).arg(lsb % 8);
}

std::vector<const Placed_Signal*> Signal_Map::Of_Row(Array_Kind kind, int row) const {
    std::vector<const Placed_Signal*> found;
    for (const Placed_Signal& s : Array(kind)) {
        if (s.row == row) found.push_back(&s);
    }
    return found;
}

Matched_Message Match_Row(const std::vector<Signal_File>& files, std::uint32_t row_pgn, int row_sa) {
    for (const Signal_File& f : files) {
        if (!f.database) continue;
        // The first file that defines the PGN decides.
        const Matched_Message m = Match_In_File(f, row_pgn & Pgn_Mask, row_sa);
        if (m.message != nullptr) return m;
    }
    return {};
}

Signal_Map Place_Signals(const std::vector<Signal_File>& all, const j1939::Data_Map& map) {
    Signal_Map result;

    for (const Signal_File& f : all) {
        if (!f.database) {
            Signal_Hint h;
            h.kind = Signal_Hint::Kind::Unreadable_File;
            h.file = f.name;
            h.error = f.error;
            result.hints.push_back(std::move(h));
        }
    }
    // A later file that lays a PGN out otherwise than the file that owns it.
    const std::map<std::uint32_t, std::size_t> owners = Pgn_Owners(all);
    // told keeps one conflict hint per (PGN, file) pair, however many of that file's messages
    // differ.
    std::set<std::pair<std::uint32_t, std::size_t>> told;
    for (std::size_t f = 0; f < all.size(); ++f) {
        if (!all[f].database) continue;
        for (const dbc::Message& m : all[f].database->messages) {
            if (!m.Is_J1939()) continue;
            const std::uint32_t pgn = m.pgn & Pgn_Mask;
            // at() always finds the PGN, because Pgn_Owners walked the same readable files and
            // J1939 messages.
            const std::size_t owner = owners.at(pgn);
            if (owner == f || told.count({pgn, f}) != 0) continue;
            bool same = false;
            // A later message counts as a conflict only if no message of that PGN in the owning
            // file has the same layout.
            for (const dbc::Message& o : all[owner].database->messages) {
                if (o.Is_J1939() && (o.pgn & Pgn_Mask) == pgn && Same_Layout(o, m)) {
                    same = true;
                    break;
                }
            }
            if (!same) {
                told.insert({pgn, f});
                Signal_Hint h;
                h.kind = Signal_Hint::Kind::Pgn_Conflict;
                h.file = all[f].name;
                h.used = all[owner].name;
                h.pgn = pgn;
                result.hints.push_back(std::move(h));
            }
        }
    }

    // Only as many rows as both the places and the table hold are walked. place.row is 1-based
    // into the row table, not the loop index.
    const std::size_t receive_rows = std::min(map.input.places.size(), map.receive.size());
    for (std::size_t i = 0; i < receive_rows; ++i) {
        const j1939::Row_Place& place = map.input.places[i];
        const Receive_Row& row = map.receive[static_cast<std::size_t>(place.row - 1)];
        const std::optional<Row_Frame> frame = Frame_Of(row.DataPage, row.PGN, row.SA);
        if (!frame) continue;
        const Matched_Message match = Match_Row(all, frame->pgn, frame->sa);
        if (match.message != nullptr) {
            Place_Row(match, place, map.input.array_size, Array_Kind::Input, *frame, result.input);
        }
    }
    // Same pass for transmit rows on the output array, with no single-frame cut because kind is
    // Output.
    const std::size_t transmit_rows = std::min(map.output.places.size(), map.transmit.size());
    for (std::size_t i = 0; i < transmit_rows; ++i) {
        const j1939::Row_Place& place = map.output.places[i];
        const Transmit_Row& row = map.transmit[static_cast<std::size_t>(place.row - 1)];
        const std::optional<Row_Frame> frame = Frame_Of(row.DataPage, row.PGN, row.SA);
        if (!frame) continue;
        const Matched_Message match = Match_Row(all, frame->pgn, frame->sa);
        if (match.message != nullptr) {
            Place_Row(match, place, map.output.array_size, Array_Kind::Output, *frame, result.output);
        }
    }
    return result;
}

Signal_Map Load_Signal_Map(const QString& conf_dir, const j1939::Data_Map& map) {
    return Place_Signals(Load_Signal_Files(conf_dir), map);
}

// The Pgn_Conflict sentence takes the PGN, then the file whose message is used, then the later
// file.
QString Hint_Text(const Signal_Hint& hint, const Text_Table& texts) {
    switch (hint.kind) {
        case Signal_Hint::Kind::Unreadable_File:
            return texts.Text(text_slot::signal_files::Unreadable).arg(hint.file, hint.error);
        case Signal_Hint::Kind::Pgn_Conflict:
            return texts.Text(text_slot::signal_files::Pgn_Defined_Twice)
                .arg(QString::number(hint.pgn), hint.used, hint.file);
    }
    return {};
}

// Loads a fresh default table on every call.
QString Hint_English(const Signal_Hint& hint) {
    Text_Table english;
    english.Load_Default_Texts();
    return Hint_Text(hint, english);
}

}  // namespace kt::sig
