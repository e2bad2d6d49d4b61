#pragma once

#include <QByteArray>
#include <QString>

namespace kt::test {

// A free TCP port on 127.0.0.1, for a virtual CAN bus of the test's own.
quint16 Free_Loopback_Port();

// "tcp://127.0.0.1:PORT/can0".
QString Virtual_Bus_Url(quint16 port);

// A configuration folder (a copy of the Engine_Gateway example without
// time-outs, so the input array at the end does not depend on how long a
// run lasts) in `dir`.
QString Write_Test_Configuration(const QString& dir);

// A candump -L trace of about a second: the example's receive groups from
// address 0, a DM1 by BAM, other groups and addresses, 11-bit frames.
QByteArray Test_Trace();

}  // namespace kt::test
