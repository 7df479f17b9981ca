// The "ItemInfo" content window: made by the chart component's provider, its panel mode, the
// page's commands and functions, the instrument kept in its persistent data, the notices it
// turns into panel messages, and the end of its panel in PreDestroy.
#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/ZRGraphCW.h"
#include "charts/infopanels/CWItemInfo.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace cw_item_info_test {

namespace hl = platform::headless;
using infopaneltest::PanelStage;
using Veko::STKPTR;
using Veko::Interface::ContentWindowParams;
using Veko::Utility::Handle;
using TextMap = Veko::Interface::ContentWindowI::TextMap;

// Each test gets a stage with three known instruments and two data units, one persistent and one
// transient. Tests talk to a window through its parameters, its commands and the persistent unit,
// then read the result from the panel or from the unit.
class CWItemInfoTest : public testing::Test {
protected:
    CWItemInfoTest()
    {
        stage.quotes->Add(rb01, 100);
        stage.quotes->Add(rb05, 100);
        stage.quotes->Add(stage.advance->defaultStock, 100);
        persistentName = stage.AddUnit();
        transientName = stage.AddUnit();
    }
    // PreDestroy ends the panels while the stage is still alive, and the pump delivers what they
    // left queued. Some tests have already called PreDestroy on their window, so a second call
    // must do no harm.
    ~CWItemInfoTest() override
    {
        for (const Handle<CWItemInfo>& window : windows) window->PreDestroy({});
        hl::PumpUntilIdle();
    }
    // The page handle travels as decimal text of its 32-bit value. An empty wndType leaves the key
    // out altogether instead of passing an empty text.
    ContentWindowParams Params(const std::wstring& wndType = L"") const
    {
        ContentWindowParams params { { L"PageHwnd", std::to_wstring(static_cast<std::uint32_t>(stage.host.hwnd.value)) },
                                     { L"PersistentDataID", persistentName },
                                     { L"TransientDataID", transientName } };
        if (!wndType.empty()) params[L"WndType"] = wndType;
        return params;
    }
    // The vector holds handles, not windows, so the returned reference stays valid when later
    // calls make the vector grow.
    CWItemInfo& Make(const ContentWindowParams& params)
    {
        windows.emplace_back(new CWItemInfo(params));
        return *windows.back();
    }
    // Gives a copy: a test that changes it must hand it back through SetPersistent for the window
    // to see the change.
    Json::Value Persistent() { return stage.Unit(persistentName)->GetData(); }
    void SetPersistent(const Json::Value& data) { stage.Unit(persistentName)->SetData(data); }
    // Here the instrument is passed as its JSON form, unlike the "Linkage" function below, which
    // takes the text form "(2000,rb2701)".
    static Json::Value ChangeStockOf(const STKPTR& key, const std::wstring& wndType = L"")
    {
        Json::Value input(Json::objectValue);
        input[L"Function"] = L"ChangeStock";
        input[L"Stock"] = key.ToJson();
        if (!wndType.empty()) input[L"WndType"] = wndType;
        return input;
    }

    PanelStage stage;
    const STKPTR rb01 { 2000, L"rb2701" };
    const STKPTR rb05 { 2000, L"rb2705" };
    std::wstring persistentName, transientName;
    // Declared after the stage, so the handles are released before the stage goes.
    std::vector<Handle<CWItemInfo>> windows;
};

TEST_F(CWItemInfoTest, TheProviderMakesItForItemInfo)
{
    EXPECT_EQ(zrgraph::GetChartWindowMakers().itemInfo, &zrgraph::MakeItemInfoWindow);
    const Handle<zrgraph::CZRGraphCW> provider(new zrgraph::CZRGraphCW);
    ContentWindowParams params = Params();
    const auto made = provider->CreateContentWindow(L"ItemInfo", params);
    auto* window = dynamic_cast<CWItemInfo*>(made.get());
    ASSERT_NE(window, nullptr);
    // Puts a second handle on the object that made already holds, so that the fixture's destructor
    // ends its panel too. This relies on the count being kept in the object itself.
    windows.emplace_back(window);
    EXPECT_EQ(window->GetType(), L"ItemInfo");
    EXPECT_EQ(window->GetPersistentDataID(0), persistentName);
    ASSERT_NE(window->ItemPanel(), nullptr);
    // With a panel present the window's handle is built from the panel's element id, not from the
    // page's handle.
    EXPECT_EQ(window->GetHandle(), HWND(static_cast<std::uint32_t>(window->ItemPanel()->GetElementId())));
    Json::Value param;
    EXPECT_TRUE(window->GetParam(param));
    EXPECT_EQ(param[L"WindowType"].asString(), L"Graph");
}

