// The start-up sequence in a folder of its own, and the active configuration.
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class Start_Up : public ::testing::Test {
protected:
    QString Exe_Dir() const { return dir_.path(); }
    QString In_Exe_Dir(const QString& name) const { return dir_.filePath(name); }

    void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void Write_Settings(const QString& projectname, const QString& language) {
        kt::Settings s;
        s.project_name = projectname;
        s.language = language;
        ASSERT_TRUE(kt::Write_Settings(In_Exe_Dir(QStringLiteral("Zelkor.xml")), s).ok());
    }

    QTemporaryDir dir_;
    kt::Text_Table texts_;
};

TEST_F(Start_Up, First_Start_In_An_Empty_Folder) {
    const kt::Workspace ws = kt::Start_Up(Exe_Dir(), texts_);
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"}) {
        EXPECT_TRUE(QFileInfo(In_Exe_Dir(QString::fromLatin1(folder))).isDir()) << folder;
    }
    EXPECT_EQ(ws.Master_Dir(), In_Exe_Dir(QStringLiteral("MASTER")));
    EXPECT_EQ(ws.Projects_Dir(), In_Exe_Dir(QStringLiteral("PROJECTS")));
    EXPECT_EQ(ws.Language_Dir(), In_Exe_Dir(QStringLiteral("LANGUAGE")));
    EXPECT_EQ(ws.Current_Settings(), kt::Settings{});
    EXPECT_FALSE(ws.Has_Active_Configuration());
    EXPECT_TRUE(ws.Active_Conf_Name().isEmpty());
    EXPECT_TRUE(ws.Active_Configuration().ParGen.isEmpty());
    EXPECT_FALSE(ws.Update_Timer_Enabled());
    EXPECT_EQ(texts_.size(), kt::Text_Table_Size);
    EXPECT_EQ(texts_.Text(9), QStringLiteral("None Configuration Opened "));

    ASSERT_TRUE(ws.Save_Setting().ok());
    EXPECT_EQ(kt::Read_Settings(ws.Settings_Path()), kt::Settings{});
}

TEST_F(Start_Up, Missing_Configuration_Folder_Keeps_The_Name_For_A_Later_Start) {
    Write_Settings(QStringLiteral("Plant A"), QStringLiteral("English"));
    kt::Workspace ws = kt::Start_Up(Exe_Dir(), texts_);
    EXPECT_EQ(ws.Active_Conf_Name(), QStringLiteral("Plant A"));
    EXPECT_FALSE(ws.Has_Active_Configuration());
    EXPECT_TRUE(ws.Active_Configuration().ParGen.isEmpty());
    ASSERT_TRUE(ws.Save_Setting().ok());
    EXPECT_EQ(kt::Read_Settings(ws.Settings_Path()).project_name, QStringLiteral("Plant A"));

    // The folder reappears: the configuration is active again.
    ASSERT_TRUE(QDir(ws.Projects_Dir()).mkdir(QStringLiteral("Plant A")));
    ws = kt::Start_Up(Exe_Dir(), texts_);
    const QString conf_dir = In_Exe_Dir(QStringLiteral("PROJECTS/Plant A"));
    EXPECT_EQ(ws.Active_Configuration().Folder, conf_dir);
    EXPECT_EQ(ws.Active_Configuration().ParGen, conf_dir + QStringLiteral("/ParGen.xml"));
    EXPECT_EQ(ws.Active_Configuration().Receive_Frame, conf_dir + QStringLiteral("/Receive_Frame.xml"));
    EXPECT_EQ(ws.Active_Configuration().Send_Frame, conf_dir + QStringLiteral("/Send_Frame.xml"));
}

TEST_F(Start_Up, Unsafe_Configuration_Name_Never_Activates_And_Is_Kept) {
    // Folders these names would reach if they were joined blindly.
    ASSERT_TRUE(QDir(Exe_Dir()).mkdir(QStringLiteral("Outside")));
    ASSERT_TRUE(QDir(Exe_Dir()).mkpath(QStringLiteral("PROJECTS/a/b")));
    for (const char* name : {"../Outside", "..", ".", "a/b", "a\\b"}) {
        SCOPED_TRACE(name);
        Write_Settings(QString::fromLatin1(name), QStringLiteral("English"));
        kt::Workspace ws = kt::Start_Up(Exe_Dir(), texts_);
        EXPECT_FALSE(ws.Has_Active_Configuration());
        EXPECT_TRUE(ws.Active_Configuration().ParGen.isEmpty());
        ws.Set_Active_Configuration(ws.Active_Conf_Name());
        EXPECT_FALSE(ws.Has_Active_Configuration());
        ASSERT_TRUE(ws.Save_Setting().ok());
        EXPECT_EQ(kt::Read_Settings(ws.Settings_Path()).project_name, QString::fromLatin1(name));
    }
}

