// The download list's reader over a list file in a scratch installation, and the downloads
// through a session that records what it is asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../quotecom/tests/support/idle_session.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/util/DownloadList.h"

namespace fs = std::filesystem;

namespace {

using Veko::Utility::Handle;

// "DownloadFile" succeeds for every name except those in `failing`; each call is kept as
// "name folder public|private".
class ListSession : public quotetest::IdleSession {
public:
    bool CallFunction(const Json::Value& function, const Json::Value& params, const Json::Value& options) override
    {
        if (function.asString() != L"DownloadFile" || !options.isNull()) return false;
        const std::wstring name = params[L"FileName"].asString();
        calls.push_back(name + L" " + params[L"SavePath"].asString() + (params[L"PublicFile"].asBool() ? L" public" : L" private"));
        return failing != name;
    }
    std::vector<std::wstring> calls;
    std::wstring failing;
};

class DownloadList : public ::testing::Test {
protected:
    DownloadList()
    {
        char pattern[] = "/tmp/veko_dnlist_XXXXXX";
        m_root = mkdtemp(pattern);
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "Cfg");
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((m_root / "bin").string()));
    }
    ~DownloadList() override
    {
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    void WriteList(const std::string& bytes) { std::ofstream(m_root / "Cfg" / "mbsysdnlst.ini", std::ios::binary) << bytes; }
    std::wstring Cfg() const { return platform::Utf8ToWide((m_root / "Cfg").string()); }

    Handle<ListSession> session { new ListSession };

private:
    fs::path m_root;
};

}  // namespace

TEST(DownloadableName, OnlyAShortPlainNameOfOneFile)
{
    struct Case {
        std::wstring value;
        bool downloadable;
    };
    const Case cases[] = {
        { std::wstring(31, L'n'), true },
        { std::wstring(32, L'n'), false },
        { std::wstring(30, L'板') + L"x", true },
        // A character beyond the basic plane is two UTF-16 units.
        { std::wstring(30, L'n') + L"\U0001F600", false },
        { L"quoted.ini", true },
        { L"", false },
        { L"..", false },
        { L"../up.ini", false },
        { L"a/b.ini", false },
        { L"a\\b.ini", false },
        { L"..\\Components\\libZRSvc.so", false },
        { L"/abs.ini", false },
        { L"C:x.ini", false },
        { std::wstring(L"a\0b.ini", 7), false },
        { L"*.ini", false },
        { L"block?.ini", false },
    };
    for (const Case& c : cases) EXPECT_EQ(Veko::Utility::IsDownloadableName(c.value), c.downloadable) << platform::WideToUtf8(c.value);
}

TEST_F(DownloadList, ReadsEveryKeyOfALongSectionAndKeepsOnlyFetchableValues)
{
    std::string list = "[MBSYSCFG]\r\n";
    std::vector<std::wstring> expected;
    // Key names of more than 1024 characters in all, one of them longer than a whole buffer.
    list += std::string(1100, 'k') + "=first.ini\r\n";
    expected.push_back(L"first.ini");
    for (int i = 0; i < 60; ++i) {
        const std::string name = "f" + std::to_string(i) + ".ini";
        list += "key_number_" + std::to_string(i) + "=" + name + "\r\n";
        expected.push_back(platform::Utf8ToWide(name));
    }
    // Of keys that repeat (in any case) the first counts, as a read by name finds it; a bare
    // key has no value.
    list += "long=" + std::string(600, 'x') + "\r\nwild=*.ini\r\nup=..\r\nempty=\r\nkey_number_3=again.ini\r\n" +
            "KEY_NUMBER_4=again.ini\r\nbare\r\nbare=late.ini\r\n[MBDATAFILE]\r\nb=block.ini\r\n";
    WriteList(list);
    EXPECT_EQ(Veko::Utility::ReadDownloadList(L"MBSYSCFG"), expected);
    EXPECT_EQ(Veko::Utility::ReadDownloadList(L"MBDATAFILE"), std::vector<std::wstring> { L"block.ini" });
    EXPECT_TRUE(Veko::Utility::ReadDownloadList(L"Missing").empty());
}

TEST_F(DownloadList, AHugeListIsReadWholeAndInOrder)
{
    std::string list = "[MBDATAFILE]\r\n";
    for (int i = 0; i < 5000; ++i) list += "k" + std::to_string(i) + "=b" + std::to_string(i) + ".ini\r\n";
    WriteList(list);
    const auto names = Veko::Utility::ReadDownloadList(L"MBDATAFILE");
    ASSERT_EQ(names.size(), 5000u);
    EXPECT_EQ(names.front(), L"b0.ini");
    EXPECT_EQ(names.back(), L"b4999.ini");
}

TEST_F(DownloadList, ReportsEachListedFileBeforeItIsFetchedAndStopsAtTheFirstFailure)
{
    WriteList("[MBSYSCFG]\r\na=one.json\r\nb=two.json\r\nc=three.json\r\n[MBDATAFILE]\r\nx=b1.ini\r\n");
    session->failing = L"two.json";
    std::vector<std::wstring> reported;
    std::wstring error;
    const auto report = [&](const std::wstring& name) { reported.push_back(name); };
    EXPECT_FALSE(Veko::Utility::DownloadConfigFiles(session, false, error, report));
    EXPECT_EQ(error, L"下载two.json失败");
    // The list itself is not reported.
    EXPECT_EQ(reported, (std::vector<std::wstring> { L"one.json", L"two.json" }));
    EXPECT_EQ(session->calls, (std::vector<std::wstring> { L"mbsysdnlst.ini " + Cfg() + L" private", L"one.json " + Cfg() + L" private",
                                                          L"two.json " + Cfg() + L" private" }));

    session->calls.clear();
    reported.clear();
    EXPECT_TRUE(Veko::Utility::DownloadBlockFiles(session, true, error, report));
    EXPECT_EQ(reported, std::vector<std::wstring> { L"b1.ini" });
    EXPECT_EQ(session->calls, std::vector<std::wstring> { L"b1.ini " + Cfg() + L"/Block public" });
}
