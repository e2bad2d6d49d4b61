// Reading and writing Zelkor.xml.
#include "core/workspace/workspace.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray Default_File =
    "<Conf_Settings><lastproj><projectname/></lastproj>"
    "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
    "<lastlang><language>English</language></lastlang>"
    "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
    "<enable_jump_field_tables>0</enable_jump_field_tables>"
    "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

class Settings_File : public ::testing::Test {
protected:
    QString Path() const { return dir_.filePath(QStringLiteral("Zelkor.xml")); }

    void Write(const QByteArray& bytes) {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray Read() const {
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir_;
};

TEST_F(Settings_File, Defaults_Are_Written_In_The_One_Line_Layout) {
    ASSERT_TRUE(kt::Write_Settings(Path(), kt::Settings{}).ok());
    EXPECT_EQ(Read().toStdString(), Default_File.toStdString());
}

TEST_F(Settings_File, Written_Read_And_Written_Again_Is_Identical) {
    kt::Settings s;
    s.project_name = QString::fromUtf16(u"Linea \u00E8 <1> & \"A\"");
    s.ip_address = QStringLiteral("10.0.0.7");
    s.language = QStringLiteral("Italiano");
    s.enable_internet = true;
    s.enable_jump_field_tables = true;
    s.double_click_auto_size = true;
    ASSERT_TRUE(kt::Write_Settings(Path(), s).ok());
    const QByteArray first = Read();
    EXPECT_FALSE(first.contains('\n'));
    const kt::Settings read = kt::Read_Settings(Path());
    EXPECT_EQ(read, s);
    ASSERT_TRUE(kt::Write_Settings(Path(), read).ok());
    EXPECT_EQ(Read(), first);
}

struct Read_Case {
    const char* name;
    QByteArray file;
    kt::Settings expected;
};

kt::Settings With(void (*change)(kt::Settings&)) {
    kt::Settings s;
    change(s);
    return s;
}

TEST_F(Settings_File, Each_Field_Falls_Back_On_Its_Own) {
    const Read_Case cases[] = {
        {"only the configuration name",
         "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj></Conf_Settings>",
         With([](kt::Settings& s) { s.project_name = QStringLiteral("Plant A"); })},
        {"only exact 1 turns a flag on",
         "<Conf_Settings><lastinternet><enable_internet>true</enable_internet><enable_update>01</enable_update>"
         "<enable_jump_field_tables></enable_jump_field_tables><Double_Click_Auto_Size>1</Double_Click_Auto_Size>"
         "</lastinternet></Conf_Settings>",
         With([](kt::Settings& s) { s.double_click_auto_size = true; })},
        {"flag with blanks around it",
         "<Conf_Settings><lastinternet><enable_internet> 1 </enable_internet></lastinternet></Conf_Settings>",
         kt::Settings{}},
        {"root with another name",
         "<Other><lastlang><language>Deutsch</language></lastlang>"
         "<lastinternet><enable_update>1</enable_update></lastinternet></Other>",
         With([](kt::Settings& s) {
             s.language = QStringLiteral("Deutsch");
             s.enable_update = true;
         })},
        {"first of two groups and keys wins",
         "<Conf_Settings><lastipadd><ipaddress>1.1.1.1</ipaddress><ipaddress>2.2.2.2</ipaddress></lastipadd>"
         "<lastipadd><ipaddress>3.3.3.3</ipaddress></lastipadd></Conf_Settings>",
         With([](kt::Settings& s) { s.ip_address = QStringLiteral("1.1.1.1"); })},
        {"key in the wrong group, key with child elements",
         "<Conf_Settings><lastlang><ipaddress>9.9.9.9</ipaddress><language>A<b/>C</language></lastlang>"
         "<lastproj><projectname><x>P</x></projectname></lastproj></Conf_Settings>",
         kt::Settings{}},
        {"empty key gives the empty text",
         "<Conf_Settings><lastipadd><ipaddress/></lastipadd><lastlang><language></language></lastlang></"
         "Conf_Settings>",
         With([](kt::Settings& s) {
             s.ip_address.clear();
             s.language.clear();
         })},
        {"not well-formed", "<Conf_Settings><lastproj><projectname>X</lastproj>", kt::Settings{}},
        {"empty file", "", kt::Settings{}},
    };
    for (const Read_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file);
        EXPECT_EQ(kt::Read_Settings(Path()), c.expected);
    }
    EXPECT_EQ(kt::Read_Settings(dir_.filePath(QStringLiteral("missing.xml"))), kt::Settings{});
}

TEST_F(Settings_File, Failed_Write_Is_Reported) {
    const kt::Status status =
        kt::Write_Settings(dir_.filePath(QStringLiteral("no_such_folder/Zelkor.xml")), kt::Settings{});
    ASSERT_FALSE(status.ok());
    EXPECT_FALSE(status.error().message.isEmpty());
}

}  // namespace
