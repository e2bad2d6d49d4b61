#include "core/compiler/frame_image.hpp"

#include "core/common/int_text.hpp"
#include "core/common/xml_doc.hpp"
#include "core/compiler/compile.hpp"
#include "core/compiler/image_layout.hpp"
#include "core/compiler/le_writer.hpp"
#include "core/j1939/array_offsets.hpp"
#include "core/j1939/identifier.hpp"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace kt {

namespace {

using Half = std::array<Frame_Record, Frame_Records_Max>;

// An attribute converted by the integer-text rule; a missing attribute does
// not convert.
std::optional<std::int32_t> Number(pugi::xml_node row, const char* name) {
    const std::optional<QString> text = xml::Attribute(row, name);
    return text ? Try_Str_To_Int(*text) : std::nullopt;
}

std::int32_t Number_Or(pugi::xml_node row, const char* name, std::int32_t fallback) {
    return Number(row, name).value_or(fallback);
}

bool Is_Exactly_Y(pugi::xml_node row, const char* name) {
    const std::optional<QString> text = xml::Attribute(row, name);
    return text && *text == QLatin1String("Y");
}

// An attribute's text; a missing attribute reads as empty, which converts
// and compares exactly as a missing one does.
QString Text_Of(pugi::xml_node row, const char* name) { return xml::Attribute(row, name).value_or(QString()); }

bool Is_Y_Any_Case(pugi::xml_node row, const char* name) {
    const std::optional<QString> text = xml::Attribute(row, name);
    return text && (*text == QLatin1String("Y") || *text == QLatin1String("y"));
}

// The rows of a frame document: every child node of its first top-level
// node, whatever its name or kind.
std::vector<pugi::xml_node> Rows_Of(const pugi::xml_document& doc) {
    return xml::Row_Nodes(xml::First_Node(doc));
}

// Loads a frame document. nullopt rows when the file does not exist.
Result<std::optional<xml::Document>> Load(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return std::optional<xml::Document>{};
    }
    Result<xml::Document> doc = xml::Read_File(path);
    if (!doc) {
        return doc.error();
    }
    return std::optional<xml::Document>(std::move(doc).value());
}

Status Check_Row_Count(const QString& path, std::size_t rows) {
    if (rows > static_cast<std::size_t>(Frame_Records_Max)) {
        return Error{QStringLiteral("%1 holds %2 rows; at most %3 fit in the frame image")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(rows)
                         .arg(Frame_Records_Max)};
    }
    return Status::success();
}

void Fill_Receive(const std::vector<pugi::xml_node>& rows, const Frame_Inputs& inputs,
                  Half& records) {
    j1939::Running_Offset offset;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const pugi::xml_node row = rows[k];
        Frame_Record& r = records[k];
        r.Identifier = j1939::Receive_Identifier(Number_Or(row, "DataPage", 0), Number_Or(row, "PGN", 0),
                                                 Number_Or(row, "SA", 0), inputs.peer_to_peer);
        r.Send_Period = 0;
        r.Cancel_Time = Is_Exactly_Y(row, "Delete") ? inputs.Can_TimeOut_Ms : 0u;
        const j1939::Row_Bytes bytes =
            j1939::Receive_Row_Bytes(Text_Of(row, "TP"), Text_Of(row, "TP_Start"), Text_Of(row, "TP_NByte"));
        r.Data_Offset = static_cast<std::uint16_t>(offset.Place(bytes));
        r.Start_Byte = bytes.start_byte;
        r.Num_Byte = bytes.num_byte;
        r.TP_Flag = bytes.tp ? 1 : 0;
    }
}

