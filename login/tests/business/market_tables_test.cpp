// Market information and name tables over fakes: which name tables are downloaded, the
// comparison of the summaries, the error reports of failed requests and the offline loads.
#include <gtest/gtest.h>

#include "../support/BusinessStage.h"
#include "business/MarketTables.h"

namespace {

using namespace logintest;

class MarketTables : public BusinessStage {
protected:
    // The markets' reports between the market status and the end of the name tables.
    std::vector<std::wstring> MarketReports()
    {
        // The trailing space in "18 " and "5 " selects reports that carry a market number. Steps
        // reported without one are dropped, while error reports are kept whole.
        std::vector<std::wstring> found;
        for (const std::wstring& r : Reports())
            if (r.starts_with(L"18 ") || r.starts_with(L"5 ") || r.starts_with(L"error")) found.push_back(r);
        return found;
    }
};

TEST_F(MarketTables, OnlyHandledMarketsThatAreOutOfDateOrEmptyAreDownloaded)
{
    // (status, state, items): 1 is not handled; 2 with items is current; 2 without items and
    // 0 with items are downloaded.
    data->AddMarket(1, 1, 0, 0);
    // Traced by row: market 2 has state 2 and 5 items and needs nothing; market 3 has state 2 but
    // no items; market 4 has items but state 0. Market 5 has status -1 and is passed over just
    // like status 1.
    data->AddMarket(2, 0, 2, 5);
    data->AddMarket(3, 0, 2, 0);
    data->AddMarket(4, 0, 0, 5);
    data->AddMarket(5, -1, 0, 5);
    EXPECT_TRUE(Run());
    // Each market gives an 18, handled or not, and a 5 follows only where a table is downloaded.
    // The pairs 18 3, 5 3 and 18 4, 5 4 show that one market is finished before the next begins.
    EXPECT_EQ(MarketReports(), (std::vector<std::wstring> { L"18 1", L"18 2", L"18 3", L"5 3", L"18 4", L"5 4", L"18 5" }));
    EXPECT_EQ(journal.Starting(L"CheckNameTable"),
              (std::vector<std::wstring> { L"CheckNameTable 3 {\"Sync\":true}", L"CheckNameTable 4 {\"Sync\":true}" }));
    // A market left without items forgets its stored summary, whether or not it is handled.
    EXPECT_EQ(journal.Starting(L"SetNameTableResume"),
              (std::vector<std::wstring> { L"SetNameTableResume 1 null", L"SetNameTableResume 3 null" }));
    // A downloaded market is set to state 2, the value that counts as current in the next
    // comparison.
    EXPECT_EQ(journal.Starting(L"SetMarketData"), (std::vector<std::wstring> { L"SetMarketData 3 2", L"SetMarketData 4 2" }));
    const auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"40 行情|下载市场码表|3"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"40 行情|下载市场码表|4"), lines.end());
}

TEST_F(MarketTables, TheStoredInformationIsLoadedAgainOnlyWhenTheServerSummaryIsTheSame)
{
    // An absent argument leaves the member out altogether, which lets the table tell a missing
    // member from one that holds 0.
    const auto summary = [](std::optional<int> date, std::optional<int> time) {
        Json::Value value(Json::objectValue);
        if (date) value[L"UpdateDate"] = *date;
        if (time) value[L"UpdateTime"] = *time;
        return value;
    };
    struct Case {
        const char* name;
        Json::Value before;
        Json::Value after;
        bool same;
    };
    // A missing member reads as 0, but a missing summary does not count as an object full of
    // zeros. So null against (0, 0) is different, and the information is not taken as unchanged
    // when nothing was stored.
    const Case cases[] = {
        { "equal", summary(20261110, 90000), summary(20261110, 90000), true },
        { "another date", summary(20261110, 90000), summary(20261111, 90000), false },
        { "another time", summary(20261110, 90000), summary(20261110, 90001), false },
        { "missing members are 0", summary({}, {}), summary(0, 0), true },
        { "a text member is 0", summary(20261110, 0), [&] { auto v = summary(20261110, {}); v[L"UpdateTime"] = L"0"; return v; }(), true },
        { "nothing stored", Json::Value(), summary(0, 0), false },
        { "nothing received", summary(0, 0), Json::Value(Json::arrayValue), false },
    };
    for (const Case& c : cases) EXPECT_EQ(Veko::Login::SameMarketInfo(c.before, c.after), c.same) << c.name;

    // In a run the summary is read before and after the request.
    data->SetSummary(summary(1, 1));
    // The hook changes the summary during the request, from (1, 1) to (1, 2), so the two readings
    // differ. The reload is then left out, and the step list goes from 3 straight to 17 without
    // the second 16 that a reload reports.
    session->onMarketInfo = [&] { data->SetSummary(summary(1, 2)); };
    EXPECT_TRUE(Run());
    EXPECT_FALSE(journal.Has(L"LoadTables {\"MkInfo\":true,\"NoClear\":true}"));
    EXPECT_EQ(StepsOf(Reports()), (std::vector<int> { 8, 16, 3, 17, 4, 15, 19, 11, 7, 10, 12, 20, 13, 6 }));
}

