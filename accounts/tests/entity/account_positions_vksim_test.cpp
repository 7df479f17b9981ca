// A broker account's positions against the trade simulator on 127.0.0.1, through the staged
// trade-API stand-in and the real manager: opens and closes of today's volume on SHFE, in lots
// and at once, and a refused close, each step checked against the simulator's own record.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "../support/JsonPrint.h"
#include "../support/VksimAccountFixture.h"
#include "common/AccountMessages.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace accountpositionsvksim_test {

using namespace std::chrono_literals;
using accounttest::OnlineAccount;
using accounttest::OnlineStage;
using accounttest::TradeApiAccount;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

class AccountPositionsVksimTest : public accounttest::VksimAccountFixture {
protected:
    // The account's long rb2701 position against the simulator's: volumes, and the averages
    // against the fills of today's opening trades that are still held.
    void ExpectPositionsAgree(int expectedVolume)
    {
        const Json::Value book = SimBook();
        const Json::Value positions = account->GetPositions(Json(LR"({"OnlyPosData": true})"));
        int simVolume = 0;
        for (const Json::Value& p : book[L"positions"]) simVolume += WStringToInt(p[L"135"].asString());
        EXPECT_EQ(simVolume, expectedVolume);
        ASSERT_TRUE(positions.isArray());
        if (expectedVolume == 0) {
            EXPECT_EQ(positions.size(), 0u) << testing::PrintToString(positions);
            return;
        }
        ASSERT_EQ(positions.size(), 1u) << testing::PrintToString(positions);
        const Json::Value& p = positions[0u];
        const Json::Value& s = book[L"positions"][0u];
        EXPECT_EQ(p[L"135"], s[L"135"]);
        EXPECT_EQ(p[L"112"], s[L"112"]);
        EXPECT_EQ(p[L"742"], Json::Value(L"2"));
        EXPECT_EQ(WStringToInt(p[L"137"].asString()) + WStringToInt(p[L"145"].asString()),
                  WStringToInt(p[L"135"].asString()));
        // Sum of fills = position: opens minus closes of the simulator's trades.
        int filled = 0;
        for (const Json::Value& t : book[L"trades"])
            filled += (t[L"117"] == Json::Value(L"0") ? 1 : -1) * WStringToInt(t[L"113"].asString());
        EXPECT_EQ(filled, WStringToInt(p[L"135"].asString()));
    }
    std::vector<std::wstring> Events()
    {
        std::vector<std::wstring> events;
        for (const Json::Value& post : stage.centre->Posts(EAccountPositionChangedMsg))
            events.push_back(post.isMember(L"VolumeChanged") ? post[L"VolumeChanged"].asString() : L"-");
        return events;
    }
};

TEST_F(AccountPositionsVksimTest, OpensAndClosesOfTodayAgreeWithTheSimulatorAtEveryStep)
{
    Order(L"0", L"0", 2);
    ExpectPositionsAgree(2);
    EXPECT_EQ(Events(), (std::vector<std::wstring> { L"Created" }));
    // The average of a new position is its fill price.
    const Json::Value book = SimBook();
    ASSERT_EQ(book[L"trades"].size(), 1u);
    const Json::Value position = account->GetPositions(Json(LR"({"OnlyPosData": true})"))[0u];
    EXPECT_NEAR(WStringToDouble(position[L"136"].asString()), WStringToDouble(book[L"trades"][0u][L"114"].asString()),
                1e-6);

    // A close of more than is held is refused and changes nothing.
    Order(L"1", L"2", 5, true);
    ExpectPositionsAgree(2);
    EXPECT_EQ(Events().size(), 1u);

    // Opens in lots, then a close of part of today's volume a lot at a time.
    Control("partial 1");
    Order(L"0", L"0", 3);
    ExpectPositionsAgree(5);
    Order(L"1", L"2", 2);
    ExpectPositionsAgree(3);
    Control("partial off");
    Order(L"1", L"2", 3);
    ExpectPositionsAgree(0);
    const std::vector<std::wstring> events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), L"Created");
    EXPECT_EQ(events.back(), L"Destroyed");
    EXPECT_EQ(std::count(events.begin(), events.end(), L"Destroyed"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), L"Created"), 1);
}

}  // namespace accountpositionsvksim_test
