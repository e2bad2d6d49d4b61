#include "core/update/valid_ip.hpp"

#include "core/common/int_text.hpp"
#include "core/common/trim.hpp"

#include <QStringList>

namespace kt {
namespace {

// Cuts `rest` at its first dot: `part` gets the trimmed text before it and
// `rest` the trimmed text after it. False when there is no dot.
bool Split_First(QString& rest, QString& part) {
    const qsizetype dot = rest.indexOf(u'.');
    if (dot < 0) return false;
    part = Trim_Controls(rest.left(dot));
    rest = Trim_Controls(rest.mid(dot + 1));
    return true;
}

bool Is_Octet(const QString& part) {
    const std::int32_t value = Str_To_Int(part, 1000);
    return value >= 0 && value <= 255;
}

}  // namespace

std::optional<IP_Parts> Valid_IP(const QString& IP) {
    IP_Parts parts;
    QString rest = Trim_Controls(IP);
    if (!Split_First(rest, parts[0])) return std::nullopt;
    if (!Split_First(rest, parts[1])) return std::nullopt;
    if (!Split_First(rest, parts[2])) return std::nullopt;
    parts[3] = rest;
    for (const QString& part : parts) {
        if (!Is_Octet(part)) return std::nullopt;
    }
    return parts;
}

QString Plain_IP(const QString& IP) {
    const std::optional<IP_Parts> parts = Valid_IP(IP);
    if (!parts) return IP;
    QStringList octets;
    for (const QString& part : *parts) octets.append(QString::number(Str_To_Int(part, 0)));
    return octets.join(QLatin1Char('.'));
}

}  // namespace kt
