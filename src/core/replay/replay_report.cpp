#include "core/replay/replay_report.hpp"

#include <algorithm>

namespace kt::replay {

namespace {

const char Digits[] = "0123456789abcdef";

QByteArray Quote_Csv(const QByteArray& cell) {
    if (!cell.contains(',') && !cell.contains('"') && !cell.contains('\n') && !cell.contains('\r')) return cell;
    QByteArray q = cell;
    q.replace("\"", "\"\"");
    return '"' + q + '"';
}

QByteArray Pgn_Text(std::uint32_t pgn, const Pgn_Namer& name) {
    QByteArray text = QByteArray::number(pgn);
    const QString acronym = name ? name(pgn) : QString();
    if (!acronym.isEmpty()) text += ' ' + acronym.toUtf8();
    return text;
}

std::span<const std::uint8_t> Row_Bytes(const Receive_Rule& r, const std::vector<std::uint8_t>& input) {
    const int size = static_cast<int>(input.size());
    const int first = std::min<int>(r.data_offset, size);
    const int last = std::min<int>(r.data_offset + r.num_byte, size);
    return {input.data() + first, static_cast<std::size_t>(last - first)};
}

}  // namespace

QByteArray Format_Time(std::int64_t time_us) {
    QByteArray text;
    if (time_us < 0) {
        text += '-';
        time_us = -time_us;
    }
    QByteArray fraction = QByteArray::number(time_us % 1000000);
    return text + QByteArray::number(time_us / 1000000) + '.' + QByteArray(6 - fraction.size(), '0') + fraction;
}

QByteArray Hex_Bytes(std::span<const std::uint8_t> bytes) {
    QByteArray text(static_cast<qsizetype>(bytes.size() * 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const qsizetype at = 2 * static_cast<qsizetype>(i);
        text[at] = Digits[bytes[i] >> 4];
        text[at + 1] = Digits[bytes[i] & 0xF];
    }
    return text;
}

QByteArray Format_Change_Line(const Input_Change& change, const Device_Model& model, const Pgn_Namer& name) {
    const Receive_Rule& r = model.receive[static_cast<std::size_t>(change.rule)];
    QByteArray line = Format_Time(change.time_us);
    line += "  " + QByteArray::number(change.offset);
    line += "  " + Hex_Bytes(change.before) + "\xE2\x86\x92" + Hex_Bytes(change.after);
    line += "  row " + QByteArray::number(r.row);
    line += "  " + Pgn_Text(r.pgn, name);
    if (change.cleared) line += "  time-out";
    return line;
}

QByteArray Csv_Header(const Device_Model& model, const Pgn_Namer& name) {
    QByteArray line = "time";
    for (const Receive_Rule& r : model.receive) {
        line += ',' + Quote_Csv("row " + QByteArray::number(r.row) + " PGN " + Pgn_Text(r.pgn, name));
    }
    return line;
}

QByteArray Csv_Line(std::int64_t time_us, const Device_Model& model, const std::vector<std::uint8_t>& input) {
    QByteArray line = Format_Time(time_us);
    for (const Receive_Rule& r : model.receive) {
        line += ',' + Hex_Bytes(Row_Bytes(r, input));
    }
    return line;
}

QByteArray Format_Candump_Line(const Can_Frame& frame, const QByteArray& interface_name) {
    static const char Upper[] = "0123456789ABCDEF";
    QByteArray line = '(' + Format_Time(frame.time_us) + ") " + interface_name + ' ';
    for (int shift = 28; shift >= 0; shift -= 4) line += Upper[(frame.id >> shift) & 0xF];
    line += '#';
    for (int i = 0; i < frame.len; ++i) {
        line += Upper[frame.data[static_cast<std::size_t>(i)] >> 4];
        line += Upper[frame.data[static_cast<std::size_t>(i)] & 0xF];
    }
    return line;
}

}  // namespace kt::replay
