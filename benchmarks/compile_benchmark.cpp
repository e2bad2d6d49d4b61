// Cost of one compile: three documents on disk (62 receive and 62 transmit
// rows, the most the tables hold) to both images in memory.
#include "core/compiler/compile.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

QByteArray Receive_Rows() {
    QByteArray text = "<Receive_J1939>";
    for (int r = 0; r < 62; ++r) {
        text += "<row DataPage=\"0\" PGN=\"0x" + QByteArray::number(0xFE00 + r, 16).toUpper() + "\" SA=\"" +
                QByteArray::number(r) + "\" TP=\"N\" TP_Start=\"0\" TP_NByte=\"8\" Delete=\"Y\" Mnemonic=\"in" +
                QByteArray::number(r) + "\"/>";
    }
    return text + "</Receive_J1939><!--SW_VERSION = 1.202-->";
}

QByteArray Send_Rows() {
    QByteArray text = "<Receive_J1939>";
    for (int r = 0; r < 62; ++r) {
        text += "<row Priority=\"6\" DataPage=\"0\" PGN=\"" + QByteArray::number(65280 + r) + "\" SA=\"128\" "
                "TP_NumByte=\"8\" On_Request=\"N\" On_Data_Change=\"Y\" On_Timer=\"Y\" Send_Timer=\"100\" "
                "Mnemonic=\"out" + QByteArray::number(r) + "\"/>";
    }
    return text + "</Receive_J1939><!--SW_VERSION = 1.202-->";
}

void BM_Compile_Configuration(benchmark::State& state) {
    QTemporaryDir dir;
    const kt::Document_Paths paths = kt::Paths_In(dir.path());
    Write(paths.ParGen, ParGen());
    Write(paths.Receive_Frame, Receive_Rows());
    Write(paths.Send_Frame, Send_Rows());
    for (auto _ : state) {
        kt::Result<kt::Compiled_Images> images = kt::Compile_Configuration(paths);
        if (!images) {
            state.SkipWithError("compile failed");
            break;
        }
        benchmark::DoNotOptimize(images->bank2.constData());
    }
}
BENCHMARK(BM_Compile_Configuration)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
