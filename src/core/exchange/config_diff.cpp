#include "core/exchange/config_diff.hpp"

#include "core/common/configuration_paths.hpp"
#include "core/common/int_text.hpp"
#include "core/common/xml_keys.hpp"
#include "core/compiler/compile.hpp"
#include "core/documents/par_gen.hpp"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <functional>

namespace kt {

namespace {

using P = ParGen_Parameters;

QString Joined(const P& p, QString P::*a, QString P::*b, QString P::*c, QString P::*d) {
    return QStringList{p.*a, p.*b, p.*c, p.*d}.join(u'.');
}

QString On_Off(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString Baud_Text(int index) {
    const QStringList labels = Baud_Rate_Labels();
    return index >= 0 && index < labels.size() ? labels[index] : QStringLiteral("none");
}

// The parameters in the words of the Set Communication window, each read
// from the record as one value.
struct Parameter_View {
    const char* name;
    const char* keys;
    std::function<QString(const P&)> value;
};

const std::vector<Parameter_View>& Parameter_Views() {
    static const std::vector<Parameter_View> views = {
        {"IP address", "Eth_IP1..Eth_IP4",
         [](const P& p) { return Joined(p, &P::Eth_IP1, &P::Eth_IP2, &P::Eth_IP3, &P::Eth_IP4); }},
        {"Subnet mask", "Eth_SM1..Eth_SM4",
         [](const P& p) { return Joined(p, &P::Eth_SM1, &P::Eth_SM2, &P::Eth_SM3, &P::Eth_SM4); }},
        {"Gateway", "Eth_GAT1..Eth_GAT4",
         [](const P& p) { return Joined(p, &P::Eth_GAT1, &P::Eth_GAT2, &P::Eth_GAT3, &P::Eth_GAT4); }},
        {"Gateway in use", keys::Eth_EN_GAT, [](const P& p) { return On_Off(p.Eth_EN_GAT); }},
        {"Port", keys::Eth_PORT, [](const P& p) { return p.Eth_PORT; }},
        {"Input size (bytes)", keys::Eth_NumByte_IN, [](const P& p) { return p.Eth_NumByte_IN; }},
        {"Output size (bytes)", keys::Eth_NumByte_OUT, [](const P& p) { return p.Eth_NumByte_OUT; }},
        {"Baud rate", keys::Can_Baud, [](const P& p) { return Baud_Text(p.Can_Baud); }},
        {"CAN time-out (s)", keys::Can_TimeOut, [](const P& p) { return p.Can_TimeOut; }},
        {"Peer-to-peer", keys::Can_Peer, [](const P& p) { return On_Off(p.Can_Peer); }},
        {"Device ID", keys::J1939_ID, [](const P& p) { return p.J1939_ID; }},
    };
    return views;
}

std::vector<Parameter_Change> Diff_Parameters(const P& a, const P& b) {
    std::vector<Parameter_Change> changes;
    for (const Parameter_View& view : Parameter_Views()) {
        QString before = view.value(a);
        QString after = view.value(b);
        if (before != after) {
            changes.push_back({QString::fromLatin1(view.name), QString::fromLatin1(view.keys), std::move(before),
                               std::move(after)});
        }
    }
    return changes;
}

}  // namespace

std::vector<Parameter_Words> Describe_Parameters(const ParGen_Parameters& p) {
    std::vector<Parameter_Words> words;
    for (const Parameter_View& view : Parameter_Views()) {
        words.push_back({QString::fromLatin1(view.name), view.value(p)});
    }
    return words;
}

namespace {

struct Documents {
    P parameters;
    Frame_Rows receive;
    Frame_Rows transmit;
};

Result<Documents> Load_Documents(const Configuration_Paths& paths) {
    if (!QFileInfo(paths.Folder).isDir()) {
        return Error{QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(paths.Folder))};
    }
    Documents docs;
    Result<P> parameters = Load_ParGen(paths.ParGen);
    if (!parameters) {
        return parameters.error();
    }
    docs.parameters = *parameters;
    Result<Receive_Table> receive = Load_Receive_Table(paths.Receive_Frame);
    if (!receive) {
        return receive.error();
    }
    docs.receive = To_Frame_Rows(*receive);
    Result<Transmit_Table> transmit = Load_Transmit_Table(paths.Send_Frame);
    if (!transmit) {
        return transmit.error();
    }
    docs.transmit = To_Frame_Rows(*transmit);
    return docs;
}

// `image` is Configuration_Paths::Bank1 or Bank2.
Result<Image_Comparison> Compare_Image(const Configuration_Paths& paths_a, const Configuration_Paths& paths_b,
                                       QString Configuration_Paths::*image) {
    const QString& path_a = paths_a.*image;
    const QString& path_b = paths_b.*image;
    Image_Comparison comparison;
    comparison.file = QFileInfo(path_a).fileName();
    const bool in_a = QFileInfo::exists(path_a);
    const bool in_b = QFileInfo::exists(path_b);
    comparison.presence = in_a ? (in_b ? Image_Comparison::Both : Image_Comparison::Only_A)
                               : (in_b ? Image_Comparison::Only_B : Image_Comparison::Neither);
    if (comparison.presence != Image_Comparison::Both) {
        return comparison;
    }
    Result<QByteArray> a = Read_Image_File(path_a);
    if (!a) {
        return a.error();
    }
    Result<QByteArray> b = Read_Image_File(path_b);
    if (!b) {
        return b.error();
    }
    Result<std::vector<Image_Change>> changes = Diff_Images(*a, *b);
    if (!changes) {
        return Error{QStringLiteral("%1 and %2: %3")
                         .arg(QDir::toNativeSeparators(path_a), QDir::toNativeSeparators(path_b),
                              changes.error().message)};
    }
    comparison.changes = std::move(changes).value();
    return comparison;
}

}  // namespace

namespace {

// Whether two spellings of a cell mean the same to the device: a tick box
// is ticked by "Y" (the transmit boxes also by "y") and unticked by
// anything else, so "N" and "" are the same unticked box; a number is its
// value ("0x10" and "16"); any other text is compared as written.
bool Same_Meaning(Frame_Side side, int column, const QString& a, const QString& b) {
    if (a == b) {
        return true;
    }
    const std::span<const Frame_Column> columns = Frame_Columns(side);
    if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) {
        return false;
    }
    const Frame_Column& c = columns[static_cast<std::size_t>(column)];
    if (std::strcmp(c.when_missing, "N") == 0) {
        const auto ticked = [side](const QString& cell) {
            return cell == QLatin1String("Y") || (side == Frame_Side::Transmit && cell == QLatin1String("y"));
        };
        return ticked(a) == ticked(b);
    }
    if (std::strcmp(c.key, "Mnemonic") == 0) {
        return false;
    }
    const std::optional<std::int32_t> x = Try_Str_To_Int(a);
    const std::optional<std::int32_t> y = Try_Str_To_Int(b);
    return x && y && *x == *y;
}

}  // namespace