// The screen matters only for "MultiStock", which gives 0 normally and 2 on a 4K screen. No type
// gives 1 on both, and an unknown type gives 2.
TEST_F(CWItemInfoTest, PanelModeByWindowTypeAndScreen)
{
    EXPECT_EQ(CWItemInfo::PanelModeOf(L"MultiStock", false), 0);
    EXPECT_EQ(CWItemInfo::PanelModeOf(L"MultiStock", true), 2);
    EXPECT_EQ(CWItemInfo::PanelModeOf(L"", false), 1);
    EXPECT_EQ(CWItemInfo::PanelModeOf(L"", true), 1);
    EXPECT_EQ(CWItemInfo::PanelModeOf(L"Other", false), 2);

    // The setting is needed only while the window is made: the panel keeps its kind 2 afterwards.
    // The manager is shared by the process, so the setting is put back at once, before the second
    // window is made.
    GetUIPropertyMgr()->settings.screen4K = true;
    CWItemInfo& big = Make(Params(L"MultiStock"));
    GetUIPropertyMgr()->settings.screen4K = false;
    EXPECT_EQ(big.ItemPanel()->windowKind, 2);
    // Mode 2 goes direct only when the function repeats "MultiStock".
    big.Do(ChangeStockOf(rb01));
    EXPECT_EQ(big.ItemPanel()->stock.MarketID, -1) << "notified path: nothing stored yet";
    // The direct path sets the panel's instrument within the call; no pump is needed before the
    // check.
    big.Do(ChangeStockOf(rb01, L"MultiStock"));
    EXPECT_EQ(big.ItemPanel()->stock.ToText(), L"(2000,rb2701)");

    CWItemInfo& cell = Make(Params(L"MultiStock"));
    EXPECT_EQ(cell.ItemPanel()->windowKind, 0);
    cell.Do(ChangeStockOf(rb05));
    EXPECT_EQ(cell.ItemPanel()->stock.ToText(), L"(2000,rb2705)") << "a cell always goes direct";
}

// The function asks for rb2701 while the persistent data names rb2705, and the panel ends on
// rb2705: on this path the request only triggers a reread of the stored instrument.
TEST_F(CWItemInfoTest, NotifiedChangeStockFollowsTheActiveStock)
{
    CWItemInfo& window = Make(Params());
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = L"(2000,rb2705)";
    SetPersistent(data);
    Json::Value input = ChangeStockOf(rb01);
    // A text where a bool belongs must not stop the change.
    input[L"SubscribeNow"] = L"not a bool";
    window.Do(input);
    hl::PumpUntilIdle();
    EXPECT_EQ(window.ItemPanel()->stock.ToText(), L"(2000,rb2705)");
}

TEST_F(CWItemInfoTest, NewParamWritesTheInstrumentBackOrTheDefault)
{
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = L"(2000,rb2701)";
    data[L"ActiveBlock"] = L"MARKET_2000";
    SetPersistent(data);
    CWItemInfo& window = Make(Params());
    // The window's own stock is set within the command, while the panel's is checked only after
    // the pump because it arrives by message.
    window.DoCommand(L"NewParam", {});
    EXPECT_EQ(window.linkageGroup, 1002) << "no LinkageGroup";
    EXPECT_EQ(window.stock.ToText(), L"(2000,rb2701)");
    hl::PumpUntilIdle();
    EXPECT_EQ(window.ItemPanel()->stock.ToText(), L"(2000,rb2701)") << "1027 applied it";

    // The texts are an open bracket alone, one without a code, one with a market that is no
    // number, and an empty one. Each must be replaced in storage by the default instrument
    // together with its block, so the next reader finds a usable pair.
    for (const wchar_t* bad : { L"(", L"(1000,", L"(abc,rb)", L"" }) {
        data[L"ActiveStock"] = bad;
        data[L"LinkageGroup"] = L"1001";
        // The window has overwritten the stored pair in the previous round, so the bad text is
        // stored again for each one.
        SetPersistent(data);
        window.DoCommand(L"NewParam", {});
        EXPECT_EQ(Persistent()[L"ActiveStock"].asString(), L"(2000,au2702)") << bad;
        EXPECT_EQ(Persistent()[L"ActiveBlock"].asString(), L"MARKET_2000") << bad;
        EXPECT_EQ(window.linkageGroup, 1002) << "a text is not a group";
    }

    // The configured default block wins when it has stocks.
    stage.quotes->AddBlock(L"自选", { rb05 });
    stage.options->SetQuoteOption(L"内容窗口.K线/走势/闪电图.默认初始化品种版块", L"自选");
    data[L"ActiveStock"] = L"";
    SetPersistent(data);
    window.DoCommand(L"NewParam", {});
    EXPECT_EQ(Persistent()[L"ActiveStock"].asString(), L"(2000,rb2705)");
    EXPECT_EQ(Persistent()[L"ActiveBlock"].asString(), L"自选");
}

