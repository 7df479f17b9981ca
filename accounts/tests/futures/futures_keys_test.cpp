// The position keys of the futures and stock-options kinds, the split of position volumes into
// today's and total, and the stock-options kind's push defaults.
#include <gtest/gtest.h>

#include "../support/ManagerStage.h"
#include "entity/kinds/FuturesKeys.h"
#include "futures_probe.h"
#include "sdk/util/JsonConvert.h"

namespace futureskeys_test {

using futurestest::FuturesProbe;
using futurestest::StockOptionsProbe;
using namespace Veko::Account;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

TEST(FuturesKeysTest, KeysFollowTheExchangeRules)
{
    struct Case {
        const wchar_t* record;
        const wchar_t* key;
    };
    const Case cases[] = {
        // Opening, closing and closing-today records belong to today's, the older and today's position.
        { LR"({"54": "SHFE", "63": "rb2701", "112": "0", "117": "0"})",
          LR"({"54": "SHFE", "63": "rb2701", "112": "0", "742": "2", "119": "1"})" },
        { LR"({"54": "SHFE", "63": "rb2701", "112": "1", "117": "1"})",
          LR"({"54": "SHFE", "63": "rb2701", "112": "0", "742": "1", "119": "1"})" },
        { LR"({"54": "SHFE", "63": "rb2701", "112": "1", "117": "2"})",
          LR"({"54": "SHFE", "63": "rb2701", "112": "0", "742": "2", "119": "1"})" },
        { LR"({"54": "SHFE", "63": "rb2701", "112": "1", "117": "6", "119": "2"})",
          LR"({"54": "SHFE", "63": "rb2701", "112": "0", "119": "2"})" },
        // A position keeps its own today flag; an empty speculation flag is speculation.
        { LR"({"54": "INE", "63": "sc2701", "112": "1", "742": "1", "119": ""})",
          LR"({"54": "INE", "63": "sc2701", "112": "1", "742": "1", "119": "1"})" },
        { LR"({"54": "INE", "63": "sc2701", "112": "1"})",
          LR"({"54": "INE", "63": "sc2701", "112": "1", "742": null, "119": "1"})" },
        { LR"({"54": "DCE", "63": "m2705", "112": "0", "117": "0", "742": "2"})",
          LR"({"54": "DCE", "63": "m2705", "112": "0", "119": "1"})" },
        { LR"({"54": "CFFEX", "63": "IF2701", "112": "0", "119": "3"})",
          LR"({"54": "CFFEX", "63": "IF2701", "112": "0", "119": "3"})" },
        { LR"({"54": "SSE", "63": "600000", "112": "0", "117": "0", "119": "2"})",
          LR"({"54": "SSE", "63": "600000", "112": "0"})" },
        { LR"(["SHFE"])", LR"(null)" },
        // Members missing or of another type: null members, a number is no open-close text
        // nor a speculation flag; texts beyond ASCII are kept as they are.
        { LR"({"63": "x", "117": 1})", LR"({"54": null, "63": "x", "112": null})" },
        { LR"({"54": "DCE", "63": "m2705", "112": "1", "117": "1", "119": 2})",
          LR"({"54": "DCE", "63": "m2705", "112": "0", "119": "1"})" },
        { LR"({"54": "SHFE", "63": "螺纹2705", "112": "0", "117": 0})",
          LR"({"54": "SHFE", "63": "螺纹2705", "112": "1", "119": "1"})" },
        { LR"({"54": "CZCE", "112": "0"})", LR"({"54": "CZCE", "63": null, "112": "0", "119": "1"})" },
        { LR"({"54": "上期所", "63": "rb2701", "112": "1", "117": "1"})", LR"({"54": "上期所", "63": "rb2701", "112": "0"})" },
    };
    for (const Case& c : cases) EXPECT_EQ(FuturesPositionKey(Json(c.record)), Json(c.key)) << c.record;
}

TEST(FuturesKeysTest, KeysMatchOnlyWhereTheExchangeAllows)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool futures;
        bool stockOptions;
    };
    const Case cases[] = {
        { LR"({"54": "SHFE", "63": "rb2701", "112": "0", "742": "2", "119": "1"})",
          LR"({"54": "SHFE", "63": "rb2701", "112": "0", "742": "1", "119": "1"})", false, true },
        { LR"({"54": "SHFE", "63": "rb2701", "112": "0", "742": "2", "119": "1"})",
          LR"({"54": "SHFE", "63": "rb2701", "112": "0", "742": "2", "119": "1"})", true, true },
        { LR"({"54": "CFFEX", "63": "IF2701", "112": "0", "742": "2", "119": "1"})",
          LR"({"54": "CFFEX", "63": "IF2701", "112": "0", "742": "1", "119": "1"})", true, true },
        { LR"({"54": "DCE", "63": "m2705", "112": "0", "119": "1"})",
          LR"({"54": "DCE", "63": "m2705", "112": "0", "119": "2"})", false, true },
        { LR"({"54": "SSE", "63": "10005000", "112": "0"})", LR"({"54": "SSE", "63": "10005000", "112": "0"})",
          false, true },
        { LR"({"54": "SSE", "63": "10005000", "112": "0", "125": "1"})",
          LR"({"54": "SSE", "63": "10005000", "112": "0", "125": "2"})", false, false },
        { LR"({"54": "SSE", "63": "10005000", "112": "0", "125": "1"})",
          LR"({"54": "SSE", "63": "10005000", "112": "0"})", false, false },
        { LR"({"54": "DCE", "63": "m2705", "112": "0", "119": "1"})",
          LR"({"54": "DCE", "63": "m2705", "112": "1", "119": "1"})", false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FuturesPositionKeysMatch(Json(c.a), Json(c.b)), c.futures) << c.a << " " << c.b;
        EXPECT_EQ(StockOptionsPositionKeysMatch(Json(c.a), Json(c.b)), c.stockOptions) << c.a << " " << c.b;
    }
}

