// The futures kind's own order and trade pushes over test doubles: fills booked once with their
// own price, repeats, unknown orders, combination trades and the exercise freeze after an
// order push; and its product test.
#include <gtest/gtest.h>

#include <optional>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../support/ManagerStage.h"
#include "entity/books/BookRecords.h"
#include "futures_probe.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace futurespushes_test {

using futurestest::FuturesProbe;
using namespace Veko::Account;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Cache = FuturesProbe::Cache;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

Json::Value TradePush(const wchar_t* order, const wchar_t* trade, const wchar_t* volume, const wchar_t* price)
{
    Json::Value push = Json(LR"([{"1": "0", "3": "56006"}, {"54": "SHFE", "63": "rb2701", "112": "0", "117": "0"}])");
    push[1u][L"65"] = order;
    push[1u][L"66"] = trade;
    push[1u][L"113"] = volume;
    push[1u][L"114"] = price;
    return push;
}

class FuturesPushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        account->FileTasks();
        account->Fill(Cache::Order, Json(LR"([{"3": "6019"},
            {"65": "O1", "46": "t1", "5": "R1", "54": "SHFE", "63": "rb2701", "112": "0", "117": "0",
             "130": "3", "113": "0", "156": "1", "114": "0"}])"));
        account->Fill(Cache::Position, Json(LR"([{"3": "6014"}])"));
    }
    std::size_t Booked() { return account->Cached(Cache::TradeDetail).size(); }

    accounttest::ManagerStage stage;
    Handle<FuturesProbe> account { new FuturesProbe };
};

TEST_F(FuturesPushTest, EachFillIsBookedOnceAtItsOwnPriceAndTheOrderKeepsTheAverage)
{
    Json::Value first = TradePush(L"O1", L"T1", L"1", L"3500");
    ASSERT_TRUE(account->OnTradePush(first));
    EXPECT_EQ(first[0u][L"5"], Json::Value(L"R1"));
    EXPECT_EQ(first[1u][L"114"], Json::Value(L"3500"));
    Json::Value second = TradePush(L"O1", L"T2", L"2", L"3530");
    ASSERT_TRUE(account->OnTradePush(second));
    // The broadcast trade keeps its fill price; the average lives in the order record.
    EXPECT_EQ(second[1u][L"114"], Json::Value(L"3530"));
    const Json::Value order = account->Cached(Cache::Order)[1u];
    EXPECT_EQ(order[L"113"], Json::Value(L"3"));
    EXPECT_EQ(order[L"114"], Json::Value(L"3520"));
    EXPECT_EQ(order[L"156"], Json::Value(L"3"));
    const Json::Value trades = account->Cached(Cache::TradeDetail);
    ASSERT_EQ(trades.size(), 3u);
    EXPECT_EQ(trades[1u][L"114"], Json::Value(L"3500"));
    EXPECT_EQ(trades[2u][L"114"], Json::Value(L"3530"));
    // The sum of the fills is the position.
    const Json::Value positions = account->Cached(Cache::Position);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[1u][L"135"], Json::Value(L"3"));
    EXPECT_NEAR(WStringToDouble(positions[1u][L"136"].asString()), 3520.0, 1e-6);
    EXPECT_TRUE(account->Due(&BaseEntityAccount::QueryFundTask));
}

TEST_F(FuturesPushTest, RepeatsAndPushesWithoutATradeNumberChangeNothing)
{
    Json::Value push = TradePush(L"O1", L"T1", L"1", L"3500");
    ASSERT_TRUE(account->OnTradePush(push));
    const Json::Value positions = account->Cached(Cache::Position);
    account->ClearDue();
    for (const bool filter : { false, true }) {
        account->AllowFilterPush = filter;
        Json::Value again = TradePush(L"O1", L"T1", L"1", L"3500");
        EXPECT_EQ(account->OnTradePush(again), !filter);
    }
    Json::Value noNumber = TradePush(L"O1", L"", L"1", L"3500");
    EXPECT_FALSE(account->OnTradePush(noNumber));
    for (const wchar_t* bad : { L"null", L"[{}]", L"{}" }) {
        Json::Value value = Json(bad);
        EXPECT_FALSE(account->OnTradePush(value)) << bad;
    }
    EXPECT_EQ(Booked(), 2u);
    EXPECT_EQ(account->Cached(Cache::Position), positions);
    EXPECT_EQ(account->Cached(Cache::Order)[1u][L"113"], Json::Value(L"1"));
    EXPECT_FALSE(account->Due(&BaseEntityAccount::QueryFundTask));
}

