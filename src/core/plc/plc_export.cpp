#include "core/plc/plc_export.hpp"

#include "core/common/int_text.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/j1939/source_addresses.hpp"
#include "core/plc/plc_names.hpp"

namespace kt::plc {

namespace {

constexpr int Prefix_Length = 28;

// The next more significant bit: Intel runs up through the bytes; Motorola
// runs up within a byte and on to bit 0 of the byte before.
int Next_Bit(int position, bool motorola) {
    if (motorola && position % 8 == 7) {
        return position - 15;
    }
    return position + 1;
}

struct Row_Facts {
    std::optional<std::uint32_t> pgn;
    QString sa;
    QString mnemonic;
};

template <typename Row>
Row_Facts Facts_Of(const Row& row, std::optional<std::uint32_t> pgn) {
    Row_Facts facts;
    facts.pgn = pgn;
    facts.mnemonic = row.Mnemonic.simplified();
    if (const std::optional<std::int32_t> sa = Try_Str_To_Int(row.SA)) {
        facts.sa = QString::number(*sa);
    }
    return facts;
}

// The name a row wants: acronym and source address, else the mnemonic.
QString Wanted_Name(const Row_Facts& facts, int row) {
    const j1939::Pgn_Entry* entry = facts.pgn ? j1939::Find_Pgn(*facts.pgn) : nullptr;
    const bool proprietary = entry != nullptr && QByteArray(entry->acronym).startsWith("Prop");
    QString wanted;
    if (entry != nullptr && !(proprietary && !facts.mnemonic.isEmpty())) {
        wanted = QString::fromLatin1(entry->acronym);
        if (!facts.sa.isEmpty()) {
            wanted += QStringLiteral("_SA") + facts.sa.rightJustified(2, QLatin1Char('0'));
        }
    } else {
        wanted = facts.mnemonic;
    }
    QString name = Clean_Name(wanted);
    if (name.isEmpty() && !Clean_Name(QStringLiteral("R") + wanted).isEmpty()) {
        // Something is left but does not start with a letter (a leading
        // digit): keep it after the row number.
        name = Clean_Name(QStringLiteral("Row%1_").arg(row) + wanted);
    }
    return name;
}

QString Bytes_Text(int first, int size) {
    return size == 1 ? QString::number(first) : QStringLiteral("%1..%2").arg(first).arg(first + size - 1);
}

QString Row_Description(const Row_Facts& facts, int row, int first, int size) {
    QString text = QStringLiteral("Row %1").arg(row);
    if (facts.pgn) {
        text += QStringLiteral(", PGN %1 (0x%2)")
                    .arg(*facts.pgn)
                    .arg(QString::number(*facts.pgn, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        const QString label = j1939::Pgn_Label(*facts.pgn);
        if (!label.isEmpty()) {
            text += QLatin1Char(' ') + label;
        }
    }
    if (!facts.mnemonic.isEmpty()) {
        text += QStringLiteral(", mnemonic ") + facts.mnemonic;
    }
    if (!facts.sa.isEmpty()) {
        text += QStringLiteral(", SA ") + facts.sa;
    }
    text += QStringLiteral(", array bytes ") + Bytes_Text(first, size);
    return text;
}

template <typename Row>
Result<Byte_Type> Build_Type(const j1939::Array_Map& array, const std::vector<Row>& rows, const QString& name,
                             std::optional<std::uint32_t> (*pgn_of)(const Row&)) {
    if (array.load_error) {
        return Error(array.document + QStringLiteral(": ") + *array.load_error);
    }
    if (array.check) {
        return Error(array.document + QStringLiteral(": ") + *array.check);
    }
    Byte_Type type;
    type.name = name;
    type.size = array.array_size;
    Name_Pool pool;
    int cursor = 0;
    const auto spare = [&](int first, int size) {
        Member m;
        m.name = pool.Take(QStringLiteral("Spare_%1").arg(first), QStringLiteral("Spare"));
        m.offset = first;
        m.size = size;
        m.description = QStringLiteral("Unused, array bytes ") + Bytes_Text(first, size);
        type.members.push_back(m);
    };
    for (const j1939::Row_Place& p : array.places) {
        if (p.bytes.num_byte == 0) {
            continue;
        }
        const std::int64_t first = p.first;
        if (first < cursor || first + p.bytes.num_byte > type.size) {
            return Error(array.document + QStringLiteral(": row %1 does not fit the array").arg(p.row));
        }
        if (first > cursor) {
            spare(cursor, static_cast<int>(first) - cursor);
        }
        const Row& row = rows[static_cast<std::size_t>(p.row - 1)];
        const Row_Facts facts = Facts_Of(row, pgn_of(row));
        Member m;
        m.name = pool.Take(Wanted_Name(facts, p.row), QStringLiteral("Row%1").arg(p.row));
        m.offset = static_cast<int>(first);
        m.size = p.bytes.num_byte;
        m.row = p.row;
        m.description = Row_Description(facts, p.row, m.offset, m.size);
        type.members.push_back(m);
        cursor = m.offset + m.size;
    }
    if (cursor < type.size) {
        spare(cursor, type.size - cursor);
    }
    return type;
}

void Name_Signals(std::vector<Signal>& signal_list, const QStringList& reserved) {
    Name_Pool pool(Max_Name_Length);
    for (const QString& r : reserved) {
        pool.Reserve(r);
    }
    for (Signal& s : signal_list) {
        s.kind = Kind_Of(s);
        s.var = pool.Take_With(Clean_Name(s.name), QStringLiteral("Row%1_Signal").arg(s.row),
                               QStringLiteral("_Valid"));
    }
}

}  // namespace

const Member* Byte_Type::At(int offset) const {
    for (const Member& m : members) {
        if (offset >= m.offset && offset < m.offset + m.size) {
            return &m;
        }
    }
    return nullptr;
}

std::vector<Part> Parts_Of(const Signal& s) {
    std::vector<Part> parts;
    int position = s.lsb;
    for (int k = 0; k < s.bits; ++k) {
        const int byte = position / 8;
        const int bit = position % 8;
        if (parts.empty() || parts.back().byte != byte || parts.back().lo + parts.back().count != bit) {
            parts.push_back(Part{byte, bit, 0, k});
        }
        ++parts.back().count;
        position = Next_Bit(position, s.motorola);
    }
    return parts;
}

std::uint64_t Valid_Max(const Signal& s) {
    if (s.is_signed) {
        return (std::uint64_t{1} << (s.bits - 1)) - 1;
    }
    if (s.ranges == Range_Kind::Bytes) {
        // 0xFA, 0xFAFF, 0xFAFFFFFF: FA in the top byte, ones below
        return (std::uint64_t{0xFA} << (s.bits - 8)) | ((std::uint64_t{1} << (s.bits - 8)) - 1);
    }
    if (s.ranges == Range_Kind::Discrete) {
        return s.bits == 2 ? 1 : 13;
    }
    return s.bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << s.bits) - 1;
}

Value_Kind Kind_Of(const Signal& s) {
    if (s.factor != 1 || s.offset != 0) {
        return Value_Kind::Real;
    }
    if (s.bits == 1) {
        return Value_Kind::Bool;
    }
    if (s.bits <= 31 || (s.bits == 32 && s.is_signed)) {
        return Value_Kind::Dint;
    }
    return Value_Kind::Real;
}

QString Default_Prefix(const QString& configuration_name) {
    QString prefix = Clean_Name(configuration_name, Prefix_Length);
    if (prefix.isEmpty() && !Clean_Name(QStringLiteral("C") + configuration_name).isEmpty()) {
        prefix = Clean_Name(QStringLiteral("C_") + configuration_name, Prefix_Length);
    }
    if (!prefix.isEmpty() && Is_Reserved_Word(prefix)) {
        prefix = Clean_Name(QStringLiteral("C_") + prefix, Prefix_Length);
    }
    return prefix.isEmpty() ? QStringLiteral("KT40815") : prefix;
}

bool Is_Valid_Prefix(const QString& prefix) {
    return prefix.size() <= Prefix_Length && Clean_Name(prefix, Prefix_Length) == prefix && Is_Valid_Name(prefix);
}

Result<Plc_Export> Build_Plc_Export(const j1939::Data_Map& map, const QString& configuration_name,
                                    const QString& prefix, std::vector<Signal> in_signals,
                                    std::vector<Signal> out_signals, const QDateTime& written) {
    if (!Is_Valid_Prefix(prefix)) {
        return Error(QStringLiteral("'%1' is no valid name prefix").arg(prefix));
    }
    if (map.par_gen_problem) {
        return Error(QStringLiteral("ParGen.xml: ") + *map.par_gen_problem);
    }
    Plc_Export out;
    out.prefix = prefix;
    out.configuration = configuration_name;
    out.written = written;
    Result<Byte_Type> in_type =
        Build_Type<Receive_Row>(map.input, map.receive, prefix + QStringLiteral("_IN"), &j1939::Receive_Row_Pgn);
    if (!in_type) {
        return in_type.error();
    }
    Result<Byte_Type> out_type = Build_Type<Transmit_Row>(
        map.output, map.transmit, prefix + QStringLiteral("_OUT"), &j1939::Transmit_Row_Pgn);
    if (!out_type) {
        return out_type.error();
    }
    out.in.input = true;
    out.in.type = std::move(*in_type);
    out.in.type.description =
        QStringLiteral("Input array of configuration %1: %2 bytes, one member per receive row")
            .arg(configuration_name)
            .arg(out.in.type.size);
    out.out.input = false;
    out.out.type = std::move(*out_type);
    out.out.type.description =
        QStringLiteral("Output array of configuration %1: %2 bytes, one member per transmit row")
            .arg(configuration_name)
            .arg(out.out.type.size);
    // Names the code uses for itself: the array, the work variables.
    const QStringList reserved = {QStringLiteral("Raw"), QStringLiteral("W"), QStringLiteral("R"),
                                  QStringLiteral("T")};
    // Only signals wholly inside the array's rows can be reached.
    const auto keep_inside = [](std::vector<Signal>& signal_list, const Byte_Type& type) {
        std::erase_if(signal_list, [&](const Signal& s) {
            if (s.bits < 1 || s.bits > 64 || s.lsb < 0) {
                return true;
            }
            for (const Part& p : Parts_Of(s)) {
                const Member* m = type.At(p.byte);
                if (p.lo < 0 || m == nullptr || m->row == 0) {
                    return true;
                }
            }
            return false;
        });
    };
    out.in.signal_list = std::move(in_signals);
    out.out.signal_list = std::move(out_signals);
    keep_inside(out.in.signal_list, out.in.type);
    keep_inside(out.out.signal_list, out.out.type);
    Name_Signals(out.in.signal_list, reserved);
    Name_Signals(out.out.signal_list, reserved);
    return out;
}

}  // namespace kt::plc
