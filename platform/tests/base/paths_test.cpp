/*
 * Checks how folder and file paths are worked out. Each fixture test builds a scratch tree holding
 * bin/Components and points the program folder at its bin, so expected paths can be written as the
 * scratch root plus a suffix. That override is process-wide, so it is set before each of these
 * tests and cleared after it. The file name check at the end touches no folder and runs without
 * the fixture.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/codec.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps runs going on at the same time out of each other's folder.
        m_root = fs::temp_directory_path() / ("veko_paths_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bin" / "Components");
        SetProgramFolderForTesting(Utf8ToWide((m_root / "bin").string()));
    }
    void TearDown() override
    {
        // An empty name drops the override, so the program folder is the executable's own again.
        SetProgramFolderForTesting(L"");
        fs::remove_all(m_root);
    }
    std::wstring Root() const { return Utf8ToWide(m_root.string()); }
    fs::path m_root;
};

}  // namespace

TEST_F(PathsTest, InstallationFoldersHangOffTheProgramFolder)
{
    EXPECT_EQ(GetProgramFolder(), Root() + L"/bin");
    EXPECT_EQ(GetInstallRoot(), Root());
    // The scratch tree has no configuration folder yet, so this is the spelling used when neither
    // is on disk.
    EXPECT_EQ(GetCfgFolder(), Root() + L"/Cfg");
    EXPECT_EQ(GetLogFolder(), Root() + L"/log");
    EXPECT_EQ(GetDumpFolder(), Root() + L"/Dump");
    EXPECT_EQ(GetComponentsFolder(), Root() + L"/bin/Components");
}

TEST_F(PathsTest, ProgramFolderDefaultsToTheExecutables)
{
    SetProgramFolderForTesting(L"");
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(GetProgramFolder(), Utf8ToWide(exe.parent_path().string()));
}

TEST_F(PathsTest, BackslashPathsJoinAndEitherCfgSpellingIsFound)
{
    EXPECT_EQ(JoinPath(GetProgramFolder(), L"..\\cfg\\Server.ini"), Root() + L"/Cfg/Server.ini");
    EXPECT_EQ(JoinPath(GetProgramFolder(), L".\\Components"), Root() + L"/bin/Components");
    // A leading backslash does not restart at the file system root; the name still lands below the
    // first argument.
    EXPECT_EQ(JoinPath(Root(), L"\\UICfg\\GlobalOptions.json"), Root() + L"/UICfg/GlobalOptions.json");

    // From here the disk decides the spelling: Cfg and CFG resolve to cfg, and strategy to
    // Strategy, while the absent stgyCfg.json keeps the spelling it was given.
    fs::create_directories(m_root / "cfg" / "Strategy");
    EXPECT_EQ(JoinPath(GetProgramFolder(), L"\\..\\Cfg\\strategy\\stgyCfg.json"),
              Root() + L"/cfg/Strategy/stgyCfg.json");
    EXPECT_EQ(GetCfgFolder(), Root() + L"/cfg");
    EXPECT_EQ(ToFileSystemPath(Root() + L"\\CFG\\x.ini"), m_root / "cfg" / "x.ini");
}

TEST_F(PathsTest, UserFoldersFollowXdg)
{
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer; afterwards oldConfig only tells whether
    // the variable was set.
    const std::string saved = oldConfig ? oldConfig : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdgtest/", 1);
    ::setenv("XDG_DATA_HOME", "/tmp/xdgdata", 1);
    EXPECT_EQ(GetUserConfigFolder(), L"/tmp/xdgtest/veko");
    EXPECT_EQ(GetUserDataFolder(), L"/tmp/xdgdata/veko");
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(GetUserDataFolder(), L"/home/someone/.local/share/veko");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
    if (oldConfig) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

TEST(Paths, OutsideFileNamesMustStayInTheirFolder)
{
    for (const wchar_t* good : { L"block.blk", L"\u81EA\u9009.ini", L"a..b", L".hidden" })
        EXPECT_TRUE(IsSafeFileName(good)) << good;
    for (const wchar_t* bad : { L"", L".", L"..", L"../x", L"..\\x", L"a/b", L"a\\b", L"/etc/passwd", L"C:x" })
        EXPECT_FALSE(IsSafeFileName(bad)) << bad;
    // The explicit length keeps the embedded null; built from the pointer alone, the string would
    // be just "a" and pass.
    EXPECT_FALSE(IsSafeFileName(std::wstring(L"a\0b", 3)));
}
