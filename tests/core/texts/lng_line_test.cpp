// One language-file line at a time: which slot it sets, and to what.
#include "core/texts/lng_file.hpp"

#include <gtest/gtest.h>

namespace {

struct Line_Case {
    const char16_t* line;
    int slot;  // -1: the line sets nothing
    const char16_t* text;
};

const Line_Case Line_Cases[] = {
    {u"STR12 = Hello", 12, u"Hello"},
    {u"   STR7 = Step 7 /#/ later", 7, u"Step 7"},
    {u"\t\x01STR7 = x \t\x1F", 7, u"x"},
    // The character before "=" is never part of the number.
    {u"STR12=Hello", 1, u"Hello"},
    {u"STR9 = \u00B6None Configuration Opened \u00B6", 9, u"None Configuration Opened "},
    {u"STR5 = \u00B6 a \u00B6 tail", 5, u" a "},
    {u"STR5 = a \u00B6b", 5, u"a "},
    {u"STR5 = \u00B6\u00B6", 5, u""},
    {u"STR5 = \u00B6", 5, u""},
    {u"STR5 = \u00B6x\u00B6 /#/ note", 5, u"x"},
    {u"STR5 = a=b", 5, u"a=b"},
    {u"STR5 = a /#/ b /#/ c", 5, u"a"},
    // Only characters up to U+0020 are trimmed; a no-break space stays.
    {u"STR5 = x\u00A0", 5, u"x\u00A0"},
    {u"STR 12 = x", 12, u"x"},
    {u"STR$1F = hex", 31, u"hex"},
    {u"STR0 = first", 0, u"first"},
    {u"STR2499 = last", 2499, u"last"},
    {u"STR5 = ", -1, u""},
    {u"STR5 =    \t", -1, u""},
    {u"STR5 = /#/ only a comment", -1, u""},
    {u"str5 = x", -1, u""},
    {u"XSTR5 = x", -1, u""},
    {u"STR2500 = x", -1, u""},
    {u"STR-1 = x", -1, u""},
    {u"STRx = y", -1, u""},
    {u"STR = y", -1, u""},
    {u"STR5= x", -1, u""},
    {u"STR5 x", -1, u""},
    {u"STR99999999999 = x", -1, u""},
    {u"", -1, u""},
    {u"; a comment line", -1, u""},
};

TEST(Lng_Line, Lines_Set_The_Expected_Slot_And_Text) {
    for (const Line_Case& c : Line_Cases) {
        const QString line = QString::fromUtf16(c.line);
        SCOPED_TRACE(line.toStdString());
        const std::optional<kt::Lng_Line> parsed = kt::Parse_Lng_Line(line);
        if (c.slot < 0) {
            EXPECT_FALSE(parsed.has_value()) << "slot " << parsed->slot;
            continue;
        }
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->slot, c.slot);
        EXPECT_EQ(parsed->text, QString::fromUtf16(c.text));
    }
}

}  // namespace