TEST_F(CWItemInfoTest, NewParamSkipsWhatTheParametersSay)
{
    CWItemInfo& window = Make(Params());
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = L"(2000,rb2701)";
    SetPersistent(data);
    // The key's presence is enough, its value being empty. The stored rb2701 is then not applied,
    // and the panel stays without an instrument even after the pump.
    window.DoCommand(L"NewParam", { { L"IgornPersistent", L"" } });
    hl::PumpUntilIdle();
    EXPECT_EQ(window.ItemPanel()->stock.MarketID, -1);
}

// Data is told apart by its shape: "(2000,rb2705)" is written to the persistent data as an
// instrument, "MAX(5,7)" starts a search in block 5 for codes beginning with 7, and anything else
// changes nothing.
TEST_F(CWItemInfoTest, TabChangeWritesAnInstrumentOrStartsTheSearch)
{
    CWItemInfo& window = Make(Params());
    window.DoCommand(L"TabChange", { { L"Data", L"(2000,rb2705)" } });
    EXPECT_EQ(Persistent()[L"ActiveStock"].asString(), L"(2000,rb2705)");
    hl::PumpUntilIdle();
    EXPECT_EQ(window.ItemPanel()->stock.ToText(), L"(2000,rb2705)") << "10000 with force 1";

    // Of the two codes only 7a begins with the prefix 7; x7 merely contains it, so one candidate
    // remains.
    stage.quotes->AddBlock(L"5", { STKPTR(2000, L"7a"), STKPTR(2000, L"x7") });
    window.DoCommand(L"TabChange", { { L"Data", L"MAX(5,7)" } });
    EXPECT_EQ(window.ItemPanel()->mainContractBlock, L"5");
    EXPECT_EQ(window.ItemPanel()->mainContractPrefix, L"7");
    EXPECT_EQ(window.ItemPanel()->mainContractCandidates.size(), 1u);

    for (const wchar_t* ignored : { L"MAX(5", L"", L"rb2705" }) {
        // The marker is set anew for each text; a search started by mistake would overwrite it.
        window.ItemPanel()->mainContractBlock = L"kept";
        window.DoCommand(L"TabChange", { { L"Data", ignored } });
        EXPECT_EQ(window.ItemPanel()->mainContractBlock, L"kept") << ignored;
    }
    EXPECT_EQ(Persistent()[L"ActiveStock"].asString(), L"(2000,rb2705)");
}

TEST_F(CWItemInfoTest, BigDealValueAndWindowManager)
{
    CWItemInfo& window = Make(Params());
    window.DoCommand(L"BigDealChanged", { { L"Value", L"20" } });
    const auto value = window.DoCommand(L"GetBigDealValue", {});
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, L"20");
    window.DoCommand(L"SetWindowMsgAgent", { { L"WindowMgr", L"42" } });
    EXPECT_EQ(window.ItemPanel()->windowMgrId, 42);
    // An unreadable id resets the manager to 0 rather than leaving the earlier 42 in place.
    window.DoCommand(L"SetWindowMsgAgent", { { L"WindowMgr", L"abc" } });
    EXPECT_EQ(window.ItemPanel()->windowMgrId, 0);

    // From here on the window exists without a panel. Callers may still hold it, so each entry
    // point must answer with an empty value instead of reaching for the panel.
    window.PreDestroy({});
    EXPECT_EQ(window.ItemPanel(), nullptr);
    EXPECT_FALSE(window.DoCommand(L"GetBigDealValue", {})) << "no panel, no answer";
    EXPECT_TRUE(window.Do(ChangeStockOf(rb01)).isNull());
    EXPECT_EQ(window.OnMsg(10000, 1, 0), 0);
    EXPECT_EQ(window.GetHandle(), HWND());
    EXPECT_EQ(window.GetRect().right, 0);
}

