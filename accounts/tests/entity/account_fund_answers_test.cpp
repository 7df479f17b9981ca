// A broker account's fund, trade-account and trade-detail answers: the floating profit
// reckoned from the positions at the quote service's prices, the fund trace, the trade details
// kept and the cursor, and results handed in from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../charts/testing/NullAdvanceData.h"
#include "../../../quotecom/tests/qsession/fake_base_quote_data.h"
#include "TradeStandIn.h"
#include "../support/JsonPrint.h"
#include "online_account_support.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonConvert.h"

namespace accountfund_test {

using accounttest::LogLine;
using accounttest::OnlineStage;
using accounttest::TableKindAccount;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

// Prices by market: the latest price and the previous close, in units of 1 / 100.
class PricedQuotes : public qsessiontest::FakeBaseQuoteData {
public:
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> prices;
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        if (!prices.count(key.MarketID)) return {};
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 100;
        return item;
    }
    std::int32_t CopyQuote(const Veko::STKPTR& key, void* destination, std::uint32_t length) override
    {
        Veko::DynItemData quote;
        if (const auto found = prices.find(key.MarketID); found != prices.end()) {
            quote.Now = found->second.first;
            quote.LastClose = found->second.second;
        }
        std::memcpy(destination, &quote, std::min<std::size_t>(length, sizeof quote));
        return 1;
    }
};

// The latest price when there is one, else the fallback.
class PickingAdvance : public chartstest::NullAdvanceData {
public:
    std::int32_t PickValidValue(std::int32_t first, std::int32_t second) override { return first ? first : second; }
};

class FundAccount : public TableKindAccount {
public:
    FundAccount()
        : TableKindAccount({ { L"DCE", L"M2405", 9002, Json(LR"({"54": "DCE", "63": "M2405", "244": "10"})") },
                             { L"DCE", L"Y2405", 9003, Json(LR"({"54": "DCE", "63": "Y2405", "244": "10"})") } })
    {
    }
    std::wstring Cursor()
    {
        Veko::Matrix::CAutoLock guard(accountLock);
        return queryCursor;
    }
    int contractsUpdated { 0 };
    void OnContractsUpdated() override { ++contractsUpdated; }
};

class AccountFundAnswersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage.Add(engine);
        engine->SetActiveAccount(Json(LR"({"Account": "active"})"));
        account->AddAccountID(NewEAccountID());
    }
    void WithQuotes()
    {
        stage.Add(quotes);
        stage.Add(advance);
    }
    Json::Value Fund(const wchar_t* firstRecord)
    {
        Json::Value answer = Json(LR"([{"1": "0", "3": "6012"}])");
        answer.append(Json(firstRecord));
        account->STEPRequestCallBack(answer);
        return account->GetFund(Json::Value(), Json::Value());
    }
    void Positions(const wchar_t* records) { account->Fill(TableKindAccount::Cache::Position, Json(records)); }
    std::vector<LogLine> FundTraces()
    {
        std::vector<LogLine> lines;
        for (const LogLine& line : stage.log->Lines())
            if (line.code == 3033) lines.push_back(line);
        return lines;
    }

    OnlineStage stage;
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<PricedQuotes> quotes { new PricedQuotes };
    Handle<PickingAdvance> advance { new PickingAdvance };
    Handle<FundAccount> account { new FundAccount };
};

TEST_F(AccountFundAnswersTest, TheFloatingProfitIsReckonedFromThePositionsAtTheLatestPrices)
{
    WithQuotes();
    quotes->prices[9002] = { 351000, 349000 };
    // Y2405 has no latest price: its previous close counts.
    quotes->prices[9003] = { 0, 100000 };
    const struct {
        const wchar_t* positions;
        const wchar_t* profit;
    } cases[] = {
        { LR"([{"3": "6014"}, {"54": "DCE", "63": "m2405", "112": "0", "135": "2", "136": "3500"}])", L"200.00" },
        { LR"([{"3": "6014"}, {"54": "DCE", "63": "m2405", "112": "1", "135": "2", "136": "3500"}])", L"-200.00" },
        { LR"([{"3": "6014"}])", L"0.00" },
        { LR"([{"3": "6014"}, {"54": "DCE", "63": "y2405", "112": "0", "135": "1", "136": "990.5"}])", L"95.00" },
        // An instrument the account does not know, and figures that are no numbers, add nothing.
        { LR"([{"3": "6014"}, {"54": "DCE", "63": "unknown", "112": "0", "135": "2", "136": "1"},
               {"54": "DCE", "63": "m2405", "112": "0", "135": "abc", "136": "3500"},
               {"54": "DCE", "63": "m2405", "112": "0", "135": "1", "136": "3509"}])", L"10.00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.positions));
        Positions(c.positions);
        // The broker's own figure is never kept.
        const Json::Value fund = Fund(LR"({"101": "12345.67", "93": "800", "57": "900"})");
        ASSERT_EQ(fund.size(), 2u);
        EXPECT_EQ(fund[1u][L"101"], Json::Value(c.profit));
        EXPECT_EQ(fund[1u][L"93"], Json::Value(L"800"));
    }
    const std::vector<LogLine> traces = FundTraces();
    ASSERT_EQ(traces.size(), std::size(cases));
    EXPECT_EQ(traces[0].record, Json(LR"({"Account": "active"})"));
    EXPECT_EQ(traces[0].text, L"可用资金:800|900");
    EXPECT_EQ(traces[0].tag, L"ZRAccount2");
    EXPECT_EQ(Json(traces[0].detail.c_str())[L"93"], Json::Value(L"800"));
}

