#include "bus_test_support.hpp"

#include "core/replay/can_frame.hpp"
#include "../replay/model_builder.hpp"

#include "core/bus/candump_recorder.hpp"
#include "core/bus/live_source.hpp"
#include "core/bus/qt_can_bus.hpp"
#include "core/replay/trace_reader.hpp"

#include <QBuffer>
#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace kt::bus {
namespace {

using replay::Can_Frame;
using replay::Line_Kind;
using replay::test::Model;
using replay::test::Rx;

void Ignore(const replay::Input_Change&) {}

Bus_Frame Make(std::int64_t time_us, std::uint32_t id, std::initializer_list<std::uint8_t> data,
               bool extended = true, Bus_Frame::Kind kind = Bus_Frame::Kind::Data, bool fd = false) {
    Bus_Frame f;
    f.time_us = time_us;
    f.id = id;
    f.extended = extended;
    f.kind = kind;
    f.fd = fd;
    f.len = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.data.begin());
    return f;
}

std::vector<Can_Frame> Read_Trace(const QByteArray& text) {
    QByteArray copy = text;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    replay::Trace_Reader reader(buffer);
    std::vector<Can_Frame> out;
    Can_Frame f;
    while (reader.Next(f) == replay::Trace_Reader::Status::Frame) out.push_back(f);
    return out;
}

std::vector<std::uint8_t> Replayed(const replay::Device_Model& model, const QByteArray& trace) {
    replay::Receive_Replay r(model);
    for (const Can_Frame& f : Read_Trace(trace)) r.Feed(f, Ignore);
    return r.Input();
}