std::vector<Row_Change> Diff_Frame_Rows(Frame_Side side, const Frame_Rows& a, const Frame_Rows& b) {
    std::vector<Row_Change> changes;
    const std::size_t rows = std::max(a.size(), b.size());
    for (std::size_t r = 0; r < rows; ++r) {
        Row_Change change;
        change.row = static_cast<int>(r) + 1;
        if (r >= a.size() || r >= b.size()) {
            const bool added = r >= a.size();
            change.kind = added ? Row_Change::Added : Row_Change::Removed;
            const QStringList& cells = added ? b[r] : a[r];
            for (qsizetype c = 0; c < cells.size(); ++c) {
                change.cells.push_back(
                    {static_cast<int>(c), added ? QString() : cells[c], added ? cells[c] : QString()});
            }
            changes.push_back(std::move(change));
            continue;
        }
        for (qsizetype c = 0; c < a[r].size() && c < b[r].size(); ++c) {
            if (!Same_Meaning(side, static_cast<int>(c), a[r][c], b[r][c])) {
                change.cells.push_back({static_cast<int>(c), a[r][c], b[r][c]});
            }
        }
        if (!change.cells.empty()) {
            changes.push_back(std::move(change));
        }
    }
    return changes;
}

bool Configuration_Diff::Same() const {
    if (!parameters.empty() || !receive.empty() || !transmit.empty()) {
        return false;
    }
    for (const Image_Comparison& image : images) {
        if (!image.changes.empty()) {
            return false;
        }
    }
    return true;
}

Result<Configuration_Diff> Diff_Configurations(const Configuration_Paths& paths_a,
                                               const Configuration_Paths& paths_b) {
    Result<Documents> a = Load_Documents(paths_a);
    if (!a) {
        return a.error();
    }
    Result<Documents> b = Load_Documents(paths_b);
    if (!b) {
        return b.error();
    }
    Configuration_Diff diff;
    diff.parameters = Diff_Parameters(a->parameters, b->parameters);
    diff.receive = Diff_Frame_Rows(Frame_Side::Receive, a->receive, b->receive);
    diff.transmit = Diff_Frame_Rows(Frame_Side::Transmit, a->transmit, b->transmit);
    for (QString Configuration_Paths::*name : {&Configuration_Paths::Bank1, &Configuration_Paths::Bank2}) {
        Result<Image_Comparison> image = Compare_Image(paths_a, paths_b, name);
        if (!image) {
            return image.error();
        }
        diff.images.push_back(std::move(image).value());
    }
    return diff;
}

}  // namespace kt
