#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../shellkit/TempFolder.h"
#include "clientini/ClientIniFiles.h"
#include "platform/ini.h"

using Veko::Platform::ClientIniFile;
using Veko::Platform::ClientIniFiles;

namespace {

class ClientIniTest : public testing::Test {
protected:
    ClientIniTest()
    {
        ClientIniFiles::Destroy();
        m_files = ClientIniFiles::Instance();
        m_files->SetFolder(L"..\\cfg");
        std::filesystem::create_directories(m_install.Root() / "Cfg" / "Default");
    }
    ~ClientIniTest() override { ClientIniFiles::Destroy(); }

    void User(const std::string& name, const std::string& text) const { m_install.WriteCfgFile(name, text); }
    void Defaults(const std::string& name, const std::string& text) const { m_install.WriteCfgFile("Default/" + name, text); }
    std::string UserText(const std::string& name) const
    {
        std::ifstream in(m_install.Root() / "Cfg" / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    shellkit::InstallFolder m_install;
    std::shared_ptr<ClientIniFiles> m_files;
};

TEST_F(ClientIniTest, ReadsTakeTheUserCopysNonEmptyValueElseTheDefaults)
{
    User("Server.ini", "[S]\r\nuser=7\r\nempty=\r\nboth=8\r\n");
    Defaults("Server.ini", "[S]\r\nempty=3\r\nboth=9\r\ndefaults=4\r\n");
    struct Case {
        const wchar_t* key;
        int expected;
    };
    for (const Case c : { Case { L"user", 7 }, Case { L"empty", 3 }, Case { L"both", 8 }, Case { L"defaults", 4 },
                          Case { L"missing", -5 } }) {
        EXPECT_EQ(m_files->GetInt(ClientIniFile::Server, L"S", c.key, -5), c.expected) << c.key;
        EXPECT_EQ(m_files->GetString(ClientIniFile::Server, L"S", c.key, L"-5"), std::to_wstring(c.expected)) << c.key;
    }
    // Without a defaults copy an empty user value gives the caller's default.
    User("AuthSites.ini", "[S]\r\nempty=\r\n");
    EXPECT_EQ(m_files->GetInt(ClientIniFile::AuthSites, L"S", L"empty", 11), 11);
    EXPECT_EQ(m_files->GetInt(static_cast<ClientIniFile>(9), L"S", L"user", 12), 12);
}

TEST_F(ClientIniTest, WritesDropValuesEqualToTheDefaults)
{
    Defaults("Server.ini", "[S]\r\nint=5\r\ntext=abc\r\n");
    m_files->SetInt(L"S", L"int", 6);
    m_files->SetString(L"S", L"text", L"abd");
    m_files->SetInt(L"S", L"other", -3);
    EXPECT_EQ(UserText("Server.ini"), "[S]\r\nint=6\r\ntext=abd\r\nother=-3\r\n");

    m_files->SetInt(L"S", L"int", 5);
    m_files->SetString(L"S", L"text", L"abc");
    // Without a defaults value an empty text removes the key too.
    m_files->SetString(L"S", L"other", L"");
    EXPECT_EQ(UserText("Server.ini").find("int"), std::string::npos);
    EXPECT_EQ(UserText("Server.ini").find("text"), std::string::npos);
    EXPECT_EQ(UserText("Server.ini").find("other"), std::string::npos);
    EXPECT_EQ(m_files->GetInt(ClientIniFile::Server, L"S", L"int", 0), 5);
}

TEST_F(ClientIniTest, RosterValuesAreReadOnce)
{
    User("SvcRoster.ini", "[T]\r\nFee=1\r\n");
    EXPECT_EQ(m_files->GetCachedRosterString(L"T", L"Fee", L"d"), L"1");
    User("SvcRoster.ini", "[T]\r\nFee=2\r\n");
    EXPECT_EQ(m_files->GetCachedRosterString(L"T", L"Fee", L"other"), L"1");
    EXPECT_EQ(m_files->GetCachedRosterString(L"T", L"Missing", L"d"), L"d");
    EXPECT_EQ(m_files->GetCachedRosterString(L"T", L"Missing", L"e"), L"d");
    // A new store after the old one went reads the file again.
    ClientIniFiles::Destroy();
    EXPECT_EQ(ClientIniFiles::Instance()->GetFolder(), L"");
    ClientIniFiles::Instance()->SetFolder(L"..\\cfg");
    EXPECT_EQ(ClientIniFiles::Instance()->GetCachedRosterString(L"T", L"Fee", L"d"), L"2");
}

TEST_F(ClientIniTest, ListsHonourQuotesAndLongValuesReadWhole)
{
    const std::string longValue(2000, 'v');
    User("AuthSites.ini", "[A]\r\nList=a;'b;c';;d\r\nLong=" + longValue + "\r\n");
    EXPECT_EQ(m_files->GetStringList(L"A", L"List", L"", L";"), (std::vector<std::wstring> { L"a", L"b;c", L"d" }));
    EXPECT_TRUE(m_files->GetStringList(L"A", L"None", L"", L",").empty());
    EXPECT_EQ(m_files->GetString(ClientIniFile::AuthSites, L"A", L"Long", L""), std::wstring(2000, L'v'));
}

TEST_F(ClientIniTest, FoldersLieBelowTheProgramFolderAndFileNamesIgnoreCase)
{
    std::filesystem::remove_all(m_install.Root() / "Cfg");
    m_files->SetFolder(L"..\\cfg\\user");
    m_files->EnsureFolders();
    EXPECT_TRUE(std::filesystem::is_directory(m_install.Root() / "Cfg" / "backup"));
    EXPECT_TRUE(std::filesystem::is_directory(m_install.Root() / "Cfg" / "user"));

    m_files->SetFolder(L"..\\cfg");
    User("userpath.ini", "[P]\r\nk=v\r\n");
    EXPECT_EQ(m_files->GetString(ClientIniFile::UserPath, L"P", L"k", L""), L"v");
    EXPECT_EQ(m_files->UserCopyPath(ClientIniFile::Server), (m_install.Root() / "Cfg" / "Server.ini").wstring());
}

}  // namespace
