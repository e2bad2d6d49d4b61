/*
 * Compares two images of the same known size and lists each difference as a change with a record
 * label, field name, before and after. Diff_Images picks the kind from the size. For a parameter
 * image it reads both images into named fields, each with its stored checksum, compares the values
 * pair by pair, and then scans the bytes no field covers for runs that differ. For a frame image
 * it reads both images into receive and transmit record arrays and compares each record with the
 * one at the same position in the other image. Fields are matched by their place in the list, not
 * by name.
 */
#include "core/exchange/image_diff.hpp"

#include "core/compiler/compile.hpp"
#include "core/compiler/image_reader.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kt {

namespace {

// Field lists of the same layout differ where their values differ.
void Compare_Fields(const std::vector<Image_Field>& a, const std::vector<Image_Field>& b, const QString& record,
                    std::vector<Image_Change>& changes) {
    // Pairs run only to the end of the shorter list, and the change takes its name from `a`.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].value != b[i].value) {
            changes.push_back({record, a[i].name, a[i].value, b[i].value});
        }
    }
}

// At most 16 bytes are shown; for example, from 10 to 40 (30 bytes) the first 16 are shown as
// spaced upper-case hex, followed by " ...".
QString Hex_Bytes(const QByteArray& bytes, int from, int to) {
    constexpr int Shown = 16;
    QString text = QString::fromLatin1(bytes.mid(from, std::min(to - from, Shown)).toHex(' ').toUpper());
    if (to - from > Shown) {
        text += QStringLiteral(" ...");
    }
    return text;
}

// Bytes of the parameter image outside every named field (reserved space
// and padding, 0 in every image the compiler writes) that differ, as runs.
void Compare_Unnamed_Bytes(const QByteArray& a, const QByteArray& b, const std::vector<Image_Field>& fields,
                           std::vector<Image_Change>& changes) {
    // `named` is sized from `a`; `b` has the same size because Diff_Images refuses unequal sizes.
    std::vector<bool> named(static_cast<std::size_t>(a.size()), false);
    for (const Image_Field& f : fields) {
        for (int i = f.offset; i < f.offset + f.size; ++i) {
            named[static_cast<std::size_t>(i)] = true;
        }
    }
    // A run starts at the first differing unnamed byte and continues through the next unnamed
    // bytes. Its label ends at the last byte that differs, so equal bytes in the middle are inside
    // the range and equal bytes at its end are not. For example, unnamed 100..199 with differences
    // at 105 and 110 gives "bytes 105..110".
    int i = 0;
    const int n = static_cast<int>(a.size());
    while (i < n) {
        if (named[static_cast<std::size_t>(i)] || a[i] == b[i]) {
            ++i;
            continue;
        }
        // A run of unnamed bytes from the first to the last that differs.
        const int start = i;
        int last = i;
        while (i < n && !named[static_cast<std::size_t>(i)]) {
            if (a[i] != b[i]) {
                last = i;
            }
            ++i;
        }
        changes.push_back({QString(), QStringLiteral("bytes %1..%2").arg(start).arg(last),
                           Hex_Bytes(a, start, last + 1), Hex_Bytes(b, start, last + 1)});
    }
}

}  // namespace

// The size must match exactly; any other size, larger or smaller, is no kind.
std::optional<Image_Kind> Image_Kind_Of_Size(qsizetype size) {
    if (size == Parameter_Image_Size) {
        return Image_Kind::Parameter;
    }
    if (size == Frame_Image_Size) {
        return Image_Kind::Frame;
    }
    return std::nullopt;
}

Result<std::vector<Image_Change>> Diff_Images(const QByteArray& a, const QByteArray& b) {
    const std::optional<Image_Kind> kind = Image_Kind_Of_Size(a.size());
    if (!kind || a.size() != b.size()) {
        return Error{QStringLiteral("The images hold %1 and %2 bytes; both must be parameter images (%3 bytes) "
                                    "or frame images (%4 bytes)")
                         .arg(a.size())
                         .arg(b.size())
                         .arg(Parameter_Image_Size)
                         .arg(Frame_Image_Size)};
    }
    std::vector<Image_Change> changes;
    if (*kind == Image_Kind::Parameter) {
        const std::vector<Image_Field> fields_a =
            Parameter_Fields(Read_Parameter_Image(a), Stored_Parameter_Checksum(a));
        const std::vector<Image_Field> fields_b =
            Parameter_Fields(Read_Parameter_Image(b), Stored_Parameter_Checksum(b));
        Compare_Fields(fields_a, fields_b, QString(), changes);
        // Unnamed positions come only from the field list of `a`.
        Compare_Unnamed_Bytes(a, b, fields_a, changes);
        return changes;
    }
    const Frame_Records records_a = Read_Frame_Image(a);
    const Frame_Records records_b = Read_Frame_Image(b);
    // The members are references into records_a and records_b, which outlive the loop.
    const struct {
        const char* name;
        const std::array<Frame_Record, Frame_Records_Max>& a;
        const std::array<Frame_Record, Frame_Records_Max>& b;
    } halves[] = {{"receive", records_a.receive, records_b.receive},
                  {"transmit", records_a.transmit, records_b.transmit}};
    for (const auto& half : halves) {
        // The record number in the label counts from 0.
        for (std::size_t k = 0; k < half.a.size(); ++k) {
            Compare_Fields(Frame_Fields(half.a[k]), Frame_Fields(half.b[k]),
                           QStringLiteral("%1 record #%2").arg(QLatin1String(half.name)).arg(k), changes);
        }
    }
    return changes;
}

}  // namespace kt