TEST(FuturesKeysTest, ExerciseOrdersAreKeyedAsTheLongPositionTheyExercise)
{
    // Without "117" an exercise order closes, so it names the older long position.
    EXPECT_EQ(FuturesPositionKey(FuturesExecOrderKeySource(Json(LR"({"54": "SHFE", "63": "au2704C580", "65": "9"})"))),
              Json(LR"({"54": "SHFE", "63": "au2704C580", "112": "0", "742": "1", "119": "1"})"));
    EXPECT_EQ(FuturesPositionKey(FuturesExecOrderKeySource(Json(LR"({"54": 7, "117": "0", "119": 2})"))),
              Json(LR"({"54": "", "63": null, "112": "1"})"));
    EXPECT_EQ(StockOptionsPositionKey(StockOptionsExecOrderKeySource(Json(LR"({"54": "SSE", "63": "1000", "125": "1"})"))),
              Json(LR"({"54": "SSE", "63": "1000", "112": "0", "125": null})"));
    EXPECT_TRUE(FuturesExecOrderKeySource(Json(L"[1]")).isNull());
    EXPECT_TRUE(StockOptionsExecOrderKeySource(Json(L"\"x\"")).isNull());
}

TEST(FuturesKeysTest, TheAccountUsesItsKindsKeys)
{
    accounttest::ManagerStage stage;
    Handle<FuturesProbe> futures(new FuturesProbe);
    Handle<StockOptionsProbe> options(new StockOptionsProbe);
    const Json::Value record = Json(LR"({"54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "125": "1"})");
    EXPECT_EQ(futures->GetPositionKey(record), FuturesPositionKey(record));
    // Asked by name, as the virtual account's position detail asks it.
    for (const wchar_t* name : { L"GetPositionKey", L"PositionKey" })
        EXPECT_EQ(futures->GetData(Json::Value(name), record), FuturesPositionKey(record)) << platform::WideToUtf8(name);
    EXPECT_EQ(options->GetPositionKey(record), Json(LR"({"54": "SHFE", "63": "rb2701", "112": "0", "125": "1"})"));
    EXPECT_FALSE(futures->MatchPositionKey(Json(LR"({"54": "X", "63": "a", "112": "0"})"),
                                           Json(LR"({"54": "X", "63": "a", "112": "0"})")));
    EXPECT_TRUE(options->MatchPositionKey(Json(LR"({"54": "X", "63": "a", "112": "0"})"),
                                          Json(LR"({"54": "X", "63": "a", "112": "0"})")));
}

