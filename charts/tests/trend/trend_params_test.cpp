// The time-sharing chart's window parameters over a persistent unit registered in the
// container and the recording option service, and the main-contract following over a block of
// the quote fake.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "charts/component/WndMsgAgent.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "testing/HostWindow.h"
#include "testing/RecordingContentWindow.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "trend_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_params_test {

using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// Stands in for the chart's owner with state the tests change directly: `params` is what the chart
// reads at initialisation, `window` names the persistent unit, and `withTransient` decides whether
// there is a transient unit at all.
class ParamsOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return 1; }
    void SetDayCount(int) override {}
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override
    {
        return Handle<Veko::Interface::ContentWindowI>(window.get());
    }
    // Hands out a plain pointer while the handle keeps ownership, so the unit lives as long as
    // this owner. With `withTransient` off the chart gets null and has to save without it.
    Veko::Utility::JsonDataUnit* GetTransientData() override { return withTransient ? transient.get() : nullptr; }
    Json::Value GetParams() override { return params; }

    Handle<chartstest::RecordingContentWindow> window { new chartstest::RecordingContentWindow };
    Handle<Veko::Utility::JsonDataUnit> transient { new Veko::Utility::JsonDataUnit };
    bool withTransient { true };
    Json::Value params;
};

// Records each request for quote fields, so the length of `asked` tells a test how often the chart
// went to watch its main-contract candidates. A step that must not ask leaves the length
// unchanged.
class FieldSubscriptions : public chartstest::RecordingQuoteSubscribeSvc {
public:
    std::wstring GetQuoteFields(const std::set<STKPTR>& stocks, const FieldNames& fields, const Json::Value&) override
    {
        asked.push_back(stocks);
        // Overwritten by each call, so this holds the field names of the latest request, while
        // `asked` keeps the stocks of them all.
        askedFields = fields;
        // The count is taken after the push, so the first request gets "Fields1" and the second
        // "Fields2"; no two requests share an identifier.
        return L"Fields" + std::to_wstring(asked.size());
    }
    std::vector<std::set<STKPTR>> asked;
    FieldNames askedFields;
};

Json::Value Parsed(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

class TrendParamsTest : public testing::Test, public trendtest::TrendWorld {
protected:
    // The order matters: the subscription service, the option tree and the persistent unit are in
    // place before the chart is made, and the owner is set before `Initialize`. Each test then
    // starts with `rb` loaded.
    void SetUp() override
    {
        GetWndMsgAgent();
        GetUIPropertyMgr();
        world.stage.registry->RegisterAPI(subscriptions);
        // An empty object, so that a test can tell from `isMember` whether the chart wrote a
        // settings group.
        world.options->tree = Json::Value(Json::objectValue);
        world.stage.container->RegisterService(L"trend-params-unit", unit);
        // Must be the same identifier the unit was registered under, as this text is what links
        // the owner's window to the unit.
        owner.window->SetPersistentDataID(L"trend-params-unit");
        chart = std::make_unique<CTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, 600, 400);
        chart->ChangeStock(rb, VirDate());
    }
    // The chart goes first, while the unit and the subscription service it was set up with are
    // still registered.
    void TearDown() override
    {
        chart->OnDestroyElement();
        chart.reset();
        world.stage.container->UnregisterService(L"trend-params-unit");
        world.stage.registry->UnregisterAPI(subscriptions);
    }
    // Looks up the whole dotted text as one key, not as a path. Indexing a non-const value adds a
    // missing member in jsoncpp, so calling this can itself create the group; test for its absence
    // with `isMember` beforehand.
    Json::Value Quote(const wchar_t* key) { return world.options->tree[L"行情配置"].get(key, Json::Value()); }
    // A chart of its own owner, whose window parameters are `params`, set up and checked.
    template <class Check> void Initialised(const wchar_t* params, Check check)
    {
        // Declared before the chart, so it is destroyed after it; the chart is given its address.
        ParamsOwner own;
        own.params = Parsed(params);
        CTrendGraph made(&element);
        made.SetOwner(&own);
        made.Initialize();
        // Runs between `Initialize` and `OnDestroyElement`, with no contract loaded, so the check
        // sees what initialisation alone made of the parameters.
        check(made);
        made.OnDestroyElement();
    }
    static std::wstring Today()
    {
        SYSTEMTIME now {};
        ::GetLocalTime(&now);
        // Year, month and day without separators: 5 March 2024 gives "20240305". The width of two
        // is a minimum, so the year keeps its four digits.
        return platform::FormatW(L"%02d%02d%02d", static_cast<int>(now.wYear), static_cast<int>(now.wMonth),
                                 static_cast<int>(now.wDay));
    }
    void Block(const std::wstring& id, const std::vector<STKPTR>& stocks)
    {
        Handle<Veko::Block> block(new Veko::Block);
        block->SetStocks(stocks);
        // Replaces a block already stored under the same identifier.
        quotes->blocks[id] = block;
    }

    // Declared before `element`, which is built from its window handle and device context; members
    // are initialised in the order of declaration.
    chartstest::HostWindow host;
    ElementHost element { host.hwnd, host.record.dc };
    ParamsOwner owner;
    Handle<Veko::Utility::JsonDataUnit> unit { new Veko::Utility::JsonDataUnit(Json::Value(Json::objectValue)) };
    Handle<FieldSubscriptions> subscriptions { new FieldSubscriptions };
    std::unique_ptr<CTrendGraph> chart;
};