TEST_F(AccountFundAnswersTest, WithoutQuoteServicesTheProfitIsZeroAndNoTraceIsWritten)
{
    Positions(LR"([{"3": "6014"}, {"54": "DCE", "63": "m2405", "112": "0", "135": "2", "136": "3500"}])");
    EXPECT_EQ(Fund(LR"({"101": "55"})")[1u][L"101"], Json::Value(L"0.0"));
    EXPECT_TRUE(FundTraces().empty());

    // A fund record without "93" and "57" gives empty texts in the trace; an answer of the
    // header alone is kept as it came and traced not at all.
    WithQuotes();
    Fund(LR"({"101": "55"})");
    ASSERT_EQ(FundTraces().size(), 1u);
    EXPECT_EQ(FundTraces()[0].text, L"可用资金:|");
    account->STEPRequestCallBack(Json(LR"([{"1": "0", "3": "6012", "9": "x"}])"));
    EXPECT_EQ(account->GetFund(Json::Value(), Json::Value()), Json(LR"([{"1": "0", "3": "6012", "9": "x"}])"));
    EXPECT_EQ(FundTraces().size(), 1u);
}

TEST_F(AccountFundAnswersTest, TradeDetailsKeepTheOrdinaryTradesAndTheCursor)
{
    account->STEPRequestCallBack(Json(LR"([{"1": "0", "3": "6013", "6": "3"},
        {"66": "A", "7013": "0", "113": "1", "114": "10", "7011": "c1"},
        {"66": "B", "7013": "1", "7011": "c2"},
        {"66": "C", "113": "2", "114": "20", "7011": "c3"}])"));
    const Json::Value details = account->GetTradeDetails(Json::Value(), Json::Value());
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[0u], Json(LR"({"1": "0", "3": "6013", "6": "3"})"));
    EXPECT_EQ(details[1u][L"66"], Json::Value(L"A"));
    EXPECT_EQ(details[2u][L"66"], Json::Value(L"C"));
    EXPECT_EQ(account->Cursor(), L"c3");

    // A new-trade answer without a cursor keeps it; a trade-detail answer without one clears it.
    account->STEPRequestCallBack(Json(LR"([{"1": "0", "3": "6016"}, {"66": "D", "65": "9"}])"));
    EXPECT_EQ(account->Cursor(), L"c3");
    account->STEPRequestCallBack(Json(LR"([{"1": "0", "3": "6016"}, {"66": "E", "65": "9", "7011": "c9"}])"));
    EXPECT_EQ(account->Cursor(), L"c9");
    account->STEPRequestCallBack(Json(LR"([{"1": "0", "3": "6013"}, {"66": "A"}])"));
    EXPECT_EQ(account->Cursor(), L"");
}

TEST_F(AccountFundAnswersTest, ResultsHandedInReplaceTheContractAndTradeAccountCaches)
{
    const Json::Value contracts = Json(LR"([{"3": "6018"}, {"54": "DCE", "63": "m2405"}])");
    account->SetQueryResult(Json::Value(6018), contracts);
    EXPECT_EQ(account->Cached(TableKindAccount::Cache::Contract), contracts);
    EXPECT_EQ(account->contractsUpdated, 1);
    const Json::Value tradeAccounts = Json(LR"([{"3": "6040"}, {"54": "DCE", "168": "1"}])");
    account->SetQueryResult(Json::Value(L"6040"), tradeAccounts);
    EXPECT_EQ(account->Cached(TableKindAccount::Cache::TradeAccount), tradeAccounts);
    account->SetQueryResult(Json::Value(6012), Json(L"[1]"));
    EXPECT_EQ(account->Cached(TableKindAccount::Cache::Fund), Json::Value());
    EXPECT_EQ(account->contractsUpdated, 1);

    account->STEPRequestCallBack(Json(LR"([{"1": "0", "3": "6040"}, {"54": "SHFE"}])"));
    EXPECT_EQ(account->Cached(TableKindAccount::Cache::TradeAccount), Json(LR"([{"1": "0", "3": "6040"}, {"54": "SHFE"}])"));
}

}  // namespace accountfund_test

namespace accountfund_test {

// Figures no account can hold never become the fund: the last good answer stays, one line in the
// account's log says why; a sound answer afterwards is taken.
TEST_F(AccountFundAnswersTest, AFundAnswerWithFiguresNoAccountHoldsKeepsTheLastGoodFigures)
{
    const Json::Value good = Fund(LR"({"57": "1000000.00", "93": "800000.00", "95": "200000.00", "96": "0"})");
    const wchar_t* implausible[] = {
        LR"({"57": "1000000.00", "93": "1e308"})", LR"({"93": "nan"})",       LR"({"93": "inf"})",
        LR"({"93": "-inf"})",                      LR"({"95": "-100"})",      LR"({"96": "-0.01"})",
        LR"({"93": "12abc"})",                     LR"({"57": "2e13"})",      LR"({"94": "NaN"})",
    };
    for (const wchar_t* record : implausible) {
        SCOPED_TRACE(WideToUtf8(record));
        const std::size_t before = stage.log->Written().size();
        EXPECT_EQ(Fund(record), good);
        const auto written = stage.log->Written();
        ASSERT_EQ(written.size(), before + 1);
        EXPECT_EQ(std::get<1>(written.back()), 30);
        EXPECT_NE(std::get<2>(written.back()).find(L"资金回报不可信"), std::wstring::npos);
    }
    // A negative available sum is a margin call, not a broken answer.
    const Json::Value call = Fund(LR"({"57": "1000.00", "93": "-500.25", "95": "1500.25"})");
    EXPECT_EQ(call[1u][L"93"], Json::Value(L"-500.25"));
}

}  // namespace accountfund_test
