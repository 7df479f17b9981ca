// Construction of the combined window: options, state answers, parameters, user data, the
// maker in the chart library's table.
#include "combo_world.h"

#include <algorithm>

#include "charts/component/ChartWindowMakers.h"
#include "charts/component/ZRGraphCW.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_construction_test {

using namespace combo_world;

// Makes combined windows from varied parameters, options and cell data, then checks the members,
// stored data and posts that result. Inputs have to be in place before the window is made, because
// the values under test are read during construction. Tests that need fresh cell data for each
// case take the data units out of the container between rounds. The last two tests do not use Make
// and reach the same window class through the chart library's maker table and provider.
class ComboConstructionTest : public ComboTest {};

TEST_F(ComboConstructionTest, ListWidthIsTheOptionScaledByTheScreen)
{
    struct Case {
        int dpi;
        const wchar_t* section;
        int width;
    };
    const Case cases[] = {
        { 96, L"{}", 237 },
        { 144, L"{}", 355 },  // 237 * 1.5, the fraction cut
        { 96, L"{\"左侧行情列表宽度\": 300}", 300 },
        { 96, L"{\"左侧行情列表宽度\": \"300\"}", 237 },  // not an int: the default
    };
    for (const Case& c : cases) {
        SetDpi(c.dpi);
        // The whole section is replaced, not a single key, so the 300 of the third case is gone by
        // the fourth and its 237 really is the default.
        world.stage.options->tree[L"行情配置"] = Parse(c.section);
        CWWndCombo& window = Make(Params());
        EXPECT_EQ(window.m_quotationListWidth, c.width) << c.dpi << " " << platform::WideToUtf8(c.section);
    }
}

TEST_F(ComboConstructionTest, WithoutTheOptionServiceTheOptionsKeepTheirFirstValues)
{
    // The service is away only while the window is constructed. The width stays 0, not 237: the
    // default of 237 applies when the service is there but lacks the option.
    world.stage.stage.registry->UnregisterAPI(world.stage.options);
    CWWndCombo& window = Make(Params());
    world.stage.stage.registry->RegisterAPI(world.stage.options);
    EXPECT_EQ(window.m_quotationListWidth, 0);
    EXPECT_EQ(window.m_wheelMode, 0);
    EXPECT_TRUE(window.m_trendFirst);
    EXPECT_FALSE(window.m_tickFirst);
}

// The state travels as the text "true" or "false", not as a JSON boolean. 10000709 carries the
// trend flag and 10000710 the tick flag.
TEST_F(ComboConstructionTest, PostsTheTrendAndTickFirstStatesAsTexts)
{
    Make(Params());
    ASSERT_EQ(Posts(10000709).size(), 1u);
    EXPECT_EQ(Text(Posts(10000709)[0]), "{\"State\":\"true\"}\n");
    ASSERT_EQ(Posts(10000710).size(), 1u);
    EXPECT_EQ(Text(Posts(10000710)[0]), "{\"State\":\"false\"}\n");

    world.stage.stage.centre->calls.clear();
    world.stage.options->tree = Parse(L"{\"行情配置\": {\"内容窗口.走势优先\": false, \"内容窗口.闪电图优先\": true}}");
    Make(Params());
    EXPECT_EQ(Text(Posts(10000709).at(0)), "{\"State\":\"false\"}\n");
    EXPECT_EQ(Text(Posts(10000710).at(0)), "{\"State\":\"true\"}\n");
}

TEST_F(ComboConstructionTest, RegistersItsThreeNotifications)
{
    CWWndCombo& window = Make(Params());
    for (std::uint32_t id : { 10000707u, 10000708u, 10000704u }) {
        // The cast is needed because the window has several interface bases, so the address of its
        // MsgHandlerI part may differ from its own. A count of exactly 1 also catches a double
        // registration.
        const auto& handlers = world.stage.stage.centre->registered[id];
        EXPECT_EQ(std::count_if(handlers.begin(), handlers.end(),
                                [&](const auto& handler) {
                                    return handler.get() == static_cast<Veko::Interface::MsgHandlerI*>(&window);
                                }),
                  1)
            << id;
    }
}

TEST_F(ComboConstructionTest, PageHandleParameter)
{
    {
        TextMap params = Params();
        params.erase(L"PageHwnd");
        params[L"InChildFrame"] = L"1";
        CWWndCombo& window = Make(params);
        EXPECT_EQ(window.m_pageWnd, nullptr);
        EXPECT_FALSE(window.m_inChildFrame) << "not read without a page handle";
        EXPECT_FALSE(window.m_pageHwnd);
    }
    {
        TextMap params = Params();
        params[L"InChildFrame"] = L"1";
        CWWndCombo& window = Make(params);
        EXPECT_EQ(window.m_pageWnd, &page) << "the page's own framework object";
        EXPECT_TRUE(window.m_inChildFrame);
        EXPECT_EQ(window.m_pageHwnd, page.GetSafeHwnd());
    }
    // Texts that are no numbers, and a window that has no framework object of its own.
    const HWND bare = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), nullptr, nullptr);
    // The third text is the number of an existing window, so it passes as a number and fails only
    // for want of a framework object. That window has to outlive the loop.
    for (const std::wstring& text : { std::wstring(L"page"), std::wstring(L"-"), std::to_wstring(bare.value) }) {
        TextMap params = Params();
        params[L"PageHwnd"] = text;
        params[L"InChildFrame"] = L"yes";
        CWWndCombo& window = Make(params);
        EXPECT_EQ(window.m_pageWnd, nullptr) << platform::WideToUtf8(text);
        EXPECT_FALSE(window.m_inChildFrame);
    }
    DestroyWindow(bare);
}

