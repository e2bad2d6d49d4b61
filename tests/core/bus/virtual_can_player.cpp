// A sender for the tests: opens Qt's virtual CAN bus at URL (hosting it when
// it is the first on that port), prints "ready" once connected, waits for a
// line on standard input, then sends one 11-bit frame and plays the
// extended frames of a candump trace with their timing and prints "done". It stays on the bus (keeping it hosted)
// until standard input ends. With --exit-after N it leaves after N frames
// instead, ending the bus it hosts. Loopback URLs only.
#include "core/replay/trace_reader.hpp"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

void Wait_ms(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits for a line (or the end) on standard input, keeping the event loop
// (and so the bus this process hosts) running.
void Wait_For_Stdin() {
    QEventLoop loop;
    QSocketNotifier note(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&note, &QSocketNotifier::activated, &loop, [&] {
        char c = 0;
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n <= 0 || c == '\n') loop.quit();
    });
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    long exit_after = -1;
    const qsizetype at = args.indexOf(QStringLiteral("--exit-after"));
    if (at >= 0 && at + 1 < args.size()) {
        exit_after = args[at + 1].toLong();
        args.remove(at, 2);
    }
    if (args.size() != 2 || QUrl(args[0]).host() != QLatin1String("127.0.0.1")) {
        std::fputs("usage: virtual_can_player tcp://127.0.0.1:PORT/can0 TRACE [--exit-after N]\n", stderr);
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) return 2;
    std::vector<kt::replay::Can_Frame> frames;
    kt::replay::Trace_Reader reader(file);
    kt::replay::Can_Frame f;
    while (reader.Next(f) == kt::replay::Trace_Reader::Status::Frame) frames.push_back(f);

    QString error;
    QCanBusDevice* device = QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), args[0], &error);
    if (device == nullptr || !device->connectDevice()) return 3;
    QElapsedTimer waited;
    waited.start();
    while (device->state() != QCanBusDevice::ConnectedState && waited.elapsed() < 10000) Wait_ms(10);
    if (device->state() != QCanBusDevice::ConnectedState) return 3;
    std::puts("ready");
    std::fflush(stdout);
    Wait_For_Stdin();

    // An 11-bit frame first, which listeners count and skip.
    device->writeFrame(QCanBusFrame(0x123, QByteArray("\x01\x02", 2)));
    QElapsedTimer clock;
    clock.start();
    long sent = 0;
    for (const kt::replay::Can_Frame& frame : frames) {
        const qint64 due_ms = (frame.time_us - frames.front().time_us) / 1000;
        while (clock.elapsed() < due_ms) Wait_ms(static_cast<int>(due_ms - clock.elapsed()));
        QCanBusFrame out(frame.id, QByteArray(reinterpret_cast<const char*>(frame.data.data()), frame.len));
        out.setExtendedFrameFormat(true);
        device->writeFrame(out);
        ++sent;
        if (sent == exit_after) {
            Wait_ms(500);  // the frames reach the bus before it ends
            std::puts("leaving");
            std::fflush(stdout);
            _exit(0);
        }
    }
    Wait_ms(300);
    std::puts("done");
    std::fflush(stdout);
    Wait_For_Stdin();
    return 0;
}
