/*
 * Draws a data map's input and output arrays as byte grids with QPainter, and answers hit tests
 * and hover texts over those grids. The constructor lays out both grids once: Build_Grid records
 * each grid's top edge, its number of 16-byte lines and, for every drawn byte, the index of the
 * place that owns it, and the output grid starts below the input grid. Paint fills the clip white,
 * then Paint_Grid draws each header and the runs of equal cells, with Paint_Values showing byte
 * values in receive blocks while a replay look is set; signal marks are drawn last, over both
 * grids. Row_At and Block_Rect reuse the owner tables, while Tooltip reads the map's rows
 * directly, and Write_Map_Svg paints a whole picture onto a paint device taken from a loaded
 * module.
 */
#include "render/map_picture.hpp"

#include "core/texts/text_slots.hpp"
#include "core/common/int_text.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/j1939/source_addresses.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/program_module.hpp"
#include "render/svg_module.hpp"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <memory>

namespace kt {

namespace map_slot = text_slot::data_map;
namespace rx_slot = text_slot::receive_frames;
namespace tx_slot = text_slot::transmit_frames;
namespace replay_slot = text_slot::replay;

namespace {

using j1939::Table;

// Grey and red are shared by the cells and by the legend samples, so the two always match.
const QColor Unused_Grey(222, 222, 218);
const QColor Past_End_Red(240, 150, 150);
const QColor Misfit_Red(214, 58, 58);
const QColor Line_Grey(170, 170, 165);
const QColor Text_Colour(40, 40, 40);
const QColor Flash_Yellow(255, 250, 90);
const QColor Flash_Frame(225, 80, 0);
const QColor Cleared_Hatch(110, 110, 110);
const QColor Waiting_Text(120, 120, 120);

// Blends the colours channel by channel with t clamped to 0..1. For example, t = 0.5 between black
// and white gives channels of 0.5, a mid grey. The result is always opaque because no alpha is
// passed.
QColor Mixed(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

// Block colours, taken in turn so that neighbouring rows differ.
const std::array<QColor, 8> Block_Colours = {
    QColor(127, 178, 224), QColor(242, 179, 107), QColor(159, 212, 154), QColor(201, 163, 221),
    QColor(240, 214, 110), QColor(120, 205, 200), QColor(236, 160, 190), QColor(178, 190, 120),
};

// The pixel size, not a point size, keeps the text in step with the fixed pixel cell sizes. The
// sans-serif hint lets Qt pick another sans font where Verdana is missing.
QFont Map_Font(int pixel_size, bool bold = false) {
    QFont f(QStringLiteral("Verdana"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixel_size);
    f.setBold(bold);
    return f;
}

QString Yes_No(bool on, const Text_Table& texts) {
    return texts.Text(on ? map_slot::Yes : map_slot::No);
}

}  // namespace

// Keeps references to the map and the texts, so both must outlive the picture. For example, an
// input grid of 3 lines ends at 8 + 44 + 60 = 112, so the output grid's header starts at 112 + 16
// = 128.
Map_Picture::Map_Picture(const j1939::Data_Map& map, const Text_Table& texts) : map_(map), texts_(texts) {
    Build_Grid(input_, map.input, Margin);
    const int input_bottom = input_.top + Header_Height + input_.lines * Cell_Height;
    Build_Grid(output_, map.output, input_bottom + 2 * Margin);
    height_ = output_.top + Header_Height + output_.lines * Cell_Height + Margin;
}

// The shown bytes are the larger of the array size (a negative size counts as 0) and the bytes the
// rows reach, capped at Max_Shown_Bytes and rounded up to whole lines, with at least one line. For
// example, size 20 and reach 40 give 3 lines of 48 cells. Where places overlap, the later place
// owns the shared bytes, and bytes past the drawn lines are dropped. The position is summed in 64
// bits so that first + b cannot wrap.
void Map_Picture::Build_Grid(Grid& grid, const j1939::Array_Map& array, int top) {
    grid.array = &array;
    grid.top = top;
    const std::uint32_t size = static_cast<std::uint32_t>(std::max(array.array_size, 0));
    const std::uint32_t shown = std::min(std::max(size, array.Bytes_Reached()), Max_Shown_Bytes);
    grid.lines = static_cast<int>((shown + Bytes_Per_Line - 1) / Bytes_Per_Line);
    grid.lines = std::max(grid.lines, 1);
    grid.owner.assign(static_cast<std::size_t>(grid.lines) * Bytes_Per_Line, -1);
    for (std::size_t i = 0; i < array.places.size(); ++i) {
        const j1939::Row_Place& p = array.places[i];
        for (std::uint32_t b = 0; b < p.bytes.num_byte; ++b) {
            const std::uint64_t at = std::uint64_t{p.first} + b;
            if (at >= grid.owner.size()) {
                break;
            }
            grid.owner[static_cast<std::size_t>(at)] = static_cast<int>(i);
        }
    }
}

// With the current constants the width is 16 + 56 + 640 = 712 pixels; the height comes from the
// constructor.
QSize Map_Picture::size() const {
    return {2 * Margin + Offset_Width + Bytes_Per_Line * Cell_Width, height_};
}

QRect Map_Picture::Cell_Rect(const Grid& grid, std::uint32_t byte) const {
    const int line = static_cast<int>(byte / Bytes_Per_Line);
    const int column = static_cast<int>(byte % Bytes_Per_Line);
    return {Margin + Offset_Width + column * Cell_Width, grid.top + Header_Height + line * Cell_Height,
            Cell_Width, Cell_Height};
}

// The grids are painted before the marks so that the marks lie on top of the blocks. save and
// restore give the caller back its own pen and font.
void Map_Picture::Paint(QPainter& painter, const QRect& clip) const {
    const QRect area = clip.isEmpty() ? QRect(QPoint(0, 0), size()) : clip;
    painter.save();
    painter.fillRect(area, QColor(255, 255, 255));
    Paint_Grid(painter, input_, area);
    Paint_Grid(painter, output_, area);
    Paint_Signal_Marks(painter, input_, area);
    Paint_Signal_Marks(painter, output_, area);
    painter.restore();
}

void Map_Picture::Paint_Grid(QPainter& painter, const Grid& grid, const QRect& clip) const {
    const j1939::Array_Map& array = *grid.array;
    const int grid_top = grid.top + Header_Height;
    const int grid_bottom = grid_top + grid.lines * Cell_Height;
    // Skips a grid when the clip lies wholly above its header or below its last line.
    if (clip.bottom() < grid.top || clip.top() > grid_bottom) {
        return;
    }
    const int left = Margin + Offset_Width;
    const int width = Bytes_Per_Line * Cell_Width;

    // Header: the array's title and use, the legend, a problem if any.
    if (clip.top() <= grid_top) {
        painter.setPen(Text_Colour);
        painter.setFont(Map_Font(12, true));
        const QString title =
            texts_.Text(array.table == Table::Receive ? map_slot::Receive_Array : map_slot::Transmit_Array);
        // Adds up every place's byte count, so bytes covered by two places are counted twice.
        std::uint32_t used = 0;
        for (const j1939::Row_Place& p : array.places) {
            used += p.bytes.num_byte;
        }
        // array_size is printed as stored, even when it is negative.
        painter.drawText(QRect(Margin, grid.top, Offset_Width + width, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         title + QStringLiteral("  \u2014  ") + texts_.Text(map_slot::Bytes_Used) +
                             QStringLiteral("%1 / %2").arg(used).arg(array.array_size));
        painter.setFont(Map_Font(11));
        // The legend starts at the grid's left edge, 20 px below the top. x moves past each
        // sample, its text and an 18 px gap, so the replay samples and the problem text follow in
        // turn.
        int x = left;
        const int y = grid.top + 20;
        for (const auto& [colour, slot] :
             {std::pair{Unused_Grey, map_slot::Unused}, std::pair{Past_End_Red, map_slot::Past_Array_End}}) {
            painter.fillRect(QRect(x, y + 3, 12, 12), colour);
            painter.setPen(Line_Grey);
            painter.drawRect(QRect(x, y + 3, 12, 12));
            painter.setPen(Text_Colour);
            const QString text = texts_.Text(slot);
            painter.drawText(QRect(x + 16, y, 400, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
            x += 16 + QFontMetrics(painter.font()).horizontalAdvance(text) + 18;
        }
        // The replay samples appear only in the receive grid, and only while a look is set.
        if (replay_ != nullptr && array.table == Table::Receive) {
            // Samples of the replay's marks: a block just changed, a block cleared.
            for (const int slot : {replay_slot::Just_Changed, replay_slot::Cleared}) {
                const QRect sample(x, y + 3, 12, 12);
                painter.fillRect(sample, slot == replay_slot::Just_Changed ? Flash_Yellow : Block_Colours[0]);
                if (slot == replay_slot::Cleared)
                    painter.fillRect(sample, QBrush(Cleared_Hatch, Qt::BDiagPattern));
                painter.setPen(slot == replay_slot::Just_Changed ? QPen(Flash_Frame, 2) : QPen(Line_Grey));
                painter.drawRect(sample);
                painter.setPen(Text_Colour);
                const QString text = texts_.Text(slot);
                painter.drawText(QRect(x + 16, y, 400, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
                x += 16 + QFontMetrics(painter.font()).horizontalAdvance(text) + 18;
            }
        }
        // A load error takes precedence over the check result. The text is cut to fit the space
        // left to the right of the legend.
        std::optional<QString> problem = array.load_error ? array.load_error : array.check;
        if (problem) {
            painter.setPen(Misfit_Red);
            const QRect rest(x, y, left + width - x, 18);
            painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(painter.font()).elidedText(*problem, Qt::ElideRight, rest.width()));
        }
    }

    const int first_line = std::max(0, (clip.top() - grid_top) / Cell_Height);
    const int last_line = std::min(grid.lines - 1, (clip.bottom() - grid_top) / Cell_Height);
    const std::uint32_t size = static_cast<std::uint32_t>(std::max(array.array_size, 0));
    painter.setFont(Map_Font(10));
    for (int line = first_line; line <= last_line; ++line) {
        const int y = grid_top + line * Cell_Height;
        painter.setPen(Text_Colour);
        painter.drawText(QRect(Margin, y, Offset_Width - 6, Cell_Height), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(line * Bytes_Per_Line));
        // Runs of cells with the same owner on this line are drawn as one.
        int column = 0;
        while (column < Bytes_Per_Line) {
            const std::uint32_t byte = static_cast<std::uint32_t>(line * Bytes_Per_Line + column);
            const int owner = grid.owner[byte];
            const bool past = byte >= size;
            int run = 1;
            while (column + run < Bytes_Per_Line) {
                const std::uint32_t next = byte + static_cast<std::uint32_t>(run);
                if (grid.owner[next] != owner || (owner < 0 && (next >= size) != past)) {
                    break;
                }
                ++run;
            }
            const QRect box(left + column * Cell_Width, y, run * Cell_Width, Cell_Height);
            if (owner < 0) {
                // Unowned cells keep separate outlines even when they are filled as one run.
                painter.fillRect(box, past ? Past_End_Red : Unused_Grey);
                painter.setPen(Line_Grey);
                for (int c = 0; c < run; ++c) {
                    painter.drawRect(box.x() + c * Cell_Width, y, Cell_Width - 1, Cell_Height - 1);
                }
            } else {
                const j1939::Row_Place& p = array.places[static_cast<std::size_t>(owner)];
                // Colours follow the row number: row 1 and row 9 both get the first colour. A row
                // that does not fit is red whatever its number.
                const QColor fill =
                    p.fits ? Block_Colours[static_cast<std::size_t>(p.row - 1) % Block_Colours.size()]
                           : Misfit_Red;
                // During a replay, receive blocks show their values instead of a label. column
                // must be advanced here because continue skips the advance at the end of the loop.
                if (replay_ != nullptr && array.table == Table::Receive) {
                    Paint_Values(painter, box.adjusted(0, 0, -1, -1), byte, run, p.row);
                    column += run;
                    continue;
                }
                // Shrinking the box by one pixel makes the outline, which Qt draws one pixel wider
                // and taller than the rectangle, end inside the run.
                painter.fillRect(box.adjusted(0, 0, -1, -1), fill);
                painter.setPen(p.fits ? Text_Colour : QColor(255, 255, 255));
                const QRect text_box = box.adjusted(3, 0, -3, 0);
                // A block that wraps onto the next line gets its label once on each line, cut to
                // the box width minus 3 px of padding on each side.
                const QString label =
                    QStringLiteral("%1 %2").arg(p.row).arg(j1939::Row_Label(map_, array.table, p.row));
                painter.drawText(
                    text_box, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(painter.font()).elidedText(label, Qt::ElideRight, text_box.width()));
                painter.setPen(QColor(60, 60, 60));
                painter.drawRect(box.adjusted(0, 0, -1, -1));
            }
            column += run;
        }
    }
}

// A replayed block: its colour (yellow while it flashes), hatched when the
// time-out cleared it, and the value of each byte in its cell; grey values
// while no message has come yet.
void Map_Picture::Paint_Values(QPainter& painter, const QRect& box, std::uint32_t first_byte, int cells,
                               int row) const {
    // A row that is missing from the look counts as Waiting with no flash. The base colour uses
    // the same row-based index as the labelled view, but the misfit red is not used here.
    const std::size_t index = static_cast<std::size_t>(row - 1);
    const auto state =
        index < replay_->rows.size() ? replay_->rows[index] : Input_Replay_Look::Row_State::Waiting;
    const double flash = index < replay_->flash.size() ? replay_->flash[index] : 0.0;
    const QColor base = Block_Colours[index % Block_Colours.size()];
    // A flash of 1 gives full yellow, 0 gives the block colour, and 0.5 gives a colour halfway
    // between.
    painter.fillRect(box, Mixed(base, Flash_Yellow, flash));
    if (state == Input_Replay_Look::Row_State::Cleared) {
        painter.fillRect(box, QBrush(Cleared_Hatch, Qt::BDiagPattern));
    }
    // Live rows show dark bold values; waiting and cleared rows show grey values in a normal
    // weight.
    painter.setPen(state == Input_Replay_Look::Row_State::Live ? Text_Colour : Waiting_Text);
    QFont font = Map_Font(11, state == Input_Replay_Look::Row_State::Live);
    // The families are tried in order, and the monospace hint covers the case where neither font
    // is installed.
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New")});
    font.setStyleHint(QFont::Monospace);
    painter.setFont(font);
    for (int c = 0; c < cells; ++c) {
        const std::size_t at = first_byte + static_cast<std::size_t>(c);
        const QRect cell(box.x() + c * Cell_Width, box.y(), Cell_Width, box.height());
        // A faint white line separates the cells inside the block, with none before the first
        // cell. save and restore keep the text pen.
        if (c > 0) {
            painter.save();
            painter.setPen(QColor(255, 255, 255, 160));
            painter.drawLine(cell.topLeft(), cell.bottomLeft());
            painter.restore();
        }
        // Cells beyond the replayed bytes stay empty. The value 10, for example, is shown as "0A".
        if (at < replay_->bytes.size()) {
            painter.drawText(cell, Qt::AlignCenter,
                             QStringLiteral("%1").arg(replay_->bytes[at], 2, 16, QLatin1Char('0')).toUpper());
        }
    }
    // Paint_Grid draws the offset labels of the lines below with the painter's current font, so
    // the font is set back to size 10 here.
    painter.setFont(Map_Font(10));
    painter.setPen(QColor(60, 60, 60));
    painter.drawRect(box);
    // The frame's alpha follows the flash, so the frame fades out with it.
    if (flash > 0.0) {
        // A frame that fades with the flash, so a block whose own colour is
        // yellow still shows its change.
        QColor frame = Flash_Frame;
        frame.setAlphaF(static_cast<float>(flash));
        painter.setPen(QPen(frame, 2));
        painter.drawRect(box.adjusted(1, 1, -1, -1));
    }
}

// The input grid is tried first, then the output grid. For example, a point 85 px right of the
// offset column and 25 px below the header hits byte 16 + 2 = 18. A point on an unowned byte, a
// header or a margin gives no hit.
std::optional<Map_Picture::Hit> Map_Picture::Row_At(QPoint point) const {
    for (const Grid* grid : {&input_, &output_}) {
        const int x = point.x() - (Margin + Offset_Width);
        const int y = point.y() - (grid->top + Header_Height);
        if (x < 0 || y < 0 || x >= Bytes_Per_Line * Cell_Width || y >= grid->lines * Cell_Height) {
            continue;
        }
        const std::size_t byte =
            static_cast<std::size_t>(y / Cell_Height) * Bytes_Per_Line + static_cast<std::size_t>(x / Cell_Width);
        const int owner = grid->owner[byte];
        if (owner < 0) {
            return std::nullopt;
        }
        return Hit{grid->array->table, grid->array->places[static_cast<std::size_t>(owner)].row};
    }
    return std::nullopt;
}

// Uses the first place for the row that has bytes and starts inside the drawn lines. A row with no
// bytes, or one starting past the shown bytes, gives an empty QRect.
QRect Map_Picture::Block_Rect(Table table, int row) const {
    const Grid& grid = Grid_Of(table);
    for (const j1939::Row_Place& p : grid.array->places) {
        if (p.row == row && p.bytes.num_byte > 0 && p.first < grid.owner.size()) {
            return Cell_Rect(grid, p.first);
        }
    }
    return {};
}

// A row with no place gives an empty text. The row is 1-based and, after the lookup, also serves
// as an index into map_.receive or map_.transmit.
QString Map_Picture::Tooltip(Table table, int row) const {
    const j1939::Array_Map& array = map_.Array(table);
    const auto place = std::find_if(array.places.begin(), array.places.end(),
                                    [row](const j1939::Row_Place& p) { return p.row == row; });
    if (place == array.places.end()) {
        return {};
    }
    const std::size_t index = static_cast<std::size_t>(row - 1);
    const bool receive = table == Table::Receive;
    const QString& pgn_text = receive ? map_.receive[index].PGN : map_.transmit[index].PGN;
    const QString& sa_text = receive ? map_.receive[index].SA : map_.transmit[index].SA;
    const QString& dp_text = receive ? map_.receive[index].DataPage : map_.transmit[index].DataPage;
    const QString& mnemonic = receive ? map_.receive[index].Mnemonic : map_.transmit[index].Mnemonic;
    const std::optional<std::uint32_t> pgn =
        receive ? j1939::Receive_Row_Pgn(map_.receive[index]) : j1939::Transmit_Row_Pgn(map_.transmit[index]);

    QStringList lines;
    lines << texts_.Text(map_slot::Row) + QString::number(row);
    // The PGN text is shown as entered, followed by the parsed value in decimal and in hex padded
    // to four digits. For example, 61444 gives "(61444, 0xF004)".
    lines << texts_.Text(receive ? rx_slot::Pgn : tx_slot::Pgn) + QStringLiteral(": ") + pgn_text +
                 (pgn ? QStringLiteral(" (%1, 0x%2)")
                            .arg(*pgn)
                            .arg(QString::number(*pgn, 16).toUpper().rightJustified(4, QLatin1Char('0')))
                      : QString());
    // A PGN that could not be parsed, or one with no name, shows the unknown-group text.
    const QString name = pgn ? j1939::Pgn_Label_With(*pgn, map_.more_pgn_names) : QString();
    lines << texts_.Text(map_slot::Name) + QStringLiteral(": ") +
                 (name.isEmpty() ? texts_.Text(map_slot::Unknown_Group) : name);
    // The source address is named only when its text parses as an integer and a name is found for
    // it.
    const std::optional<std::int32_t> sa = Try_Str_To_Int(sa_text);
    const QString sa_name = sa ? j1939::Source_Address_Name(*sa) : QString();
    lines << texts_.Text(receive ? rx_slot::Source_Address : tx_slot::Source_Address) + QStringLiteral(": ") +
                 sa_text + (sa_name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(sa_name));
    lines << texts_.Text(receive ? rx_slot::Data_Page : tx_slot::Data_Page) + QStringLiteral(": ") + dp_text;
    if (!receive) {
        lines << texts_.Text(tx_slot::Priority) + QStringLiteral(": ") + map_.transmit[index].Priority;
    }
    lines << texts_.Text(map_slot::Array_Bytes) + QStringLiteral(": ") +
                 (place->bytes.num_byte == 0 ? QStringLiteral("-") : place->Range_Text());
    // The transport-protocol label comes from the receive texts for both tables.
    lines << texts_.Text(rx_slot::Transport_Protocol) + QStringLiteral(": ") + Yes_No(place->bytes.tp, texts_);
    if (receive) {
        // Only an uppercase "Y" in Delete counts here, while the sending flags below also accept
        // "y". The time-out is added only when the map's hint inputs carry one.
        const bool cancel = map_.receive[index].Delete == QLatin1String("Y");
        QString line = texts_.Text(rx_slot::Cancel_Data) + QStringLiteral(": ") + Yes_No(cancel, texts_);
        if (cancel && map_.hint_inputs.time_out_s) {
            line += QStringLiteral(", %1 %2 s")
                        .arg(texts_.Text(map_slot::Time_Out))
                        .arg(*map_.hint_inputs.time_out_s);
        }
        lines << line;
    } else {
        const Transmit_Row& t = map_.transmit[index];
        const auto on = [](const QString& flag) {
            return flag == QLatin1String("Y") || flag == QLatin1String("y");
        };
        QStringList modes;
        if (on(t.On_Request)) modes << texts_.Text(tx_slot::On_Request);
        if (on(t.On_Data_Change)) modes << texts_.Text(tx_slot::On_Data_Change);
        if (on(t.On_Timer))
            modes << texts_.Text(tx_slot::On_Timer) + QStringLiteral(" ") + t.Send_Timer + QStringLiteral(" ms");
        // When no sending mode is set, the line shows the "No" text.
        lines << texts_.Text(map_slot::Sending) + QStringLiteral(": ") +
                     (modes.isEmpty() ? texts_.Text(map_slot::No) : modes.join(QStringLiteral(", ")));
    }
    if (!mnemonic.isEmpty()) {
        lines << texts_.Text(receive ? rx_slot::Mnemonic : tx_slot::Mnemonic) + QStringLiteral(": ") + mnemonic;
    }
    // The does-not-fit warning always comes last.
    if (!place->fits) {
        lines << texts_.Text(map_slot::Does_Not_Fit);
    }
    return lines.join(QLatin1Char('\n'));
}

// Loads the module's create function, from the given path or else from the program's own module,
// and fails with the loader's message when the function cannot be found.
Status Write_Map_Svg(const j1939::Data_Map& map, const Text_Table& texts, const QString& path,
                     const QString& module_path) {
    QString load_error;
    const auto create = reinterpret_cast<Svg_Module_Create>(
        Load_Module_Entry(module_path.isEmpty() ? Program_Module_Path(Svg_Module_File) : module_path,
                          Svg_Module_Entry, load_error));
    if (create == nullptr) {
        return Error{QStringLiteral("Cannot write %1: %2").arg(path, load_error)};
    }
    const Map_Picture picture(map, texts);
    // The unique_ptr owns the device and deletes it when the function returns, after the painter
    // has ended.
    const std::unique_ptr<QPaintDevice> svg(create(path, picture.size(), texts.Text(map_slot::Title)));
    QPainter painter;
    if (!painter.begin(svg.get())) {
        return Error{QStringLiteral("Cannot write %1").arg(path)};
    }
    picture.Paint(painter);
    painter.end();
    // Success is judged by the file on disk: it must be a regular file with a size above zero.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        return Error{QStringLiteral("Cannot write %1").arg(path)};
    }
    return Status::success();
}

}  // namespace kt
