// ktconf dump FILE: shows the fields of a parameter image (2048 bytes) or
// the used records of a frame image (32768 bytes) in readable form.
#include "cli/commands.hpp"

#include "core/compiler/compile.hpp"
#include "core/compiler/le_writer.hpp"

#include <QDir>
#include <QFile>

#include <cinttypes>

namespace kt::cli {

namespace {

QByteArray Dotted(const QByteArray& image, int offset) {
    return QByteArray::number(static_cast<std::uint8_t>(image[offset])) + '.' +
           QByteArray::number(static_cast<std::uint8_t>(image[offset + 1])) + '.' +
           QByteArray::number(static_cast<std::uint8_t>(image[offset + 2])) + '.' +
           QByteArray::number(static_cast<std::uint8_t>(image[offset + 3]));
}

std::int32_t Signed(std::uint32_t v) { return static_cast<std::int32_t>(v); }

void Dump_Parameter_Image(const QByteArray& image, std::FILE* out) {
    std::uint32_t sum = 0;
    for (int i = 0; i < Parameter_Image_Size - 4; ++i) {
        sum += static_cast<std::uint8_t>(image[i]);
    }
    const std::uint32_t flags = Get_U32(image, 152);
    const std::uint32_t checksum = Get_U32(image, Parameter_Image_Size - 4);
    std::fprintf(out, "Parameter image (%d bytes)\n", Parameter_Image_Size);
    std::fprintf(out, "  Can_Bit_Rate      %" PRIu32 " bit/s\n", Get_U32(image, 0));
    std::fprintf(out, "  J1939_ID          %" PRId32 "\n", Signed(Get_U32(image, 28)));
    std::fprintf(out, "  Eth_IP            %s\n", Dotted(image, 40).constData());
    std::fprintf(out, "  Eth_SM            %s\n", Dotted(image, 44).constData());
    std::fprintf(out, "  Eth_GAT           %s\n", Dotted(image, 48).constData());
    std::fprintf(out, "  Eth_Port          %u, %u\n", Get_U16(image, 54), Get_U16(image, 56));
    std::fprintf(out, "  Eth_NumByte_IN    %" PRId32 "\n", Signed(Get_U32(image, 116)));
    std::fprintf(out, "  Eth_NumByte_OUT   %" PRId32 "\n", Signed(Get_U32(image, 120)));
    std::fprintf(out, "  Rows_Received     %" PRIu32 "\n", Get_U32(image, 144));
    std::fprintf(out, "  Rows_Sent         %" PRIu32 "\n", Get_U32(image, 148));
    std::fprintf(out, "  Can_Flags         0x%08" PRIX32 " (peer-to-peer %s)\n", flags, (flags & 1) ? "on" : "off");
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
    if (flags & 0x40) add("request");
    if (flags & 0x20) add("change");
    if (flags & 0x10) add("timer");
    return text.isEmpty() ? QByteArray("-") : text;
}

QByteArray Time_Text(std::uint32_t ms) {
    return ms == 0xFFFFFFFF ? QByteArray("none") : QByteArray::number(ms);
}

void Dump_Half(const QByteArray& image, int first, const char* title, std::FILE* out) {
    std::fprintf(out, "%s records\n", title);
    std::fprintf(out, "  %-4s %-10s %3s %2s %-6s %3s %8s %10s %6s %5s %5s %2s %s\n", "#", "Identifier", "Pri",
                 "DP", "PGN", "SA", "Period", "Cancel", "Offset", "Start", "Bytes", "TP", "Modes");
    int unused = 0;
    for (int k = 0; k < Frame_Records_Max; ++k) {
        const int at = first + k * 32;
        const std::uint32_t id = Get_U32(image, at);
        if (id == 0xFFFFFFFF) {
            ++unused;
            continue;
        }
        const std::uint8_t modes = static_cast<std::uint8_t>(image[at + 30]);
        std::fprintf(out, "  %-4d 0x%08" PRIX32 " %3u %2u 0x%04X %3u %8s %10s %6u %5u %5u %2u 0x%02X %s\n", k, id,
                     static_cast<unsigned>((id >> 26) & 0x7), static_cast<unsigned>((id >> 24) & 0x1),
                     static_cast<unsigned>((id >> 8) & 0xFFFF), static_cast<unsigned>(id & 0xFF),
                     Time_Text(Get_U32(image, at + 4)).constData(), Time_Text(Get_U32(image, at + 8)).constData(),
                     Get_U16(image, at + 12), Get_U16(image, at + 14), Get_U16(image, at + 16),
                     Get_U16(image, at + 28), modes, Modes(modes).constData());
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
        std::fprintf(io.out, "Frame image (%d bytes)\n", Frame_Image_Size);
        Dump_Half(image, 0, "Receive", io.out);
        Dump_Half(image, Frame_Image_Size / 2, "Transmit", io.out);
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
