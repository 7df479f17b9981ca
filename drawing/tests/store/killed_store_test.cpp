// A process rewriting drawings through the store, killed with SIGKILL at random instants: the
// file stays a sound database whose every row is the old or the new record, a new start loads
// them all, and the counter it never saved hands out no identity a row has.
#include <random>
#include <set>

#include "StoreFixture.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/manager/LineKitMgr.h"
#include "sdk/json/reader.h"
#include "veko_killed_child.h"

namespace {

using namespace storetest;

constexpr int kKills = 60;
constexpr int kDrawings = 100;
const std::wstring kKey = L"2000,rb2705,KLine_Day,KLine";

std::wstring IdentityOf(int i)
{
    return L"角度线_" + std::to_wstring(i + 1);
}

// Rewrites every drawing in turn, the marks alternating, until killed.
[[noreturn]] void RewriteForEver(LineKitDbMgr& store)
{
    for (int round = 0;; ++round)
        for (int i = 0; i < kDrawings; ++i)
            store.SaveEntity(kKey, IdentityOf(i), Record(IdentityOf(i), round % 2 ? L"b" : L"a", 4096));
}

using KilledStore = StoreTest;

TEST_F(KilledStore, EveryRowIsOldOrNewAfterAKill)
{
    {
        LineKitDbMgr store;
        ASSERT_TRUE(store.OnInit());
        for (int i = 0; i < kDrawings; ++i) store.SaveEntity(kKey, IdentityOf(i), Record(IdentityOf(i), L"a", 4096));
        store.Close();
    }
    std::mt19937 random(2027);
    std::uniform_int_distribution<int> pauseUs(0, 30000);
    std::set<std::wstring> marksSeen;
    for (int kill = 0; kill < kKills; ++kill) {
        ASSERT_TRUE(vekotest::KillChildAfter(static_cast<useconds_t>(pauseUs(random)), [] {
            LineKitDbMgr store;
            store.OnInit();
            RewriteForEver(store);
        }));

        ASSERT_EQ(Rows(File(), L"PRAGMA integrity_check", 1), std::vector<std::wstring> { L"ok" }) << kill;
        const auto rows = Rows(File(), L"SELECT idEntity, context FROM LineKit ORDER BY idEntity", 2);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kDrawings)) << kill;
        for (const std::wstring& row : rows) {
            const std::wstring identity = row.substr(0, row.find(L'|'));
            Json::Value record;
            ASSERT_TRUE(Json::Reader().parse(row.substr(row.find(L'|') + 1), record, false)) << kill;
            EXPECT_EQ(record[L"Identity"].asString(), identity);
            const std::wstring markText = record[L"Mark"].asString();
            EXPECT_TRUE(markText == L"a" || markText == L"b") << kill;
            EXPECT_EQ(record[L"Fill"].asString().size(), 4096u);
            marksSeen.insert(markText);
        }
    }
    EXPECT_EQ(marksSeen.size(), 2u) << "the kills landed among the rewrites";

    // A new start loads every drawing; the counter was never saved, yet no row is written over.
    drawingtest::ManagerStage manager;
    manager.users->dataPath = folder.wstring();
    LineKitDbMgr::NextId() = 0;
    Veko::LineKit::LineKitMgr* const lines = Veko::LineKit::LineKitMgr::GetInstance();
    lines->OnInit();
    ASSERT_TRUE(lines->GetChartDataListAt(0));
    EXPECT_EQ(lines->GetChartDataListAt(0)->GetCount(), static_cast<unsigned>(kDrawings));
    EXPECT_FALSE(lines->GetChartDataListAt(1));
    EXPECT_EQ(LineKitDbMgr::NextId(), 0);
    const auto drawing = std::make_shared<Veko::LineKit::EntGeneral>(L"角度线");
    EXPECT_EQ(drawing->GetIdentity(), L"角度线_101");
}

}  // namespace
