/*
 * Checks the J1939 parameter group catalogue and the source address names. It verifies that
 * catalogue entries are strictly ordered by PGN, that acronyms are unique, that PDU1 groups are
 * stored with destination byte 0, and that every entry is found by its own number. Lookup strips a
 * PDU1 destination, maps the proprietary ranges, and treats data page 1 as a separate group.
 * Search accepts decimal numbers, 0x or $ hexadecimal, and acronyms or words, with acronym matches
 * ranked first.
 */
#include "core/j1939/identifier.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/j1939/source_addresses.hpp"

#include <gtest/gtest.h>

#include <set>

namespace kt::j1939 {
namespace {

// Strictly increasing PGNs also rule out duplicate numbers. The catalogue must hold at least 80
// entries.
TEST(Pgn_Catalogue, IsOrderedUniqueAndEveryEntryIsFound) {
    const std::span<const Pgn_Entry> all = Pgn_Catalogue();
    EXPECT_GE(all.size(), 80u);
    std::set<std::string> acronyms;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(all[i - 1].pgn, all[i].pgn) << all[i].acronym;
        }
        EXPECT_TRUE(acronyms.insert(all[i].acronym).second) << "twice: " << all[i].acronym;
        // A PDU1 group is listed with its destination byte 0.
        if (Is_Pdu1(all[i].pgn)) {
            // In PDU1 the low byte is the destination address, so a catalogue entry keeps it as 0,
            // for example RQST as 0xEA00.
            EXPECT_EQ(all[i].pgn & 0xFF, 0u) << all[i].acronym;
        }
        const Pgn_Entry* found = Find_Pgn(all[i].pgn);
        ASSERT_NE(found, nullptr) << all[i].acronym;
        EXPECT_STREQ(found->acronym, all[i].acronym);
    }
}

TEST(Pgn_Catalogue, NamesTheEverydayGroups) {
    const std::pair<std::uint32_t, const char*> expected[] = {
        {61444, "EEC1"}, {65265, "CCVS1"}, {65262, "ET1"},  {65263, "EFL/P1"}, {65266, "LFE1"},
        {65269, "AMB"},  {65270, "IC1"},   {65271, "VEP1"}, {65276, "DD1"},    {65253, "HOURS"},
        {65248, "VD"},   {65226, "DM1"},   {59904, "RQST"}, {60416, "TP.CM"},  {60160, "TP.DT"},
        {60928, "AC"},   {0, "TSC1"},      {65247, "EEC3"}, {61443, "EEC2"},
    };
    for (const auto& [pgn, acronym] : expected) {
        const Pgn_Entry* e = Find_Pgn(pgn);
        ASSERT_NE(e, nullptr) << pgn;
        EXPECT_STREQ(e->acronym, acronym) << pgn;
    }
    // A label is the acronym, a space, and the group's name.
    EXPECT_EQ(Pgn_Label(61444), QStringLiteral("EEC1 Electronic Engine Controller 1"));
}

TEST(Pgn_Catalogue, LooksUpPdu1WithoutItsDestinationAndProprietaryRanges) {
    // 0xEA25 is Request 0xEA00 addressed to 0x25. 0xEFF9 falls under PropA at 0xEF00 once its
    // destination byte is dropped, and both 0xFF00 and 0xFFFF resolve to PropB.
    ASSERT_NE(Find_Pgn(0xEA25), nullptr);
    EXPECT_STREQ(Find_Pgn(0xEA25)->acronym, "RQST");
    EXPECT_STREQ(Find_Pgn(0xEFF9)->acronym, "PropA");
    EXPECT_STREQ(Find_Pgn(0xFF00)->acronym, "PropB");
    EXPECT_STREQ(Find_Pgn(0xFFFF)->acronym, "PropB");
    // Data page 1 is another group: 0x1FEF1 is not CCVS1.
    EXPECT_EQ(Find_Pgn(0x1FEF1), nullptr);
    // 0xFE00 has no entry, so lookup gives nullptr and the label is an empty string.
    EXPECT_EQ(Find_Pgn(0xFE00), nullptr);
    EXPECT_EQ(Pgn_Label(0xFE00), QString());
}

// Search strips punctuation and ignores case in acronyms, so "EFLP1" finds EFL/P1 and "tpcm" finds
// TP.CM. Numbers outside the catalogue, negative input, blank input and unknown words all give an
// empty result.
TEST(Pgn_Catalogue, SearchesByNumberAcronymOrWord) {
    const auto acronyms = [](const QString& text) {
        std::vector<std::string> out;
        for (const Pgn_Entry& e : Search_Pgns(text)) out.emplace_back(e.acronym);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(acronyms(QStringLiteral("65265")), V{"CCVS1"});
    EXPECT_EQ(acronyms(QStringLiteral("0xFEF1")), V{"CCVS1"});
    EXPECT_EQ(acronyms(QStringLiteral("$F004")), V{"EEC1"});
    EXPECT_EQ(acronyms(QStringLiteral("eec1")), V{"EEC1"});
    EXPECT_EQ(acronyms(QStringLiteral("EFLP1")), V{"EFL/P1"});
    EXPECT_EQ(acronyms(QStringLiteral("tpcm")), V{"TP.CM"});
    EXPECT_EQ(acronyms(QStringLiteral("65535")), V{"PropB"});
    EXPECT_TRUE(acronyms(QStringLiteral("70000")).empty());
    EXPECT_TRUE(acronyms(QStringLiteral("-1")).empty());
    EXPECT_TRUE(acronyms(QStringLiteral("   ")).empty());
    EXPECT_TRUE(acronyms(QStringLiteral("no such words")).empty());
    // An acronym match comes before the names that contain the word.
    const V engine = acronyms(QStringLiteral("Engine"));
    ASSERT_GE(engine.size(), 2u);
    EXPECT_NE(std::find(engine.begin(), engine.end(), "EEC1"), engine.end());
    // The acronym VD must rank ahead of any names that merely contain "vd".
    EXPECT_EQ(acronyms(QStringLiteral("vd")).front(), "VD");
    const V temperature = acronyms(QStringLiteral("Temperature"));
    EXPECT_NE(std::find(temperature.begin(), temperature.end(), "ET1"), temperature.end());
    EXPECT_NE(std::find(temperature.begin(), temperature.end(), "ET2"), temperature.end());
}

// Named addresses return fixed texts, and 200 is reported as a dynamic address. An unnamed byte
// value such as 100, or a value outside 0..255 such as -1 or 256, gives an empty string.
TEST(Source_Addresses, NamesTheCommonAddresses) {
    EXPECT_EQ(Source_Address_Name(0), QStringLiteral("Engine #1"));
    EXPECT_EQ(Source_Address_Name(3), QStringLiteral("Transmission #1"));
    EXPECT_EQ(Source_Address_Name(11), QStringLiteral("Brakes - system controller"));
    EXPECT_EQ(Source_Address_Name(23), QStringLiteral("Instrument cluster #1"));
    EXPECT_EQ(Source_Address_Name(249), QStringLiteral("Off-board diagnostic tool #1"));
    EXPECT_EQ(Source_Address_Name(254), QStringLiteral("Null address"));
    EXPECT_EQ(Source_Address_Name(255), QStringLiteral("Global"));
    EXPECT_EQ(Source_Address_Name(200), QStringLiteral("Dynamic address"));
    EXPECT_EQ(Source_Address_Name(100), QString());
    EXPECT_EQ(Source_Address_Name(-1), QString());
    EXPECT_EQ(Source_Address_Name(256), QString());
}

}  // namespace
}  // namespace kt::j1939
