#include "core/compiler/image_reader.hpp"

#include "core/compiler/compile.hpp"
#include "core/compiler/image_layout.hpp"

#include <QStringList>

namespace kt {

namespace {

template <typename T>
QString Value_Text(const T& value, Field_Base base) {
    if constexpr (std::is_integral_v<T>) {
        if (base == Field_Base::Hex) {
            const auto bits = static_cast<std::make_unsigned_t<T>>(value);
            return QStringLiteral("0x") + QString::number(static_cast<qulonglong>(bits), 16)
                                              .toUpper()
                                              .rightJustified(static_cast<int>(2 * sizeof(T)), QLatin1Char('0'));
        }
        if constexpr (std::is_signed_v<T>) {
            return QString::number(static_cast<qlonglong>(value));
        } else {
            return QString::number(static_cast<qulonglong>(value));
        }
    } else {
        QStringList parts;
        for (const auto& element : value) {
            parts.append(Value_Text(element, base == Field_Base::Dotted ? Field_Base::Decimal : base));
        }
        return parts.join(base == Field_Base::Dotted ? QStringLiteral(".") : QStringLiteral(", "));
    }
}

struct Field_Collector {
    std::vector<Image_Field>& fields;
    template <typename T>
    void operator()(const char* name, int offset, const T& value, Field_Base base) const {
        fields.push_back({QString::fromLatin1(name), offset, Field_Size<T>(), Value_Text(value, base)});
    }
};

}  // namespace

Parameter_Record Read_Parameter_Image(const QByteArray& image) {
    Parameter_Record record;
    For_Each_Parameter_Field(
        record, [&image](const char*, int offset, auto& field, Field_Base) { Get_Field(image, offset, field); });
    return record;
}

std::uint32_t Stored_Parameter_Checksum(const QByteArray& image) {
    return Get_U32(image, Parameter_Checksum_Offset);
}

std::uint32_t Parameter_Byte_Sum(const QByteArray& image) {
    std::uint32_t sum = 0;
    for (int i = 0; i < Parameter_Checksum_Offset; ++i) {
        sum += static_cast<std::uint8_t>(image[i]);
    }
    return sum;
}

Frame_Records Read_Frame_Image(const QByteArray& image) {
    Frame_Records records;
    int at = 0;
    for (auto* half : {&records.receive, &records.transmit}) {
        for (Frame_Record& record : *half) {
            For_Each_Frame_Field(record, [&image, at](const char*, int offset, auto& field, Field_Base) {
                Get_Field(image, at + offset, field);
            });
            at += Frame_Record_Size;
        }
    }
    return records;
}

std::vector<Image_Field> Parameter_Fields(const Parameter_Record& record, std::uint32_t checksum) {
    std::vector<Image_Field> fields;
    For_Each_Parameter_Field(record, Field_Collector{fields});
    Field_Collector{fields}("Image_Checksum", Parameter_Checksum_Offset, checksum, Field_Base::Decimal);
    return fields;
}

std::vector<Image_Field> Frame_Fields(const Frame_Record& record) {
    std::vector<Image_Field> fields;
    For_Each_Frame_Field(record, Field_Collector{fields});
    return fields;
}

}  // namespace kt