TEST_F(Start_Up, Missing_Or_Unsafe_Language_Becomes_English_In_The_Next_Save) {
    // A language file outside LANGUAGE that an unsafe name would reach.
    Write(In_Exe_Dir(QStringLiteral("Evil.lng")), "STR0 = evil\n");
    for (const char* language : {"Klingon", "../Evil", ""}) {
        SCOPED_TRACE(language);
        Write_Settings(QString(), QString::fromLatin1(language));
        const kt::Workspace ws = kt::Start_Up(Exe_Dir(), texts_);
        EXPECT_EQ(ws.Current_Settings().language, QStringLiteral("English"));
        EXPECT_EQ(texts_.Text(0), QStringLiteral("Begin"));
        ASSERT_TRUE(ws.Save_Setting().ok());
        EXPECT_EQ(kt::Read_Settings(ws.Settings_Path()).language, QStringLiteral("English"));
    }
}

TEST_F(Start_Up, Language_Of_The_Settings_Is_Loaded) {
    ASSERT_TRUE(QDir(Exe_Dir()).mkdir(QStringLiteral("LANGUAGE")));
    Write(In_Exe_Dir(QStringLiteral("LANGUAGE/Italiano.lng")), "STR0 = Inizio\n");
    Write_Settings(QString(), QStringLiteral("Italiano"));
    const kt::Workspace ws = kt::Start_Up(Exe_Dir(), texts_);
    EXPECT_EQ(ws.Current_Settings().language, QStringLiteral("Italiano"));
    EXPECT_EQ(texts_.Text(0), QStringLiteral("Inizio"));
    EXPECT_EQ(texts_.Text(1), QStringLiteral("Step 1"));
}

TEST_F(Start_Up, Partial_Settings_File_Fills_The_Rest_With_Defaults) {
    Write(In_Exe_Dir(QStringLiteral("Zelkor.xml")),
          "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
          "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    const kt::Workspace ws = kt::Start_Up(Exe_Dir(), texts_);
    EXPECT_TRUE(ws.Update_Timer_Enabled());
    EXPECT_EQ(ws.Current_Settings().ip_address, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(ws.Current_Settings().language, QStringLiteral("English"));
    EXPECT_FALSE(ws.Has_Active_Configuration());
}

TEST_F(Start_Up, Folder_That_Cannot_Be_Used_Is_No_Crash_And_Save_Reports_It) {
    const QString missing = In_Exe_Dir(QStringLiteral("gone/deeper"));
    const kt::Workspace ws = kt::Start_Up(missing, texts_);
    // Only one level is created, so nothing appears under a missing folder.
    EXPECT_FALSE(QFileInfo(missing).exists());
    EXPECT_EQ(texts_.Text(0), QStringLiteral("Begin"));
    const kt::Status saved = ws.Save_Setting();
    ASSERT_FALSE(saved.ok());
    EXPECT_FALSE(saved.error().message.isEmpty());
}

TEST(Workspace, Set_Active_Configuration_Derives_Folder_And_Document_Paths) {
    kt::Locations where;
    where.workspace_dir = QStringLiteral("/x");
    kt::Workspace ws(where);
    ws.Set_Active_Configuration(QStringLiteral("Demo"));
    EXPECT_EQ(ws.Active_Configuration().Folder, QStringLiteral("/x/PROJECTS/Demo"));
    EXPECT_EQ(ws.Active_Configuration().Send_Frame, QStringLiteral("/x/PROJECTS/Demo/Send_Frame.xml"));
    ws.Set_Active_Configuration(QString());
    EXPECT_FALSE(ws.Has_Active_Configuration());
    EXPECT_TRUE(ws.Active_Configuration().Send_Frame.isEmpty());
}

TEST_F(Start_Up, First_Start_Copies_The_Examples_Without_Activating_Them) {
    // An examples folder with one configuration, as the build or the
    // installation ships it.
    const QString examples = In_Exe_Dir(QStringLiteral("examples"));
    ASSERT_TRUE(QDir().mkpath(examples + QStringLiteral("/Engine_Gateway")));
    Write(examples + QStringLiteral("/Engine_Gateway/ParGen.xml"), "<Par_Gen/>");
    Write(examples + QStringLiteral("/Engine_Gateway/Receive_Frame.xml"), "<Receive_J1939/>");
    QFile::setPermissions(examples + QStringLiteral("/Engine_Gateway/ParGen.xml"), QFileDevice::ReadOwner);

    const kt::Workspace first = kt::Start_Up(Exe_Dir(), texts_);
    EXPECT_TRUE(first.Projects_Dir_Created());
    ASSERT_TRUE(kt::Copy_Examples(examples, first.Projects_Dir()).ok());
    const QString copy = first.Projects_Dir() + QStringLiteral("/Engine_Gateway");
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("/bin")).isDir());
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("/Receive_Frame.xml")).isFile());
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("/ParGen.xml")).isWritable());
    EXPECT_FALSE(first.Has_Active_Configuration());

    // A later start finds PROJECTS; a configuration of the same name is
    // never overwritten.
    Write(copy + QStringLiteral("/Receive_Frame.xml"), "<mine/>");
    const kt::Workspace second = kt::Start_Up(Exe_Dir(), texts_);
    EXPECT_FALSE(second.Projects_Dir_Created());
    ASSERT_TRUE(kt::Copy_Examples(examples, second.Projects_Dir()).ok());
    QFile kept(copy + QStringLiteral("/Receive_Frame.xml"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("<mine/>"));

    // No examples folder: nothing to copy, no failure.
    EXPECT_TRUE(kt::Copy_Examples(In_Exe_Dir(QStringLiteral("none")), second.Projects_Dir()).ok());
}

