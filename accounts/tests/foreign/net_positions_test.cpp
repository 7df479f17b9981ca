// Net positions: a trade adds to, reduces, closes or reverses the one position of its contract
// and classification, and opens one when none matches, whatever its open/close flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entity/kinds/NetPositions.h"
#include "sdk/util/JsonConvert.h"

namespace netpositions_test {

using namespace Veko::Account;

Json::Value Positions(const std::wstring& records)
{
    return ParseJsonText(LR"([{"3": "6014", "6": "1", "7": "1"})" + records + L"]");
}

Json::Value Long(const wchar_t* volume, const wchar_t* average)
{
    Json::Value p = ParseJsonText(LR"({"54": "NYMEX", "63": "CL2702", "112": "0", "145": "0"})");
    p[L"135"] = volume;
    p[L"137"] = volume;
    p[L"136"] = average;
    p[L"139"] = average;
    return p;
}

Json::Value Trade(const wchar_t* direction, const wchar_t* openClose, const wchar_t* volume, const wchar_t* price)
{
    Json::Value t = ParseJsonText(LR"({"54": "NYMEX", "63": "CL2702", "66": "T1", "65": "O1"})");
    t[L"112"] = direction;
    t[L"117"] = openClose;
    t[L"113"] = volume;
    t[L"114"] = price;
    return t;
}

std::int32_t TimesTen(const PositionRecord&) { return 10; }

struct NetCase {
    const char* name;
    bool longHeld;              // a long position of 3 at 8 before the trade
    const wchar_t* direction;   // of the trade
    const wchar_t* openClose;
    const wchar_t* volume;
    const wchar_t* price;
    std::vector<std::wstring> events;
    // What the cache holds after it: direction, volume, average, first cost; empty when nothing.
    const wchar_t* direction2;
    const wchar_t* volume2;
    double average;
    double cost;
    bool reduced;
};

TEST(NetPositionsTest, TradesAddReduceCloseReverseAndOpen)
{
    const NetCase cases[] = {
        { "add", true, L"0", L"0", L"2", L"10", { L"Added" }, L"0", L"5", 8.8, 440.0, false },
        { "reduce", true, L"1", L"1", L"1", L"12", { L"Reduced" }, L"0", L"2", 8.0, 160.0, true },
        { "close", true, L"1", L"1", L"3", L"9", { L"Destroyed" }, nullptr, nullptr, 0, 0, false },
        { "reverse", true, L"1", L"1", L"5", L"9", { L"Destroyed", L"Created" }, L"1", L"2", 9.0, 180.0, false },
        { "close with none", false, L"1", L"1", L"2", L"7", { L"Created" }, L"1", L"2", 7.0, 140.0, false },
    };
    for (const NetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value cache = c.longHeld ? Positions(L"," + JsonToFastText(Long(L"3", L"8"))) : Positions(L"");
        Json::Value trade = Trade(c.direction, c.openClose, c.volume, c.price);
        const NetTradeResult result = ApplyNetTrade(cache, trade, TimesTen);
        std::vector<std::wstring> events;
        for (const NetPositionChange& change : result.changes) events.push_back(change.event);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(result.reduced, c.reduced);
        if (!c.direction2) {
            EXPECT_EQ(cache.size(), 1u);
            continue;
        }
        ASSERT_EQ(cache.size(), 2u);
        const PositionRecord p = ParsePositionRecord(cache[1u]);
        EXPECT_EQ(std::wstring(1, wchar_t(p.direction)), c.direction2);
        EXPECT_EQ(std::to_wstring(p.totalVolume), c.volume2);
        EXPECT_EQ(p.availableVolume, p.totalVolume);
        EXPECT_NEAR(p.openAvgPrice, c.average, 1e-9);
        EXPECT_NEAR(p.positionAvgPrice, c.average, 1e-9);
        EXPECT_NEAR(p.openCost, c.cost, 1e-6);
        // The change names the position it left in the cache.
        EXPECT_EQ(result.changes.back().record[L"135"], cache[1u][L"135"]);
    }
}

TEST(NetPositionsTest, ADestroyedPositionIsReportedAsItWasRemoved)
{
    Json::Value cache = Positions(L"," + JsonToFastText(Long(L"3", L"8")));
    Json::Value trade = Trade(L"1", L"1", L"5", L"9");
    const NetTradeResult result = ApplyNetTrade(cache, trade, TimesTen);
    ASSERT_EQ(result.changes.size(), 2u);
    EXPECT_EQ(result.changes[0].record[L"112"], Json::Value(L"0"));
    EXPECT_EQ(result.changes[1].record[L"112"], Json::Value(L"1"));
    // The header's counts stay as the broker sent them.
    EXPECT_EQ(cache[0u][L"3"], Json::Value(L"6014"));
}

TEST(NetPositionsTest, ClassesAndContractsKeepPositionsApart)
{
    Json::Value hedge = Long(L"3", L"8");
    hedge[L"119"] = L"2";
    Json::Value other = Long(L"4", L"8");
    other[L"63"] = L"CL2703";
    Json::Value cache = Positions(L"," + JsonToFastText(other) + L"," + JsonToFastText(hedge));
    Json::Value trade = Trade(L"0", L"0", L"1", L"10");
    trade[L"119"] = L"1";
    const NetTradeResult result = ApplyNetTrade(cache, trade, TimesTen);
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_STREQ(result.changes[0].event, L"Created");
    ASSERT_EQ(cache.size(), 4u);
    EXPECT_EQ(cache[1u][L"135"], Json::Value(L"4"));
    EXPECT_EQ(cache[2u][L"135"], Json::Value(L"3"));

    // A trade without a classification fits the classified position.
    Json::Value plain = Trade(L"0", L"0", L"1", L"10");
    const NetTradeResult added = ApplyNetTrade(cache, plain, TimesTen);
    ASSERT_EQ(added.changes.size(), 1u);
    EXPECT_STREQ(added.changes[0].event, L"Added");
    EXPECT_EQ(cache[2u][L"135"], Json::Value(L"4"));
}

TEST(NetPositionsTest, ATradeWithoutLotsOrACacheThatIsNoArrayIsHandled)
{
    Json::Value cache = Positions(L"," + JsonToFastText(Long(L"3", L"8")));
    const Json::Value before = cache;
    for (const wchar_t* volume : { L"0", L"-2", L"abc" }) {
        Json::Value trade = Trade(L"0", L"0", volume, L"10");
        EXPECT_TRUE(ApplyNetTrade(cache, trade, TimesTen).changes.empty()) << volume;
    }
    EXPECT_EQ(cache, before);

    Json::Value broken(Json::objectValue);
    Json::Value trade = Trade(L"0", L"0", L"1", L"10");
    trade[L"270"] = L"seat";
    const NetTradeResult result = ApplyNetTrade(broken, trade, TimesTen);
    ASSERT_EQ(result.changes.size(), 1u);
    ASSERT_TRUE(broken.isArray());
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[1u][L"270"], Json::Value(L"seat"));
}

}  // namespace netpositions_test
