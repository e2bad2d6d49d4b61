// Cost of the mapping report as PDF, 512 + 496 rows and 62 + 62 rows, next
// to its floor in the same run: the same rows' texts painted straight onto
// a QPdfWriter, one line a row at fixed column positions, with no layout.
// The two alternate, each timed by this thread's CPU time; the medians
// give one line:
//   PDF report: ratio R (goal 3), 512/62 rows K
// R is the report over its floor at 512 + 496 rows, K the report at
// 512 + 496 rows over the report at 62 + 62 rows.
//
// Usage: report_benchmark [--runs=N] [--write=FILE]
//   N runs of each, 11 by default; FILE receives the 512 + 496 row report,
//   to look at.
#include "render/report_pdf.hpp"
#include "render/report_text.hpp"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

double Thread_Seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A report as the data map gives it for full tables: names from the
// catalogue on most rows, time-outs and sending modes, a mnemonic each.
kt::Mapping_Report Report(int input_rows, int output_rows) {
    kt::Mapping_Report report;
    report.configuration = QStringLiteral("Bench_Gateway");
    report.made = QDateTime(QDate(2026, 1, 2), QTime(3, 4));
    report.parameters = {{QStringLiteral("IP address"), QStringLiteral("192.168.0.5")},
                         {QStringLiteral("Input size (bytes)"), QStringLiteral("500")},
                         {QStringLiteral("Output size (bytes)"), QStringLiteral("496")}};
    const auto fill = [](kt::Mapping_Report::Array& array, const char* key, int rows) {
        array.key = QLatin1String(key);
        array.title = QStringLiteral("%1 array: %2.xml").arg(QLatin1String(key), QLatin1String(key));
        array.document = array.title;
        array.size = 500;
        array.verdict = QStringLiteral("passed");
        for (int r = 0; r < rows; ++r) {
            kt::Mapping_Report::Row row;
            row.first = static_cast<std::uint32_t>(r);
            row.last = static_cast<std::uint32_t>(r);
            row.row = r + 1;
            row.pgn = 65200u + static_cast<std::uint32_t>(r % 80);
            if (r % 4 != 3) {
                row.acronym = QStringLiteral("ET%1").arg(r % 80);
                row.pgn_name = QStringLiteral("Engine Temperature %1").arg(r % 80);
            }
            row.sa = r % 254;
            row.sa_name = r % 2 ? QStringLiteral("Engine #1") : QString();
            row.data_page = QStringLiteral("0");
            row.bytes = 1;
            row.timing = key[0] == 'i' ? QStringLiteral("cleared on time-out") : QStringLiteral("every 100 ms");
            row.mnemonic = QStringLiteral("%1 mnemonic %2").arg(QLatin1String(key)).arg(r);
            array.rows.push_back(row);
        }
        array.used = static_cast<std::uint32_t>(rows);
    };
    fill(report.input, "in", input_rows);
    fill(report.output, "out", output_rows);
    return report;
}

// The floor: every row's cells drawn where a fixed grid puts them, a new
// page when one is full.
QByteArray Paint_Straight(const kt::Mapping_Report& report) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        QPainter painter(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(8);
        painter.setFont(font);
        const QFontMetricsF metrics(font, &writer);
        const qreal line = metrics.lineSpacing() * 1.4;
        const qreal width = writer.width();
        const qreal height = writer.height();
        const std::vector<qreal> columns = {0, .08, .12, .19, .26, .47, .59, .63, .69, .73, .86};
        qreal y = 0;
        for (const kt::Mapping_Report::Array* array : {&report.input, &report.output}) {
            for (const kt::Mapping_Report::Row& row : array->rows) {
                if (y + line > height) {
                    writer.newPage();
                    y = 0;
                }
                const QStringList cells = kt::Mapping_Report_Row_Cells(row);
                for (qsizetype c = 0; c < cells.size(); ++c)
                    painter.drawText(QPointF(columns[static_cast<std::size_t>(c)] * width, y + metrics.ascent()),
                                     cells[c]);
                y += line;
            }
        }
    }
    return bytes;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Medians {
    double report = 0;
    double floor = 0;
};

Medians Measure(const kt::Mapping_Report& report, int runs) {
    std::vector<double> pdf;
    std::vector<double> straight;
    // One of each first, unmeasured: fonts found and loaded.
    if (kt::Mapping_Report_Pdf(report).isEmpty() || Paint_Straight(report).isEmpty()) std::abort();
    for (int run = 0; run < runs; ++run) {
        double started = Thread_Seconds();
        const QByteArray a = kt::Mapping_Report_Pdf(report);
        pdf.push_back(Thread_Seconds() - started);
        started = Thread_Seconds();
        const QByteArray b = Paint_Straight(report);
        straight.push_back(Thread_Seconds() - started);
        if (a.isEmpty() || b.isEmpty()) std::abort();
    }
    return {Median(pdf), Median(straight)};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int runs = 11;
    QString write;
    for (int a = 1; a < argc; ++a) {
        if (std::strncmp(argv[a], "--runs=", 7) == 0) {
            runs = std::max(1, std::atoi(argv[a] + 7));
        } else if (std::strncmp(argv[a], "--write=", 8) == 0) {
            write = QString::fromLocal8Bit(argv[a] + 8);
        } else {
            std::fprintf(stderr, "usage: report_benchmark [--runs=N] [--write=FILE]\n");
            return 2;
        }
    }
    if (!write.isEmpty()) {
        QFile file(write);
        const QByteArray pdf = kt::Mapping_Report_Pdf(Report(512, 496));
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
            std::fprintf(stderr, "report_benchmark: cannot write %s\n", qPrintable(write));
            return 1;
        }
    }
    const Medians large = Measure(Report(512, 496), runs);
    const Medians small = Measure(Report(62, 62), runs);
    std::printf("PDF report, 512 + 496 rows: %.1f ms, floor %.1f ms\n", large.report * 1e3, large.floor * 1e3);
    std::printf("PDF report, 62 + 62 rows: %.1f ms, floor %.1f ms\n", small.report * 1e3, small.floor * 1e3);
    std::printf("PDF report: ratio %.2f (goal 3), 512/62 rows %.2f\n", large.report / large.floor,
                large.report / small.report);
    return 0;
}