TEST_F(CWItemInfoTest, LinkageOnlyForAnotherInstrument)
{
    CWItemInfo& window = Make(Params());
    Json::Value input(Json::objectValue);
    input[L"Function"] = L"Linkage";
    input[L"ActivityParam"][L"Stock"] = L"(2000,rb2701)";
    input[L"ActivityParam"][L"Block"] = L"MARKET_2000";
    window.Do(input);
    EXPECT_EQ(Persistent()[L"ActiveStock"].asString(), L"(2000,rb2701)");
    // Checked without a pump: linkage writes the storage and sets the panel within the call.
    EXPECT_EQ(window.ItemPanel()->stock.ToText(), L"(2000,rb2701)");

    // Only the block is altered, so the same request now differs from storage in its block but not
    // in its instrument. The block staying at "other" shows that the instrument alone decides.
    Json::Value data = Persistent();
    data[L"ActiveBlock"] = L"other";
    SetPersistent(data);
    window.Do(input);
    EXPECT_EQ(Persistent()[L"ActiveBlock"].asString(), L"other") << "the same instrument writes nothing";
}

TEST_F(CWItemInfoTest, NoticesBecomePanelMessagesOnTheUserInterfaceThread)
{
    CWItemInfo& window = Make(Params());
    EXPECT_EQ(stage.normal->registered[10000883].size(), 1u);
    // Both settings are changed after the window was made, so the panel can get the new values
    // only through the notices.
    stage.options->tree[L"大单提取配置"][L"大单提取.标准"] = 30;
    stage.options->SetQuoteOption(L"系统.报价列表开启点价下单", false);
    window.OnVekoNotify(10000883, Json::Value(), Json::Value());
    window.OnVekoNotify(10000704, Json::Value(), Json::Value());
    // The notice merely queues a message; the panel still has its old value until the pump runs
    // the message on this thread.
    EXPECT_EQ(window.ItemPanel()->bigDealStandard, 0) << "handed over, not run here";
    hl::PumpUntilIdle();
    EXPECT_EQ(window.ItemPanel()->bigDealStandard, 30);
    EXPECT_FALSE(window.ItemPanel()->clickOrderEnabled) << "10044 reread the settings";

    // PreDestroy also withdraws the registration. The notices sent directly afterwards stand for
    // those already under way.
    window.PreDestroy({});
    EXPECT_TRUE(stage.normal->registered[10000883].empty());
    window.OnVekoNotify(10000883, Json::Value(), Json::Value());
    window.OnVekoNotify(10000704, Json::Value(), Json::Value());
    hl::PumpUntilIdle();  // reaches no panel
}

// A page handle that is no number leaves both the window and its drawing context empty. Show and
// Move must be accepted in that state, and SetParent then supplies the context, sets up the panel
// and creates its tab window. The rectangle given earlier is kept, hence the bottom of 300.
TEST_F(CWItemInfoTest, AnUnusablePageHandleIsInertUntilSetParent)
{
    ContentWindowParams params = Params();
    params[L"PageHwnd"] = L"not a number";
    CWItemInfo& window = Make(params);
    EXPECT_EQ(window.host.hwnd, HWND());
    EXPECT_EQ(window.host.dc, HDC());
    window.Show(true);
    window.Move(0, 0, 200, 300);
    window.SetParent(stage.host.hwnd);
    EXPECT_EQ(window.GetParent(0), stage.host.hwnd);
    EXPECT_NE(window.host.dc, HDC());
    EXPECT_TRUE(window.ItemPanel()->initialized);
    EXPECT_TRUE(window.ItemPanel()->tab->GetSafeHwnd());
    EXPECT_EQ(window.GetRect().bottom, 300);
}

TEST_F(CWItemInfoTest, OnlyTheHostsMessagesAndTheWheelReachThePanel)
{
    CWItemInfo& window = Make(Params());
    window.Show(true);
    window.Move(0, 0, 100, 100);
    int notices = 0;
    // The spy holds a reference to the local counter, so it must be removed before the test
    // returns, and only after the pump, so that a queued notice is still counted.
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& record) {
        if (record.message == 10000 && record.hwnd == stage.host.hwnd) ++notices;
    });
    MSG click = stage.host.Message(WM_LBUTTONDOWN, { 5, 5 });
    window.PreTranslateMessage(&click);
    // The same click is sent again with only its target changed, so the count of 1 comes from the
    // first call alone.
    click.hwnd = GetWndMsgAgent()->GetCallWnd();
    window.PreTranslateMessage(&click);
    hl::PumpUntilIdle();
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(notices, 1) << "a click aimed at another window does not reach the panel";

    MSG wheel = stage.host.Message(WM_MOUSEWHEEL, { 5, 5 });
    wheel.hwnd = GetWndMsgAgent()->GetCallWnd();
    window.PreTranslateMessage(&wheel);  // handed to the panel's routing, whoever it was for
    EXPECT_EQ(window.PreTranslateMessage(nullptr), 0);
}

