// The chart library's content-window provider: its 24 types, which classes it makes for which
// type, what it hands them, and the inner-type check against the content-window service.
#include <gtest/gtest.h>

#include "charts/component/ZRGraphCW.h"
#include "testing/GraphComponentKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace graph_provider_test {

using chartstest::MadeWindow;
using Veko::Interface::ContentWindowParams;
using Veko::Utility::Handle;

// Lists the types another component (ZRFunc) would register.
class OtherProvider : public Veko::Interface::ContentWindowProviderI {
public:
    std::vector<std::wstring> types;
    // This provider only lists types. A window that the service creates in these tests therefore
    // comes from the chart provider.
    Handle<Veko::Interface::ContentWindowI> CreateContentWindow(const std::wstring&, ContentWindowParams&) override
    {
        return {};
    }
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override
    {
        auto rows = std::make_shared<Veko::Interface::ContentWindowTypes>();
        // A row holds nothing but its Type, which is enough for the inner-type check.
        for (const std::wstring& type : types) rows->push_back({ { L"Type", type } });
        return rows;
    }
};

class GraphProvider : public testing::Test {
protected:
    // Takes the map by value and compares it afterwards, because CreateContentWindow receives it
    // by non-const reference and could change it.
    MadeWindow* Make(const std::wstring& type, ContentWindowParams params = {})
    {
        const ContentWindowParams before = params;
        // The fixture's handle keeps the window alive, so the returned pointer is good only until
        // the next Make. A null result also covers a window that is not a MadeWindow; tests for
        // "no window" look at made itself.
        made = provider->CreateContentWindow(type, params);
        EXPECT_EQ(params, before) << "the caller's map stays as it was";
        return dynamic_cast<MadeWindow*>(made.get());
    }
    // Separate from the setup because the inner-type check behaves differently without the
    // service.
    void WithService()
    {
        windows = stage.Add<frametest::RecordingContentWindowSvc>();
        windows->RegisterProvider(Handle<Veko::Interface::ContentWindowProviderI>(provider));
    }

    chartstest::GraphStage stage;
    chartstest::MakersScope makers { chartstest::RecordingMakers() };
    Handle<zrgraph::CZRGraphCW> provider { new zrgraph::CZRGraphCW };
    Handle<frametest::RecordingContentWindowSvc> windows;
    Handle<Veko::Interface::ContentWindowI> made;
};

TEST_F(GraphProvider, TwentyFourTypesInOrderBuiltAnewEachTime)
{
    const auto types = provider->GetContentWindowTypes();
    ASSERT_EQ(types->size(), 24u);
    EXPECT_EQ(types->front().at(L"Type"), L"TickWindow");
    EXPECT_EQ(types->front().count(L"MenuName"), 0u);
    EXPECT_EQ(types->front().at(L"Public"), L"false");
    EXPECT_EQ(types->back().at(L"Type"), L"MiniQuotatioList");
    EXPECT_EQ((*types)[10].at(L"Type"), L"MultiCycle");
    EXPECT_EQ((*types)[10].at(L"MenuName"), L"周期同列");
    EXPECT_EQ((*types)[19].at(L"Name"), L"T型报价");
    EXPECT_EQ((*types)[19].at(L"MenuName"), L"期权报价");
    // Starts at 1 because the first record has no MenuName and so does not have the same four
    // fields.
    for (std::size_t i = 1; i < types->size(); ++i) EXPECT_EQ((*types)[i].size(), 4u) << i;
    // This type can be made, as the next test shows, but it is not announced.
    for (const auto& record : *types) EXPECT_NE(record.at(L"Type"), L"MultiVekoKLine");
    (*types)[0][L"Type"] = L"changed";
    EXPECT_EQ(provider->GetContentWindowTypes()->front().at(L"Type"), L"TickWindow");
    // Compares the pointers, not the contents: both lists exist at the same time, so different
    // addresses mean separate objects.
    EXPECT_NE(provider->GetContentWindowTypes(), provider->GetContentWindowTypes());
}

TEST_F(GraphProvider, EachTypeGoesToItsClass)
{
    // With only the chart provider registered, VekoReport lacks an inner type and gives no window,
    // while VekoKLine passes.
    WithService();
    struct Case {
        const wchar_t* type;
        const wchar_t* madeAs;  // null: no window
    };
    const Case cases[] = {
        { L"TickWindow", L"CWTick" },           { L"TrendChart", L"CWTrend" },
        { L"KLineChart", L"CWKLineSingle" },    { L"ItemInfo", L"CWItemInfo" },
        { L"ItemPanKouInfo", L"CWItemPanKouInfo" }, { L"ItemTradeDetail", L"CWItemTradeDetailInfo" },
        { L"MultiVekoTrend", L"CWMultiStockCombo" }, { L"MultiVekoKLine", L"CWMultiStockCombo" },
        { L"MultiCycle", L"CWMultiStockCombo" }, { L"VekoKLine", L"CWWndCombo" },
        { L"VekoTick", L"CWWndCombo" },         { L"MiniQuotatioList", L"CWWndCombo" },
        { L"TrendChart_Simple", nullptr },      { L"KLineChart_Simple", nullptr },
        { L"ItemInfo_Simple", nullptr },        { L"klinechart", nullptr },
        { L"VekoReport", nullptr },             { L"Unknown", nullptr },
    };
    for (const Case& c : cases) {
        MadeWindow* window = Make(c.type);
        if (!c.madeAs) {
            // Type names are matched with their case, so "klinechart" ends here like an unknown
            // name.
            EXPECT_FALSE(made) << c.type;
            continue;
        }
        ASSERT_TRUE(window) << c.type;
        EXPECT_EQ(window->madeAs, c.madeAs) << c.type;
    }
}

