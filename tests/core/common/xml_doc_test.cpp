#include "core/common/xml_doc.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

kt::xml::Document Parse(const char* text) {
    auto r = kt::xml::Parse_Bytes(QByteArray(text), "test");
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message.toStdString());
    return std::move(r).value();
}

TEST(Xml_Doc, First_Node_Is_Literally_The_First_Thing) {
    struct Case {
        const char* text;
        pugi::xml_node_type type;
    } cases[] = {
        {"<Par_Gen/>", pugi::node_element},
        {"<?xml version=\"1.0\"?><Par_Gen/>", pugi::node_declaration},
        {"<!--c--><Par_Gen/>", pugi::node_comment},
        {"<?pi x?><Par_Gen/>", pugi::node_pi},
        {"<!DOCTYPE Par_Gen><Par_Gen/>", pugi::node_doctype},
        {"  \n <Par_Gen/>", pugi::node_element},
    };
    for (const Case& c : cases) {
        auto doc = Parse(c.text);
        EXPECT_EQ(kt::xml::First_Node(*doc).type(), c.type) << c.text;
    }
}

TEST(Xml_Doc, Child_Element_And_Single_Text) {
    auto doc = Parse(
        "<R> <a>1</a><a>2</a><B>x</B><e/><s>x<!--c-->y</s><k><z/></k><c><![CDATA[q<]]></c>"
        "<w>  </w><!--b--></R>");
    const pugi::xml_node root = kt::xml::First_Node(*doc);
    EXPECT_EQ(kt::xml::Single_Text(kt::xml::Child_Element(root, "a")), QString("1"));
    EXPECT_FALSE(kt::xml::Child_Element(root, "b"));  // exact case
    EXPECT_EQ(kt::xml::Single_Text(kt::xml::Child_Element(root, "e")), QString(""));
    EXPECT_EQ(kt::xml::Single_Text(kt::xml::Child_Element(root, "s")), std::nullopt);
    EXPECT_EQ(kt::xml::Single_Text(kt::xml::Child_Element(root, "k")), std::nullopt);
    EXPECT_EQ(kt::xml::Single_Text(kt::xml::Child_Element(root, "c")), QString("q<"));
    EXPECT_EQ(kt::xml::Single_Text(kt::xml::Child_Element(root, "w")), QString("  "));
    EXPECT_EQ(kt::xml::Single_Text(kt::xml::Child_Element(root, "missing")), std::nullopt);
}

TEST(Xml_Doc, Attributes_By_Exact_Name) {
    auto doc = Parse("<row TP=\"Y\" tp=\"n\" Mnemonic=\"a &amp; &lt;b&gt; &quot;\" Empty=\"\"/>");
    const pugi::xml_node row = kt::xml::First_Node(*doc);
    EXPECT_EQ(kt::xml::Attribute(row, "TP"), QString("Y"));
    EXPECT_EQ(kt::xml::Attribute(row, "Mnemonic"), QString("a & <b> \""));
    EXPECT_EQ(kt::xml::Attribute(row, "Empty"), QString(""));
    EXPECT_EQ(kt::xml::Attribute(row, "Delete"), std::nullopt);
}

TEST(Xml_Doc, Writes_Root_First_Without_Declaration_Or_White_Space) {
    auto doc = kt::xml::New_Document("Par_Gen", "SW_VERSION = 1.202");
    pugi::xml_node root = kt::xml::First_Node(*doc);
    kt::xml::Add_Text_Element(root, "Eth_IP1", "192");
    kt::xml::Add_Text_Element(root, "Empty", "");
    pugi::xml_node row = root.append_child("row");
    kt::xml::Add_Attribute(row, "Mnemonic", QString::fromUtf8("a&<\"\xc2\xb0"));
    EXPECT_EQ(kt::xml::To_Bytes(*doc),
              QByteArray("<Par_Gen><Eth_IP1>192</Eth_IP1><Empty/><row Mnemonic=\"a&amp;&lt;&quot;\xc2\xb0\"/>"
                         "</Par_Gen><!--SW_VERSION = 1.202-->"));
}

// Escaping grows text fivefold: a document the readers would refuse as too
// large is not written, and the file it would replace stays.
TEST(Xml_Doc, Document_Above_The_Read_Limit_Is_Not_Written) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Receive_Frame.xml");
    auto small = kt::xml::New_Document("Receive_J1939");
    ASSERT_TRUE(kt::xml::Write_File(path, *small).ok());
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray earlier = before.readAll();

    auto big = kt::xml::New_Document("Receive_J1939");
    kt::xml::Add_Attribute(kt::xml::First_Node(*big).append_child("row"), "Mnemonic",
                           QString(4 * 1024 * 1024, QLatin1Char('&')));
    const kt::Status written = kt::xml::Write_File(path, *big);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind, kt::Error_Kind::Too_Large);
    EXPECT_TRUE(written.error().message.contains("Receive_Frame.xml"));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), earlier);
}

TEST(Xml_Doc, Errors_Carry_Parser_Message_And_Position) {
    auto bad = kt::xml::Parse_Bytes("<a><b></a>", "doc.xml");
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().message.startsWith("doc.xml: XML error at offset "))
        << bad.error().message.toStdString();

    auto missing = kt::xml::Read_File("/nonexistent-folder/x.xml");
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().message.contains("x.xml"));
}

TEST(Xml_Doc, Round_Trip_Through_A_File) {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.xml");
    auto doc = kt::xml::New_Document("Receive_J1939", "SW_VERSION = 1.202");
    kt::xml::Add_Attribute(kt::xml::First_Node(*doc).append_child("row"), "PGN", "0xFEF1");
    ASSERT_TRUE(kt::xml::Write_File(path, *doc).ok());
    auto back = kt::xml::Read_File(path);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(kt::xml::To_Bytes(**back), kt::xml::To_Bytes(*doc));
}

}  // namespace

namespace {

TEST(Xml_Doc, Rows_Are_Every_Child_But_White_Space) {
    struct Case {
        const char* text;
        std::vector<pugi::xml_node_type> rows;
    } cases[] = {
        {"<R>  </R>", {}},
        {"<R>\n\t<row/>\n</R>", {pugi::node_element}},
        {"<R> <row/> <!--c--> x <item/></R>",
         {pugi::node_element, pugi::node_comment, pugi::node_pcdata, pugi::node_element}},
    };
    for (const Case& c : cases) {
        auto doc = Parse(c.text);
        std::vector<pugi::xml_node_type> got;
        for (pugi::xml_node n : kt::xml::Row_Nodes(kt::xml::First_Node(*doc))) got.push_back(n.type());
        EXPECT_EQ(got, c.rows) << c.text;
    }
}

}  // namespace
