#include "core/compiler/image_dump.hpp"

#include "core/common/file_guard.hpp"
#include "core/compiler/compile.hpp"
#include "core/compiler/image_reader.hpp"
#include "core/j1939/identifier.hpp"

#include <QDir>

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

namespace kt {

namespace {

// printf into a QByteArray.
[[gnu::format(printf, 1, 2)]] QByteArray Format(const char* format, ...) {
    char line[256];
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return QByteArray(line, n < 0 ? 0 : std::min<int>(n, sizeof line - 1));
}

QByteArray Dotted(const std::array<std::uint8_t, 4>& octets) {
    return QByteArray::number(octets[0]) + '.' + QByteArray::number(octets[1]) + '.' +
           QByteArray::number(octets[2]) + '.' + QByteArray::number(octets[3]);
}

void Dump_Parameter_Image(const QByteArray& image, QByteArray& out) {
    const Parameter_Record p = Read_Parameter_Image(image);
    const std::uint32_t sum = Parameter_Byte_Sum(image);
    const std::uint32_t checksum = Stored_Parameter_Checksum(image);
    out += Format("Parameter image (%d bytes)\n", Parameter_Image_Size);
    out += Format("  Can_Bit_Rate      %" PRIu32 " bit/s\n", p.Can_Bit_Rate);
    out += Format("  J1939_ID          %" PRId32 "\n", p.J1939_ID);
    out += Format("  Eth_IP            %s\n", Dotted(p.Eth_IP).constData());
    out += Format("  Eth_SM            %s\n", Dotted(p.Eth_SM).constData());
    out += Format("  Eth_GAT           %s\n", Dotted(p.Eth_GAT).constData());
    out += Format("  Eth_Port          %u, %u\n", p.Eth_Port_1, p.Eth_Port_2);
    out += Format("  Eth_NumByte_IN    %" PRId32 "\n", p.Eth_NumByte_IN);
    out += Format("  Eth_NumByte_OUT   %" PRId32 "\n", p.Eth_NumByte_OUT);
    out += Format("  Rows_Received     %" PRIu32 "\n", p.Rows_Received);
    out += Format("  Rows_Sent         %" PRIu32 "\n", p.Rows_Sent);
    out += Format("  Can_Flags         0x%08" PRIX32 " (peer-to-peer %s)\n", p.Can_Flags,
                  (p.Can_Flags & Can_Flag_Peer) ? "on" : "off");
    if (checksum == sum) {
        out += Format("  Image_Checksum    %" PRIu32 " (matches the bytes)\n", checksum);
    } else {
        out += Format("  Image_Checksum    %" PRIu32 " (does NOT match: the bytes sum to %" PRIu32 ")\n",
                      checksum, sum);
    }
}

QByteArray Modes(std::uint8_t flags) {
    QByteArray text;
    const auto add = [&text](const char* word) {
        if (!text.isEmpty()) {
            text += ',';
        }
        text += word;
    };
    if (flags & Mode_On_Request) add("request");
    if (flags & Mode_On_Data_Change) add("change");
    if (flags & Mode_On_Timer) add("timer");
    return text.isEmpty() ? QByteArray("-") : text;
}

QByteArray Time_Text(std::uint32_t ms) {
    return ms == Unused_Time ? QByteArray("none") : QByteArray::number(ms);
}

void Dump_Half(const std::array<Frame_Record, Frame_Records_Max>& half, const char* title, QByteArray& out) {
    out += Format("%s records\n", title);
    out += Format("  %-4s %-10s %3s %2s %-6s %3s %8s %10s %6s %5s %5s %2s %s\n", "#", "Identifier", "Pri", "DP",
                  "PGN", "SA", "Period", "Cancel", "Offset", "Start", "Bytes", "TP", "Modes");
    int unused = 0;
    for (int k = 0; k < Frame_Records_Max; ++k) {
        const Frame_Record& r = half[static_cast<std::size_t>(k)];
        const std::uint32_t id = r.Identifier;
        if (id == Unused_Identifier) {
            ++unused;
            continue;
        }
        // The PGN column shows the 16 bits of PDU format and PDU specific.
        const j1939::Identifier_Fields f = j1939::Decode_Identifier(id);
        out += Format("  %-4d 0x%08" PRIX32 " %3u %2u 0x%04X %3u %8s %10s %6u %5u %5u %2u 0x%02X %s\n", k, id,
                      unsigned{f.priority}, unsigned{f.dp}, (unsigned{f.pf} << 8) | f.ps, unsigned{f.sa},
                      Time_Text(r.Send_Period).constData(), Time_Text(r.Cancel_Time).constData(), r.Data_Offset,
                      r.Start_Byte, r.Num_Byte, r.TP_Flag, r.Mode_Flags, Modes(r.Mode_Flags).constData());
    }
    out += Format("  %d unused records\n", unused);
}

}  // namespace

Result<QByteArray> Read_Image_File(const QString& path) {
    // No image is larger than the frame image, so nothing bigger is read.
    Result<QByteArray> image = Read_File_Bounded(path, Frame_Image_Size);
    if (!image) {
        return image.error();
    }
    if (image->size() != Parameter_Image_Size && image->size() != Frame_Image_Size) {
        return Error{QStringLiteral("%1 holds %2 bytes; a parameter image has %3 and a frame image %4")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(image->size())
                         .arg(Parameter_Image_Size)
                         .arg(Frame_Image_Size),
                     Error_Kind::Not_Well_Formed};
    }
    return image;
}

QByteArray Image_Dump_Text(const QByteArray& image) {
    QByteArray out;
    if (image.size() == Parameter_Image_Size) {
        Dump_Parameter_Image(image, out);
    } else if (image.size() == Frame_Image_Size) {
        const Frame_Records records = Read_Frame_Image(image);
        out += Format("Frame image (%d bytes)\n", Frame_Image_Size);
        Dump_Half(records.receive, "Receive", out);
        Dump_Half(records.transmit, "Transmit", out);
    }
    return out;
}

}  // namespace kt