// The values 1 and 2 choose their own tabs; 0, numbers out of range and the text "1", which is not
// converted, all fall back to the first tab.
TEST_F(CWItemInfoTest, ACellTakesItsTabFromItemInfoWndType)
{
    struct Case {
        Json::Value value;
        const wchar_t* tab;
    };
    const Case cases[] = {
        { Json::Value(1), L"委" }, { Json::Value(2), L"资" }, { Json::Value(0), L"笔" },
        { Json::Value(7), L"笔" }, { Json::Value(-1), L"笔" }, { Json::Value(L"1"), L"笔" },
    };
    for (const Case& c : cases) {
        Json::Value data(Json::objectValue);
        data[L"ItemInfoWndType"] = c.value;
        // Stored before the window is made, so that each new cell finds its value whenever it
        // reads the data.
        SetPersistent(data);
        CWItemInfo& cell = Make(Params(L"MultiStock"));
        cell.SetParent(stage.host.hwnd);
        EXPECT_EQ(cell.ItemPanel()->bottomTab, c.tab) << c.value.toStyledString();
        EXPECT_FALSE(cell.ItemPanel()->tab->GetSafeHwnd()) << "a cell has no tab window";
    }
}

// Records the calls the message agent runs on it.
class RecordingItemInfo : public CWItemInfo {
public:
    using CWItemInfo::CWItemInfo;
    // Notes the message first and then runs the real handler, so messages that the base class
    // ignores are recorded too.
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        return CWItemInfo::OnMsg(message, wParam, lParam);
    }
    std::vector<UINT> messages;
};

TEST_F(CWItemInfoTest, ChartParameterNoticesPostOneMessageEach)
{
    // Kept outside the fixture's list, so this test must call PreDestroy itself.
    const Handle<RecordingItemInfo> window(new RecordingItemInfo(Params()));
    // Clears the record, sends one notice, pumps and returns a copy, so each result holds the
    // messages of that notice alone.
    const auto notify = [&](std::uint32_t id, const wchar_t* change) {
        window->messages.clear();
        Json::Value body(Json::objectValue);
        body[L"ChangeParam"] = change;
        window->OnVekoNotify(id, body, Json::Value());
        hl::PumpUntilIdle();
        return window->messages;
    };
    using Messages = std::vector<UINT>;
    EXPECT_EQ(notify(10000882, L"Scale"), Messages { 10046 });
    EXPECT_EQ(notify(10000882, L"MinMax"), Messages { 10047 });
    EXPECT_EQ(notify(10000881, L"Scale"), Messages { 10046 });
    // Notice 10000881 passes on "Scale" but not "MinMax", while 10000882 passes on both.
    EXPECT_EQ(notify(10000881, L"MinMax"), Messages {});
    EXPECT_EQ(notify(10000882, L"Other"), Messages {});
    EXPECT_EQ(notify(10000704, L""), Messages { QuoteSettingsReadMsg });
    window->PreDestroy({});
    EXPECT_EQ(notify(10000882, L"Scale"), Messages { 10046 }) << "delivered, and ignored without a panel";

    // Calls already on their way when the panel went free what they carry.
    auto* array = new Json::Value(Json::arrayValue);
    // The pointer in lParam carries ownership, so the handler has to delete the array even when no
    // panel is left to use it. The text in the next call travels the same way in wParam.
    window->OnMsg(ItemInfoCentreNoticeMsg, 10000804, reinterpret_cast<LPARAM>(array));
    window->OnMsg(IITextAnswerMsg, reinterpret_cast<WPARAM>(new std::wstring(L"x")), 0);
    // This message carries only the id of a string kept in the container. An empty answer for that
    // id afterwards shows that the handler took the string out.
    const std::int32_t id = stage.container->AddString(std::wstring(L"(2000,rb2701)"));
    window->OnMsg(IIQuoteUpdateMsg, 0, id);
    EXPECT_EQ(stage.container->GetString(id), L"");
}

}  // namespace cw_item_info_test
