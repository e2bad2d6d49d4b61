#include "core/common/path_name.hpp"

#include <gtest/gtest.h>

TEST(Path_Name, Plain_Components) {
    for (const char* ok : {"Plant", "Line 2", " ", "a.b", "...", "Ünïcode"}) {
        EXPECT_TRUE(kt::Is_Plain_Component(QString::fromUtf8(ok))) << ok;
    }
    for (const char* bad : {"", ".", "..", "a/b", "../x", "a\\b", "/abs"}) {
        EXPECT_FALSE(kt::Is_Plain_Component(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_FALSE(kt::Is_Plain_Component(QString(QChar(0)) + "x"));
}

TEST(Path_Name, Join) {
    EXPECT_EQ(kt::Join_Path("/opt/kt", "MASTER"), "/opt/kt/MASTER");
    EXPECT_EQ(kt::Join_Path("/", "x"), "/x");
}
