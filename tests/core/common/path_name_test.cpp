#include "core/common/path_name.hpp"

#include <gtest/gtest.h>

TEST(Path_Name, Plain_Components) {
    for (const char* ok : {"Plant", "Line 2", " ", "a.b", "...", "Ünïcode"}) {
        EXPECT_TRUE(kt::Is_Plain_Component(QString::fromUtf8(ok))) << ok;
    }
    // Control characters would not read back from the settings and the
    // update job as written (a carriage return comes back as a line feed).
    for (const char* bad :
         {"", ".", "..", "a/b", "../x", "a\\b", "/abs", "a\rb", "a\nb", "tab\t", "\x1b", "\x7f"}) {
        EXPECT_FALSE(kt::Is_Plain_Component(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_FALSE(kt::Is_Plain_Component(QString(QChar(0)) + "x"));
}

TEST(Path_Name, Control_Characters) {
    EXPECT_FALSE(kt::Has_Control_Character(QString::fromUtf8("Plant \xc3\x9c \xc2\xa0")));
    EXPECT_TRUE(kt::Has_Control_Character(QString::fromUtf8("/tmp/a\rb")));
    EXPECT_TRUE(kt::Has_Control_Character(QString::fromUtf8("a\x7f")));
    // C1 characters are legal XML; a name garbled by a wrong encoding has them.
    EXPECT_FALSE(kt::Has_Control_Character(QString::fromUtf8("\xc3\x83\xc2\x9c")));
}

TEST(Path_Name, Join) {
    EXPECT_EQ(kt::Join_Path("/opt/kt", "MASTER"), "/opt/kt/MASTER");
    EXPECT_EQ(kt::Join_Path("/", "x"), "/x");
}
