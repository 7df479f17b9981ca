/*
 * Checks where the user service places a program's data folder, how it remembers a chosen one, and
 * how it moves the data to a new one. Each test builds a small program tree in a scratch folder,
 * points XDG_DATA_HOME into it and starts the service against a fake platform. The service's state
 * shows in three places that must agree: the path it returns, the userdatapath entry in
 * userpath.ini, and the link UserDir.lnk beside the program. Starting a second service shows what
 * was kept on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../system/ServiceFakes.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "system/SysMgrService.h"
#include "user/UserMgrService.h"

using servicetest::EnvScope;
using servicetest::Platform;
using servicetest::ReadFile;
using servicetest::ScratchFolder;
using servicetest::WriteFile;
using Veko::Platform::SysMgrService;
using Veko::Platform::UserMgrService;
using Veko::Utility::Handle;

namespace fs = std::filesystem;

namespace {

// The program at T/App/bin/prog, the data folder T/Data, the product "ABC".
class Users : public testing::Test {
protected:
    // The program path, the system service and the product identity must be in place before Start.
    // The identity "ABC" becomes a folder name in the expected paths, and without the system
    // service those paths are empty.
    Users()
    {
        fs::create_directories(T / "App/bin");
        fs::create_directories(T / "App/Cfg");
        platform::SetProgramPathForTesting(Wide(T / "App/bin/prog"));
        m_platform.registry->RegisterAPI(Handle<SysMgrService>(new SysMgrService));
        m_platform.container->SetJPathValue(L"jpath://KRLP/Veko/Product/Info/Identity", Json::Value(L"ABC"));
    }
    // The program path is global to the process, so it is cleared for the tests that follow.
    ~Users() override { platform::SetProgramPathForTesting(L""); }

    static std::wstring Wide(const fs::path& path) { return ScratchFolder::Wide(path); }
    Handle<UserMgrService> Start() { return Handle<UserMgrService>(new UserMgrService); }

    fs::path Link() const { return T / "App/bin/UserDir.lnk"; }
    fs::path UserPathIni() const { return T / "App/Cfg/userpath.ini"; }
    fs::path SysUserPath() const { return T / "Data/ABC/SysUserPath/Veko/prog"; }

    void WriteIni(const fs::path& file, const std::wstring& section, const std::wstring& key, const std::wstring& value)
    {
        WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), Wide(file).c_str());
    }
    std::wstring ReadIni(const fs::path& file, const std::wstring& section, const std::wstring& key)
    {
        wchar_t buffer[1024] {};
        GetPrivateProfileStringW(section.c_str(), key.c_str(), L"<none>", buffer, 1024, Wide(file).c_str());
        return buffer;
    }

    // Members are built in this order: the folder must exist before m_xdg uses it, and the
    // variable is set before the platform is made.
    ScratchFolder T;
    EnvScope m_xdg { "XDG_DATA_HOME", (T / "Data").string() };
    Platform m_platform;
};

}  // namespace

TEST_F(Users, FirstStartUsesTheSystemUserPathAndLinksIt)
{
    const auto users = Start();
    EXPECT_EQ(users->GetUserDataPath(), Wide(SysUserPath()));
    EXPECT_EQ(users->GetUserDataPathFor(Json::Value(), Json::Value()), Wide(SysUserPath()));
    EXPECT_EQ(users->GetSysUserPath(), Wide(SysUserPath()));
    EXPECT_TRUE(fs::is_directory(SysUserPath()));
    ASSERT_TRUE(fs::is_symlink(Link()));
    EXPECT_EQ(fs::read_symlink(Link()), SysUserPath());

    // A second start keeps the link as it is, wherever it points.
    fs::remove(Link());
    fs::create_symlink("/somewhere/else", Link());
    Start();
    EXPECT_EQ(fs::read_symlink(Link()), "/somewhere/else");
}

TEST_F(Users, ChosenPathAndBrokerComeFromTheConfigurationFolder)
{
    // The broker name takes the place of "Veko" in the default path.
    WriteIni(T / "App/Cfg/Server.ini", L"Identity", L"BrokerName", L"Broker1");
    EXPECT_EQ(Start()->GetUserDataPath(), Wide(T / "Data/ABC/SysUserPath/Broker1/prog"));

    // The client INI store's spelling "UserPath.ini" is the same file.
    WriteIni(T / "App/Cfg/UserPath.ini", L"PATH", L"userdatapath", Wide(T / "Chosen/deep"));
    EXPECT_EQ(Start()->GetUserDataPath(), Wide(T / "Chosen/deep"));
    EXPECT_TRUE(fs::is_directory(T / "Chosen/deep"));
}

TEST_F(Users, TradePathLiesBesideTheProductFolder)
{
    const auto users = Start();
    // Removing the product folder after the start shows that the call creates it again, while the
    // trade folder itself is only named, not created.
    fs::remove_all(T / "Data/ABC");
    EXPECT_EQ(users->GetTradeUserPath(Json::Value()), Wide(T / "Data/TradeUserPath"));
    EXPECT_TRUE(fs::is_directory(T / "Data/ABC"));
    EXPECT_FALSE(fs::exists(T / "Data/TradeUserPath"));

    // A data folder whose parent is missing cannot be made one level at a time.
    EnvScope missing("XDG_DATA_HOME", (T / "No/Data").string());
    EXPECT_EQ(users->GetTradeUserPath(Json::Value()), L"");
}

TEST_F(Users, UserInfoIsFixedButForTheProgramName)
{
    const auto users = Start();
    Json::Value expected(Json::objectValue);
    expected[L"Type"] = L"UserInfo";
    expected[L"Identity"] = L"prog";
    expected[L"Name"] = L"TestName";
    expected[L"UserId"] = L"";
    EXPECT_EQ(users->GetUserInfo(Json::Value()), expected);
    EXPECT_FALSE(users->IsUserSet(Json::Value()));
    EXPECT_EQ(users->GetFullName(), L"Veko.Platform.Service.UserMgrSvc.1");
    EXPECT_EQ(users->GetProperties().at(L"Name"), L"用户管理");
    EXPECT_EQ(users->GetProperties().at(L"Description"), L"提供用户管理服务。");
}

TEST_F(Users, WithoutSystemInformationThePathsAreEmpty)
{
    // The service is registered under a versioned and an unversioned name, and both must go for
    // the lookup to fail.
    m_platform.container->UnregisterService(L"Veko.Platform.Service.SysMgrSvc.1");
    m_platform.container->UnregisterService(L"Veko.Platform.Service.SysMgrSvc");
    const auto users = Start();
    EXPECT_EQ(users->GetUserDataPath(), L"");
    EXPECT_EQ(users->GetSysUserPath(), L"");
    EXPECT_EQ(users->GetTradeUserPath(Json::Value()), L"");
}

TEST_F(Users, MovingCopiesEverythingAndSwitches)
{
    const auto users = Start();
    const fs::path old = SysUserPath();
    // The tree covers what a simple copy loop could lose: hidden names, nested folders, an empty
    // folder, a link, and a file with a zero byte. That content needs an explicit length, because
    // a plain literal would end at the zero.
    WriteFile(old / "a.txt", "A");
    WriteFile(old / ".hidden", "H");
    WriteFile(old / "sub/.deep/x.bin", std::string("\0\1\2", 3));
    WriteFile(old / "sub/y", "Y");
    fs::create_directories(old / "emptydir");
    fs::create_symlink("a.txt", old / "ln");
    WriteFile(T / "New/a.txt", "stale");  // replaced

    users->SetUserDataPath(Wide(T / "New"));
    EXPECT_EQ(users->GetUserDataPath(), Wide(T / "New"));
    EXPECT_EQ(ReadFile(T / "New/a.txt"), "A");
    EXPECT_EQ(ReadFile(T / "New/.hidden"), "H");
    EXPECT_EQ(ReadFile(T / "New/sub/.deep/x.bin"), std::string("\0\1\2", 3));
    EXPECT_EQ(ReadFile(T / "New/sub/y"), "Y");
    EXPECT_TRUE(fs::is_directory(T / "New/emptydir"));
    // The link is copied as a link with its relative target, not replaced by the contents of
    // a.txt.
    EXPECT_EQ(fs::read_symlink(T / "New/ln"), "a.txt");
    EXPECT_EQ(ReadFile(old / "a.txt"), "A");  // the old folder stays
    EXPECT_EQ(ReadIni(UserPathIni(), L"PATH", L"userdatapath"), Wide(T / "New"));
    EXPECT_EQ(fs::read_symlink(Link()), T / "New");
    // A newly started service finds the new folder through userpath.ini.
    EXPECT_EQ(Start()->GetUserDataPath(), Wide(T / "New"));

    // The same path again writes nothing.
    WriteFile(UserPathIni(), "untouched");
    users->SetUserDataPath(Wide(T / "New"));
    EXPECT_EQ(ReadFile(UserPathIni()), "untouched");
}

TEST_F(Users, RefusedMovesChangeNothing)
{
    const auto users = Start();
    WriteFile(SysUserPath() / "a.txt", "A");
    WriteFile(T / "afile", "not a folder");
    fs::create_directories(T / "Clash/a.txt");  // a folder where a file must go
    fs::create_symlink(SysUserPath(), T / "alias");
    const std::wstring before = users->GetUserDataPath();
    // In order: a folder inside the current one, the current one spelled with "/." and "/", a
    // folder inside it reached through a link, a path below a regular file, a name longer than the
    // usual 255-byte limit, a target where a folder blocks a file, and an empty path.
    const std::wstring cases[] = {
        Wide(SysUserPath() / "inner"),
        Wide(SysUserPath()) + L"/.",
        Wide(SysUserPath()) + L"/",
        Wide(T / "alias/inner"),
        Wide(T / "afile/sub"),
        Wide(T.path()) + L"/" + std::wstring(300, L'n'),
        Wide(T / "Clash"),
        L"",
    };
    // One service takes all the cases in turn, so each refusal must also leave it fit for the
    // next.
    for (const std::wstring& target : cases) {
        SCOPED_TRACE(platform::WideToUtf8(target.substr(0, 120)));
        users->SetUserDataPath(target);
        EXPECT_EQ(users->GetUserDataPath(), before);
        // The INI file is first written by a successful move, so its absence shows that none was
        // recorded.
        EXPECT_FALSE(fs::exists(UserPathIni()));
        EXPECT_EQ(fs::read_symlink(Link()), SysUserPath());
    }
    EXPECT_FALSE(fs::exists(SysUserPath() / "inner"));
}

TEST_F(Users, BadUserPathFiles)
{
    // Without a readable entry the system path is used, and of two entries with the same key the
    // first wins. The 10,000-character name comes back whole, although common file systems cannot
    // hold a folder of that name.
    struct Case {
        std::string body;
        std::wstring expected;
    } const cases[] = {
        { std::string("\xff\xfe\x00\xd8garbage\x01\x02[PATH\n=\n", 20), Wide(SysUserPath()) },
        { "[PATH]\nuserdatapath=" + (T / "First").string() + "\nuserdatapath=" + (T / "Second").string() + "\n",
          Wide(T / "First") },
        { "[PATH]\nuserdatapath=" + (T / std::string(10000, 'v')).string() + "\n",
          Wide(T / std::string(10000, 'v')) },
    };
    for (const Case& c : cases) {
        // The file is replaced before each start, because a new service reads the path afresh.
        WriteFile(UserPathIni(), c.body);
        EXPECT_EQ(Start()->GetUserDataPath(), c.expected);
    }
}

// A chosen path that names a file stays a text; a later move has nothing to copy from it.
TEST_F(Users, ChosenPathNamingAFile)
{
    WriteFile(T / "afile", "x");
    WriteIni(UserPathIni(), L"PATH", L"userdatapath", Wide(T / "afile"));
    const auto users = Start();
    EXPECT_EQ(users->GetUserDataPath(), Wide(T / "afile"));
    EXPECT_EQ(ReadFile(T / "afile"), "x");
    // A source that is not a folder does not stop the move; the target is created, recorded and
    // linked as usual.
    users->SetUserDataPath(Wide(T / "Fresh"));
    EXPECT_EQ(users->GetUserDataPath(), Wide(T / "Fresh"));
    EXPECT_TRUE(fs::is_directory(T / "Fresh"));
    EXPECT_EQ(fs::read_symlink(Link()), T / "Fresh");
}
