#include "bus_test_support.hpp"

#include <QDir>
#include <QFile>
#include <QTcpServer>

namespace kt::test {

quint16 Free_Loopback_Port() {
    QTcpServer server;
    if (!server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0)) return 0;
    return server.serverPort();
}

QString Virtual_Bus_Url(quint16 port) {
    return QStringLiteral("tcp://127.0.0.1:%1/can0").arg(port);
}

QString Write_Test_Configuration(const QString& dir) {
    const QDir from(QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway"));
    const QString to = QDir(dir).filePath(QStringLiteral("Live_Test"));
    QDir().mkpath(to + QStringLiteral("/bin"));
    for (const char* name : {"ParGen.xml", "Receive_Frame.xml", "Send_Frame.xml"}) {
        QFile in(from.filePath(QLatin1String(name)));
        if (!in.open(QIODevice::ReadOnly)) return {};
        QByteArray text = in.readAll();
        text.replace("Delete=\"Y\"", "Delete=\"N\"");
        QFile out(QDir(to).filePath(QLatin1String(name)));
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) return {};
    }
    return to;
}

QByteArray Test_Trace() {
    return "(1700000000.000000) can0 0CF00400#F07D8F2A1100FF14\n"  // EEC1
           "(1700000000.010000) can0 18FEF100#0102030405060708\n"  // CCVS1
           "(1700000000.020000) can0 123#1122\n"                   // 11-bit: skipped
           "(1700000000.050000) can0 18FEEE00#5A3C2D1E0F000000\n"  // ET1
           "(1700000000.080000) can0 18FEF105#FFFFFFFFFFFFFFFF\n"  // CCVS1 from address 5: no row
           "(1700000000.100000) can0 18ECFF00#201E000500CAFE00\n"  // BAM of DM1, 30 bytes
           "(1700000000.150000) can0 18EBFF00#0141FF0102030405\n"
           "(1700000000.200000) can0 18EBFF00#0206070809101112\n"
           "(1700000000.250000) can0 18EBFF00#0313141516171819\n"
           "(1700000000.300000) can0 18EBFF00#0420212223242526\n"
           "(1700000000.350000) can0 18EBFF00#0527282930FFFFFF\n"
           "(1700000000.400000) can0 0CF00400#E07D902A1100FF14\n"   // EEC1 again
           "(1700000000.500000) can0 18FEEF00#00000000001F0000\n"   // EFL/P1
           "(1700000000.600000) can0 18FEF200#1234567800000000\n"   // LFE1
           "(1700000000.700000) can0 18FEF500#C8FF0A2BFF00FFFF\n"   // AMB
           "(1700000000.800000) can0 18FEE500#10270000FFFFFFFF\n"   // HOURS
           "(1700000000.900000) can0 18FEF100#0908070605040302\n";  // CCVS1 again
}

}  // namespace kt::test
