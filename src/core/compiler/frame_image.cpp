#include "core/compiler/frame_image.hpp"

#include "core/common/int_text.hpp"
#include "core/common/xml_doc.hpp"
#include "core/common/xml_keys.hpp"
#include "core/compiler/compile.hpp"
#include "core/compiler/document_reader.hpp"
#include "core/compiler/image_layout.hpp"
#include "core/compiler/le_writer.hpp"
#include "core/j1939/array_offsets.hpp"
#include "core/j1939/identifier.hpp"

#include <QDir>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace kt {

namespace {

using Half = std::array<Frame_Record, Frame_Records_Max>;

// The attributes of one row that the compile reads, found in one walk over
// the row's attributes; the first of each name counts, as a lookup by name
// would find it. The texts point into the document.
template <std::size_t N>
class Row_Attributes {
public:
    Row_Attributes(pugi::xml_node row, const std::array<const char*, N>& names) {
        std::size_t left = N;
        // The search for each attribute starts after the name found last:
        // with `names` in the order the program writes them, each is found
        // at the first try.
        std::size_t next = 0;
        for (pugi::xml_attribute a = row.first_attribute(); a && left > 0; a = a.next_attribute()) {
            const char* const name = a.name();
            for (std::size_t tried = 0; tried < N; ++tried) {
                const std::size_t i = (next + tried) % N;
                if (values_[i] == nullptr && Same_Name(name, names[i])) {
                    values_[i] = a.value();
                    --left;
                    next = i + 1;
                    break;
                }
            }
        }
    }

    // The text of attribute `i`; null when the row has none.
    const char* operator[](std::size_t i) const { return values_[i]; }

    // Converted by the integer-text rule; a missing attribute does not convert.
    std::optional<std::int32_t> Number(std::size_t i) const {
        return values_[i] != nullptr ? Try_C_Text_To_Int(values_[i]) : std::nullopt;
    }
    std::int32_t Number_Or(std::size_t i, std::int32_t fallback) const { return Number(i).value_or(fallback); }
    // A missing attribute reads as empty, which converts and compares
    // exactly as a missing one does.
    std::string_view Text(std::size_t i) const {
        return values_[i] != nullptr ? std::string_view(values_[i]) : std::string_view();
    }
    bool Is_Exactly_Y(std::size_t i) const { return Text(i) == "Y"; }
    bool Is_Y_Any_Case(std::size_t i) const { return Text(i) == "Y" || Text(i) == "y"; }

private:
    static bool Same_Name(const char* a, const char* b) {
        while (*a != '\0' && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    }

    // Point into the document, which ends each value with a NUL byte.
    std::array<const char*, N> values_{};
};

// In the order the program writes them.
enum Receive_Attribute : std::size_t { R_DataPage, R_PGN, R_SA, R_TP, R_TP_Start, R_TP_NByte, R_Delete };
constexpr std::array<const char*, 7> Receive_Names = {keys::DataPage, keys::PGN,      keys::SA,    keys::TP,
                                                      keys::TP_Start, keys::TP_NByte, keys::Delete};

enum Transmit_Attribute : std::size_t {
    T_Priority,
    T_DataPage,
    T_PGN,
    T_SA,
    T_TP_NumByte,
    T_On_Request,
    T_On_Data_Change,
    T_On_Timer,
    T_Send_Timer
};
constexpr std::array<const char*, 9> Transmit_Names = {
    keys::Priority,   keys::DataPage,       keys::PGN,      keys::SA,        keys::TP_NumByte,
    keys::On_Request, keys::On_Data_Change, keys::On_Timer, keys::Send_Timer};

// Loads a frame document into the compile's reader; false when the file
// does not exist.
Result<bool> Load(const QString& path) {
    return Compile_Reader().Load(path);
}

// The rows of the document loaded last: every child node of its first
// top-level node, whatever its name or kind.
std::vector<pugi::xml_node> Rows_Loaded() {
    return xml::Row_Nodes(Compile_Reader().First_Node());
}

void Fill_Receive(const std::vector<pugi::xml_node>& rows, const Frame_Inputs& inputs, Half& records) {
    j1939::Running_Offset offset;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row_Attributes<Receive_Names.size()> row(rows[k], Receive_Names);
        Frame_Record& r = records[k];
        r.Identifier = j1939::Receive_Identifier(row.Number_Or(R_DataPage, 0), row.Number_Or(R_PGN, 0),
                                                 row.Number_Or(R_SA, 0), inputs.peer_to_peer);
        r.Send_Period = 0;
        r.Cancel_Time = row.Is_Exactly_Y(R_Delete) ? inputs.Can_TimeOut_Ms : 0u;
        const j1939::Row_Bytes bytes =
            j1939::Receive_Row_Bytes(row.Text(R_TP), row.Text(R_TP_Start), row.Text(R_TP_NByte));
        r.Data_Offset = static_cast<std::uint16_t>(offset.Place(bytes));
        r.Start_Byte = bytes.start_byte;
        r.Num_Byte = bytes.num_byte;
        r.TP_Flag = bytes.tp ? 1 : 0;
    }
}

Status Fill_Transmit(const QString& path, const std::vector<pugi::xml_node>& rows, Half& records) {
    j1939::Running_Offset offset;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row_Attributes<Transmit_Names.size()> row(rows[k], Transmit_Names);
        Frame_Record& r = records[k];
        std::array<std::int32_t, 4> terms{};
        for (std::size_t i : {T_Priority, T_DataPage, T_PGN, T_SA}) {
            const std::optional<std::int32_t> value = row.Number(i);
            if (!value) {
                const char* const text = row[i];
                return Error{QStringLiteral("%1, row %2: %3 %4 is not a number")
                                 .arg(QDir::toNativeSeparators(path))
                                 .arg(k + 1)
                                 .arg(QLatin1String(Transmit_Names[i]),
                                      text != nullptr ? QStringLiteral("\"%1\"").arg(QString::fromUtf8(text))
                                                      : QStringLiteral("(missing)")),
                             Error_Kind::Not_A_Number};
            }
            terms[i] = *value;
        }
        r.Identifier = j1939::Transmit_Identifier(terms[0], terms[1], terms[2], terms[3]);
        r.Send_Period = 0;
        if (row.Is_Y_Any_Case(T_On_Request)) {
            r.Mode_Flags |= Mode_On_Request;
        }
        if (row.Is_Y_Any_Case(T_On_Data_Change)) {
            r.Mode_Flags |= Mode_On_Data_Change;
        }
        if (row.Is_Y_Any_Case(T_On_Timer)) {
            r.Mode_Flags |= Mode_On_Timer;
            r.Send_Period = static_cast<std::uint32_t>(row.Number_Or(T_Send_Timer, 0));
        }
        const j1939::Row_Bytes bytes = j1939::Transmit_Row_Bytes(row.Text(T_TP_NumByte));
        r.TP_Flag = bytes.tp ? 1 : 0;
        r.Data_Offset = static_cast<std::uint16_t>(offset.Place(bytes));
        r.Start_Byte = 0;
        r.Num_Byte = bytes.num_byte;
        // Cancel_Time keeps its unused value: transmit frames never expire.
    }
    return Status::success();
}