// Restores the umask on the way out.
class Umask_Set {
public:
    explicit Umask_Set(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask_Set() { ::umask(saved_); }

private:
    mode_t saved_;
};

mode_t Mode_Of(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The copies are the user's files, made under the user's umask, whatever
// mode the shipped files have (0644 installed, 0444 read-only, 0600).
TEST_F(Start_Up, Copied_Examples_Follow_The_Umask) {
    const QString examples = In_Exe_Dir(QStringLiteral("examples"));
    ASSERT_TRUE(QDir().mkpath(examples + QStringLiteral("/Demo")));
    const struct {
        const char* name;
        mode_t shipped;
    } files[] = {{"ParGen.xml", 0644}, {"Receive_Frame.xml", 0444}, {"Send_Frame.xml", 0600}};
    for (const auto& f : files) {
        const QString path = examples + QStringLiteral("/Demo/") + QLatin1StringView(f.name);
        Write(path, "<x/>");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), f.shipped), 0);
    }
    for (const mode_t mask : {mode_t{002}, mode_t{027}}) {
        SCOPED_TRACE(mask);
        QTemporaryDir projects;
        Umask_Set umask(mask);
        ASSERT_TRUE(kt::Copy_Examples(examples, projects.path()).ok());
        for (const auto& f : files) {
            SCOPED_TRACE(f.name);
            const QString copy = projects.path() + QStringLiteral("/Demo/") + QLatin1StringView(f.name);
            EXPECT_EQ(Mode_Of(copy), 0666 & ~mask);
        }
        EXPECT_EQ(Mode_Of(projects.path() + QStringLiteral("/Demo/bin")), 0777 & ~mask);
    }
}

