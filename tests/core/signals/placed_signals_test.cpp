// Which message a row takes, where its signals land in the arrays, and the
// signals folder: reading in name order, faults reported, adding and
// removing files without writing through links.
#include "core/signals/placed_signals.hpp"
#include "core/signals/signal_reading.hpp"

#include "core/dbc/dbc_reader.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kt::sig {
namespace {

// EEC1-like message from SA 0 and a generic copy from 254 with another
// layout; a PDU1 message (PF 0xEF) and a 20-byte message sent by TP.
const char* const Engine_Dbc = R"(VERSION ""
BO_ 2364540158 EEC1_ANY: 8 Vector__XXX
 SG_ Speed_Generic : 0|8@1+ (1,0) [0|255] "" Vector__XXX
BO_ 2364539904 EEC1: 8 Vector__XXX
 SG_ Torque : 16|8@1+ (1,-125) [-125|125] "%" Vector__XXX
 SG_ Speed : 24|16@1+ (0.125,0) [0|8031.875] "rpm" Vector__XXX
 SG_ Flags : 63|4@0+ (1,0) [0|15] "" Vector__XXX
BO_ 2565804547 PROP_A: 8 Vector__XXX
 SG_ Cmd : 7|16@0- (1,0) [-32768|32767] "" Vector__XXX
BO_ 2566848512 LONG: 20 Vector__XXX
 SG_ Early : 0|8@1+ (1,0) [0|250] "" Vector__XXX
 SG_ Late : 144|16@1+ (1,0) [0|64255] "" Vector__XXX
)";

Signal_File File_Of(const char* name, const char* text) {
    Signal_File f;
    f.name = QString::fromLatin1(name);
    Result<dbc::Database> db = dbc::Parse_Dbc(QByteArray(text));
    EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error().message.toStdString());
    if (db) f.database = std::move(*db);
    return f;
}

j1939::Data_Map Map_Of(std::vector<Receive_Row> receive, int input_size, std::vector<Transmit_Row> transmit = {},
                       int output_size = 0) {
    j1939::Data_Map map;
    map.receive = std::move(receive);
    map.transmit = std::move(transmit);
    map.input.array_size = input_size;
    map.input.places = j1939::Place_Receive_Rows(map.receive, input_size);
    map.output.array_size = output_size;
    map.output.places = j1939::Place_Transmit_Rows(map.transmit, output_size);
    return map;
}

Receive_Row Row(const char* pgn, const char* sa, const char* tp = "N", const char* start = "",
                const char* count = "") {
    Receive_Row r;
    r.DataPage = QStringLiteral("0");
    r.PGN = QString::fromLatin1(pgn);
    r.SA = QString::fromLatin1(sa);
    r.TP = QString::fromLatin1(tp);
    r.TP_Start = QString::fromLatin1(start);
    r.TP_NByte = QString::fromLatin1(count);
    r.Delete = QStringLiteral("N");
    return r;
}

const Placed_Signal& Named(const std::vector<Placed_Signal>& list, int row, const char* name) {
    for (const Placed_Signal& s : list) {
        if (s.row == row && s.name == QLatin1String(name)) return s;
    }
    ADD_FAILURE() << "no signal " << name << " on row " << row;
    static const Placed_Signal none;
    return none;
}

