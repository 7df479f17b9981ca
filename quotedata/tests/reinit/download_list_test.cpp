#include <gtest/gtest.h>

#include "ReinitFakes.h"
#include "sdk/util/DownloadList.h"

using namespace reinittest;

namespace {

class DownloadListTest : public ReinitStage {
protected:
    Veko::SessionHandle Session()
    {
        AddSession(1);
        return env->MarketSession(1);
    }
    // The names that reached "DownloadFile", in order.
    std::vector<std::wstring> Downloaded() const
    {
        std::vector<std::wstring> names;
        for (const std::wstring& event : events.Starting(L"DownloadFile ")) {
            const std::wstring rest = event.substr(13);
            names.push_back(rest.substr(0, rest.find(L' ')));
        }
        return names;
    }
    void SetList(const std::string& body) { fixtures[L"mbsysdnlst.ini"] = body; }
    void Provide(std::initializer_list<std::wstring> names)
    {
        for (const std::wstring& name : names) fixtures[name] = "x";
    }
};

}  // namespace

TEST_F(DownloadListTest, ValuesThatAreNoShortPlainFileNameAreSkipped)
{
    const std::string name31(31, 'n');
    const std::string name32(32, 'm');
    std::string cjk31;
    for (int i = 0; i < 31; ++i) cjk31 += "板";
    // UTF-8 with a byte-order mark; without one the list reads as GBK.
    SetList("\xEF\xBB\xBF[MBSYSCFG]\r\nk1=" + name31 + "\r\nk2=" + name32 + "\r\nk3=../up.ini\r\nk4=a/b.ini\r\nk5=a\\b.ini\r\n" +
            "k6=/abs.ini\r\nk7=..\r\nk8=C:x.ini\r\nk9=\r\nk10=\"quoted.ini\"\r\nk11=" + cjk31 + "\r\n");
    const std::wstring wide31 = platform::Utf8ToWide(name31);
    const std::wstring wideCjk = platform::Utf8ToWide(cjk31);
    Provide({ wide31, L"quoted.ini", wideCjk });

    std::wstring error;
    EXPECT_TRUE(Veko::Utility::DownloadConfigFiles(Session(), true, error));
    EXPECT_EQ(Downloaded(), (std::vector<std::wstring> { L"mbsysdnlst.ini", wide31, L"quoted.ini", wideCjk }));
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(std::filesystem::exists(CfgPath("quoted.ini")));
    EXPECT_FALSE(std::filesystem::exists(m_root / "up.ini"));
}

TEST_F(DownloadListTest, FailedDownloadEndsTheList)
{
    SetList("[MBSYSCFG]\r\na=one.json\r\nb=two.json\r\nc=three.json\r\n");
    Provide({ L"one.json", L"two.json", L"three.json" });
    failing.insert(L"two.json");

    std::wstring error;
    EXPECT_FALSE(Veko::Utility::DownloadConfigFiles(Session(), false, error));
    EXPECT_EQ(error, L"下载two.json失败");
    EXPECT_EQ(Downloaded(), (std::vector<std::wstring> { L"mbsysdnlst.ini", L"one.json", L"two.json" }));
}

TEST_F(DownloadListTest, FailuresBeforeTheListHaveTheirOwnTexts)
{
    std::wstring error;
    EXPECT_FALSE(Veko::Utility::DownloadConfigFiles(Veko::SessionHandle(), true, error));
    EXPECT_EQ(error, L"下载配置文件失败");
    EXPECT_FALSE(Veko::Utility::DownloadBlockFiles(Veko::SessionHandle(), true, error));
    EXPECT_EQ(error, L"下载特色板块失败");

    // No list on the server: nothing else is tried.
    const auto session = Session();
    EXPECT_FALSE(Veko::Utility::DownloadConfigFiles(session, true, error));
    EXPECT_EQ(error, L"下载mbsysdnlst.ini失败");
    EXPECT_EQ(Downloaded(), std::vector<std::wstring> { L"mbsysdnlst.ini" });
}

TEST_F(DownloadListTest, MissingSectionsAreSuccess)
{
    SetList("[Other]\r\na=one.json\r\n");
    std::wstring error;
    const auto session = Session();
    EXPECT_TRUE(Veko::Utility::DownloadConfigFiles(session, true, error));
    EXPECT_TRUE(Veko::Utility::DownloadBlockFiles(session, true, error));
    EXPECT_EQ(Downloaded(), std::vector<std::wstring> { L"mbsysdnlst.ini" });
}

TEST_F(DownloadListTest, SpecialBlockFilesComeFromTheListOnDiskIntoTheBlockFolder)
{
    std::string list = "[MBDATAFILE]\r\n";
    std::vector<std::wstring> names;
    // Key names longer than one read buffer in all.
    for (int i = 0; i < 150; ++i) {
        const std::string name = "block" + std::to_string(i) + ".ini";
        list += "a_rather_long_key_name_" + std::to_string(i) + "=" + name + "\r\n";
        names.push_back(platform::Utf8ToWide(name));
        fixtures[names.back()] = "[x]";
    }
    WriteBytes(CfgPath("mbsysdnlst.ini"), list);

    std::wstring error;
    EXPECT_TRUE(Veko::Utility::DownloadBlockFiles(Session(), false, error));
    EXPECT_EQ(Downloaded(), names);
    EXPECT_TRUE(std::filesystem::exists(CfgPath("Block/block149.ini")));
    EXPECT_EQ(events.Starting(L"DownloadFile block0.ini"),
              std::vector<std::wstring> { L"DownloadFile block0.ini private " + platform::GetCfgFolder() + L"/Block" });
}