TEST(FuturesKeysTest, TodaysVolumeIsSplitOnlyOnTheCloseTodayExchanges)
{
    accounttest::ManagerStage stage;
    Handle<FuturesProbe> account(new FuturesProbe);
    account->Fill(FuturesProbe::Cache::Position, Json(LR"([{"3": "6014"},
        {"54": "SHFE", "63": "RB2701", "112": "0", "135": "5", "137": "5", "742": "2"},
        {"54": "SHFE", "63": "RB2701", "112": "0", "135": "7", "137": "7", "742": "1"},
        {"54": "DCE", "63": "M2705", "112": "0", "135": "4", "137": "4", "742": "2"}])"));
    struct Case {
        const wchar_t* filter;
        std::int64_t today, total, todayCount, totalCount;
    };
    const Case cases[] = {
        { LR"({"54": "SHFE", "63": "RB2701"})", 5, 12, 1, 2 },
        { LR"({"54": "DCE", "63": "M2705"})", 0, 4, 0, 1 },
        { LR"({"54": "INE", "63": "SC2701"})", 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        std::int64_t today = -1, total = -1, todayCount = -1, totalCount = -1;
        EXPECT_TRUE(account->GroupPositionVolumeByToday(Json(c.filter), today, total, todayCount, totalCount));
        EXPECT_EQ((std::vector<std::int64_t> { today, total, todayCount, totalCount }),
                  (std::vector<std::int64_t> { c.today, c.total, c.todayCount, c.totalCount }))
            << c.filter;
    }
}

TEST(FuturesKeysTest, StockOptionsAssumeAServerWithoutPushesUnlessTold)
{
    accounttest::ManagerStage stage;
    struct Case {
        const wchar_t* options;
        bool emulate, noPush;
    };
    const Case cases[] = {
        { L"{}", true, true },
        { LR"({"ServerHasNoPush": false})", true, false },
        { LR"({"ServerHasNoPush": "false", "EmuPushByQuery": false})", false, true },
        { L"null", true, true },
    };
    for (const Case& c : cases) {
        Handle<StockOptionsProbe> account(new StockOptionsProbe);
        account->ApplyCreationOptions(Json(c.options));
        EXPECT_EQ(account->EmuPushByQueryFlag(), c.emulate) << c.options;
        EXPECT_EQ(account->ServerHasNoPushFlag(), c.noPush) << c.options;
    }
    // The futures kind keeps the base's defaults.
    Handle<FuturesProbe> futures(new FuturesProbe);
    futures->ApplyCreationOptions(Json(L"{}"));
    EXPECT_FALSE(futures->ServerHasNoPushFlag());
}

}  // namespace futureskeys_test

namespace futureskeys_test {

TEST(FuturesKeysTest, EachKindReadsItsOwnHardMap)
{
    accounttest::ManagerStage stage;
    stage.container->SetStoredJPath(FuturesEntityAccount::ContractHardMapPath, Json(LR"({"rb9999": "RBTD"})"));
    stage.container->SetStoredJPath(StockOptionsEntityAccount::ContractHardMapPath, Json(LR"({"10005000": "50ETF"})"));
    Handle<FuturesProbe> futures(new FuturesProbe);
    Handle<StockOptionsProbe> options(new StockOptionsProbe);
    EXPECT_EQ(futures->GetContractDB().GetContractHardMap(), Json(LR"({"rb9999": "RBTD"})"));
    EXPECT_EQ(options->GetContractDB().GetContractHardMap(), Json(LR"({"10005000": "50ETF"})"));
}

}  // namespace futureskeys_test