TEST_F(TrendParamsTest, UserDataKeepsTheLayoutAndTheGlobalSettingsAlone)
{
    // "UserData" is what switches saving to the window's own layout, and "Other" is a foreign
    // member that the save has to leave as it is.
    unit->SetData(Parsed(LR"j({"UserData": {"Other": 1}})j"));
    chart->m_coordinate->m_viewCount = 2;
    chart->SaveParams();
    const Json::Value saved = unit->GetData();
    EXPECT_EQ(saved[L"ActiveStock"].asString(), L"(2000,rb2705)");
    EXPECT_EQ(saved[L"UserData"][L"Other"].asInt(), 1);
    EXPECT_EQ(saved[L"UserData"][L"Trend"][L"ViewCount"].asInt(), 2);
    EXPECT_EQ(saved[L"UserData"][L"Trend"][L"SubIndexString"].asString(), L"");
    EXPECT_TRUE(saved[L"UserData"][L"Trend"][L"Scale"].isArray());
    EXPECT_TRUE(saved.isMember(L"Trend.SubStks"));
    EXPECT_TRUE(saved[L"Trend.RelativeCord"].isBool());
    EXPECT_EQ(owner.transient->GetData()[L"Trend"][L"SubIndexString"].asString(), L"");
    // Checked before the first call of `Quote`, which could add this member by itself.
    EXPECT_FALSE(world.options->tree.isMember(L"行情配置"));

    // Without "UserData" every save writes the global pane settings.
    unit->SetData(Json::Value(Json::objectValue));
    owner.withTransient = false;
    // The tree is emptied in each round, so the values found come from that round's save. The
    // second round shows that a save with nothing changed still writes.
    for (int round = 0; round < 2; ++round) {
        world.options->tree = Json::Value(Json::objectValue);
        chart->SaveParams();
        EXPECT_EQ(Quote(L"内容窗口.走势.视图个数").asInt(), 2) << round;
        EXPECT_TRUE(Quote(L"内容窗口.走势.视图高度").isArray()) << round;
        // Were a save to add "UserData", the next one would write the window's layout instead of
        // the global settings.
        EXPECT_FALSE(unit->GetData().isMember(L"UserData"));
    }
}

TEST_F(TrendParamsTest, TheSavedPaneNamesFollowTheViewCount)
{
    unit->SetData(Parsed(LR"j({"UserData": {}})j"));
    chart->SetIndicatorPaneCount(1);
    // Stops the test here if there is no pane, since the next line indexes the first one.
    ASSERT_FALSE(chart->m_subIndex->m_panes.empty());
    chart->m_subIndex->m_panes[0]->m_indicatorName = L"KDJ";
    chart->m_coordinate->m_viewCount = 4;
    // Six proportions against a view count of 4: the saved "Scale" is cut to four entries and
    // starts with 0.5. The single pane name is likewise saved as "KDJ", with nothing added for the
    // views that have no pane.
    chart->m_proportions = { 0.5, 0.2, 0.1, 0.1, 0.05, 0.05 };
    chart->SaveParams();
    const Json::Value trend = unit->GetData()[L"UserData"][L"Trend"];
    EXPECT_EQ(trend[L"ViewCount"].asInt(), 4);
    EXPECT_EQ(trend[L"SubIndexString"].asString(), L"KDJ");
    ASSERT_EQ(trend[L"Scale"].size(), 4u);
    EXPECT_DOUBLE_EQ(trend[L"Scale"][0].asDouble(), 0.5);
    EXPECT_EQ(owner.transient->GetData()[L"Trend"][L"SubIndexString"].asString(), L"KDJ");
}