TEST_F(ComboConstructionTest, LinkageGroupParameterIsWrittenToThePersistentData)
{
    struct Case {
        const wchar_t* text;  // null: the key is absent
        int group;
    };
    // Leading digits are enough: "7x" gives 7, while "group" gives 0. Only an absent or empty text
    // falls back to 1002.
    for (const Case& c : { Case { nullptr, 1002 }, Case { L"", 1002 }, Case { L"1001", 1001 }, Case { L"7x", 7 },
                           Case { L"group", 0 } }) {
        Units(L"{}");
        TextMap params = Params();
        if (c.text) params[L"LinkageGroup"] = c.text;
        CWWndCombo& window = Make(params);
        EXPECT_EQ(window.m_linkageGroup, c.group) << (c.text ? platform::WideToUtf8(c.text) : "absent");
        EXPECT_EQ(persistent->GetData()[L"LinkageGroup"].asInt(), c.group);
        // Takes this round's unit out before the next Units call, so a group stored by one case
        // cannot be read by the next.
        world.stage.stage.container->UnregisterService(persistentId);
    }
}

TEST_F(ComboConstructionTest, ReadsTheCellStateAndUserData)
{
    Units(L"{\"ContentID\": 7, \"Simple\": true, \"SpecialMax\": true, \"EnableChangeCW\": false, "
          L"\"UserData\": {\"ShowQuotationList\": true, \"ShowItemInfo\": false}}");
    CWWndCombo& window = Make(Params());
    EXPECT_EQ(window.m_pUI->m_contentId, 7);
    EXPECT_TRUE(window.m_simple);
    EXPECT_TRUE(window.m_specialMax);
    EXPECT_FALSE(window.m_enableChangeCW);
    EXPECT_TRUE(window.m_showQuotationList);
    EXPECT_TRUE(window.m_hasUserData);
    // ShowItemInfo from the user data ends up in the persistent data under a different key,
    // ItemInfoVisible.
    EXPECT_EQ(persistent->GetData()[L"ItemInfoVisible"], Json::Value(false));
    EXPECT_EQ(window.m_pageId, L"page1");
    EXPECT_EQ(window.GetPersistentDataID(0), persistentId);
    EXPECT_EQ(window.GetTransientDataID(0), transientId);
}

TEST_F(ComboConstructionTest, DataThatIsNoObjectIsLeftAlone)
{
    // In the first two cases the root itself is no object and has to stay exactly as it was. In
    // the last two only UserData is malformed; the root may still be written to, so just the list
    // flag is checked.
    for (const wchar_t* data : { L"[1, 2]", L"\"text\"", L"{\"UserData\": [true]}", L"{\"UserData\": 3}" }) {
        Units(data, L"[0]");
        CWWndCombo& window = Make(Params());
        EXPECT_FALSE(window.m_showQuotationList) << platform::WideToUtf8(data);
        if (!Parse(data).isObject()) { EXPECT_EQ(persistent->GetData(), Parse(data)) << "nothing written over it"; }
        // Saving, taking new parameters and moving come after construction, so the untouched data
        // is checked for these paths too.
        window.DoCommand(L"SaveParam", {});
        window.DoCommand(L"NewParam", {});
        window.Move(0, 0, 100, 100);
        if (!Parse(data).isObject()) { EXPECT_EQ(persistent->GetData(), Parse(data)); }
        EXPECT_EQ(transient->GetData(), Parse(L"[0]"));
        world.stage.stage.container->UnregisterService(persistentId);
        world.stage.stage.container->UnregisterService(transientId);
    }
}

TEST_F(ComboConstructionTest, TheLibraryMakesItForThePageTypes)
{
    const zrgraph::ChartWindowMakers makers = zrgraph::GetChartWindowMakers();
    ASSERT_NE(makers.pageCombo, nullptr);
    const ContentWindowHandle made(makers.pageCombo(Params()));
    ASSERT_NE(dynamic_cast<CWWndCombo*>(made.get()), nullptr);
    // Ends a window that did not come from Make, before its handle goes.
    made->PreDestroy({});
}

// The chart component's provider makes the page types, once the content-window service lists
// their inner types (the kit's).
TEST_F(ComboConstructionTest, ThePageTypesComeThroughTheChartProvider)
{
    Units(L"{}");
    const Veko::Utility::Handle<Veko::Interface::ContentWindowProviderI> provider(new zrgraph::CZRGraphCW);
    TextMap params = Params(L"MiniQuotatioList");
    // The list page has its quote list as soon as the provider returns it, with no parent set. The
    // parameters are rebuilt for the second type.
    const ContentWindowHandle list = provider->CreateContentWindow(L"MiniQuotatioList", params);
    params = Params(L"VekoKLine");
    const ContentWindowHandle kline = provider->CreateContentWindow(L"VekoKLine", params);
    auto* listWindow = dynamic_cast<CWWndCombo*>(list.get());
    auto* klineWindow = dynamic_cast<CWWndCombo*>(kline.get());
    ASSERT_TRUE(listWindow && klineWindow);
    EXPECT_EQ(list->GetType(), L"MiniQuotatioList");
    EXPECT_NE(listWindow->m_pQuotationList, nullptr);
    EXPECT_EQ(kline->GetPersistentDataID(0), persistentId);
    EXPECT_EQ(klineWindow->m_pageHwnd, page.GetSafeHwnd());
    EXPECT_EQ(persistent->GetData()[L"LinkageGroup"].asInt(), 1002);
    list->PreDestroy({});
    kline->PreDestroy({});
}

}  // namespace combo_construction_test