TEST(Placed_Signals, a_row_takes_its_own_sa_then_a_generic_message_then_any) {
    std::vector<Signal_File> files{File_Of("a.dbc", Engine_Dbc)};
    // SA 0: the message sent from 0.
    EXPECT_EQ(Match_Row(files, 61444, 0).message->name, QStringLiteral("EEC1"));
    // SA 7: the one from 254 fits any row.
    EXPECT_EQ(Match_Row(files, 61444, 7).message->name, QStringLiteral("EEC1_ANY"));
    // PDU1: the row's PGN has no destination byte; the message's PS (0x12) is ignored.
    EXPECT_EQ(Match_Row(files, 0xEF00, 3).message->name, QStringLiteral("PROP_A"));
    EXPECT_EQ(Match_Row(files, 0xEF12, 3).message,
              nullptr);  // a row PGN keeps its low byte; Group_Of is the caller's
    EXPECT_EQ(Match_Row(files, 65265, 0).message, nullptr);

    // Without a generic one, a message of the PGN from another SA is used.
    std::vector<Signal_File> only{File_Of("b.dbc", R"(BO_ 2364539904 EEC1: 8 X
 SG_ Speed : 24|16@1+ (0.125,0) [0|8031.875] "rpm" X
)")};
    EXPECT_EQ(Match_Row(only, 61444, 9).message->name, QStringLiteral("EEC1"));
}

TEST(Placed_Signals, first_file_wins_and_a_differing_later_file_is_named) {
    const char* const other = R"(BO_ 2364539904 EEC1_OTHER: 8 X
 SG_ Speed : 32|16@1+ (0.125,0) [0|8031.875] "rpm" X
BO_ 2566844672 CCVS: 8 X
 SG_ Wheel : 8|16@1+ (0.00390625,0) [0|250.996] "km/h" X
)";
    const j1939::Data_Map map = Map_Of({Row("61444", "0"), Row("65265", "0")}, 16);
    const Signal_Map placed = Place_Signals({File_Of("a.dbc", Engine_Dbc), File_Of("b.dbc", other)}, map);
    EXPECT_EQ(Named(placed.input, 1, "Speed").message, QStringLiteral("EEC1"));
    EXPECT_EQ(Named(placed.input, 1, "Speed").file, QStringLiteral("a.dbc"));
    EXPECT_EQ(Named(placed.input, 2, "Wheel").file, QStringLiteral("b.dbc"));  // only b defines 65265
    ASSERT_EQ(placed.hints.size(), 1u);
    EXPECT_EQ(placed.hints[0].kind, Signal_Hint::Kind::Pgn_Conflict);
    EXPECT_EQ(placed.hints[0].pgn, 61444u);
    EXPECT_EQ(placed.hints[0].used, QStringLiteral("a.dbc"));
    EXPECT_EQ(placed.hints[0].file, QStringLiteral("b.dbc"));
    EXPECT_TRUE(Hint_English(placed.hints[0]).contains(QStringLiteral("b.dbc")));
}

TEST(Placed_Signals, signals_land_by_the_rows_captured_window) {
    // Row 1: bytes 2..5 of EEC1 at offset 0. Row 2: whole PROP_A frame at 4.
    // Row 3: LONG by TP, bytes 0..19 at 12 - the array ends at 30.
    const j1939::Data_Map map =
        Map_Of({Row("61444", "0", "N", "2", "4"), Row("61184", "5"), Row("65280", "0", "Y", "0", "20")}, 30);
    const Signal_Map placed = Place_Signals({File_Of("a.dbc", Engine_Dbc)}, map);

    const Placed_Signal& torque = Named(placed.input, 1, "Torque");  // message byte 2 -> array 0
    EXPECT_EQ(torque.capture, Capture::Captured);
    EXPECT_EQ(torque.first, 0);
    EXPECT_EQ(torque.lsb, 0);
    EXPECT_EQ(torque.J1939_Position(), QStringLiteral("3"));
    const Placed_Signal& speed = Named(placed.input, 1, "Speed");  // bytes 3-4 -> array 1-2
    EXPECT_EQ(speed.capture, Capture::Captured);
    EXPECT_EQ(speed.first, 1);
    EXPECT_EQ(speed.last, 2);
    EXPECT_EQ(speed.lsb, 8);
    EXPECT_EQ(speed.J1939_Position(), QStringLiteral("4-5"));
    const Placed_Signal& flags = Named(placed.input, 1, "Flags");  // byte 7: outside 2..5
    EXPECT_EQ(flags.capture, Capture::Not_Captured);
    EXPECT_EQ(flags.cut, Cut::Outside_Window);
    EXPECT_EQ(flags.first, -1);
    EXPECT_EQ(flags.J1939_Position(), QStringLiteral("8.5"));

    const Placed_Signal& cmd = Named(placed.input, 2, "Cmd");  // Motorola bytes 0-1 -> array 4-5
    EXPECT_EQ(cmd.capture, Capture::Captured);
    EXPECT_EQ(cmd.first, 4);
    EXPECT_EQ(cmd.lsb, 5 * 8);

    const Placed_Signal& early = Named(placed.input, 3, "Early");
    EXPECT_EQ(early.capture, Capture::Captured);
    EXPECT_EQ(early.first, 12);
    const Placed_Signal& late = Named(placed.input, 3, "Late");  // bytes 18-19 -> 30-31: past the array
    EXPECT_EQ(late.capture, Capture::Not_Captured);
    EXPECT_EQ(late.cut, Cut::Past_Array_End);
}

