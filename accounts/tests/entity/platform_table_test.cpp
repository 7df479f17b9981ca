// The trade-middleware platform table: its INI file as a user or the trade simulator writes it,
// the reading's stop and first-entry rules, its limits, and library names that are no bare
// file names.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../../sdk/tests/files/TempFolder.h"
#include "../../../simulators/tests/push/spawned_vksim.h"
#include "entity/billing/Config.h"
#include "sdk/util/CodePage.h"

namespace platformtable_test {

using namespace std::chrono_literals;
using Veko::Account::Config;
using Table = std::map<std::wstring, std::wstring>;

// "<folder>/TradeMidware/EntityAccount.ini" in the ANSI code page, section "平台类别".
void WriteTable(const TempFolder& folder, const std::vector<std::pair<int, std::wstring>>& keys)
{
    std::filesystem::create_directories(folder.Native("TradeMidware"));
    std::wstring text = L"[平台类别]\r\n";
    for (const auto& [n, value] : keys) text += L"PlatForm" + std::to_wstring(n) + L"=" + value + L"\r\n";
    folder.Write("TradeMidware/EntityAccount.ini", WideToAnsi(text.c_str()));
}

Table Loaded(const TempFolder& folder)
{
    Config config;
    EXPECT_TRUE(config.Load(folder.Path("")));
    return config.GetTable();
}

TEST(PlatformTableTest, TheReadingStopsAtTheFirstKeyWithoutALibraryAndTheFirstEntryOfATypeWins)
{
    TempFolder folder;
    WriteTable(folder, { { 1, L" 201 , VKTradeAPI_Sim.dll ,x" }, { 2, L"201,Other.dll" }, { 4, L"202,Late.dll" } });
    Config config;
    config.Load(folder.Path(""));
    EXPECT_EQ(config.GetTable(), (Table { { L"201", L"VKTradeAPI_Sim.dll" } }));
    std::wstring library;
    EXPECT_TRUE(config.Find(L"201", library));
    EXPECT_EQ(library, L"VKTradeAPI_Sim.dll");
    EXPECT_FALSE(config.Find(L"202", library));
    EXPECT_FALSE(config.Find(L"20", library));
    EXPECT_EQ(library, L"VKTradeAPI_Sim.dll");
}

TEST(PlatformTableTest, ValuesAreCutAtTheirLimitsAndTextOutsideAsciiSurvives)
{
    const std::wstring longType(40, L'7'), longName(300, L'n');
    struct Row {
        std::vector<std::pair<int, std::wstring>> keys;
        Table table;
    };
    const Row rows[] = {
        // The value is read to 260 characters, the library kept to 127.
        { { { 1, L"401," + longName } }, { { L"401", std::wstring(127, L'n') } } },
        { { { 1, longType + L",a.dll" } }, { { std::wstring(31, L'7'), L"a.dll" } } },
        { { { 1, L"501" }, { 2, L"502,b.dll" } }, {} },
        { { { 1, L"501," }, { 2, L"502,b.dll" } }, {} },
        { { { 1, L"期货,交易接口.dll" } }, { { L"期货", L"交易接口.dll" } } },
        { { { 1, L",c.dll" } }, { { L"", L"c.dll" } } },
    };
    for (const Row& row : rows) {
        TempFolder folder;
        WriteTable(folder, row.keys);
        EXPECT_EQ(Loaded(folder), row.table) << WideToUtf8(row.keys[0].second);
    }
}

TEST(PlatformTableTest, ALibraryThatIsNoBareFileNameIsSkippedAndTheReadingGoesOn)
{
    TempFolder folder;
    WriteTable(folder, { { 1, L"301,../evil.dll" },
                         { 2, L"302,lib/x.dll" },
                         { 3, L"303,C:\\Trade\\x.dll" },
                         { 4, L"304,..dll" },
                         { 5, L"301,good.dll" } });
    EXPECT_EQ(Loaded(folder), (Table { { L"301", L"good.dll" } }));
}

TEST(PlatformTableTest, AFolderWithoutTheFileGivesAnEmptyTableAndALoadEmptiesTheOldOne)
{
    TempFolder folder, empty;
    WriteTable(folder, { { 1, L"201,a.dll" } });
    Config config;
    config.Load(folder.Path(""));
    ASSERT_EQ(config.GetTable().size(), 1u);
    EXPECT_TRUE(config.Load(empty.Path("")));
    EXPECT_TRUE(config.GetTable().empty());
}

TEST(PlatformTableTest, TheFileTheTradeSimulatorInstallsNamesItsStandIn)
{
    TempFolder root;
    simtest::SpawnedVksim sim({ "trade", "--clock", "manual", "--install-root", root.Native("") });
    ASSERT_TRUE(sim.Started());
    const std::string ready = sim.ReadLine(10s);
    ASSERT_EQ(ready.rfind("READY trade ", 0), 0u) << ready;
    Config config;
    config.Load(root.Path("Cfg"));
    EXPECT_EQ(config.GetTable(), (Table { { L"901", L"VKTradeAPI_Sim.dll" } }));
}

}  // namespace platformtable_test