TEST_F(FuturesPushTest, ATradeOfAnUnknownOrderIsBookedWithItsOwnFieldsAndAsksForARefreshWhenSet)
{
    const Json::Value orders = account->Cached(Cache::Order);
    for (const bool refresh : { false, true }) {
        account->ClearDue();
        account->RefreshAfterUnknownTrade = refresh;
        // A close of nothing held changes no position, so only the unknown order can ask.
        Json::Value push = TradePush(L"X9", refresh ? L"T9" : L"T8", L"2", L"3510");
        push[1u][L"112"] = L"1";
        push[1u][L"117"] = L"1";
        ASSERT_TRUE(account->OnTradePush(push));
        EXPECT_EQ(account->Due(&BaseEntityAccount::BackgroundRefreshTask), refresh);
        const Json::Value booked = account->Cached(Cache::TradeDetail);
        EXPECT_EQ(booked[booked.size() - 1][L"65"], Json::Value(L"X9"));
        EXPECT_FALSE(booked[booked.size() - 1].isMember(L"5"));
        EXPECT_EQ(push[1u][L"114"], Json::Value(L"3510"));
    }
    // The same trade again is a repeat: nothing is booked and no refresh is asked for.
    account->ClearDue();
    Json::Value again = TradePush(L"X9", L"T9", L"2", L"3510");
    again[1u][L"112"] = L"1";
    again[1u][L"117"] = L"1";
    EXPECT_TRUE(account->OnTradePush(again));
    EXPECT_FALSE(account->Due(&BaseEntityAccount::BackgroundRefreshTask));
    EXPECT_EQ(account->Cached(Cache::Order), orders);
    EXPECT_EQ(account->Cached(Cache::Position).size(), 1u);
    EXPECT_EQ(Booked(), 3u);
}

TEST_F(FuturesPushTest, CombinationTradesAskForAFullRefresh)
{
    account->Fill(Cache::Order, Json(LR"([{"3": "6019"},
        {"65": "S1", "46": "t1", "54": "SHFE", "63": "SPrb2705&rb2710", "112": "1", "117": "1", "130": "1", "156": "1"},
        {"65": "L1", "46": "t2", "54": "DCE", "63": "m2501", "112": "1", "117": "1", "130": "1", "156": "1"},
        {"65": "P1", "46": "t3", "54": "DCE", "63": "m2509", "112": "1", "117": "1", "130": "1", "156": "1"}])"));
    account->GetContractDB().RebuildContractInfo(Json(LR"([{"3": "6018"},
        {"54": "SHFE", "63": "SPrb2705&rb2710", "436": "3"}, {"54": "DCE", "63": "m2501", "436": "1"},
        {"54": "DCE", "63": "m2509", "436": "1"}])"));
    account->Fill(Cache::Position, Json(LR"([{"3": "6014"},
        {"54": "DCE", "63": "SP m2501&m2505", "112": "0", "135": "1", "137": "1"},
        {"54": "DCE", "63": "m2509&m25", "112": "0", "135": "1", "137": "1"}])"));
    struct Case {
        const wchar_t* order;
        const wchar_t* exchange;
        const wchar_t* contract;
        bool refresh;
    };
    const Case cases[] = {
        { L"S1", L"SHFE", L"SPrb2705&rb2710", true },
        // A leg of a cached combination position, on its own exchange.
        { L"L1", L"DCE", L"m2501", true },
        // m2509&m25 is too short to be a combination of m2509.
        { L"P1", L"DCE", L"m2509", false },
    };
    int trade = 0;
    for (const Case& c : cases) {
        account->ClearDue();
        Json::Value push = TradePush(c.order, std::to_wstring(++trade).c_str(), L"1", L"10");
        push[1u][L"54"] = c.exchange;
        push[1u][L"63"] = c.contract;
        // Closes of nothing held: no position change asks for the refresh in their place.
        push[1u][L"112"] = L"1";
        push[1u][L"117"] = L"1";
        ASSERT_TRUE(account->OnTradePush(push)) << c.order;
        EXPECT_EQ(account->Due(&BaseEntityAccount::BackgroundRefreshTask), c.refresh) << c.order;
    }
    EXPECT_TRUE(account->IsCombinationLeg(Json(LR"({"54": "DCE", "63": "M2501"})")));
    EXPECT_FALSE(account->IsCombinationLeg(Json(LR"({"54": "SHFE", "63": "m2501"})")));
    EXPECT_FALSE(account->IsCombinationLeg(Json(L"null")));
}

