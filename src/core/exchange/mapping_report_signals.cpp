#include "core/exchange/mapping_report_signals.hpp"

namespace kt {

namespace {

QString Reason(sig::Cut cut) {
    switch (cut) {
        case sig::Cut::None:
            return {};
        case sig::Cut::Outside_Window:
            return QStringLiteral("bytes outside the row's start byte and count");
        case sig::Cut::Past_Array_End:
            return QStringLiteral("bytes past the end of the array");
        case sig::Cut::Longer_Than_Frame:
            return QStringLiteral("the message needs TP, the row has none");
    }
    return {};
}

QString Captured_Words(const sig::Placed_Signal& s) {
    switch (s.capture) {
        case sig::Capture::Captured:
            return QStringLiteral("yes");
        case sig::Capture::Partly:
            return QStringLiteral("partly: ") + Reason(s.cut);
        case sig::Capture::Not_Captured:
            return QStringLiteral("no: ") + Reason(s.cut);
    }
    return {};
}

QString Esc(const QString& text) {
    return text.toHtmlEscaped();
}

QString Md(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('|'), QLatin1String("\\|"));
    for (const char c : {'*', '`', '<', '>', '[', ']'}) {
        text.replace(QLatin1Char(c), QLatin1String("\\") + QLatin1Char(c));
    }
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString Yes_No(bool b) {
    return b ? QStringLiteral("yes") : QStringLiteral("no");
}

QStringList Cells(const Mapping_Report::Signal& s) {
    return {s.array_bytes,   s.lsb,
            s.j1939,         QString::number(s.bits),
            s.order,         Yes_No(s.is_signed),
            s.factor,        s.offset,
            s.unit,          s.minimum,
            s.maximum,       s.error,
            s.not_available, QString::number(s.row),
            s.message,       s.name,
            s.spn,           s.captured};
}

const QStringList& Titles() {
    static const QStringList titles = {
        QStringLiteral("Array bytes"),   QStringLiteral("LSB"),    QStringLiteral("J1939 bytes"),
        QStringLiteral("Bits"),          QStringLiteral("Order"),  QStringLiteral("Signed"),
        QStringLiteral("Factor"),        QStringLiteral("Offset"), QStringLiteral("Unit"),
        QStringLiteral("Min"),           QStringLiteral("Max"),    QStringLiteral("Error"),
        QStringLiteral("Not available"), QStringLiteral("Row"),    QStringLiteral("Message"),
        QStringLiteral("Signal"),        QStringLiteral("SPN"),    QStringLiteral("Captured")};
    return titles;
}

}  // namespace

std::vector<Mapping_Report::Signal> Report_Signals(const sig::Signal_Map& map, sig::Array_Kind array) {
    std::vector<Mapping_Report::Signal> list;
    for (const sig::Placed_Signal& p : map.array(array)) {
        Mapping_Report::Signal s;
        s.row = p.row;
        s.message = p.message;
        s.name = p.name;
        s.spn = p.spn ? QString::number(*p.spn) : QString();
        const bool placed = p.capture == sig::Capture::Captured;
        s.array_bytes = !placed             ? QStringLiteral("-")
                        : p.first == p.last ? QString::number(p.first)
                                            : QStringLiteral("%1-%2").arg(p.first).arg(p.last);
        s.lsb = p.Array_Bit_Text();
        s.j1939 = p.J1939_Position();
        s.bits = p.bits;
        s.order = p.order == dbc::Byte_Order::Intel ? QStringLiteral("Intel") : QStringLiteral("Motorola");
        s.is_signed = p.is_signed;
        s.factor = sig::Plain_Number(p.factor);
        s.offset = sig::Plain_Number(p.offset);
        s.unit = p.unit;
        s.minimum = sig::Plain_Number(p.minimum);
        s.maximum = sig::Plain_Number(p.maximum);
        const sig::Range_Texts ranges = sig::Ranges_Text(p.bits, p.is_signed);
        s.error = ranges.error;
        s.not_available = ranges.not_available;
        s.captured = Captured_Words(p);
        list.push_back(std::move(s));
    }
    return list;
}

QString Signals_Html(const std::vector<Mapping_Report::Signal>& signal_list) {
    if (signal_list.empty()) return {};
    QString out = QStringLiteral(
        "<h3>Signals</h3>\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr>");
    for (const QString& t : Titles()) out += QStringLiteral("<th>%1</th>").arg(Esc(t));
    out += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (const Mapping_Report::Signal& s : signal_list) {
        out += QStringLiteral("<tr>");
        for (const QString& c : Cells(s)) out += QStringLiteral("<td>%1</td>").arg(Esc(c));
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n");
    return out;
}

QString Signals_Markdown(const std::vector<Mapping_Report::Signal>& signal_list) {
    if (signal_list.empty()) return {};
    QString out = QStringLiteral("### Signals\n\n|");
    QString rule = QStringLiteral("|");
    for (const QString& t : Titles()) {
        out += QLatin1Char(' ') + Md(t) + QStringLiteral(" |");
        rule += QStringLiteral("---|");
    }
    out += QLatin1Char('\n') + rule + QLatin1Char('\n');
    for (const Mapping_Report::Signal& s : signal_list) {
        out += QLatin1Char('|');
        for (const QString& c : Cells(s)) out += QLatin1Char(' ') + Md(c) + QStringLiteral(" |");
        out += QLatin1Char('\n');
    }
    return out + QLatin1Char('\n');
}

std::vector<QStringList> Signals_Csv_Records(const Mapping_Report& report) {
    std::vector<QStringList> records;
    if (report.input.signal_list.empty() && report.output.signal_list.empty()) return records;
    records.push_back(
        {QStringLiteral("array"), QStringLiteral("array_bytes"), QStringLiteral("lsb"),
         QStringLiteral("j1939_bytes"), QStringLiteral("bits"), QStringLiteral("order"), QStringLiteral("signed"),
         QStringLiteral("factor"), QStringLiteral("offset"), QStringLiteral("unit"), QStringLiteral("min"),
         QStringLiteral("max"), QStringLiteral("error"), QStringLiteral("not_available"), QStringLiteral("row"),
         QStringLiteral("message"), QStringLiteral("signal"), QStringLiteral("spn"), QStringLiteral("captured")});
    for (const Mapping_Report::Array* a : {&report.input, &report.output}) {
        for (const Mapping_Report::Signal& s : a->signal_list) {
            QStringList r = Cells(s);
            r.prepend(a->key);
            records.push_back(r);
        }
    }
    return records;
}

}  // namespace kt