Status Fill_Transmit(const QString& path, const std::vector<pugi::xml_node>& rows,
                     Half& records) {
    j1939::Running_Offset offset;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const pugi::xml_node row = rows[k];
        Frame_Record& r = records[k];
        std::array<std::int32_t, 4> terms{};
        static constexpr std::array<const char*, 4> Names = {"Priority", "DataPage", "PGN", "SA"};
        for (std::size_t i = 0; i < Names.size(); ++i) {
            const std::optional<std::int32_t> value = Number(row, Names[i]);
            if (!value) {
                const std::optional<QString> text = xml::Attribute(row, Names[i]);
                return Error{QStringLiteral("%1, row %2: %3 %4 is not a number")
                                 .arg(QDir::toNativeSeparators(path))
                                 .arg(k + 1)
                                 .arg(QLatin1String(Names[i]),
                                      text ? QStringLiteral("\"%1\"").arg(*text) : QStringLiteral("(missing)"))};
            }
            terms[i] = *value;
        }
        r.Identifier = j1939::Transmit_Identifier(terms[0], terms[1], terms[2], terms[3]);
        r.Send_Period = 0;
        if (Is_Y_Any_Case(row, "On_Request")) {
            r.Mode_Flags |= Mode_On_Request;
        }
        if (Is_Y_Any_Case(row, "On_Data_Change")) {
            r.Mode_Flags |= Mode_On_Data_Change;
        }
        if (Is_Y_Any_Case(row, "On_Timer")) {
            r.Mode_Flags |= Mode_On_Timer;
            r.Send_Period = static_cast<std::uint32_t>(Number_Or(row, "Send_Timer", 0));
        }
        const j1939::Row_Bytes bytes = j1939::Transmit_Row_Bytes(Text_Of(row, "TP_NumByte"));
        r.TP_Flag = bytes.tp ? 1 : 0;
        r.Data_Offset = static_cast<std::uint16_t>(offset.Place(bytes));
        r.Start_Byte = 0;
        r.Num_Byte = bytes.num_byte;
        // Cancel_Time keeps its unused value: transmit frames never expire.
    }
    return Status::success();
}

}  // namespace

void Init_Frame_Records(Frame_Records& records) {
    Frame_Record unused;
    unused.Identifier = Unused_Identifier;
    unused.Send_Period = 0xFFFFFFFF;
    unused.Cancel_Time = 0xFFFFFFFF;
    records.receive.fill(unused);
    unused.Mode_Flags = Mode_Transmit;
    records.transmit.fill(unused);
}

Result<Frame_Counts> Read_Frame_Documents(const QString& receive_path, const QString& send_path,
                                          const Frame_Inputs& inputs, Frame_Records& records) {
    Frame_Counts counts;

    Result<std::optional<xml::Document>> receive = Load(receive_path);
    if (!receive) {
        return receive.error();
    }
    if (*receive) {
        const std::vector<pugi::xml_node> rows = Rows_Of(***receive);
        if (Status s = Check_Row_Count(receive_path, rows.size()); !s) {
            return s.error();
        }
        Fill_Receive(rows, inputs, records.receive);
        counts.Rows_Received = static_cast<std::uint32_t>(rows.size());
    }

    Result<std::optional<xml::Document>> send = Load(send_path);
    if (!send) {
        return send.error();
    }
    if (*send) {
        const std::vector<pugi::xml_node> rows = Rows_Of(***send);
        if (Status s = Check_Row_Count(send_path, rows.size()); !s) {
            return s.error();
        }
        if (Status s = Fill_Transmit(send_path, rows, records.transmit); !s) {
            return s.error();
        }
        counts.Rows_Sent = static_cast<std::uint32_t>(rows.size());
    }
    return counts;
}

QByteArray Build_Frame_Image(const Frame_Records& records) {
    QByteArray image(Frame_Image_Size, '\0');
    Le_Writer w(image);
    int at = 0;
    for (const Half* half : {&records.receive, &records.transmit}) {
        for (const Frame_Record& r : *half) {
            For_Each_Frame_Field(r, [&w, at](const char*, int offset, const auto& field, Field_Base) {
                Put_Field(w, at + offset, field);
            });
            at += Frame_Record_Size;
        }
    }
    return image;
}

}  // namespace kt