// An order's fills are summed over an index of each order's trades: a trade-detail answer that
// replaced the cache must reach it, and a trade of another contract with the order's number
// never counts.
TEST_F(FuturesPushTest, AnOrdersFillsAreItsOwnTradesAfterTheTradeDetailsAreReplaced)
{
    Json::Value first = TradePush(L"O1", L"T1", L"1", L"3500");
    ASSERT_TRUE(account->OnTradePush(first));
    ASSERT_EQ(account->Cached(Cache::Order)[1u][L"113"], Json::Value(L"1"));

    // The broker's list puts another contract's trade with the same number where T1 was.
    account->AnswerTradeDetails(Json(LR"([{"3": "6013"},
        {"65": "O1", "66": "X1", "54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "113": "2", "114": "3400"},
        {"65": "O1", "66": "T1", "54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "113": "1", "114": "3500"},
        {"65": "O1", "66": "T9", "54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "113": "1", "114": "3530"}])"));
    Json::Value second = TradePush(L"O1", L"T2", L"1", L"3560");
    ASSERT_TRUE(account->OnTradePush(second));
    Json::Value order = account->Cached(Cache::Order)[1u];
    EXPECT_EQ(order[L"113"], Json::Value(L"3"));
    EXPECT_EQ(order[L"114"], Json::Value(L"3530"));
    EXPECT_EQ(order[L"156"], Json::Value(L"3"));

    // Cleared, then a smaller list: only what it holds counts.
    account->Invoke(Json::Value(L"StealData"), Json::Value(), Json::Value());
    account->Fill(Cache::Order, Json(LR"([{"3": "6019"},
        {"65": "O1", "46": "t1", "54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "130": "3", "113": "0", "156": "1"}])"));
    account->AnswerTradeDetails(Json(LR"([{"3": "6013"},
        {"65": "O1", "66": "T1", "54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "113": "1", "114": "3500"}])"));
    Json::Value third = TradePush(L"O1", L"T3", L"1", L"3520");
    ASSERT_TRUE(account->OnTradePush(third));
    order = account->Cached(Cache::Order)[1u];
    EXPECT_EQ(order[L"113"], Json::Value(L"2"));
    EXPECT_EQ(order[L"114"], Json::Value(L"3510"));
    EXPECT_EQ(order[L"156"], Json::Value(L"2"));
}

// The leg test reads an index of the cached combination positions: a write of the positions
// that did not reach it would let a leg's fill go without the full refresh, or ask for one
// after the combination is gone.
TEST_F(FuturesPushTest, TheCombinationLegTestFollowsEveryWriteOfThePositions)
{
    Handle<quotetest::NullBaseQuoteDataSvc> quotes { new quotetest::NullBaseQuoteDataSvc };
    stage.Add(quotes);
    account->Fill(Cache::Order, Json(LR"([{"3": "6019"},
        {"65": "C1", "46": "t1", "54": "DCE", "63": "SP m2501&m2505", "112": "0", "117": "0", "130": "9", "156": "1"},
        {"65": "L1", "46": "t2", "54": "DCE", "63": "m2501", "112": "1", "117": "1", "130": "9", "156": "1"}])"));
    int trade = 0;
    const auto fill = [&](const wchar_t* order, const wchar_t* contract, const wchar_t* direction,
                          const wchar_t* openClose, const wchar_t* volume) {
        Json::Value push = TradePush(order, (L"T" + std::to_wstring(++trade)).c_str(), volume, L"10");
        push[1u][L"54"] = L"DCE";
        push[1u][L"63"] = contract;
        push[1u][L"112"] = direction;
        push[1u][L"117"] = openClose;
        return account->OnTradePush(push);
    };
    // A close of the leg where nothing of it is held: only the combination test can ask.
    const auto legFillAsksForRefresh = [&] {
        account->ClearDue();
        EXPECT_TRUE(fill(L"L1", L"m2501", L"1", L"1", L"1"));
        return account->Due(&BaseEntityAccount::BackgroundRefreshTask);
    };
    const Json::Value leg = Json(LR"({"54": "DCE", "63": "m2501"})");
    const auto held = [&] { return account->Cached(Cache::Position).size() - 1; };

    EXPECT_FALSE(account->IsCombinationLeg(leg));
    EXPECT_FALSE(legFillAsksForRefresh());
    // Added: an opening fill creates the combination position.
    ASSERT_TRUE(fill(L"C1", L"SP m2501&m2505", L"0", L"0", L"2"));
    ASSERT_EQ(held(), 1u);
    EXPECT_TRUE(account->IsCombinationLeg(leg));
    EXPECT_TRUE(legFillAsksForRefresh());
    // Changed in place, up and down: still the same combination.
    ASSERT_TRUE(fill(L"C1", L"SP m2501&m2505", L"0", L"0", L"1"));
    ASSERT_TRUE(fill(L"C1", L"SP m2501&m2505", L"1", L"1", L"2"));
    ASSERT_EQ(account->Cached(Cache::Position)[1u][L"135"], Json::Value(L"1"));
    EXPECT_TRUE(account->IsCombinationLeg(leg));
    // Removed: the last lot closed takes the record away.
    ASSERT_TRUE(fill(L"C1", L"SP m2501&m2505", L"1", L"1", L"1"));
    ASSERT_EQ(held(), 0u);
    EXPECT_FALSE(account->IsCombinationLeg(leg));
    EXPECT_FALSE(legFillAsksForRefresh());

    // Full refreshes: an answer of another contract, then one of the same size that holds the
    // combination, then one without it; the disconnect's clearing last.
    account->AnswerPositions(Json(LR"([{"3": "6014"}, {"54": "DCE", "63": "m2509", "112": "0", "135": "1", "137": "1"}])"));
    ASSERT_EQ(held(), 1u);
    EXPECT_FALSE(account->IsCombinationLeg(leg));
    account->AnswerPositions(
        Json(LR"([{"3": "6014"}, {"54": "DCE", "63": "SP m2501&m2505", "112": "0", "135": "1", "137": "1"}])"));
    ASSERT_EQ(held(), 1u);
    EXPECT_TRUE(account->IsCombinationLeg(leg));
    EXPECT_TRUE(legFillAsksForRefresh());
    account->AnswerPositions(Json(LR"([{"3": "6014"}])"));
    EXPECT_FALSE(account->IsCombinationLeg(leg));
    account->AnswerPositions(
        Json(LR"([{"3": "6014"}, {"54": "DCE", "63": "SP m2501&m2505", "112": "0", "135": "1", "137": "1"}])"));
    ASSERT_TRUE(account->IsCombinationLeg(leg));
    account->Invoke(Json::Value(L"StealData"), Json::Value(), Json::Value());
    EXPECT_FALSE(account->IsCombinationLeg(leg));
}

TEST_F(FuturesPushTest, AnOrderPushFreezesThePendingExerciseVolumeAgain)
{
    account->Fill(Cache::Position, Json(LR"([{"3": "6014"},
        {"54": "SHFE", "63": "au2704C580", "112": "0", "742": "1", "119": "1", "135": "10", "137": "10", "145": "0"}])"));
    account->PreDispatchAnswer(6103, Json(LR"([{"3": "6103"},
        {"65": "E1", "54": "SHFE", "63": "au2704C580", "156": "1", "261": "1", "130": "3"}])"));
    // A sell that closes 2 of the older long position.
    Json::Value push = Json(LR"([{"3": "56005"}, {"65": "C1", "46": "t9", "54": "SHFE", "63": "au2704C580",
        "112": "1", "117": "1", "119": "1", "130": "2", "113": "0", "156": "1"}])");
    ASSERT_TRUE(account->OnOrderPush(push));
    const Json::Value position = account->Cached(Cache::Position)[1u];
    EXPECT_EQ(position[L"137"], Json::Value(L"5"));
    EXPECT_EQ(position[L"145"], Json::Value(L"5"));
}

struct ProductCase {
    const wchar_t* record;
    bool matched;
};

TEST(FuturesProductMatchTest, ProductsMatchFuturesByPrefixAndOptionsByTheirRules)
{
    FuturesProductTest test;
    FuturesProductTest::Lookups lookups;
    // Codes with a C or P after the month are options, on market 7; the underlying drops the rest.
    lookups.findInstrument = [](const Json::Value& key) {
        const std::wstring code = key[L"63"].asString();
        return code == L"UNKNOWN1" ? STKPTR(-1, L"") : STKPTR(7, code);
    };
    lookups.isOption = [](const STKPTR& instrument) {
        return instrument.VKCode.find_first_of(L"CP", 2) != std::wstring::npos;
    };
    lookups.subjectCode = [](const STKPTR& option) -> std::optional<std::wstring> {
        if (option.VKCode.rfind(L"AU", 0) == 0) return std::nullopt;
        return std::wstring(L"m2501");
    };
    const ProductCase cases[] = {
        { LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2410", "ProductCode": "RB"})", true },
        { LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2410", "ProductCode": "R"})", false },
        { LR"({"ExchangeCode": "CZCE", "ContractCode": "SR409C5000", "ProductCode": "SRC"})", true },
        { LR"({"ExchangeCode": "CZCE", "ContractCode": "SR409P5000", "ProductCode": "SRC"})", false },
        { LR"({"ExchangeCode": "CZCE", "ContractCode": "sr409p5000", "ProductCode": "srp"})", true },
        { LR"({"ExchangeCode": "CZCE", "ContractCode": "SR409C5000", "ProductCode": ""})", false },
        { LR"({"ExchangeCode": "", "ContractCode": "rb2410", "ProductCode": "RB"})", false },
        { LR"({"ContractCode": "rb2410", "ProductCode": "RB"})", false },
        { LR"({"ExchangeCode": "DCE", "ContractCode": "m2501-C-3000", "ProductCode": "M_O"})", true },
        { LR"({"ExchangeCode": "DCE", "ContractCode": "m2501-C-3000", "ProductCode": "C_O"})", false },
        // Without its underlying an option is tested by its own code.
        { LR"({"ExchangeCode": "SHFE", "ContractCode": "AU2704C580", "ProductCode": "AU_O"})", false },
        // Regular-expression characters in the code are only characters.
        { LR"({"ExchangeCode": "CZCE", "ContractCode": "SR.*C[0-9]", "ProductCode": "SRC"})", false },
        { LR"x({"ExchangeCode": "SHFE", "ContractCode": "(.*)1", "ProductCode": "(.*)"})x", true },
        // An unmatched contract is no option, whatever its code.
        { LR"({"ExchangeCode": "SHFE", "ContractCode": "unknown1", "ProductCode": "UNKNOWN"})", true },
        { LR"({"ExchangeCode": "SHFE", "ContractCode": "7", "ProductCode": "7"})", true },
    };
    for (const ProductCase& c : cases) EXPECT_EQ(test.IsMatchedProduct(Json(c.record), lookups), c.matched) << c.record;
}

TEST(FuturesProductMatchTest, AnAccountWithoutOptionServicesTestsEveryCodeAsAFuture)
{
    accounttest::ManagerStage stage;
    Handle<FuturesProbe> account(new FuturesProbe);
    EXPECT_TRUE(account->IsMatchedProduct(Json(LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2410", "ProductCode": "rb"})")));
    EXPECT_FALSE(account->IsMatchedProduct(Json(LR"({"ExchangeCode": "CZCE", "ContractCode": "SR409C5000", "ProductCode": "SRC"})")));
    EXPECT_FALSE(account->IsMatchedProduct(Json(L"[1, 2]")));
}

}  // namespace futurespushes_test
