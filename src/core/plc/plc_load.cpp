#include "core/plc/plc_load.hpp"

#include "core/j1939/data_map.hpp"
#include "core/signals/placed_signals.hpp"

namespace kt::plc {

namespace {

Range_Kind Ranges(sig::Range_Kind kind) {
    switch (kind) {
        case sig::Range_Kind::Bytes:
            return Range_Kind::Bytes;
        case sig::Range_Kind::Discrete:
            return Range_Kind::Discrete;
        case sig::Range_Kind::None:
            break;
    }
    return Range_Kind::None;
}

// The signals wholly in the array: the others cannot be read or written
// from it.
std::vector<Signal> Captured(const std::vector<sig::Placed_Signal>& placed) {
    std::vector<Signal> out;
    for (const sig::Placed_Signal& p : placed) {
        if (p.capture != sig::Capture::Captured || p.lsb < 0) {
            continue;
        }
        Signal s;
        s.row = p.row;
        s.message = p.message;
        s.name = p.name;
        s.bits = p.bits;
        s.motorola = p.order == dbc::Byte_Order::Motorola;
        s.is_signed = p.is_signed;
        s.factor = p.factor;
        s.offset = p.offset;
        s.unit = p.unit;
        s.lsb = p.lsb;
        s.ranges = Ranges(p.ranges);
        out.push_back(s);
    }
    return out;
}

}  // namespace

Result<Plc_Export> Load_Plc_Export(const Configuration_Paths& paths, const QString& name, const QString& prefix,
                                   const Text_Table& texts, const QDateTime& written) {
    const j1939::Data_Map map = j1939::Load_Data_Map(paths, texts);
    const sig::Signal_Map signal_map = sig::Load_Signal_Map(paths.Folder, map);
    Result<Plc_Export> made = Build_Plc_Export(map, name, prefix.isEmpty() ? Default_Prefix(name) : prefix,
                                               Captured(signal_map.input), Captured(signal_map.output), written);
    if (made) {
        for (const sig::Signal_Hint& hint : signal_map.hints) {
            made->warnings << sig::Hint_English(hint);
        }
    }
    return made;
}

}  // namespace kt::plc