bool Wait_For(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Every kind of frame is written as candump writes it, and the trace
// reader sorts each line back into the same kind with the same contents.
TEST(Candump_Line, reads_back_as_the_kind_it_was) {
    struct Case {
        Bus_Frame frame;
        const char* line;
        Line_Kind kind;
    };
    const std::vector<Case> cases = {
        {Make(1'700'000'000'123'456, 0x18FEF100, {1, 2, 3, 4, 5, 6, 7, 8}),
         "(1700000000.123456) can0 18FEF100#0102030405060708", Line_Kind::Data},
        {Make(5, 0x00000001, {}), "(0.000005) can0 00000001#", Line_Kind::Data},
        {Make(0, 0x7FF, {0xAB}, false), "(0.000000) can0 7FF#AB", Line_Kind::Standard},
        {Make(0, 0x18EA0000, {}, true, Bus_Frame::Kind::Remote), "(0.000000) can0 18EA0000#R", Line_Kind::Remote},
        {Make(0, 0x123, {}, false, Bus_Frame::Kind::Remote), "(0.000000) can0 123#R", Line_Kind::Standard},
        {Make(0, 0x18FEF100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, Bus_Frame::Kind::Data, true),
         "(0.000000) can0 18FEF100##00102030405060708090A0B0C", Line_Kind::Fd},
        {Make(0, 0x40, {0, 0, 0, 0, 0, 0, 0, 0}, false, Bus_Frame::Kind::Error),
         "(0.000000) can0 20000040#0000000000000000", Line_Kind::Error_Frame},
    };
    for (const Case& c : cases) {
        const QByteArray line = Candump_Line(c.frame, "can0");
        EXPECT_EQ(line.toStdString(), c.line);
        const replay::Parsed_Line parsed =
            replay::Parse_Trace_Line(std::string_view(line.constData(), line.size()));
        EXPECT_EQ(parsed.kind, c.kind) << c.line;
        if (c.kind == Line_Kind::Data) {
            EXPECT_EQ(parsed.frame.id, c.frame.id);
            EXPECT_EQ(parsed.frame.time_us, c.frame.time_us);
            ASSERT_EQ(parsed.frame.len, c.frame.len);
            EXPECT_TRUE(
                std::equal(c.frame.data.begin(), c.frame.data.begin() + c.frame.len, parsed.frame.data.begin()));
        }
    }
}

TEST(Candump_Line, interface_names_are_one_plain_word) {
    EXPECT_EQ(Recording_Interface_Name(QStringLiteral("can1")), "can1");
    EXPECT_EQ(Recording_Interface_Name(QStringLiteral("tcp://127.0.0.1:35468/can0")), "can0");
    EXPECT_EQ(Recording_Interface_Name(QStringLiteral("usb 0 (PCAN)")), "can0");
    EXPECT_EQ(Recording_Interface_Name(QString()), "can0");
}

// Counts by kind; only extended data frames reach the receive rows; time-
// outs follow the frames' clock between frames, mapped onto the wall clock.
TEST(Live_Source, feeds_extended_data_frames_and_runs_time_outs_on_the_frames_clock) {
    const replay::Device_Model model = Model(16, {Rx(65265, 0, 0, 0, 8, false, 500)});
    Live_Source live(model);
    const std::int64_t device_t = 10'000'000;  // a device clock of its own
    const std::int64_t wall_t = 1'700'000'000'000'000;
    const std::vector<Bus_Frame> batch = {
        Make(device_t, 0x18FEF100, {1, 2, 3, 4, 5, 6, 7, 8}),
        Make(device_t, 0x100, {1}, false),
        Make(device_t, 0x18FEF100, {9}, true, Bus_Frame::Kind::Remote),
        Make(device_t, 0x18FEF100, {9, 9, 9, 9, 9, 9, 9, 9, 9}, true, Bus_Frame::Kind::Data, true),
        Make(device_t, 0x4, {}, false, Bus_Frame::Kind::Error),
        Make(device_t, 0x18FEF105, {7, 7, 7, 7, 7, 7, 7, 7}),
    };
    int changes = 0;
    live.Take(batch, wall_t, [&](const replay::Input_Change&) { ++changes; });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(live.Counts().received, 6u);
    EXPECT_EQ(live.Counts().frames, 2u);
    EXPECT_EQ(live.Counts().matched, 1u);
    EXPECT_EQ(live.Counts().standard, 1u);
    EXPECT_EQ(live.Counts().remote, 1u);
    EXPECT_EQ(live.Counts().fd, 1u);
    EXPECT_EQ(live.Counts().error_frames, 1u);
    EXPECT_EQ(live.Counts().Skipped(), 4u);
    EXPECT_EQ(live.Replay().Input()[0], 1);

    live.Advance(wall_t + 499'000, Ignore);
    EXPECT_EQ(live.Replay().State(0), replay::Rule_State::Live);
    bool cleared = false;
    live.Advance(wall_t + 501'000, [&](const replay::Input_Change& c) { cleared = c.cleared; });
    EXPECT_TRUE(cleared);
    EXPECT_EQ(live.Replay().State(0), replay::Rule_State::Cleared);
}

TEST(Live_Source, frames_per_second_over_the_latest_second) {
    Live_Source live(Model(8, {Rx(65265, 0, 0, 0, 8)}));
    std::vector<Bus_Frame> batch(100, Make(0, 0x18FEF100, {1}));
    const std::int64_t t0 = 1'000'000'000;
    for (int i = 0; i < 10; ++i) live.Take(batch, t0 + i * 100'000, Ignore);  // 1000 frames in 1 s
    live.Advance(t0 + 1'000'000, Ignore);
    EXPECT_NEAR(live.Frames_Per_Second(), 1000.0, 1.0);
    live.Advance(t0 + 2'000'000, Ignore);
    EXPECT_EQ(live.Frames_Per_Second(), 0.0);
}

TEST(Candump_Recorder, writes_every_frame_and_replays_to_the_same_array) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec.log"));
    Candump_Recorder rec;
    ASSERT_TRUE(rec.Open(path, "can0", 0));
    std::vector<Bus_Frame> frames;
    for (const Can_Frame& f : Read_Trace(test::Test_Trace())) {
        Bus_Frame b = Make(f.time_us, f.id, {});
        b.len = f.len;
        std::copy_n(f.data.begin(), f.len, b.data.begin());
        frames.push_back(b);
    }
    frames.push_back(Make(0, 0x123, {1, 2}, false));
    rec.Write(frames);
    EXPECT_TRUE(rec.Close());
    EXPECT_FALSE(rec.Recording());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(written.count('\n'), static_cast<qsizetype>(frames.size()));
    const replay::Device_Model model = Model(64, {Rx(61444, 0, 0, 0, 8), Rx(65226, 0, 8, 0, 30, true)});
    EXPECT_EQ(Replayed(model, written), Replayed(model, test::Test_Trace()));
}

// The free-space bound stops the recording with an error naming the file,
// and the file closes whole with what was written before.
TEST(Candump_Recorder, stops_when_the_disk_would_fill) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rec.log"));
    Candump_Recorder rec;
    ASSERT_TRUE(rec.Open(path, "can0", std::numeric_limits<std::int64_t>::max() / 2));
    rec.Write(std::vector<Bus_Frame>{Make(0, 0x18FEF100, {1})});
    const Status closed = rec.Close();
    ASSERT_FALSE(closed);
    EXPECT_TRUE(closed.error().message.contains(QStringLiteral("rec.log")));
    ASSERT_TRUE(rec.Stopped().has_value());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFile(path).size(), 0);
}

TEST(Candump_Recorder, refuses_a_file_it_cannot_write) {
    QTemporaryDir dir;
    Candump_Recorder rec;
    const Status opened = rec.Open(dir.path(), "can0");  // a folder
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, Error_Kind::Write_Failed);
}

// The whole way from a bus: a sender in this process hosts a virtual bus on
// a port of its own and plays the trace with its timing; the live source
// listening on the same bus ends with the input array the replay of the
// same frames gives.
TEST(Live_Source, on_a_virtual_bus_gives_the_array_of_the_replay) {
    const quint16 port = test::Free_Loopback_Port();
    ASSERT_NE(port, 0);
    const QString url = test::Virtual_Bus_Url(port);
    std::unique_ptr<QCanBusDevice> sender(QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), url));
    ASSERT_TRUE(sender && sender->connectDevice());
    ASSERT_TRUE(Wait_For([&] { return sender->state() == QCanBusDevice::ConnectedState; }));

    Qt_Can_Bus_Backend backend;
    Result<std::unique_ptr<Can_Bus>> opened = backend.Open(QStringLiteral("virtualcan"), url);
    ASSERT_TRUE(opened) << opened.error().message.toStdString();
    std::unique_ptr<Can_Bus> bus = std::move(opened).value();
    const replay::Device_Model model =
        Model(96, {Rx(61444, 0, 0, 0, 8), Rx(65265, 0, 8, 0, 8), Rx(65262, 0, 16, 0, 8),
                   Rx(65226, 0, 24, 0, 30, true), Rx(65253, 0, 56, 0, 8)});
    Live_Source live(model);
    std::vector<Bus_Frame> batch;
    std::vector<Can_Bus::State> states;
    bus->Set_Handlers({[&] {
                           batch.clear();
                           bus->Take_Frames(batch, 1000);
                           live.Take(batch, QDateTime::currentMSecsSinceEpoch() * 1000, Ignore);
                       },
                       [&](Can_Bus::State s, const QString&) { states.push_back(s); }});
    ASSERT_TRUE(Wait_For([&] { return bus->Current_State() == Can_Bus::State::Connected; }));
    Wait_For([] { return false; }, 300);  // the bus registers the listener

    const std::vector<Can_Frame> frames = Read_Trace(test::Test_Trace());
    QElapsedTimer clock;
    clock.start();
    for (const Can_Frame& f : frames) {
        const qint64 due = (f.time_us - frames.front().time_us) / 1000;
        Wait_For([&] { return clock.elapsed() >= due; }, 2000);
        QCanBusFrame out(f.id, QByteArray(reinterpret_cast<const char*>(f.data.data()), f.len));
        out.setExtendedFrameFormat(true);
        ASSERT_TRUE(sender->writeFrame(out));
    }
    QCanBusFrame standard(0x123, QByteArray("\x01\x02", 2));
    ASSERT_TRUE(sender->writeFrame(standard));
    ASSERT_TRUE(Wait_For([&] { return live.Counts().received == frames.size() + 1; }));
    EXPECT_EQ(live.Replay().Input(), Replayed(model, test::Test_Trace()));
    EXPECT_EQ(live.Counts().standard, 1u);
    EXPECT_EQ(live.Counts().frames, frames.size());

    bus->Close();
    EXPECT_EQ(bus->Current_State(), Can_Bus::State::Closed);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), Can_Bus::State::Closed);  // our own close is no loss
    sender->disconnectDevice();
}

