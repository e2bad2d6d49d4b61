// Where the program keeps its files: portable use beside the executable,
// installed use in a per-user workspace, and --workspace over both.
#include "core/texts/text_table.hpp"
#include "core/workspace/locations.hpp"
#include "core/workspace/workspace.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fake root holding an install prefix, a portable folder and a home.
class Locations_Test : public ::testing::Test {
protected:
    // All five folders, including the shared LANGUAGE folder, exist before each test, so an
    // installed start finds its shipped language folder.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        for (const QString& d : {Bin(), Shared() + "/LANGUAGE", Lib(), Portable(), Home()}) {
            ASSERT_TRUE(QDir().mkpath(d));
        }
    }

    // cleanPath keeps expected paths free of "//" and "..", so they match the resolver's output
    // even in the "path not cleaned" case.
    QString Path(const QString& p) const { return QDir::cleanPath(root_.filePath(p)); }
    QString Bin() const { return Path("usr/bin"); }
    QString Shared() const { return Path("usr/share/kt40815"); }
    QString Lib() const { return Path("usr/lib/kt40815"); }
    QString Portable() const { return Path("stick/kt40815"); }
    QString Home() const { return Path("home/.local/share/kt40815"); }
    kt::Install_Paths Installed() const { return {Bin(), Shared(), Lib()}; }

    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Every file and folder under `dir`, for "nothing was written here".
    static QStringList Contents(const QString& dir) {
        QStringList all;
        // Hidden entries and subfolders are included, and the list is sorted, so two listings of
        // one folder compare equal only if nothing was added anywhere below it.
        QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) all.append(it.next());
        all.sort();
        return all;
    }

    QTemporaryDir root_;
    kt::Text_Table texts_;
};