// A settings file that cannot be read is kept beside it under a name that
// says so, reported once, and the program starts from the defaults; the
// next save writes a new Zelkor.xml and the kept one stays.
TEST_F(Start_Up, Damaged_Settings_Are_Kept_Aside_And_Reported_Once) {
    const QString settings = In_Exe_Dir(QStringLiteral("Zelkor.xml"));
    const QByteArray damaged = "<Conf_Settings><lastproj><projectname>Plant A</lastproj>";
    Write(settings, damaged);
    // An earlier kept file is never overwritten.
    Write(In_Exe_Dir(QStringLiteral("Zelkor.damaged.xml")), "older");

    kt::Workspace ws = kt::Start_Up(Exe_Dir(), texts_);
    EXPECT_EQ(ws.Current_Settings(), kt::Settings{});
    const std::optional<kt::Damaged_Settings> told = ws.Take_Damaged_Settings();
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->path, settings);
    EXPECT_EQ(told->kept_as, In_Exe_Dir(QStringLiteral("Zelkor.damaged-2.xml")));
    EXPECT_FALSE(told->reason.isEmpty());
    EXPECT_FALSE(ws.Take_Damaged_Settings().has_value());  // once

    EXPECT_FALSE(QFileInfo::exists(settings));
    QFile kept(told->kept_as);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    ASSERT_TRUE(ws.Save_Setting().ok());
    EXPECT_EQ(kt::Read_Settings(settings), kt::Settings{});

    // The next start finds a good file and has nothing to tell.
    kt::Workspace next = kt::Start_Up(Exe_Dir(), texts_);
    EXPECT_FALSE(next.Take_Damaged_Settings().has_value());
    EXPECT_TRUE(QFileInfo::exists(In_Exe_Dir(QStringLiteral("Zelkor.damaged-2.xml"))));
    QFile older(In_Exe_Dir(QStringLiteral("Zelkor.damaged.xml")));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "older");
}

// Where it cannot be moved (every name for a kept file is taken), the
// damaged file stays as it is and no save goes over it.
TEST_F(Start_Up, Damaged_Settings_That_Cannot_Be_Moved_Are_Never_Overwritten) {
    const QString settings = In_Exe_Dir(QStringLiteral("Zelkor.xml"));
    Write(settings, "not xml");
    Write(In_Exe_Dir(QStringLiteral("Zelkor.damaged.xml")), "kept");
    for (int n = 2; n <= 99; ++n) {
        Write(In_Exe_Dir(QStringLiteral("Zelkor.damaged-%1.xml").arg(n)), "kept");
    }
    kt::Workspace ws = kt::Start_Up(Exe_Dir(), texts_);
    const std::optional<kt::Damaged_Settings> told = ws.Take_Damaged_Settings();
    ASSERT_TRUE(told.has_value());
    EXPECT_TRUE(told->kept_as.isEmpty());
    EXPECT_FALSE(told->keep_error.isEmpty());
    EXPECT_FALSE(ws.Save_Setting().ok());
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not xml");
}

}  // namespace

namespace {

// Two running programs share Zelkor.xml: one that saves after the other
// wrote the file since it started does not overwrite that.
TEST_F(Start_Up, Settings_Written_By_Another_Program_Since_Start_Up_Are_Not_Overwritten) {
    Write_Settings(QStringLiteral("Plant A"), QStringLiteral("English"));
    const kt::Workspace first = kt::Start_Up(Exe_Dir(), texts_);
    kt::Workspace second = kt::Start_Up(Exe_Dir(), texts_);
    // Its own saves one after the other go through.
    ASSERT_TRUE(first.Save_Setting().ok());
    ASSERT_TRUE(first.Save_Setting().ok());

    kt::Settings changed = second.Current_Settings();
    changed.language = QStringLiteral("Deutsch");
    second.Set_Settings(changed);
    second.Set_Active_Configuration(QStringLiteral("Plant B"));
    // The second read the file before the first saved it again, but the
    // bytes are the same: nothing was lost, so it may save.
    ASSERT_TRUE(second.Save_Setting().ok());

    const kt::Status refused = first.Save_Setting();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, kt::Error_Kind::Changed);
    EXPECT_TRUE(refused.error().message.contains(QStringLiteral("Zelkor.xml")));
    const kt::Settings kept = kt::Read_Settings(first.Settings_Path());
    EXPECT_EQ(kept.language, QStringLiteral("Deutsch"));
    EXPECT_EQ(kept.project_name, QStringLiteral("Plant B"));
}

// A settings record the reader would refuse as too large is not written.
TEST_F(Start_Up, Settings_Above_The_Read_Limit_Are_Not_Written) {
    Write_Settings(QStringLiteral("Plant A"), QStringLiteral("English"));
    kt::Settings huge;
    huge.ip_address = QString(4 * 1024 * 1024, QLatin1Char('<'));
    const kt::Status written = kt::Write_Settings(In_Exe_Dir(QStringLiteral("Zelkor.xml")), huge);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind, kt::Error_Kind::Too_Large);
    EXPECT_EQ(kt::Read_Settings(In_Exe_Dir(QStringLiteral("Zelkor.xml"))).project_name,
              QStringLiteral("Plant A"));
}

}  // namespace