TEST_F(GraphProvider, WhatEachWindowIsGiven)
{
    // The Type differs from every requested one, so each window shows whether it received the
    // caller's map or a copy with the type replaced. The empty transient id shows that a setter is
    // skipped.
    const ContentWindowParams ids { { L"PersistentDataID", L"P1" }, { L"TransientDataID", L"" }, { L"Type", L"Other" } };
    MadeWindow* tick = Make(L"TickWindow", ids);
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->params, ids) << "single windows get the caller's map";
    EXPECT_EQ(tick->typeSets, (std::vector<std::wstring> { L"TickWindow" }));
    EXPECT_EQ(tick->persistentSets, (std::vector<std::wstring> { L"P1" }));
    EXPECT_TRUE(tick->transientSets.empty()) << "an empty id calls no setter";

    MadeWindow* kline = Make(L"KLineChart", ids);
    ASSERT_TRUE(kline);
    // The requested type arrives under its own key "(type)" next to the caller's Type, and no
    // setter is called, not even for the filled persistent id.
    EXPECT_EQ(kline->params.at(L"(type)"), L"KLineChart");
    EXPECT_EQ(kline->params.at(L"Type"), L"Other");
    EXPECT_TRUE(kline->typeSets.empty());
    EXPECT_TRUE(kline->persistentSets.empty());

    MadeWindow* page = Make(L"VekoTrend", ids);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->params.at(L"Type"), L"VekoTrend") << "the copy has the requested type";
    EXPECT_TRUE(page->typeSets.empty()) << "a page sets its own type";
    EXPECT_EQ(page->persistentSets, (std::vector<std::wstring> { L"P1" }));

    // Made by the same maker as the pages, yet its type is set from outside, unlike VekoTrend
    // above.
    MadeWindow* mini = Make(L"MiniQuotatioList", ids);
    ASSERT_TRUE(mini);
    EXPECT_EQ(mini->params.at(L"Type"), L"MiniQuotatioList");
    EXPECT_EQ(mini->typeSets, (std::vector<std::wstring> { L"MiniQuotatioList" }));

    MadeWindow* multi = Make(L"MultiCycle", ids);
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->params.at(L"Type"), L"MultiCycle");
    EXPECT_EQ(multi->typeSets, (std::vector<std::wstring> { L"MultiCycle" }));
}

TEST_F(GraphProvider, PagesNeedTheirInnerTypesRegistered)
{
    // Without the service the check passes.
    EXPECT_TRUE(Make(L"VekoReport"));
    WithService();
    EXPECT_FALSE(Make(L"VekoReport")) << "ZRFunc's report type is missing";
    EXPECT_TRUE(Make(L"VekoKLine")) << "the provider's own types count";
    const Handle<OtherProvider> other(new OtherProvider);
    // Together these complete VekoReport and VekoBasicInfo; the option page still lacks a type and
    // stays refused.
    other->types = { L"ReportChart", L"F10" };
    windows->RegisterProvider(Handle<Veko::Interface::ContentWindowProviderI>(other));
    EXPECT_TRUE(Make(L"VekoReport"));
    EXPECT_TRUE(Make(L"VekoBasicInfo"));
    EXPECT_FALSE(Make(L"VekoOptionTReport"));
    // The nested list request goes through the service the provider is asked from.
    ContentWindowParams none;
    EXPECT_TRUE(windows->CreateContentWindow(L"VekoReport", none));
}

TEST_F(GraphProvider, AnEmptyMakerMakesNoWindow)
{
    zrgraph::ChartWindowMakers partial = chartstest::RecordingMakers();
    partial.kline = nullptr;
    partial.pageCombo = nullptr;
    // Replaces the fixture's makers for this test. As a local it ends before the fixture's own
    // scope, so the two are undone in reverse order.
    chartstest::MakersScope scope(partial);
    EXPECT_FALSE(Make(L"KLineChart"));
    EXPECT_FALSE(Make(L"VekoKLine"));
    // A maker that is still set keeps working; an empty one affects only the types that go through
    // it.
    EXPECT_TRUE(Make(L"TickWindow"));
}

}  // namespace graph_provider_test
