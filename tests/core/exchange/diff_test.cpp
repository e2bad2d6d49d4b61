// Comparing two configurations: the issue's table of changes, each seen in
// the documents and in the compiled images.
#include "core/exchange/config_diff.hpp"

#include "core/compiler/compile.hpp"
#include "core/documents/par_gen.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using kt::Frame_Rows;
using kt::Frame_Side;
using kt::Image_Comparison;
using kt::Row_Change;

namespace {

// Both sides of a comparison in one value: the ParGen parameters and the two frame tables as rows
// of text cells. The cells are in the tables' column order, so a case can change one cell by its
// index.
struct Config {
    kt::ParGen_Parameters parameters;
    Frame_Rows receive;
    Frame_Rows transmit;
};

// The shared starting point. Side A always gets it unchanged, and each case applies its change to
// a copy for side B. The parameters keep their default values.
Config Base() {
    Config c;
    c.receive = {{"0", "65262", "0", "N", "", "", "N", "temperature"},
                 {"0", "65263", "0", "N", "2", "2", "Y", "oil"},
                 {"0", "61444", "0", "Y", "0", "20", "N", "speed"}};
    c.transmit = {{"3", "0", "65265", "0", "8", "N", "N", "Y", "100", "vehicle speed"}};
    return c;
}

// Writes the documents into `dir` and, when asked, compiles them into bin/.
void Write(const QString& dir, const Config& c, bool compile) {
    // bin/ is made first so that Write_Images has a folder to write into. An ASSERT that fails in
    // this helper returns from Write only, so the calling test goes on and then fails at its own
    // checks.
    ASSERT_TRUE(QDir().mkpath(dir + "/bin"));
    // The saves must come before the compile, because the compile reads the documents from these
    // same paths.
    const kt::Configuration_Paths paths(dir);
    ASSERT_TRUE(kt::Save_ParGen(paths.ParGen, c.parameters).ok());
    ASSERT_TRUE(kt::Save_Receive_Table(paths.Receive_Frame, kt::To_Receive_Table(c.receive)).ok());
    ASSERT_TRUE(kt::Save_Transmit_Table(paths.Send_Frame, kt::To_Transmit_Table(c.transmit)).ok());
    if (compile) {
        const auto images = kt::Compile_Configuration(paths);
        ASSERT_TRUE(images.ok());
        ASSERT_TRUE(kt::Write_Images(kt::Configuration_Paths(dir), *images).ok());
    }
}

// Each image change becomes "record: field before -> after", and the record part is left out when
// the record is empty. For example, a parameter change gives "Eth_NumByte_IN 496 -> 200".
std::vector<std::string> Image_Lines(const Image_Comparison& image) {
    std::vector<std::string> lines;
    for (const kt::Image_Change& c : image.changes) {
        lines.push_back((c.record.isEmpty() ? "" : c.record + ": ").toStdString() + c.field.toStdString() + " " +
                        c.before.toStdString() + " -> " + c.after.toStdString());
    }
    return lines;
}

// Each row change becomes "row kind column:before>after …". Row numbers count from 1: a row
// inserted at index 1 shows up as row 2. An added row has every before value empty, as in "4 added
// 0:>0 1:>61444 …".
std::vector<std::string> Row_Lines(const std::vector<Row_Change>& rows) {
    std::vector<std::string> lines;
    for (const Row_Change& r : rows) {
        std::string line = std::to_string(r.row) + (r.kind == Row_Change::Added     ? " added"
                                                    : r.kind == Row_Change::Removed ? " removed"
                                                                                    : " changed");
        for (const kt::Cell_Change& c : r.cells) {
            line += " " + std::to_string(c.column) + ":" + c.before.toStdString() + ">" + c.after.toStdString();
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Each case gives its name, the change made to B, and the expected lines for parameters, receive
// rows, transmit rows, bank 1 and bank 2. An empty list means that part must show no change.
TEST(ConfigurationDiff, TheIssuesTableOfChanges) {
    const struct {
        const char* name;
        std::function<void(Config&)> change;
        std::vector<std::string> parameters;  // name: before -> after
        std::vector<std::string> receive;
        std::vector<std::string> transmit;
        std::vector<std::string> bank1;
        std::vector<std::string> bank2;
    } cases[] = {
        {"nothing changed", [](Config&) {}, {}, {}, {}, {}, {}},
        {"one parameter changed",
         [](Config& c) { c.parameters.Eth_NumByte_IN = "200"; },
         {"Input size (bytes): 496 -> 200"},
         {},
         {},
         {"Eth_NumByte_IN 496 -> 200", "Image_Checksum "},
         {}},
        {"a row inserted in the middle: changed rows from there on",
         [](Config& c) {
             // Rows are matched by position, so inserting at index 1 shifts the old rows 2 and 3
             // down. The diff therefore reports rows 2 and 3 as changed and row 4 as added, not
             // one inserted row.
             c.receive.insert(c.receive.begin() + 1, {"1", "65265", "7", "N", "", "", "N", "new"});
         },
         {},
         {"2 changed 0:0>1 1:65263>65265 2:0>7 4:2> 5:2> 6:Y>N 7:oil>new",
          "3 changed 1:61444>65263 3:Y>N 4:0>2 5:20>2 6:N>Y 7:speed>oil",
          "4 added 0:>0 1:>61444 2:>0 3:>Y 4:>0 5:>20 6:>N 7:>speed"},
         {},
         {"Rows_Received 3 -> 4", "Image_Checksum "},
         {"receive record #1: Identifier ", "receive record #2: Identifier ", "receive record #3: Identifier "}},
        {"a mnemonic changed: documents differ, images do not",
         [](Config& c) { c.transmit[0][9] = "road speed"; },
         {},
         {},
         {"1 changed 9:vehicle speed>road speed"},
         {},
         {}},
    };
    // Each case gets its own temporary folder, so nothing is carried over from the case before.
    for (const auto& c : cases) {
        QTemporaryDir root;
        Config b = Base();
        c.change(b);
        // Both sides are compiled, so their images are compared as well and the first image is
        // present on both sides.
        Write(root.filePath("A"), Base(), true);
        Write(root.filePath("B"), b, true);
        const auto diff = kt::Diff_Configurations(kt::Configuration_Paths(root.filePath("A")),
                                                  kt::Configuration_Paths(root.filePath("B")));
        ASSERT_TRUE(diff.ok()) << c.name;

        std::vector<std::string> parameters;
        for (const kt::Parameter_Change& p : diff->parameters) {
            parameters.push_back((p.name + ": " + p.before + " -> " + p.after).toStdString());
        }
        EXPECT_EQ(parameters, c.parameters) << c.name;
        EXPECT_EQ(Row_Lines(diff->receive), c.receive) << c.name;
        EXPECT_EQ(Row_Lines(diff->transmit), c.transmit) << c.name;
        // The two images are checked against the bank1 and bank2 columns of the case, in that
        // order.
        ASSERT_EQ(diff->images.size(), 2u);
        EXPECT_EQ(diff->images[0].presence, Image_Comparison::Both);
        // Values that follow from the layout (checksums, identifiers) are
        // compared by their field name and record only.
        const auto prefixes = [](std::vector<std::string> lines, const std::vector<std::string>& expected) {
            // An expected line that ends in a space is matched by its leading part only: the
            // actual line is cut to the expected length. For example, "Image_Checksum " (15
            // characters) matches the first 15 characters of the checksum line. Lines past the
            // expected count stay whole, so extra changes still fail the comparison.
            for (std::size_t i = 0; i < lines.size() && i < expected.size(); ++i) {
                if (expected[i].back() == ' ') {
                    lines[i] = lines[i].substr(0, expected[i].size());
                }
            }
            return lines;
        };
        EXPECT_EQ(prefixes(Image_Lines(diff->images[0]), c.bank1), c.bank1) << c.name;
        std::vector<std::string> bank2 = Image_Lines(diff->images[1]);
        // An inserted row changes more than the identifier of each moved
        // record; the first changed field of each record is enough here.
        std::vector<std::string> firsts;
        // A line's record is its text before the first ':'. A line without a record has no ':', so
        // the whole line is used as its key.
        std::string last_record;
        for (const std::string& line : bank2) {
            const std::string record = line.substr(0, line.find(':'));
            if (record != last_record) {
                firsts.push_back(line);
                last_record = record;
            }
        }
        EXPECT_EQ(prefixes(firsts, c.bank2), c.bank2) << c.name;
        // The expected value is built from the document columns only. So the mnemonic case, which
        // changes the documents but not the images, must not count as the same.
        EXPECT_EQ(diff->Same(), c.parameters.empty() && c.receive.empty() && c.transmit.empty()) << c.name;
    }
}

// a has two rows and b has one. Row 2 has no partner by position, so it is reported as removed;
// comparing the other way round reports it as added.
TEST(ConfigurationDiff, RowsMatchedByPositionAddedAndRemoved) {
    const Frame_Rows a = {{"0", "1"}, {"0", "2"}};
    const Frame_Rows b = {{"0", "1"}};
    const std::vector<Row_Change> removed = kt::Diff_Frame_Rows(Frame_Side::Receive, a, b);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].kind, Row_Change::Removed);
    EXPECT_EQ(removed[0].row, 2);
    EXPECT_EQ(kt::Diff_Frame_Rows(Frame_Side::Receive, b, a)[0].kind, Row_Change::Added);
}

// Cells are compared by what they mean to the device, not how they are spelt.
TEST(ConfigurationDiff, CellsComparedByMeaning) {
    // Wraps one row of cells into a one-row table for Diff_Frame_Rows.
    const auto row = [](QStringList cells) { return Frame_Rows{std::move(cells)}; };
    // Receive columns: DataPage PGN SA TP TP_Start TP_NByte Delete Mnemonic.
    const QStringList rx = {"0", "61444", "0", "N", "", "", "N", "EEC1"};
    struct Case {
        const char* name;
        Frame_Side side;
        int column;
        QString other;
        bool same;
    } cases[] = {
        {"unticked box, N and empty", Frame_Side::Receive, 3, "", true},
        {"unticked box, N and junk", Frame_Side::Receive, 6, "x", true},
        {"ticked box", Frame_Side::Receive, 3, "Y", false},
        {"receive box: lowercase y is not ticked", Frame_Side::Receive, 6, "y", true},
        {"number by value", Frame_Side::Receive, 1, "0xF004", true},
        {"another number", Frame_Side::Receive, 1, "61445", false},
        {"a blank is not 0", Frame_Side::Receive, 0, "", false},
        {"mnemonic as written", Frame_Side::Receive, 7, "eec1", false},
    };
    // Each case changes one column of a copy of rx. The diff must be empty exactly when the two
    // spellings mean the same to the device.
    for (const Case& c : cases) {
        QStringList changed = rx;
        changed[c.column] = c.other;
        EXPECT_EQ(kt::Diff_Frame_Rows(c.side, row(rx), row(changed)).empty(), c.same) << c.name;
    }
    // Transmit columns: ... On_Request (5) takes "y" as ticked, as the compile does.
    const QStringList tx = {"6", "0", "65280", "37", "8", "N", "N", "Y", "100", "PLC"};
    // On the transmit side, "y" is a ticked box, so it differs from "N". An empty cell is
    // unticked, like "N", so it gives no change.
    QStringList lower = tx;
    lower[5] = "y";
    EXPECT_FALSE(kt::Diff_Frame_Rows(Frame_Side::Transmit, row(tx), row(lower)).empty());
    lower[5] = "";
    EXPECT_TRUE(kt::Diff_Frame_Rows(Frame_Side::Transmit, row(tx), row(lower)).empty());
}

// B has documents but no compiled images. Its documents equal A's, so the comparison still counts
// as the same, and the image is marked as present on A only.
TEST(ConfigurationDiff, ImagesOnlyWhereBothHaveThem) {
    QTemporaryDir root;
    Write(root.filePath("A"), Base(), true);
    Write(root.filePath("B"), Base(), false);
    const auto diff = kt::Diff_Configurations(kt::Configuration_Paths(root.filePath("A")),
                                              kt::Configuration_Paths(root.filePath("B")));
    ASSERT_TRUE(diff.ok());
    EXPECT_EQ(diff->images[0].presence, Image_Comparison::Only_A);
    EXPECT_TRUE(diff->Same());
}

// Three kinds of trouble must each make the whole comparison fail rather than produce a partial
// diff: a missing folder, an image of the wrong size, and a document that cannot be read.
TEST(ConfigurationDiff, TroubleIsAnError) {
    QTemporaryDir root;
    Write(root.filePath("A"), Base(), true);
    Write(root.filePath("B"), Base(), true);
    EXPECT_FALSE(kt::Diff_Configurations(kt::Configuration_Paths(root.filePath("A")),
                                         kt::Configuration_Paths(root.filePath("missing")))
                     .ok());

    // Appending one byte to B's bank 1 image changes its size. The error message must name the
    // size it found.
    QFile bank1(root.filePath("B/bin/bank1.bin"));
    ASSERT_TRUE(bank1.open(QIODevice::Append));
    bank1.write("x");
    bank1.close();
    const auto diff = kt::Diff_Configurations(kt::Configuration_Paths(root.filePath("A")),
                                              kt::Configuration_Paths(root.filePath("B")));
    ASSERT_FALSE(diff.ok());
    EXPECT_TRUE(diff.error().message.contains("2049 bytes"));

    QFile receive(root.filePath("A/Receive_Frame.xml"));
    ASSERT_TRUE(receive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The receive document is cut off mid-element. Comparing A with itself must still fail,
    // because the document cannot be read.
    receive.write("<Receive_J1939><row");
    receive.close();
    EXPECT_FALSE(kt::Diff_Configurations(kt::Configuration_Paths(root.filePath("A")),
                                         kt::Configuration_Paths(root.filePath("A")))
                     .ok());
}

// Byte 41 lies inside the Eth_IP field, so the change is reported by field name, with the values
// shown as addresses. Bytes 200 and 203 lie outside any field and are reported together as one
// byte range. That range shows all four bytes, including the untouched 201 and 202.
TEST(ImageDiff, FieldByFieldAndBytesOutsideTheFields) {
    QTemporaryDir root;
    Write(root.filePath("A"), Base(), true);
    const auto bank1 = kt::Read_Image_File(root.filePath("A/bin/bank1.bin"));
    ASSERT_TRUE(bank1.ok());
    QByteArray changed = *bank1;
    changed[41] = static_cast<char>(200);  // second octet of Eth_IP
    changed[200] = 1;                      // reserved space
    changed[203] = 2;
    const auto changes = kt::Diff_Images(*bank1, changed);
    ASSERT_TRUE(changes.ok());
    ASSERT_EQ(changes->size(), 2u);
    EXPECT_EQ((*changes)[0].field, "Eth_IP");
    EXPECT_EQ((*changes)[0].before, "192.168.0.5");
    EXPECT_EQ((*changes)[0].after, "192.200.0.5");
    EXPECT_EQ((*changes)[1].field, "bytes 200..203");
    EXPECT_EQ((*changes)[1].after, "01 00 00 02");

    // Diffing bank 1 against a buffer of Frame_Image_Size zero bytes must fail as a whole instead
    // of listing changes.
    EXPECT_FALSE(kt::Diff_Images(*bank1, QByteArray(kt::Frame_Image_Size, '\0')).ok());
}
