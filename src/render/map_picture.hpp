#pragma once

#include "core/common/result.hpp"
#include "core/j1939/data_map.hpp"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace kt {

class Text_Table;
namespace sig {
struct Placed_Signal;
struct Signal_Map;
}  // namespace sig

// Replayed values of the input array, drawn into the input grid's cells.
struct Input_Replay_Look {
    enum class Row_State { Waiting, Live, Cleared };
    std::vector<std::uint8_t> bytes;  // the input array
    std::vector<Row_State> rows;      // per receive row (index row - 1)
    std::vector<double> flash;        // per receive row: 1 just changed .. 0 not lately
};

// The value of an input signal in `look`, as the hover text and the signal
// list show it: the value in its unit, or "not available", "error", "not
// received", "RAW reserved" (map_signals.cpp).
QString Signal_Value_Text(const sig::Placed_Signal& signal, const Input_Replay_Look& look,
                          const Text_Table& texts);

// The data map drawn with QPainter (no widgets): the input and the output
// array as grids of 16 bytes a line with the offset at the left; each row's
// bytes one coloured block labelled with its row number and PGN acronym (or
// mnemonic); unused bytes grey, bytes past the array size and rows that
// don't fit red. The window paints it on screen, ktconf into an SVG file.
class Map_Picture {
public:
    static constexpr int Bytes_Per_Line = 16;
    static constexpr int Cell_Width = 40;
    static constexpr int Cell_Height = 20;
    static constexpr int Offset_Width = 56;
    static constexpr int Margin = 8;
    static constexpr int Header_Height = 44;
    // Grids stop after this many bytes even when a broken row reaches further.
    static constexpr std::uint32_t Max_Shown_Bytes = 65536;

    Map_Picture(const j1939::Data_Map& map, const Text_Table& texts);

    QSize size() const;
    // Paints what lies in `clip` (the whole picture when clip is empty).
    void Paint(QPainter& painter, const QRect& clip = {}) const;

    struct Hit {
        j1939::Table table;
        int row;  // 1-based
    };
    // The row whose block lies under `point`, if any.
    std::optional<Hit> Row_At(QPoint point) const;
    // The rectangle of the first byte of a row's block (for tests and
    // scrolling), or an empty rectangle.
    QRect Block_Rect(j1939::Table table, int row) const;

    // Shows replayed values in the input grid (nullptr: the rows' labels
    // again). The look must outlive its use; the owner repaints.
    void Set_Replay(const Input_Replay_Look* look) { replay_ = look; }
    const Input_Replay_Look* Replay_Look() const { return replay_; }

    // The hover text of a row: PGN, name, SA, DP, bytes, TP, time-out or
    // sending modes, mnemonic.
    QString Tooltip(j1939::Table table, int row) const;

    // The DBC signals placed in the arrays (map_signals.cpp): a thin mark
    // inside a block where each captured signal begins; the signal under a
    // point and its hover text (with its value while a replay is shown).
    void Set_Signals(std::shared_ptr<const sig::Signal_Map> signal_map);
    const sig::Placed_Signal* Signal_At(QPoint point) const;
    QString Signal_Tooltip(const sig::Placed_Signal& signal) const;

private:
    struct Grid {
        const j1939::Array_Map* array = nullptr;
        int top = 0;             // y of the array's header
        int lines = 0;           // lines of 16 bytes drawn
        std::vector<int> owner;  // per drawn byte: index into array->places, or -1
    };

    void Build_Grid(Grid& grid, const j1939::Array_Map& array, int top);
    void Paint_Grid(QPainter& painter, const Grid& grid, const QRect& clip) const;
    void Paint_Values(QPainter& painter, const QRect& box, std::uint32_t first_byte, int cells, int row) const;
    QRect Cell_Rect(const Grid& grid, std::uint32_t byte) const;
    void Paint_Signal_Marks(QPainter& painter, const Grid& grid, const QRect& clip) const;
    const Grid& Grid_Of(j1939::Table table) const { return table == j1939::Table::Receive ? input_ : output_; }

    const j1939::Data_Map& map_;
    const Text_Table& texts_;
    Grid input_;
    Grid output_;
    int height_ = 0;
    const Input_Replay_Look* replay_ = nullptr;
    std::shared_ptr<const sig::Signal_Map> signal_map_;
};

// Draws the map of `map` into an SVG file at `path`, on the paint device of
// the SVG module (the program's own, or the one at `module_path`; needs a
// QGuiApplication, no display). Fails when the module cannot be loaded or
// the file can't be written.
Status Write_Map_Svg(const j1939::Data_Map& map, const Text_Table& texts, const QString& path,
                     const QString& module_path = {});

}  // namespace kt