TEST(Qt_Can_Bus_Backend, names_the_reason_an_interface_cannot_be_opened) {
    Qt_Can_Bus_Backend backend;
    const Result<std::unique_ptr<Can_Bus>> unknown = backend.Open(QStringLiteral("no-such-plugin"), "can0");
    ASSERT_FALSE(unknown);
    EXPECT_FALSE(unknown.error().message.isEmpty());
    const Result<std::unique_ptr<Can_Bus>> bad =
        backend.Open(QStringLiteral("virtualcan"), "tcp://127.0.0.1:1/vcan9");
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.error().message.contains(QStringLiteral("vcan9"))) << bad.error().message.toStdString();
}

TEST(Qt_Can_Bus_Backend, lists_the_virtual_bus) {
    Qt_Can_Bus_Backend backend;
    const std::vector<Bus_Plugin> plugins = backend.Plugins();
    const auto virtual_bus = std::find_if(plugins.begin(), plugins.end(), [](const Bus_Plugin& p) {
        return p.name == QLatin1String("virtualcan");
    });
    ASSERT_NE(virtual_bus, plugins.end());
    ASSERT_FALSE(virtual_bus->interfaces.empty());
    EXPECT_EQ(virtual_bus->interfaces.front().name, QStringLiteral("can0"));
}

}  // namespace
}  // namespace kt::bus
