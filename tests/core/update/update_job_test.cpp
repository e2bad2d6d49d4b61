/*
 * Checks the XML update job built from the four check boxes. The full document is compared with a
 * fixture whose path placeholders are filled in; other tests check which Operation elements each
 * combination yields and in what order, that only the Operations element changes, and that the
 * address is copied as typed. Writing the job must replace an existing file and report a missing
 * folder. Operations_Of parses a built document with pugixml and reduces each Operation to three
 * values, so cases compare plain vectors.
 */
#include "core/update/update_job.hpp"
#include "support/test_files.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace {

const QString Master = QStringLiteral("/opt/kt/MASTER");
// The configuration path holds a space and a non-ASCII letter, so the document's handling of such
// paths is exercised.
const QString Conf = QStringLiteral("/opt/kt/PROJECTS/Anlage Ü");

// Only the four check-box flags vary between cases; every job uses the same address.
kt::Update_Job_Options Options(bool firmware, bool read_firmware, bool configuration, bool read_configuration) {
    kt::Update_Job_Options o;
    o.address = "192.168.2.205";
    o.firmware = firmware;
    o.read_firmware = read_firmware;
    o.configuration = configuration;
    o.read_configuration = read_configuration;
    return o;
}

// One Operation as (file name, read back, go to application after).
struct Op {
    std::string file;
    std::string read_back;
    std::string go_to_app_after;
    bool operator==(const Op&) const = default;
};

// Any child of Operations other than Operation is flagged, and each Operation must hold exactly 20
// children even though only three are kept.
std::vector<Op> Operations_Of(const QByteArray& bytes) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(bytes.constData(), bytes.size()));
    std::vector<Op> ops;
    pugi::xml_node operations = doc.child("Ethernet_Update").child("Operations");
    EXPECT_TRUE(operations);
    for (pugi::xml_node op : operations.children()) {
        EXPECT_STREQ(op.name(), "Operation");
        int children = 0;
        // The children are counted by walking them.
        for ([[maybe_unused]] pugi::xml_node c : op.children()) ++children;
        EXPECT_EQ(children, 20);
        ops.push_back({op.child_value("Ope_FileName"), op.child_value("Ope_Read_Back"),
                       op.child_value("Ope_GoToApp_After")});
    }
    return ops;
}

// These names are the Master and Conf paths plus the file name. They match the built document only
// where "/" is the native separator, because no conversion is applied here.
const std::string Firmware_File = "/opt/kt/MASTER/Sim40815.sim";
const std::string Bank1_File = "/opt/kt/PROJECTS/Anlage Ü/bin/bank1.bin";
const std::string Bank2_File = "/opt/kt/PROJECTS/Anlage Ü/bin/bank2.bin";

}  // namespace

TEST(Update_Job, Full_Job_Matches_Reference_Document_Byte_For_Byte) {
    QByteArray expected = kt::test::Read_File(KT_FIXTURES_DIR "/update/full_job.xml");
    ASSERT_FALSE(expected.isEmpty());
    // The fixture holds @MASTER@ and @CONF@ placeholders, filled with native-separator UTF-8
    // paths, so one fixture serves any folder.
    expected.replace("@MASTER@", QDir::toNativeSeparators(Master).toUtf8());
    expected.replace("@CONF@", QDir::toNativeSeparators(Conf).toUtf8());

    EXPECT_EQ(kt::Build_Update_Job(Options(true, true, true, true), Master, kt::Configuration_Paths(Conf)),
              expected);
}

TEST(Update_Job, Check_Boxes_Choose_Operations_And_Only_The_Last_Returns_To_Application) {
    struct Case {
        kt::Update_Job_Options options;
        std::vector<Op> expected;
    };
    // Trace for firmware, read firmware and configuration without read configuration: firmware
    // gets read back "1" and both banks "0"; only bank2, the last, gets "1" to go to the
    // application. With neither firmware nor configuration the list is empty.
    const std::vector<Case> cases = {
        {Options(true, false, false, true), {{Firmware_File, "0", "1"}}},
        {Options(true, true, true, false),
         {{Firmware_File, "1", "0"}, {Bank1_File, "0", "0"}, {Bank2_File, "0", "1"}}},
        // Without firmware, its read-back box has no effect.
        {Options(false, true, true, true), {{Bank1_File, "1", "0"}, {Bank2_File, "1", "1"}}},
        {Options(false, false, true, false), {{Bank1_File, "0", "0"}, {Bank2_File, "0", "1"}}},
        {Options(false, true, false, true), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "firmware=" << c.options.firmware << " configuration=" << c.options.configuration);
        EXPECT_EQ(Operations_Of(kt::Build_Update_Job(c.options, Master, kt::Configuration_Paths(Conf))),
                  c.expected);
    }
}

TEST(Update_Job, Without_Operations_The_Element_Is_Empty_And_The_Rest_Is_Unchanged) {
    const QByteArray none =
        kt::Build_Update_Job(Options(false, false, false, false), Master, kt::Configuration_Paths(Conf));
    // With no operations the element is written self-closed, directly after Protections.
    EXPECT_TRUE(none.endsWith("</Protections><Operations/></Ethernet_Update>")) << none.constData();
    const QByteArray full =
        kt::Build_Update_Job(Options(true, true, true, true), Master, kt::Configuration_Paths(Conf));
    // Everything before the Operations element must be identical, so the check boxes change
    // nothing else in the document.
    EXPECT_EQ(none.left(none.indexOf("<Operations")), full.left(full.indexOf("<Operations")));
}

TEST(Update_Job, Address_Is_Written_Exactly_As_Typed) {
    kt::Update_Job_Options o = Options(true, true, true, true);
    // The address has a leading zero, spaces and a trailing dot, and it must come out unchanged:
    // building the job neither checks nor trims it.
    o.address = "010. 168.2 .";
    pugi::xml_document doc;
    const QByteArray bytes = kt::Build_Update_Job(o, Master, kt::Configuration_Paths(Conf));
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata));
    EXPECT_STREQ(doc.child("Ethernet_Update").child_value("IP_Address_Dev"), "010. 168.2 .");
}

TEST(Update_Job, Compile_Writes_The_Job_Next_To_The_Executable_And_Replaces_An_Earlier_One) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString job = dir.filePath("Ethernet_Update.xml");
    // A 10000-byte file, longer than the job, is written first. Any bytes left over after the new
    // content would make the comparison fail.
    ASSERT_TRUE(kt::test::Write_File(job, QByteArray(10000, 'x')));
    const kt::Update_Job_Options o = Options(false, false, true, true);
    ASSERT_TRUE(kt::Write_Update_Job(o, dir.path(), Master, kt::Configuration_Paths(Conf)).ok());
    EXPECT_EQ(kt::test::Read_File(job), kt::Build_Update_Job(o, Master, kt::Configuration_Paths(Conf)));
}

TEST(Update_Job, Compile_Into_A_Missing_Folder_Reports_An_Error) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder "missing" is never created, so the write must fail with Write_Failed and a
    // message.
    const kt::Status status = kt::Write_Update_Job(Options(true, true, true, true), dir.filePath("missing"),
                                                   Master, kt::Configuration_Paths(Conf));
    ASSERT_FALSE(status.ok());
    EXPECT_FALSE(status.error().message.isEmpty());
    EXPECT_EQ(status.error().kind, kt::Error_Kind::Write_Failed);
}
