// Finding many keys in one pass gives what one search per key gives.
#include "core/common/xml_doc.hpp"
#include "core/common/xml_keys.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Key_Elements, Finds_The_First_Element_Of_Each_Name_As_Child_Element_Does) {
    const auto doc = kt::xml::Parse_Bytes(
        "<r>text<!--A--><A>1</A><B/><A>2</A><?C x?><c>lower</c><C>3</C><D><A>deep</A></D></r>", "test");
    ASSERT_TRUE(doc.ok());
    const pugi::xml_node root = kt::xml::First_Node(**doc);
    const kt::xml::Key_Elements keys(root, {"A", "B", "C", "A", "E", "D"});
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(keys[name], kt::xml::Child_Element(root, name));
    }
    EXPECT_EQ(kt::xml::Single_Text(keys["A"]), QStringLiteral("1"));
    EXPECT_FALSE(keys["E"]);
    EXPECT_FALSE(keys["not asked"]);
}

}  // namespace