TEST_F(Locations_Test, Layout_And_Folders_For_Each_Use) {
    // other stands for a --workspace folder that lies outside every layout folder.
    const QString other = Path("elsewhere");
    // Note the job folder: in portable use it stays beside the executable even with --workspace,
    // while in installed use it follows the workspace. A folder below bin is portable, because
    // only bin itself counts as installed.
    const struct {
        const char* name;
        QString exe_dir;
        QString workspace_option;
        kt::Layout layout;
        QString workspace, shipped, job_dir;
        QStringList language_dirs, updater_dirs;
        bool search_path;
    } cases[] = {
        {"portable",
         Portable(),
         {},
         kt::Layout::Portable,
         Portable(),
         Portable(),
         Portable(),
         {Portable() + "/LANGUAGE"},
         {Portable()},
         false},
        {"portable --workspace",
         Portable(),
         other,
         kt::Layout::Portable,
         other,
         Portable(),
         Portable(),
         {other + "/LANGUAGE", Portable() + "/LANGUAGE"},
         {Portable()},
         false},
        {"installed",
         Bin(),
         {},
         kt::Layout::Installed,
         Home(),
         Shared(),
         Home(),
         {Home() + "/LANGUAGE", Shared() + "/LANGUAGE"},
         {Lib()},
         true},
        {"installed --workspace",
         Bin(),
         other,
         kt::Layout::Installed,
         other,
         Shared(),
         other,
         {other + "/LANGUAGE", Shared() + "/LANGUAGE"},
         {Lib()},
         true},
        {"installed, path not cleaned",
         Bin() + "/../bin/",
         {},
         kt::Layout::Installed,
         Home(),
         Shared(),
         Home(),
         {Home() + "/LANGUAGE", Shared() + "/LANGUAGE"},
         {Lib()},
         true},
        {"folder below the install folder",
         Bin() + "/sub",
         {},
         kt::Layout::Portable,
         Bin() + "/sub",
         Bin() + "/sub",
         Bin() + "/sub",
         {Bin() + "/sub/LANGUAGE"},
         {Bin() + "/sub"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Home() is passed as the per-user folder that installed use falls back to when no option
        // is given.
        const kt::Locations l = kt::Resolve_Locations(c.exe_dir, c.workspace_option, Installed(), Home());
        EXPECT_EQ(l.layout, c.layout);
        EXPECT_EQ(l.workspace_dir, c.workspace);
        EXPECT_EQ(l.shipped_data_dir, c.shipped);
        EXPECT_EQ(l.update_job_dir, c.job_dir);
        EXPECT_EQ(l.Language_Dirs(), c.language_dirs);
        EXPECT_EQ(l.updater_dirs, c.updater_dirs);
        EXPECT_EQ(l.search_path, c.search_path);
        // Settings, PROJECTS and MASTER always sit directly under the workspace, and the examples
        // under the shipped folder.
        EXPECT_EQ(l.Settings_Path(), c.workspace + "/Zelkor.xml");
        EXPECT_EQ(l.Projects_Dir(), c.workspace + "/PROJECTS");
        EXPECT_EQ(l.Master_Dir(), c.workspace + "/MASTER");
        EXPECT_EQ(l.Shipped_Examples_Dir(), c.shipped + "/examples");
    }
}

TEST_F(Locations_Test, Install_Folder_Reached_Through_A_Link_Is_Installed_Use) {
    const QString link = Path("bin-link");
    // The link resolves to bin, so it must still count as installed. The second call checks the
    // reverse, a link stored as the install folder.
    ASSERT_TRUE(QFile::link(Bin(), link));
    EXPECT_EQ(kt::Resolve_Locations(link, {}, Installed(), Home()).layout, kt::Layout::Installed);
    // And the other way round: the compiled-in folder is a link.
    const kt::Install_Paths through_link{link, Shared(), Lib()};
    EXPECT_EQ(kt::Resolve_Locations(Bin(), {}, through_link, Home()).layout, kt::Layout::Installed);
}

TEST_F(Locations_Test, Relative_Workspace_Option_Becomes_Absolute) {
    const QString previous = QDir::currentPath();
    // A relative option is resolved against the current folder at the time of the call, so the
    // root is made current only for that call.
    ASSERT_TRUE(QDir::setCurrent(root_.path()));
    const kt::Locations l = kt::Resolve_Locations(Bin(), QStringLiteral("mine/ws"), Installed(), Home());
    QDir::setCurrent(previous);
    EXPECT_EQ(l.workspace_dir, QDir::cleanPath(QDir(root_.path()).absoluteFilePath("mine/ws")));
    EXPECT_TRUE(QDir::isAbsolutePath(l.workspace_dir));
}

TEST_F(Locations_Test, Installed_First_Start_Writes_Only_Into_The_User_Workspace) {
    // A shipped English.lng gives start-up a file to read. The listing of usr taken before
    // start-up must equal the one taken after.
    Write(Shared() + "/LANGUAGE/English.lng", "STR0 = Begin\n");
    const QStringList usr_before = Contents(Path("usr"));
    const kt::Locations l = kt::Resolve_Locations(Bin(), {}, Installed(), Home());

    // Start_Up is expected to create PROJECTS, MASTER and LANGUAGE in the home workspace.
    kt::Workspace ws = kt::Start_Up(l, texts_);
    for (const char* folder : {"PROJECTS", "MASTER", "LANGUAGE"}) {
        EXPECT_TRUE(QFileInfo(Home() + "/" + folder).isDir()) << folder;
    }
    EXPECT_EQ(ws.Projects_Dir(), Home() + "/PROJECTS");
    EXPECT_EQ(ws.Language_Dirs(), (QStringList{Home() + "/LANGUAGE", Shared() + "/LANGUAGE"}));
    ws.Set_Active_Configuration(QStringLiteral("Plant"));
    // Save_Setting writes Zelkor.xml into the workspace, and reading it back gives the active
    // configuration as project name.
    ASSERT_TRUE(ws.Save_Setting().ok());
    EXPECT_TRUE(QFileInfo(Home() + "/Zelkor.xml").isFile());
    EXPECT_EQ(kt::Read_Settings(Home() + "/Zelkor.xml").project_name, QStringLiteral("Plant"));

    // Nothing appeared in the install prefix.
    EXPECT_EQ(Contents(Path("usr")), usr_before);
}

TEST_F(Locations_Test, Portable_Start_Keeps_Everything_Beside_The_Executable_Unless_Told) {
    // Without an option, the settings and PROJECTS land beside the executable and the home folder
    // stays empty.
    kt::Workspace ws = kt::Start_Up(kt::Resolve_Locations(Portable(), {}, Installed(), Home()), texts_);
    ASSERT_TRUE(ws.Save_Setting().ok());
    EXPECT_TRUE(QFileInfo(Portable() + "/Zelkor.xml").isFile());
    EXPECT_TRUE(QFileInfo(Portable() + "/PROJECTS").isDir());
    EXPECT_TRUE(Contents(Home()).isEmpty());

    // --workspace moves the user's files; the executable's folder is only read.
    const QString chosen = Path("chosen");
    ASSERT_TRUE(QDir().mkpath(chosen));
    const QStringList portable_before = Contents(Portable());
    // The second start uses chosen as the workspace. Listing Portable before and after shows
    // nothing new was written beside the executable.
    ws = kt::Start_Up(kt::Resolve_Locations(Portable(), chosen, Installed(), Home()), texts_);
    ASSERT_TRUE(ws.Save_Setting().ok());
    EXPECT_TRUE(QFileInfo(chosen + "/Zelkor.xml").isFile());
    EXPECT_TRUE(QFileInfo(chosen + "/MASTER").isDir());
    EXPECT_EQ(Contents(Portable()), portable_before);
    EXPECT_TRUE(Contents(Home()).isEmpty());
}

TEST_F(Locations_Test, User_Language_File_Wins_Over_The_Shipped_One) {
    // The user LANGUAGE folder is made by hand because Start_Up has not run yet.
    ASSERT_TRUE(QDir().mkpath(Home() + "/LANGUAGE"));
    Write(Shared() + "/LANGUAGE/Deutsch.lng", "STR0 = Anfang\nSTR1 = Schritt 1\n");
    Write(Shared() + "/LANGUAGE/Italiano.lng", "STR0 = Inizio\n");
    // The user's Deutsch has only STR0, so slot 1 shows whether the shipped Deutsch was mixed in.
    Write(Home() + "/LANGUAGE/Deutsch.lng", "STR0 = Mein Anfang\n");
    const kt::Locations l = kt::Resolve_Locations(Bin(), {}, Installed(), Home());

    const struct {
        const char* setting;
        const char* language;
        const char* text0;
        const char* text1;
    } cases[] = {
        {"Deutsch", "Deutsch", "Mein Anfang", "Step 1"},  // the user's file, whole: no mix with the shipped one
        {"Italiano", "Italiano", "Inizio", "Step 1"},     // only shipped
        {"Klingon", "English", "Begin", "Step 1"},        // neither: English defaults
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        kt::Settings s;
        s.language = QString::fromLatin1(c.setting);
        // The settings are rewritten before each start so Start_Up reads this language. An unknown
        // language comes back as English in the current settings.
        ASSERT_TRUE(kt::Write_Settings(Home() + "/Zelkor.xml", s).ok());
        const kt::Workspace ws = kt::Start_Up(l, texts_);
        EXPECT_EQ(ws.Current_Settings().language, QString::fromLatin1(c.language));
        // texts_ is shared by all cases, so each start must reset it; otherwise the Italiano case
        // would keep the previous case's text.
        EXPECT_EQ(texts_.Text(0), QString::fromUtf8(c.text0));
        EXPECT_EQ(texts_.Text(1), QString::fromUtf8(c.text1));
    }
}

TEST(Locations, Program_Locations_Use_The_Per_User_Data_Folder_Named_For_The_Program) {
    // Only the folder's last part and that the path is absolute are checked, since the rest
    // depends on the user's environment.
    EXPECT_TRUE(kt::User_Data_Dir().endsWith(QStringLiteral("/kt40815")));
    EXPECT_TRUE(QDir::isAbsolutePath(kt::User_Data_Dir()));
}

}  // namespace