TEST_F(MarketTables, AFailedRequestClearsTheTablesAndReportsTheSessionsTextOrTheDefault)
{
    // The two flags are the session's answers to the two requests. A null `errMsg` means that the
    // session information has no such member at all, and the default text is expected.
    struct Case {
        const char* name;
        bool marketInfo;
        bool marketStatus;
        Json::Value errMsg;
        std::wstring report;
    };
    const Case cases[] = {
        { "market information", false, true, Json::Value(), L"error 市场数据下载失败 1" },
        { "market status", true, false, Json::Value(), L"error 市场状态下载失败 1" },
        { "with the session's text", false, true, Json::Value(L"无效的网络连接"), L"error 无效的网络连接 1" },
        { "a text that is no string", true, false, Json::Value(7), L"error 市场状态下载失败 1" },
    };
    data->AddMarket(1, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->marketInfoAnswer = c.marketInfo;
        session->marketStatusAnswer = c.marketStatus;
        Json::Value info(Json::objectValue);
        if (!c.errMsg.isNull()) info[L"ErrMsg"] = c.errMsg;
        session->SetInfo(info);
        // The journal grows over all rows and every row ends with the same two entries. Comparing
        // with the earlier size makes sure that the tail belongs to this run and is not left from
        // the row before.
        const std::size_t before = journal.Entries().size();
        EXPECT_FALSE(Run());
        const auto reports = Reports();
        EXPECT_EQ(reports.back(), c.report);
        // Both requests come before the name tables, so a failure in either means market 1 is
        // never reported.
        EXPECT_EQ(std::count(reports.begin(), reports.end(), L"18 1"), 0);
        // The tables are cleared before the session's information is read (the block-loading
        // worker's call may come at any time).
        auto entries = journal.Entries();
        // The worker's entry is removed because it could land between or after the two calls under
        // test and push one of them out of the tail.
        std::erase(entries, L"LoadUserMarket");
        const std::vector<std::wstring> tail(entries.end() - 2, entries.end());
        EXPECT_EQ(tail, (std::vector<std::wstring> { L"ResetMarkets", L"GetSessionInfo" }));
        EXPECT_GT(entries.size(), before);
    }
    EXPECT_EQ(container->StringCount(), 0u);
    EXPECT_FALSE(journal.Has(L"CheckNameTable 1 {\"Sync\":true}"));
}

TEST_F(MarketTables, AFailedNameTableEndsTheRunAtItsMarket)
{
    data->AddMarket(1, 0, 0, 5);
    data->AddMarket(2, 0, 0, 5);
    data->AddMarket(3, 0, 0, 5);
    session->failingMarkets = { 2 };
    EXPECT_FALSE(Run());
    // The report "5 2" stands before the error, so the step is announced before its request is
    // answered. Market 3 has no report, since the loop ends at the failure.
    EXPECT_EQ(MarketReports(), (std::vector<std::wstring> { L"18 1", L"5 1", L"18 2", L"5 2", L"error 码表下载失败 1" }));
    auto entries = journal.Entries();
    std::erase(entries, L"LoadUserMarket");
    const auto failed = std::find(entries.begin(), entries.end(), L"CheckNameTable 2 {\"Sync\":true}");
    ASSERT_NE(failed, entries.end());
    // With the worker's entry filtered out, clearing the tables must be the very next call after
    // the failed check.
    EXPECT_EQ(*(failed + 1), L"ResetMarkets");
    EXPECT_FALSE(journal.Has(L"LoadTables {\"MarketID\":3,\"NameTable\":true}"));
    EXPECT_FALSE(journal.Has(L"CheckNameTable 3 {\"Sync\":true}"));
    EXPECT_EQ(data->StateOf(2), 0);
    EXPECT_TRUE(journal.Starting(L"FuturesBaseData").empty());
    // DownloadNameTablesOK is missing although market 1 succeeded: the step is posted for the name
    // tables as a whole, not for each market.
    EXPECT_EQ(LoginSteps(), (std::vector<std::wstring> { L"DownloadFilesOK", L"DownloadMkInfosOK" }));
}

TEST_F(MarketTables, OfflineEveryStoredTableIsLoadedAndEveryMarketEndsCurrent)
{
    // Market 1 is current with a stored table; 2 has no stored table at all; 3 is out of date.
    data->AddMarket(1, 0, 2, 0, 4);
    data->AddMarket(2, 0, 2, 0);
    data->AddMarket(3, 1, 0, 0, 4);
    data->SetSummary(Json::Value(Json::objectValue));
    // The offline run returns false even when everything was loaded, because its result tells
    // whether a quote session is logged in.
    EXPECT_FALSE(Run(false, true));
    EXPECT_EQ(StepsOf(Reports()), (std::vector<int> { 8, 16, 3, 16, 17, 18, 18, 5, 18, 5, 15, 19, 7 }));
    EXPECT_EQ(data->StateOf(1), 2);
    EXPECT_EQ(data->StateOf(2), 2);
    EXPECT_EQ(data->StateOf(3), 2);
    // Market 2 yields nothing from storage, so its summary is forgotten, yet its state still ends
    // at 2. Offline no download could bring it up to date.
    EXPECT_EQ(journal.Starting(L"SetNameTableResume"), std::vector<std::wstring> { L"SetNameTableResume 2 null" });
    EXPECT_EQ(journal.Starting(L"LoadTables").size(), 6u);
    const auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"40 行情|载入市场码表|2"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"40 行情|载入市场码表|3"), lines.end());

    // Without a stored summary the market information itself is not loaded.
    data->SetSummary(Json::Value());
    EXPECT_FALSE(Run(false, true));
    // The journal was not cleared between the runs. A count of 1 is the load of the first run, so
    // the second added none.
    EXPECT_EQ(journal.Starting(L"LoadTables {\"MkInfo\"").size(), 1u);
}

}  // namespace