TEST_F(TrendParamsTest, RestoringLoadsOnlyANewContractOfASingleWindow)
{
    // The same contract in other letters: no reload.
    chart->m_shownDays.clear();
    unit->SetData(Parsed(LR"j({"ActiveStock": "(2000,RB2705)", "ItemInfoVisible": false, "UnitConversion": true,
                              "ActiveBlock": "B1"})j"));
    chart->RestoreParams();
    // The days were cleared before restoring, so their still being empty shows that the contract
    // was not loaded again.
    EXPECT_TRUE(chart->m_shownDays.empty());
    EXPECT_FALSE(chart->m_itemInfoVisible);
    EXPECT_TRUE(chart->m_unitConversion);
    EXPECT_EQ(chart->m_activeBlock, L"B1");

    // Bad values: no contract, defaults, nothing loaded.
    for (const wchar_t* text : { LR"j({"ActiveStock": "garbage", "Date": "x", "ItemInfoVisible": "no"})j",
                                 LR"j({"ActiveStock": 5, "Date": [1]})j", LR"j([])j", LR"j({"MaxStock": 3})j",
                                 LR"j({"MaxStock": {"Prefix": "rb"}, "ActiveStock": "(1000,IF2612)"})j" }) {
        unit->SetData(Parsed(text));
        chart->RestoreParams();
        // The last text holds a valid contract, yet `rb` stays: with a "MaxStock" object present,
        // "ActiveStock" is not loaded, even though the object lacks its "Block".
        EXPECT_EQ(chart->m_stock, rb) << text;
        // The first restore left this false, so a missing or wrongly typed member must bring back
        // the default and not keep the earlier value.
        EXPECT_TRUE(chart->m_itemInfoVisible) << text;
        EXPECT_FALSE(chart->m_mainTimerRunning) << text;
    }

    // A multi-stock window loads its contracts itself.
    chart->SetMultiWindowKind(1);
    unit->SetData(Parsed(LR"j({"ActiveStock": "(1000,IF2612)"})j"));
    chart->RestoreParams();
    EXPECT_EQ(chart->m_stock, rb);
    chart->SetMultiWindowKind(0);
    // The same unit data as in the previous restore; only the window kind differs, which shows
    // that the kind was what held the load back.
    chart->RestoreParams();
    EXPECT_EQ(chart->m_stock, index);
}

