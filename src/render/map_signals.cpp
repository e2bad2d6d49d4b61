// The DBC signals on the data map: a thin mark where each captured signal
// begins inside its row's block, and the hover text of the signal under the
// pointer, with its value while a replay is shown.
#include "core/signals/placed_signals.hpp"
#include "core/signals/signal_reading.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"
#include "render/map_picture.hpp"

#include <QPainter>

namespace kt {

namespace hover_slot = text_slot::map_signals;

namespace {

// Dark and two pixels wide, so the mark stands out on every block colour and on the yellow flash.
const QColor Mark_Colour{30, 30, 30};

// Where a signal begins: the lowest array bit it covers.
int First_Bit(const sig::Placed_Signal& s) {
    // Walks the signal's bits from lsb by More_Significant and keeps the lowest array position. A
    // signal of one bit, or of none, gives lsb itself.
    int lowest = s.lsb;
    int position = s.lsb;
    for (int i = 1; i < s.bits; ++i) {
        position = sig::More_Significant(position, s.order);
        lowest = std::min(lowest, position);
    }
    return lowest;
}

}  // namespace

// Shares ownership of the signal map. Nothing is repainted here; the marks appear on the next
// Paint.
void Map_Picture::Set_Signals(std::shared_ptr<const sig::Signal_Map> signal_map) {
    signal_map_ = std::move(signal_map);
}

// Only captured signals are marked, and only when their first byte lies in a drawn cell owned by a
// block and that cell meets the clip. save and restore keep the caller's pen.
void Map_Picture::Paint_Signal_Marks(QPainter& painter, const Grid& grid, const QRect& clip) const {
    if (signal_map_ == nullptr) return;
    const sig::Array_Kind kind =
        grid.array->table == j1939::Table::Receive ? sig::Array_Kind::Input : sig::Array_Kind::Output;
    painter.save();
    painter.setPen(QPen(Mark_Colour, 2));
    for (const sig::Placed_Signal& s : signal_map_->Array(kind)) {
        if (s.capture != sig::Capture::Captured) continue;
        const int first_bit = First_Bit(s);
        // For example, bit 21 lies in byte 2, as the sixth bit of that byte.
        const auto byte = static_cast<std::uint32_t>(first_bit / 8);
        if (byte >= grid.owner.size() || grid.owner[byte] < 0) continue;
        const QRect cell = Cell_Rect(grid, byte);
        if (!cell.intersects(clip)) continue;
        // Bit 0 at the left of a cell, so a signal that begins with a whole
        // byte is marked at the byte's left edge.
        const int x = cell.left() + (first_bit % 8) * Cell_Width / 8 + (first_bit % 8 == 0 ? 2 : 0);
        // Each bit takes 5 px of a 40 px cell: bit 21 is marked 25 px into its cell, and bit 16 at
        // 2 px, so the 2 px line clears the block outline.
        painter.drawLine(x, cell.top() + 3, x, cell.bottom() - 3);
    }
    painter.restore();
}

// The grid hit test matches Row_At but needs no owner. The bit comes from x inside the cell at 5
// px per bit, so x % 40 = 23 gives bit byte * 8 + 4. The first grid that contains the point
// decides the result.
const sig::Placed_Signal* Map_Picture::Signal_At(QPoint point) const {
    if (signal_map_ == nullptr) return nullptr;
    for (const Grid* grid : {&input_, &output_}) {
        const int x = point.x() - (Margin + Offset_Width);
        const int y = point.y() - (grid->top + Header_Height);
        if (x < 0 || y < 0 || x >= Bytes_Per_Line * Cell_Width || y >= grid->lines * Cell_Height) continue;
        const int byte = (y / Cell_Height) * Bytes_Per_Line + x / Cell_Width;
        const int bit = byte * 8 + (x % Cell_Width) * 8 / Cell_Width;  // bit 0 at the left
        const sig::Array_Kind kind =
            grid->array->table == j1939::Table::Receive ? sig::Array_Kind::Input : sig::Array_Kind::Output;
        const sig::Placed_Signal* in_byte = nullptr;
        for (const sig::Placed_Signal& s : signal_map_->Array(kind)) {
            // first and last bound the bytes a signal spans; signals that were not captured are
            // never hit.
            if (s.capture != sig::Capture::Captured || byte < s.first || byte > s.last) continue;
            // The signal holding the bit under the pointer, else one in the byte.
            int position = s.lsb;
            for (int i = 0; i < s.bits; ++i) {
                if (position == bit) return &s;
                position = sig::More_Significant(position, s.order);
            }
            if (in_byte == nullptr) in_byte = &s;
        }
        return in_byte;
    }
    return nullptr;
}

// The SPN is shown only when the signal has one. The error and not-available raw values appear
// only when Ranges_Text reports an error text. The value line appears only during a replay, and
// only for signals in the input array.
QString Map_Picture::Signal_Tooltip(const sig::Placed_Signal& s) const {
    const QString colon = QStringLiteral(": ");
    QStringList lines;
    lines << texts_.Text(hover_slot::Signal) + colon + s.name +
                 (s.spn ? QStringLiteral(" (%1 %2)").arg(texts_.Text(hover_slot::Spn)).arg(*s.spn) : QString());
    lines << texts_.Text(hover_slot::Array_Bit) + colon + s.Array_Bit_Text();
    lines << texts_.Text(hover_slot::Length) + colon +
                 QStringLiteral("%1 %2, %3")
                     .arg(s.bits)
                     .arg(texts_.Text(hover_slot::Bits),
                          texts_.Text(s.is_signed ? hover_slot::Signed : hover_slot::Unsigned));
    lines << texts_.Text(hover_slot::Order) + colon +
                 texts_.Text(s.order == dbc::Byte_Order::Intel ? hover_slot::Intel : hover_slot::Motorola);
    lines << texts_.Text(hover_slot::Factor) + colon + sig::Plain_Number(s.factor) + QStringLiteral(", ") +
                 texts_.Text(hover_slot::Offset) + colon + sig::Plain_Number(s.offset);
    if (!s.unit.isEmpty()) lines << texts_.Text(hover_slot::Unit) + colon + s.unit;
    lines << texts_.Text(hover_slot::Range) + colon + sig::Plain_Number(s.minimum) + QStringLiteral(" .. ") +
                 sig::Plain_Number(s.maximum);
    const sig::Range_Texts ranges = sig::Ranges_Text(s.bits, s.is_signed);
    if (!ranges.error.isEmpty()) {
        lines << texts_.Text(hover_slot::Error) + colon + ranges.error + QStringLiteral(", ") +
                     texts_.Text(hover_slot::Not_Available) + colon + ranges.not_available;
    }
    if (replay_ != nullptr && s.array == sig::Array_Kind::Input) {
        lines << texts_.Text(hover_slot::Value) + colon + Signal_Value_Text(s, *replay_, texts_);
    }
    return lines.join(QLatin1Char('\n'));
}

// A signal counts as received only when its 1-based row is Live in the look. Rows beyond the look,
// or rows that are waiting or cleared, are passed to Read_Signal as not received.
QString Signal_Value_Text(const sig::Placed_Signal& s, const Input_Replay_Look& look, const Text_Table& texts) {
    const auto row = static_cast<std::size_t>(s.row - 1);
    const bool received = row < look.rows.size() && look.rows[row] == Input_Replay_Look::Row_State::Live;
    const sig::Signal_Reading r = sig::Read_Signal(s, look.bytes, received);
    switch (r.state) {
        case sig::Value_State::Valid:
            // A valid value gets its unit after a space; a signal without a unit gets the bare
            // value.
            return r.value_text + (s.unit.isEmpty() ? QString() : QLatin1Char(' ') + s.unit);
        case sig::Value_State::Reserved:
            return r.raw_text + QLatin1Char(' ') + texts.Text(hover_slot::Reserved);
        case sig::Value_State::Error:
            return texts.Text(hover_slot::Error);
        case sig::Value_State::Not_Available:
            return texts.Text(hover_slot::Not_Available);
        case sig::Value_State::Not_Received:
            return texts.Text(hover_slot::Not_Received);
    }
    // Reached only for a state value outside the listed cases, and gives an empty text.
    return {};
}

}  // namespace kt
