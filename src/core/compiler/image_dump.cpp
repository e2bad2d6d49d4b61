#include "core/compiler/image_dump.hpp"

#include "core/common/file_guard.hpp"
#include "core/compiler/compile.hpp"
#include "core/compiler/le_writer.hpp"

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

QByteArray Dotted(const QByteArray& image, int offset) {
    return QByteArray::number(static_cast<std::uint8_t>(image[offset])) + '.' +
           QByteArray::number(static_cast<std::uint8_t>(image[offset + 1])) + '.' +
           QByteArray::number(static_cast<std::uint8_t>(image[offset + 2])) + '.' +
           QByteArray::number(static_cast<std::uint8_t>(image[offset + 3]));
}

std::int32_t Signed(std::uint32_t v) { return static_cast<std::int32_t>(v); }

void Dump_Parameter_Image(const QByteArray& image, QByteArray& out) {
    std::uint32_t sum = 0;
    for (int i = 0; i < Parameter_Image_Size - 4; ++i) {
        sum += static_cast<std::uint8_t>(image[i]);
    }
    const std::uint32_t flags = Get_U32(image, 152);
    const std::uint32_t checksum = Get_U32(image, Parameter_Image_Size - 4);
    out += Format("Parameter image (%d bytes)\n", Parameter_Image_Size);
    out += Format("  Can_Bit_Rate      %" PRIu32 " bit/s\n", Get_U32(image, 0));
    out += Format("  J1939_ID          %" PRId32 "\n", Signed(Get_U32(image, 28)));
    out += Format("  Eth_IP            %s\n", Dotted(image, 40).constData());
    out += Format("  Eth_SM            %s\n", Dotted(image, 44).constData());
    out += Format("  Eth_GAT           %s\n", Dotted(image, 48).constData());
    out += Format("  Eth_Port          %u, %u\n", Get_U16(image, 54), Get_U16(image, 56));
    out += Format("  Eth_NumByte_IN    %" PRId32 "\n", Signed(Get_U32(image, 116)));
    out += Format("  Eth_NumByte_OUT   %" PRId32 "\n", Signed(Get_U32(image, 120)));
    out += Format("  Rows_Received     %" PRIu32 "\n", Get_U32(image, 144));
    out += Format("  Rows_Sent         %" PRIu32 "\n", Get_U32(image, 148));
    out += Format("  Can_Flags         0x%08" PRIX32 " (peer-to-peer %s)\n", flags, (flags & 1) ? "on" : "off");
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
    if (flags & 0x40) add("request");
    if (flags & 0x20) add("change");
    if (flags & 0x10) add("timer");
    return text.isEmpty() ? QByteArray("-") : text;
}

QByteArray Time_Text(std::uint32_t ms) {
    return ms == 0xFFFFFFFF ? QByteArray("none") : QByteArray::number(ms);
}

void Dump_Half(const QByteArray& image, int first, const char* title, QByteArray& out) {
    out += Format("%s records\n", title);
    out += Format("  %-4s %-10s %3s %2s %-6s %3s %8s %10s %6s %5s %5s %2s %s\n", "#", "Identifier", "Pri",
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
        out += Format("  %-4d 0x%08" PRIX32 " %3u %2u 0x%04X %3u %8s %10s %6u %5u %5u %2u 0x%02X %s\n", k, id,
                     static_cast<unsigned>((id >> 26) & 0x7), static_cast<unsigned>((id >> 24) & 0x1),
                     static_cast<unsigned>((id >> 8) & 0xFFFF), static_cast<unsigned>(id & 0xFF),
                     Time_Text(Get_U32(image, at + 4)).constData(), Time_Text(Get_U32(image, at + 8)).constData(),
                     Get_U16(image, at + 12), Get_U16(image, at + 14), Get_U16(image, at + 16),
                     Get_U16(image, at + 28), modes, Modes(modes).constData());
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
                         .arg(Frame_Image_Size)};
    }
    return image;
}

QByteArray Image_Dump_Text(const QByteArray& image) {
    QByteArray out;
    if (image.size() == Parameter_Image_Size) {
        Dump_Parameter_Image(image, out);
    } else if (image.size() == Frame_Image_Size) {
        out += Format("Frame image (%d bytes)\n", Frame_Image_Size);
        Dump_Half(image, 0, "Receive", out);
        Dump_Half(image, Frame_Image_Size / 2, "Transmit", out);
    }
    return out;
}

}  // namespace kt