// The size of `asked` is the running measure here: it grows by one whenever following falls back
// to watching the candidates and stays put when the cached choice is taken.
TEST_F(TrendParamsTest, FollowingTakesTodaysCachedMainContractOnly)
{
    const STKPTR rb2710 { 2000, L"rb2710" };
    quotes->Item(rb2710, 100, { 1260, 540, 630, 810 }, { 1380, 615, 690, 900 });
    // Besides the two matching contracts the block holds one with another prefix and one whose
    // code, "r", is shorter than the prefix "rb". Neither may turn up among the candidates.
    Block(L"SHFE", { rb, rb2710, STKPTR(2000, L"cu2705"), STKPTR(2000, L"r") });
    // Yesterday's choice is ignored: the candidates are watched instead.
    world.options->tree[L"品种主力"][L"SHFE|rb"] = Parsed(LR"j({"Date": "19990101", "stk": "(2000,rb2710)"})j");
    unit->SetData(Parsed(LR"j({"MaxStock": {"Block": "SHFE", "Prefix": "rb"}})j"));
    chart->RestoreParams();
    EXPECT_EQ(chart->m_stock, rb);
    EXPECT_TRUE(chart->m_mainTimerRunning);
    EXPECT_EQ(chart->m_mainCandidates, (std::set<STKPTR> { rb, rb2710 }));
    ASSERT_EQ(subscriptions->asked.size(), 1u);
    EXPECT_EQ(subscriptions->askedFields,
              (Veko::Interface::QuoteSubscribeSvcI::FieldNames { L"Field.BaseQuote.Amount", L"Field.BaseQuote.Volume" }));
    // The timer refreshes while candidates exist and nothing holds it.
    chart->OnTimer(TrendMainContractTimer);
    // One request from the restore and one from the timer. The next timer call, made with
    // `m_mainHold` set, has to leave the count at two.
    EXPECT_EQ(subscriptions->asked.size(), 2u);
    chart->m_mainHold = true;
    chart->OnTimer(TrendMainContractTimer);
    EXPECT_EQ(subscriptions->asked.size(), 2u);
    chart->m_mainHold = false;

    // Today's choice, in the block: loaded at once and written back.
    world.options->tree[L"品种主力"][L"SHFE|rb"] = Parsed(L"{\"Date\": \"" + Today() + L"\", \"stk\": \"(2000,rb2710)\"}");
    chart->FollowMainContract(L"SHFE", L"rb", false);
    EXPECT_EQ(chart->m_stock, rb2710);
    EXPECT_EQ(unit->GetData()[L"ActiveStock"].asString(), L"(2000,rb2710)");
    // Taking the cached choice asks for no quote fields.
    EXPECT_EQ(subscriptions->asked.size(), 2u);
    // Skipping the cache, or a choice no longer in the block: the candidates again.
    chart->FollowMainContract(L"SHFE", L"rb", true);
    // The last argument makes the call pass over the cached entry, although that entry is still
    // today's and in the block.
    EXPECT_EQ(subscriptions->asked.size(), 3u);
    // Dated today, so it is the missing block membership that rejects this choice, not the date.
    world.options->tree[L"品种主力"][L"SHFE|rb"] = Parsed(L"{\"Date\": \"" + Today() + L"\", \"stk\": \"(2000,rb9999)\"}");
    chart->FollowMainContract(L"SHFE", L"rb", false);
    EXPECT_EQ(subscriptions->asked.size(), 4u);
    // Entries of the wrong type.
    for (const wchar_t* entry : { L"[]", L"\"text\"", L"{\"Date\": 20240101, \"stk\": 5}" }) {
        world.options->tree[L"品种主力"][L"SHFE|rb"] = Parsed(entry);
        chart->FollowMainContract(L"SHFE", L"rb", false);
    }
    // Here the whole group is a number, so there is no object in which to look for the entry.
    world.options->tree[L"品种主力"] = 7;
    chart->FollowMainContract(L"SHFE", L"rb", false);
    // Four requests before, three from the wrongly typed entries and one from the group that is a
    // number: 4 + 3 + 1 = 8. None of these calls changes the loaded contract.
    EXPECT_EQ(subscriptions->asked.size(), 8u);
    EXPECT_EQ(chart->m_stock, rb2710);
}

TEST_F(TrendParamsTest, InitialisationTakesTheWindowsOwnLayoutAndOverlays)
{
    struct Case {
        const wchar_t* params;
        int viewCount;
        std::size_t scales;
        std::size_t overlays;
        int relative;
    };
    // In the second row one bad element rejects the whole "Scale", giving 0 entries and not 1, and
    // the text "3" is not converted, so the view count stays 2. The first row sets
    // "Trend.RelativeCord" to false, hence 0 where the other rows keep 1.
    const Case cases[] = {
        { LR"j({"UserData": {"Trend": {"ViewCount": 3, "Scale": [0.5, 0.25, 0.25]}},
               "Trend.SubStks": ["(1000,IF2612)"], "Trend.RelativeCord": false})j", 3, 3, 1, 0 },
        // Texts for numbers and members of the wrong type leave the settings' values.
        { LR"j({"UserData": {"Trend": {"ViewCount": "3", "Scale": ["a", 1]}}, "Trend.RelativeCord": "no"})j", 2, 0, 0, 1 },
        { LR"j({"UserData": 5, "Trend.SubStks": 7})j", 2, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        Initialised(c.params, [&](const CTrendGraph& made) {
            EXPECT_EQ(made.m_coordinate->m_viewCount, c.viewCount) << c.params;
            EXPECT_EQ(made.m_userPaneScale.size(), c.scales) << c.params;
            EXPECT_EQ(made.m_coordinate->m_model.overlays.size(), c.overlays) << c.params;
            EXPECT_EQ(made.m_coordinate->m_model.relativeOverlay, c.relative) << c.params;
        });
    }
}