TEST(Placed_Signals, a_window_through_a_signal_captures_it_partly) {
    const j1939::Data_Map map = Map_Of({Row("61444", "0", "N", "0", "4"), Row("65280", "0", "N", "0", "8")}, 40);
    const Signal_Map placed = Place_Signals({File_Of("a.dbc", Engine_Dbc)}, map);
    const Placed_Signal& speed = Named(placed.input, 1, "Speed");  // bytes 3-4, window 0..3
    EXPECT_EQ(speed.capture, Capture::Partly);
    EXPECT_EQ(speed.cut, Cut::Outside_Window);
    EXPECT_EQ(speed.lsb, -1);
    // A 20-byte message never comes as one frame: a row without TP gets none of it.
    EXPECT_EQ(Named(placed.input, 2, "Early").capture, Capture::Not_Captured);
    EXPECT_EQ(Named(placed.input, 2, "Early").cut, Cut::Longer_Than_Frame);
}

TEST(Placed_Signals, transmit_rows_place_signals_in_the_output_array) {
    Transmit_Row t;
    t.Priority = QStringLiteral("3");
    t.DataPage = QStringLiteral("0");
    t.PGN = QStringLiteral("61444");
    t.SA = QStringLiteral("0");
    t.TP_NumByte = QStringLiteral("8");
    const j1939::Data_Map map = Map_Of({}, 0, {t, t}, 16);
    const Signal_Map placed = Place_Signals({File_Of("a.dbc", Engine_Dbc)}, map);
    EXPECT_TRUE(placed.input.empty());
    const Placed_Signal& speed = Named(placed.output, 2, "Speed");
    EXPECT_EQ(speed.array, Array_Kind::Output);
    EXPECT_EQ(speed.first, 11);
    EXPECT_EQ(speed.lsb, 11 * 8);
    EXPECT_EQ(placed.Of_Row(Array_Kind::Output, 1).size(), 3u);
}

TEST(Placed_Signals, reading_gives_states_and_values) {
    const j1939::Data_Map map = Map_Of({Row("61444", "0")}, 8);
    const Signal_Map placed = Place_Signals({File_Of("a.dbc", Engine_Dbc)}, map);
    const Placed_Signal& speed = Named(placed.input, 1, "Speed");
    std::vector<std::uint8_t> input = {0, 0, 0, 0x01, 0x1A, 0, 0, 0xF0};
    Signal_Reading r = Read_Signal(speed, input, true);
    EXPECT_EQ(r.state, Value_State::Valid);
    EXPECT_EQ(r.raw_text, QStringLiteral("6657"));
    EXPECT_EQ(r.value_text, QStringLiteral("832.125"));
    input[4] = 0xFF;
    r = Read_Signal(speed, input, true);
    EXPECT_EQ(r.state, Value_State::Not_Available);
    EXPECT_TRUE(r.value_text.isEmpty());
    EXPECT_EQ(Read_Signal(Named(placed.input, 1, "Flags"), input, true).state, Value_State::Not_Available);
    EXPECT_EQ(Read_Signal(speed, input, false).state, Value_State::Not_Received);
}

// Files written into a temporary configuration folder.
class Signals_Folder_Test : public ::testing::Test {
protected:
    QString Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString Conf() const { return dir_.path(); }
    QString Folder() const { return Signals_Folder(dir_.path()); }
    QTemporaryDir dir_;
    QTemporaryDir outside_;
};