// Loads a frame document into the compile's reader and hands its rows to
// `fill`; gives the number of rows, 0 when the file does not exist.
template <typename Fill>
Result<std::uint32_t> Read_Rows(const QString& path, Fill fill) {
    const Result<bool> loaded = Load(path);
    if (!loaded) {
        return loaded.error();
    }
    if (!*loaded) {
        return std::uint32_t{0};
    }
    const std::vector<pugi::xml_node> rows = Rows_Loaded();
    if (Status s = Check_Frame_Row_Count(path, rows.size()); !s) {
        return s.error();
    }
    if (Status s = fill(rows); !s) {
        return s.error();
    }
    return static_cast<std::uint32_t>(rows.size());
}

void Put_Record(Le_Writer& w, int at, const Frame_Record& r) {
    For_Each_Frame_Field(r, [&w, at](const char*, int offset, const auto& field, Field_Base) {
        Put_Field(w, at + offset, field);
    });
}

}  // namespace

const Frame_Records& Unused_Frame_Records() {
    static const Frame_Records all_unused = [] {
        Frame_Records built;
        Frame_Record unused;
        unused.Identifier = Unused_Identifier;
        unused.Send_Period = Unused_Time;
        unused.Cancel_Time = Unused_Time;
        built.receive.fill(unused);
        unused.Mode_Flags = Mode_Transmit;
        built.transmit.fill(unused);
        return built;
    }();
    return all_unused;
}

Result<Frame_Counts> Read_Frame_Documents(const QString& receive_path, const QString& send_path,
                                          const Frame_Inputs& inputs, Frame_Records& records) {
    Frame_Counts counts;

    // One document at a time through the compile's reader: each is walked
    // before the next is read into the same buffer.
    const Result<std::uint32_t> received =
        Read_Rows(receive_path, [&](const std::vector<pugi::xml_node>& rows) -> Status {
            Fill_Receive(rows, inputs, records.receive);
            return Status::success();
        });
    if (!received) {
        return received.error();
    }
    counts.Rows_Received = *received;
    const Result<std::uint32_t> sent = Read_Rows(send_path, [&](const std::vector<pugi::xml_node>& rows) {
        return Fill_Transmit(send_path, rows, records.transmit);
    });
    if (!sent) {
        return sent.error();
    }
    counts.Rows_Sent = *sent;
    return counts;
}

QByteArray Build_Frame_Image(const Frame_Records& records) {
    QByteArray image(Frame_Image_Size, '\0');
    Le_Writer w(image);
    int at = 0;
    for (const Half* half : {&records.receive, &records.transmit}) {
        for (const Frame_Record& r : *half) {
            Put_Record(w, at, r);
            at += Frame_Record_Size;
        }
    }
    return image;
}

QByteArray Build_Frame_Image(const Frame_Records& records, const Frame_Counts& used) {
    // Every record unused, built once.
    static const QByteArray unused = Build_Frame_Image(Unused_Frame_Records());
    QByteArray image = unused;
    Le_Writer w(image);  // the copy of the template is made here, once
    const std::size_t receive = std::min<std::size_t>(used.Rows_Received, Frame_Records_Max);
    const std::size_t transmit = std::min<std::size_t>(used.Rows_Sent, Frame_Records_Max);
    for (std::size_t k = 0; k < receive; ++k) {
        Put_Record(w, static_cast<int>(k) * Frame_Record_Size, records.receive[k]);
    }
    for (std::size_t k = 0; k < transmit; ++k) {
        Put_Record(w, (Frame_Records_Max + static_cast<int>(k)) * Frame_Record_Size, records.transmit[k]);
    }
    return image;
}

}  // namespace kt