// A hand-edited page may hold anything for the two buttons: only the text "HIDE" hides one,
// and a member that is no text opens the chart with its buttons.
TEST_F(TrendParamsTest, ButtonMembersThatAreNoTextLeaveTheButtonsShown)
{
    struct Case {
        const wchar_t* params;
        bool quoteList;
        bool itemInfo;
    };
    // The last two rows mix a valid "HIDE" with a wrongly typed member, each way round, to show
    // that one button's value does not affect the other.
    const Case cases[] = {
        { LR"j({"QListButton": "HIDE", "ItemInfoButton": "HIDE"})j", false, false },
        { LR"j({"QListButton": [1], "ItemInfoButton": {"a": 1}})j", true, true },
        { LR"j({"QListButton": {}, "ItemInfoButton": "HIDE"})j", true, false },
        { LR"j({"QListButton": "HIDE", "ItemInfoButton": [[]]})j", false, true },
    };
    for (const Case& c : cases) {
        Initialised(c.params, [&](const CTrendGraph& made) {
            EXPECT_EQ(made.m_quoteListButton, c.quoteList) << c.params;
            EXPECT_EQ(made.m_itemInfoButton, c.itemInfo) << c.params;
        });
    }
}

TEST_F(TrendParamsTest, TheTimeZoneStateNamesTheChartAsSender)
{
    world.Quote(L"系统.系统时区", 9);
    // Cleared after the setting is made, so that the calls collected next stem from constructing
    // the chart.
    world.stage.centre->calls.clear();
    CTrendGraph made(&element);
    std::vector<std::pair<Json::Value, Veko::Interface::MsgHandlerI*>> posts;
    // Keeps the posts of message 10000803 and drops the rest; `rfind` with position 0 tests
    // whether the operation begins with "Post". The list is emptied first, so it reflects the
    // calls recorded since the last clear.
    const auto collect = [&] {
        posts.clear();
        for (const auto& call : world.stage.centre->calls)
            if (call.operation.rfind("Post", 0) == 0 && call.msgId == 10000803) posts.emplace_back(call.payload, call.handler);
    };
    collect();
    // Construction alone posts the state once, before `Initialize`. The number 9 arrives as the
    // text "9".
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].first[L"State"].asString(), L"9");
    world.stage.centre->calls.clear();
    made.Initialize();
    // The chart's handler, as it registered its notifications.
    Veko::Interface::MsgHandlerI* own = nullptr;
    // Calls that are not posts and carry a handler are taken as the chart's registrations, and the
    // last one wins. This gives the expected sender without reaching into the chart.
    for (const auto& call : world.stage.centre->calls)
        if (call.operation.rfind("Post", 0) != 0 && call.handler) own = call.handler;
    ASSERT_NE(own, nullptr);
    world.stage.centre->calls.clear();
    world.Quote(L"系统.系统时区", 0);
    // The notification makes the chart read the setting again and post it, so the changed value 0
    // arrives as "0", this time with the chart's own handler.
    made.OnVekoNotify(10000802, Json::Value(), Json::Value());
    collect();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].first[L"State"].asString(), L"0");
    EXPECT_EQ(posts[0].second, own);
    made.OnDestroyElement();
}

TEST_F(TrendParamsTest, WithoutAnOwnerNothingIsSavedOrRestored)
{
    chart->SetOwner(nullptr);
    // Emptied along with the owner, so that neither of the two can lead the chart to the unit.
    chart->m_persistentData = {};
    unit->SetData(Parsed(LR"j({"ActiveStock": "(1000,IF2612)"})j"));
    chart->RestoreParams();
    chart->SaveParams();
    EXPECT_EQ(chart->m_stock, rb);
    // The unit's contract differs from the loaded `rb` on purpose: a restore would have changed
    // the chart, and a save would have replaced this text.
    EXPECT_EQ(unit->GetData()[L"ActiveStock"].asString(), L"(1000,IF2612)");
    EXPECT_FALSE(world.options->tree.isMember(L"行情配置"));
}

}  // namespace trend_params_test
