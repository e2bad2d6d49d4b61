#include "ui/wizard/valid_ip.hpp"

#include "core/common/int_text.hpp"
#include "core/common/trim.hpp"

#include <QStringList>

namespace kt {
namespace {

// Cuts `rest` at its first dot: `part` gets the trimmed text before it and
// `rest` the trimmed text after it. False when there is no dot.
bool Split_First(QString& rest, QString& part)
{
    const qsizetype dot = rest.indexOf(u'.');
    if (dot < 0) return false;
    part = Trim_Controls(rest.left(dot));
    rest = Trim_Controls(rest.mid(dot + 1));
    return true;
}

bool Is_Octet(const QString& part)
{
    const std::int32_t value = Str_To_Int(part, 1000);
    return value >= 0 && value <= 255;
}

}  // namespace

bool Valid_IP(const QString& IP, QString& ip1, QString& ip2, QString& ip3, QString& ip4)
{
    QString rest = Trim_Controls(IP);
    if (!Split_First(rest, ip1)) return false;
    if (!Split_First(rest, ip2)) return false;
    if (!Split_First(rest, ip3)) return false;
    ip4 = rest;
    return Is_Octet(ip1) && Is_Octet(ip2) && Is_Octet(ip3) && Is_Octet(ip4);
}

QString Plain_IP(const QString& IP)
{
    QString parts[4];
    if (!Valid_IP(IP, parts[0], parts[1], parts[2], parts[3])) return IP;
    QStringList octets;
    for (const QString& part : parts) octets.append(QString::number(Str_To_Int(part, 0)));
    return octets.join(QLatin1Char('.'));
}

}  // namespace kt
