#include "core/compiler/frame_image.hpp"

#include "core/common/int_text.hpp"
#include "core/common/xml_doc.hpp"
#include "core/compiler/compile.hpp"
#include "core/compiler/image_layout.hpp"
#include "core/compiler/le_writer.hpp"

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

bool Is_Y_Any_Case(pugi::xml_node row, const char* name) {
    const std::optional<QString> text = xml::Attribute(row, name);
    return text && (*text == QLatin1String("Y") || *text == QLatin1String("y"));
}

// Identifiers are sums in 32-bit unsigned arithmetic; the shifts are the
// multiplications by 2^26, 2^24 and 2^8, so a PGN above 0xFFFF carries into
// the data page bit instead of being masked.
std::uint32_t U32(std::int32_t v) { return static_cast<std::uint32_t>(v); }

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
    std::uint32_t offset = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const pugi::xml_node row = rows[k];
        Frame_Record& r = records[k];
        const std::uint32_t sa = inputs.peer_to_peer ? 0u : U32(Number_Or(row, "SA", 0));
        r.Identifier = (U32(Number_Or(row, "DataPage", 0)) << 24) + (U32(Number_Or(row, "PGN", 0)) << 8) + sa;
        r.Send_Period = 0;
        r.Cancel_Time = Is_Exactly_Y(row, "Delete") ? inputs.Can_TimeOut_Ms : 0u;
        r.Data_Offset = static_cast<std::uint16_t>(offset);
        if (Is_Exactly_Y(row, "TP")) {
            r.TP_Flag = 1;
            r.Start_Byte = static_cast<std::uint16_t>(Number_Or(row, "TP_Start", 0));
            r.Num_Byte = static_cast<std::uint16_t>(Number_Or(row, "TP_NByte", 0));
            offset += r.Num_Byte;
        } else {
            r.TP_Flag = 0;
            const std::int32_t start = Number_Or(row, "TP_Start", -1);
            const std::int32_t count = Number_Or(row, "TP_NByte", -1);
            if (start == -1 || count == -1) {
                // A frame without usable bounds is taken whole: one CAN frame.
                r.Start_Byte = 0;
                r.Num_Byte = 8;
                offset += 8;
            } else {
                r.Start_Byte = static_cast<std::uint16_t>(start);
                r.Num_Byte = static_cast<std::uint16_t>(count);
                offset += U32(count);
            }
        }
    }
}

Status Fill_Transmit(const QString& path, const std::vector<pugi::xml_node>& rows,
                     Half& records) {
    std::uint32_t offset = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const pugi::xml_node row = rows[k];
        Frame_Record& r = records[k];
        std::array<std::uint32_t, 4> terms{};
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
            terms[i] = U32(*value);
        }
        r.Identifier = (terms[0] << 26) + (terms[1] << 24) + (terms[2] << 8) + terms[3];
        r.Send_Period = 0;
        if (Is_Y_Any_Case(row, "On_Request")) {
            r.Mode_Flags |= Mode_On_Request;
        }
        if (Is_Y_Any_Case(row, "On_Data_Change")) {
            r.Mode_Flags |= Mode_On_Data_Change;
        }
        if (Is_Y_Any_Case(row, "On_Timer")) {
            r.Mode_Flags |= Mode_On_Timer;
            r.Send_Period = U32(Number_Or(row, "Send_Timer", 0));
        }
        const std::int32_t count = Number_Or(row, "TP_NumByte", 8);
        r.TP_Flag = count > 8 ? 1 : 0;
        r.Data_Offset = static_cast<std::uint16_t>(offset);
        r.Start_Byte = 0;
        r.Num_Byte = static_cast<std::uint16_t>(count);
        offset += U32(count);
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