TEST_F(Signals_Folder_Test, files_are_read_in_name_order_and_a_bad_one_is_reported_with_its_place) {
    EXPECT_TRUE(Load_Signal_Files(Conf()).empty());  // no folder: no files
    ASSERT_TRUE(QDir().mkpath(Folder()));
    Write(Folder() + "/b.dbc", Engine_Dbc);
    Write(Folder() + "/a.DBC", "BO_ 2364539904 EEC1: 8 X\n SG_ Speed : 24|16@1+ (0.125,0) [0|1] \"rpm\" X\n");
    Write(Folder() + "/c.dbc", "VERSION \"\"\nBO_ 12 : 8 X\n");
    Write(Folder() + "/notes.txt", "not read");
    ASSERT_TRUE(QFile::link(outside_.path() + "/x.dbc", Folder() + "/d.dbc"));
    Write(outside_.path() + "/x.dbc", Engine_Dbc);

    const std::vector<Signal_File> files = Load_Signal_Files(Conf());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, QStringLiteral("a.DBC"));
    EXPECT_EQ(files[1].name, QStringLiteral("b.dbc"));
    EXPECT_EQ(files[1].Message_Count(), 4);
    EXPECT_EQ(files[1].Signal_Count(), 7);
    EXPECT_FALSE(files[2].database);
    EXPECT_TRUE(files[2].error.startsWith(QStringLiteral("line 2, column 8"))) << files[2].error.toStdString();

    const Signal_Map placed = Place_Signals(files, Map_Of({Row("61444", "0")}, 8));
    EXPECT_EQ(Named(placed.input, 1, "Speed").file, QStringLiteral("a.DBC"));
    ASSERT_GE(placed.hints.size(), 1u);
    EXPECT_EQ(placed.hints[0].kind, Signal_Hint::Kind::Unreadable_File);
    EXPECT_EQ(placed.hints[0].file, QStringLiteral("c.dbc"));
}

TEST_F(Signals_Folder_Test, adding_copies_replaces_only_when_asked_and_removing_deletes) {
    const QString source = Write(outside_.path() + "/engine.dbc", Engine_Dbc);
    ASSERT_EQ(Add_Signal_File(Conf(), source, false).value(), Add_Outcome::Added);
    EXPECT_EQ(Add_Signal_File(Conf(), source, false).value(), Add_Outcome::Unchanged);
    Write(source, QByteArray(Engine_Dbc) + "BO_ 2566848767 MORE: 8 X\n");
    EXPECT_TRUE(Would_Replace(Conf(), source));
    EXPECT_EQ(Add_Signal_File(Conf(), source, false).value(), Add_Outcome::Differs);
    QFile kept(Folder() + "/engine.dbc");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(Engine_Dbc));
    kept.close();
    EXPECT_EQ(Add_Signal_File(Conf(), source, true).value(), Add_Outcome::Replaced);
    EXPECT_FALSE(Would_Replace(Conf(), source));

    // A file the reader refuses is not copied.
    const QString bad = Write(outside_.path() + "/bad.dbc", "hello");
    EXPECT_FALSE(Add_Signal_File(Conf(), bad, false).ok());
    EXPECT_FALSE(QFileInfo::exists(Folder() + "/bad.dbc"));

    ASSERT_TRUE(Remove_Signal_File(Conf(), QStringLiteral("engine.dbc")).ok());
    EXPECT_FALSE(QFileInfo::exists(Folder() + "/engine.dbc"));
    EXPECT_FALSE(Remove_Signal_File(Conf(), QStringLiteral("engine.dbc")).ok());
    EXPECT_FALSE(Remove_Signal_File(Conf(), QStringLiteral("../engine.dbc")).ok());
}

TEST_F(Signals_Folder_Test, nothing_is_written_through_a_symbolic_link) {
    const QString source = Write(dir_.path() + "/engine.dbc", Engine_Dbc);
    // The file itself a link to a file outside.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    const QString target = Write(outside_.path() + "/victim.dbc", "BO_ 1 A: 8 X\n");
    ASSERT_TRUE(QFile::link(target, Folder() + "/engine.dbc"));
    EXPECT_FALSE(Add_Signal_File(Conf(), source, true).ok());
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("BO_ 1 A: 8 X\n"));
    // The folder a link to a folder outside.
    ASSERT_TRUE(QDir(Folder()).removeRecursively());
    ASSERT_TRUE(QFile::link(outside_.path(), Folder()));
    EXPECT_FALSE(Add_Signal_File(Conf(), source, true).ok());
    EXPECT_FALSE(QFileInfo::exists(outside_.path() + "/engine.dbc"));
}

}  // namespace
}  // namespace kt::sig
