// ktconf dump FILE: shows the fields of a parameter image (2048 bytes) or
// the used records of a frame image (32768 bytes) in readable form.
#include "cli/commands.hpp"

#include "core/compiler/compile.hpp"
#include "core/compiler/image_reader.hpp"

#include <QDir>
#include <QFile>

#include <cinttypes>

namespace kt::cli {

namespace {

QByteArray Dotted(const std::array<std::uint8_t, 4>& octets) {
    return QByteArray::number(octets[0]) + '.' + QByteArray::number(octets[1]) + '.' +
           QByteArray::number(octets[2]) + '.' + QByteArray::number(octets[3]);
}

void Dump_Parameter_Image(const QByteArray& image, std::FILE* out) {
    const Parameter_Record p = Read_Parameter_Image(image);
    const std::uint32_t sum = Parameter_Byte_Sum(image);
    const std::uint32_t checksum = Stored_Parameter_Checksum(image);
    std::fprintf(out, "Parameter image (%d bytes)\n", Parameter_Image_Size);
    std::fprintf(out, "  Can_Bit_Rate      %" PRIu32 " bit/s\n", p.Can_Bit_Rate);
    std::fprintf(out, "  J1939_ID          %" PRId32 "\n", p.J1939_ID);
    std::fprintf(out, "  Eth_IP            %s\n", Dotted(p.Eth_IP).constData());
    std::fprintf(out, "  Eth_SM            %s\n", Dotted(p.Eth_SM).constData());
    std::fprintf(out, "  Eth_GAT           %s\n", Dotted(p.Eth_GAT).constData());
    std::fprintf(out, "  Eth_Port          %u, %u\n", p.Eth_Port_1, p.Eth_Port_2);
    std::fprintf(out, "  Eth_NumByte_IN    %" PRId32 "\n", p.Eth_NumByte_IN);
    std::fprintf(out, "  Eth_NumByte_OUT   %" PRId32 "\n", p.Eth_NumByte_OUT);
    std::fprintf(out, "  Rows_Received     %" PRIu32 "\n", p.Rows_Received);
    std::fprintf(out, "  Rows_Sent         %" PRIu32 "\n", p.Rows_Sent);
    std::fprintf(out, "  Can_Flags         0x%08" PRIX32 " (peer-to-peer %s)\n", p.Can_Flags,
                 (p.Can_Flags & Can_Flag_Peer) ? "on" : "off");
    if (checksum == sum) {
        std::fprintf(out, "  Image_Checksum    %" PRIu32 " (matches the bytes)\n", checksum);
    } else {
        std::fprintf(out, "  Image_Checksum    %" PRIu32 " (does NOT match: the bytes sum to %" PRIu32 ")\n",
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
    return ms == 0xFFFFFFFF ? QByteArray("none") : QByteArray::number(ms);
}

void Dump_Half(const std::array<Frame_Record, Frame_Records_Max>& half, const char* title, std::FILE* out) {
    std::fprintf(out, "%s records\n", title);
    std::fprintf(out, "  %-4s %-10s %3s %2s %-6s %3s %8s %10s %6s %5s %5s %2s %s\n", "#", "Identifier", "Pri",
                 "DP", "PGN", "SA", "Period", "Cancel", "Offset", "Start", "Bytes", "TP", "Modes");
    int unused = 0;
    for (int k = 0; k < Frame_Records_Max; ++k) {
        const Frame_Record& r = half[static_cast<std::size_t>(k)];
        const std::uint32_t id = r.Identifier;
        if (id == Unused_Identifier) {
            ++unused;
            continue;
        }
        std::fprintf(out, "  %-4d 0x%08" PRIX32 " %3u %2u 0x%04X %3u %8s %10s %6u %5u %5u %2u 0x%02X %s\n", k, id,
                     static_cast<unsigned>((id >> 26) & 0x7), static_cast<unsigned>((id >> 24) & 0x1),
                     static_cast<unsigned>((id >> 8) & 0xFFFF), static_cast<unsigned>(id & 0xFF),
                     Time_Text(r.Send_Period).constData(), Time_Text(r.Cancel_Time).constData(), r.Data_Offset,
                     r.Start_Byte, r.Num_Byte, r.TP_Flag, r.Mode_Flags, Modes(r.Mode_Flags).constData());
    }
    std::fprintf(out, "  %d unused records\n", unused);
}

}  // namespace

int Run_Dump(const QStringList& args, const Streams& io) {
    if (args.size() != 1) {
        std::fputs("Usage: ktconf dump FILE\n", io.err);
        return 2;
    }
    const QByteArray shown = QDir::toNativeSeparators(args.front()).toLocal8Bit();
    QFile file(args.front());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(io.err, "ktconf dump: cannot read %s: %s\n", shown.constData(),
                     file.errorString().toLocal8Bit().constData());
        return 1;
    }
    const QByteArray image = file.readAll();
    if (image.size() == Parameter_Image_Size) {
        Dump_Parameter_Image(image, io.out);
    } else if (image.size() == Frame_Image_Size) {
        const Frame_Records records = Read_Frame_Image(image);
        std::fprintf(io.out, "Frame image (%d bytes)\n", Frame_Image_Size);
        Dump_Half(records.receive, "Receive", io.out);
        Dump_Half(records.transmit, "Transmit", io.out);
    } else {
        std::fprintf(io.err,
                     "ktconf dump: %s holds %lld bytes; a parameter image has %d and a frame image %d\n",
                     shown.constData(), static_cast<long long>(image.size()), Parameter_Image_Size,
                     Frame_Image_Size);
        return 1;
    }
    return 0;
}

}  // namespace kt::cli
