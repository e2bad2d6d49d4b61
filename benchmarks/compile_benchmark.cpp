// Cost of one compile: three documents on disk (62 + 62 rows, as the
// tables hold at first, and 512 + 512 rows, the most the images take) to
// both images in memory, next to its floor in the same run: three plain
// reads of the same files into one reused buffer, each parsed in place by
// pugixml with the parser options the program uses. After the Google
// Benchmark table the compile is printed as a ratio to the floor, by CPU
// time.
#include "core/compiler/compile.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {

void Write(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
        std::abort();
    }
}

QByteArray ParGen() {
    return "<Par_Gen><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2><Eth_IP3>0</Eth_IP3><Eth_IP4>5</Eth_IP4>"
           "<Eth_SM1>255</Eth_SM1><Eth_SM2>255</Eth_SM2><Eth_SM3>255</Eth_SM3><Eth_SM4>0</Eth_SM4>"
           "<Eth_GAT1>192</Eth_GAT1><Eth_GAT2>168</Eth_GAT2><Eth_GAT3>0</Eth_GAT3><Eth_GAT4>1</Eth_GAT4>"
           "<Eth_EN_GAT>1</Eth_EN_GAT><Eth_PORT>44818</Eth_PORT><Eth_NumByte_IN>496</Eth_NumByte_IN>"
           "<Eth_NumByte_OUT>496</Eth_NumByte_OUT><Can_Baud>5</Can_Baud><Can_TimeOut>2</Can_TimeOut>"
           "<Can_Peer>0</Can_Peer><J1939_ID>0</J1939_ID></Par_Gen><!--SW_VERSION = 1.202-->";
}

// Rows of 8 bytes each, so 62 rows fit the 496 bytes of the parameters;
// 512 rows use transport-protocol rows of 0 bytes beyond those.
QByteArray Receive_Rows(int rows) {
    QByteArray text = "<Receive_J1939>";
    for (int r = 0; r < rows; ++r) {
        text += "<row DataPage=\"0\" PGN=\"0x" + QByteArray::number(0xFE00 + r % 256, 16).toUpper() + "\" SA=\"" +
                QByteArray::number(r % 254) + "\" TP=\"N\" TP_Start=\"0\" TP_NByte=\"" +
                QByteArray(r < 62 ? "8" : "0") + "\" Delete=\"Y\" Mnemonic=\"in" + QByteArray::number(r) + "\"/>";
    }
    return text + "</Receive_J1939><!--SW_VERSION = 1.202-->";
}

QByteArray Send_Rows(int rows) {
    QByteArray text = "<Receive_J1939>";
    for (int r = 0; r < rows; ++r) {
        text += "<row Priority=\"6\" DataPage=\"0\" PGN=\"" + QByteArray::number(65280 + r % 256) +
                "\" SA=\"128\" TP_NumByte=\"" + QByteArray(r < 62 ? "8" : "0") +
                "\" On_Request=\"N\" On_Data_Change=\"Y\" On_Timer=\"Y\" Send_Timer=\"100\" "
                "Mnemonic=\"out" +
                QByteArray::number(r) + "\"/>";
    }
    return text + "</Receive_J1939><!--SW_VERSION = 1.202-->";
}

struct Fixture {
    QTemporaryDir dir;
    kt::Configuration_Paths paths;

    explicit Fixture(int rows) : paths(dir.path()) {
        Write(paths.ParGen, ParGen());
        Write(paths.Receive_Frame, Receive_Rows(rows));
        Write(paths.Send_Frame, Send_Rows(rows));
    }
};

// CPU time of this thread, which a busy machine disturbs less than the
// wall clock.
double Thread_Seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Mean CPU time of one iteration of each case, by name and rows.
std::map<std::pair<std::string, int>, double>& Means() {
    static std::map<std::pair<std::string, int>, double> means;
    return means;
}

void Note(benchmark::State& state, const char* name, double seconds) {
    if (state.iterations() > 0)
        Means()[{name, static_cast<int>(state.range(0))}] = seconds / static_cast<double>(state.iterations());
}

void BM_Compile_Configuration(benchmark::State& state) {
    const Fixture fixture(static_cast<int>(state.range(0)));
    const double started = Thread_Seconds();
    for (auto _ : state) {
        kt::Result<kt::Compiled_Images> images = kt::Compile_Configuration(fixture.paths);
        if (!images) {
            state.SkipWithError("compile failed");
            return;
        }
        benchmark::DoNotOptimize(images->bank2.constData());
    }
    Note(state, "compile", Thread_Seconds() - started);
}
BENCHMARK(BM_Compile_Configuration)->Arg(62)->Arg(512)->Unit(benchmark::kMicrosecond);

// The floor: what any compile must do at least, reading the three files
// and parsing each.
void BM_Read_And_Parse_Floor(benchmark::State& state) {
    const Fixture fixture(static_cast<int>(state.range(0)));
    std::vector<std::string> paths;
    for (const QString& p : {fixture.paths.ParGen, fixture.paths.Receive_Frame, fixture.paths.Send_Frame})
        paths.push_back(QFile::encodeName(p).toStdString());
    std::vector<char> buffer(1 << 20);
    pugi::xml_document doc;
    const double started = Thread_Seconds();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                state.SkipWithError("open failed");
                return;
            }
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            ::close(fd);
            if (got <= 0 || !doc.load_buffer_inplace(buffer.data(), static_cast<std::size_t>(got),
                                                     pugi::parse_full | pugi::parse_ws_pcdata_single)) {
                state.SkipWithError("read or parse failed");
                return;
            }
            benchmark::DoNotOptimize(doc.first_child());
        }
    }
    Note(state, "floor", Thread_Seconds() - started);
}
BENCHMARK(BM_Read_And_Parse_Floor)->Arg(62)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nThe compile as a ratio to its floor (three plain reads and in-place parses), CPU time:\n");
    for (const int rows : {62, 512}) {
        const auto compile = Means().find({"compile", rows});
        const auto floor = Means().find({"floor", rows});
        if (compile == Means().end() || floor == Means().end()) continue;
        std::printf("  %3d + %3d rows: %.2fx\n", rows, rows, compile->second / floor->second);
    }
    const auto small = Means().find({"compile", 62});
    const auto large = Means().find({"compile", 512});
    if (small != Means().end() && large != Means().end())
        std::printf("  512 rows against 62 rows: %.2fx\n", large->second / small->second);
    return 0;
}
