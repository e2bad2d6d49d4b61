// kt40815's command line: options, their errors, and --help/--version
// being recognised before any window is made.
#include "app/command_line.hpp"
#include "core/common/product.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Program_Options, Parsed_Or_Refused) {
    const struct {
        QStringList args;
        bool help, version, quit;
        QString workspace;
        bool error;
    } cases[] = {
        {{}, false, false, false, {}, false},
        {{"--workspace", "/w"}, false, false, false, "/w", false},
        {{"--workspace=/w x", "--quit-after-start"}, false, false, true, "/w x", false},
        {{"--quit-after-start", "--workspace", "rel"}, false, false, true, "rel", false},
        {{"-h"}, true, false, false, {}, false},
        {{"--version"}, false, true, false, {}, false},
        {{"--workspace"}, false, false, false, {}, true},
        {{"--workspace="}, false, false, false, {}, true},
        {{"--workspace", ""}, false, false, false, {}, true},
        {{"--bogus"}, false, false, false, {}, true},
        {{"file.xml"}, false, false, false, {}, true},
        // Control characters would not read back from the update job.
        {{"--workspace", "/w\rx"}, false, false, false, {}, true},
        {{"--workspace=/w\nx"}, false, false, false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const kt::Program_Options o = kt::Parse_Program_Options(c.args);
        EXPECT_EQ(o.error.isEmpty(), !c.error) << o.error.toStdString();
        if (c.error) continue;
        EXPECT_EQ(o.help, c.help);
        EXPECT_EQ(o.version, c.version);
        EXPECT_EQ(o.quit_after_start, c.quit);
        EXPECT_EQ(o.workspace, c.workspace);
    }
}

TEST(Program_Options, Help_And_Version_Are_Answered_Early_And_Name_The_Options) {
    EXPECT_TRUE(kt::Asks_For_Help_Or_Version({"--workspace", "/w", "--help"}));
    EXPECT_TRUE(kt::Asks_For_Help_Or_Version({"--version"}));
    EXPECT_FALSE(kt::Asks_For_Help_Or_Version({"-platform", "offscreen", "--quit-after-start"}));
    for (const char* option : {"--workspace DIR", "--quit-after-start", "--help", "--version"}) {
        EXPECT_TRUE(kt::Program_Help_Text().contains(QLatin1String(option))) << option;
    }
    EXPECT_EQ(kt::Program_Version_Text(),
              QStringLiteral("kt40815 %1\n").arg(QString::fromLatin1(kt::product::SW_Version)));
}

}  // namespace
