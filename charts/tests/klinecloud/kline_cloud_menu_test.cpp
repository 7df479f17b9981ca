// The K-line context menu's trade-line items and commands with the cloud service present,
// reached through the content window's BuildMenu and OnMenuCommand.
#include <gtest/gtest.h>

#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "kline_menu_world.h"
#include "InfoPanelKit.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/windlg.h"
#include "platform/winmenu.h"
#include "sdk/component/GuiStrategyProxyI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "testing/RecordingContentWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_cloud_menu_test {

using namespace kline_menu_world;

// A cloud service that binds every account to "B7".
class BindingCloud : public cloudtest::CloudServiceDouble {
public:
    // The account passed in is ignored, so a menu or command that needs a binding finds one
    // whatever the account is.
    std::wstring GetBindingIDOfAccount(const Json::Value&) override { return L"B7"; }
};

// Runs a real K-line window against recorded surroundings. A test sets lines->hit, builds the menu
// through the window, and hands an entry of the returned attributes back through Command; the
// effects then show in instructions, lines->deleted and the message boxes.
class KLineCloudMenu : public testing::Test {
protected:
    KLineCloudMenu()
    {
        stage.quotes->Add(Rb, 1, 0);
        // Both services are registered before the window is made, so they can already be found
        // while it is constructed and initialized.
        stage.registry->RegisterAPI(instructions);
        stage.registry->RegisterAPI(cloud);
        properties = GetUIPropertyMgr();
        // The property manager outlives the test, so its settings are copied here and put back by
        // the destructor.
        saved = properties->settings;
        window = Handle<CWKLineSingle>(new CWKLineSingle(
            { { L"PersistentDataID", stage.AddUnit() }, { L"TransientDataID", stage.AddUnit() } }, L"KLineChart"));
        chart = window->m_chart;
        // Set before Initialize, so that what the chart sends to its content window from then on
        // goes to the recorder that Posts reads.
        chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(recorder.get());
        chart->Initialize();
        chart->m_dataKey.Stock = Rb;
        chart->SetPos(0, 0, 400, 300);
        // The chart holds its manager by raw pointer, so the old one is deleted before the pointer
        // is overwritten. Afterwards lines and m_tradeLines are the same object, and lines must
        // not be deleted separately.
        delete chart->m_tradeLines;
        chart->m_tradeLines = lines = new HitLines;
        menu = CreatePopupMenu();
        // An item that is in the menu before the chart builds its own; the texts the tests expect
        // do not include it.
        AppendMenuW(menu, MF_STRING, 1, L"frame item");
    }
    // The order matters: waiting messages run while everything still exists, the chart gets its
    // real content window back before PreDestroy, and the last pump handles what PreDestroy itself
    // posted.
    ~KLineCloudMenu() override
    {
        platform::headless::PumpUntilIdle();
        properties->settings = saved;
        DestroyMenu(menu);
        if (window->m_chart) window->m_chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(window.get());
        window->PreDestroy({});
        platform::headless::PumpUntilIdle();
    }
    // The pointer over the chart's point (chart coordinates).
    void PointAt(POINT local)
    {
        POINT screen = local;
        // Without a host window the point is used as it is, as if chart and screen coordinates
        // were the same.
        if (chart->GetHost() && chart->GetHost()->hwnd) ClientToScreen(chart->GetHost()->hwnd, &screen);
        SetCursorPos(screen.x, screen.y);
    }
    void PointAtMainGraph()
    {
        // Needs at least one pane, so the chart must be initialized and sized. A pane from x 0 to
        // 400 gives x 220.
        const RECT main = chart->m_panes[0].rect;
        PointAt({ (main.left + main.right) / 2 + 20, (main.top + main.bottom) / 2 });
    }
    // What BuildMenu hands the frame; null when the chart builds no menu of its own.
    std::shared_ptr<Attrs> Build() { return window->BuildMenu(menu, FirstId, 0, 0, Attrs {}); }
    // The attributes of the item that carries `text` (searched through the submenus too).
    std::map<std::wstring, std::wstring> Attr(const Attrs& attrs, HMENU in, const std::wstring& text)
    {
        for (const ShownItem& item : Items(in)) {
            if (item.text == text) {
                for (int i = 0; i < GetMenuItemCount(in); ++i) {
                    wchar_t buffer[256] = {};
                    // The buffer holds 255 characters and the terminator; a longer text is cut and
                    // would not match.
                    GetMenuStringW(in, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
                    if (text == buffer) {
                        // Attributes are found by the distance from FirstId, so the item FirstId +
                        // 2 has attrs[2]. Testing id >= FirstId first keeps the unsigned
                        // subtraction from wrapping.
                        const UINT id = GetMenuItemID(in, i);
                        if (id >= FirstId && id - FirstId < attrs.size()) return attrs[id - FirstId];
                        // GetMenuItemID answers -1 for an item that opens a submenu, which fails
                        // the range test above; its real ID has to be read through MIIM_ID.
                        if (item.sub) {
                            MENUITEMINFOW info;
                            info.cbSize = sizeof(info);
                            info.fMask = MIIM_ID;
                            GetMenuItemInfoW(in, static_cast<UINT>(i), TRUE, &info);
                            if (info.wID >= FirstId && info.wID - FirstId < attrs.size()) return attrs[info.wID - FirstId];
                        }
                    }
                }
            }
            if (item.sub) {
                auto found = Attr(attrs, item.sub, text);
                // An empty map stands for "not found", so a match without attributes does not stop
                // the search either.
                if (!found.empty()) return found;
            }
        }
        return {};
    }
    // Takes a copy, so one entry of the built attributes can be run several times, as the declined
    // and confirmed deletions do.
    int Command(std::map<std::wstring, std::wstring> item) { return window->OnMenuCommand(item, 0); }
    // Returns only the messages recorded since the previous call: with seen at 3 and five calls
    // recorded, the last two. The first call also returns those from the set-up.
    std::vector<UINT> Posts()
    {
        platform::headless::PumpUntilIdle();
        std::vector<UINT> out;
        const auto calls = recorder->Calls();
        for (std::size_t i = seen; i < calls.size(); ++i) out.push_back(calls[i].message);
        seen = calls.size();
        return out;
    }
    // Keeps no position, unlike Posts: a second call returns the earlier notices again.
    std::vector<std::wstring> ReversalNotices()
    {
        platform::headless::PumpUntilIdle();
        std::vector<std::wstring> out;
        for (const auto& call : stage.normal->calls)
            if (call.msgId == 10000868) out.push_back(call.payload[L"State"].asString());
        return out;
    }

    // Declared first and so destroyed last, after the window and the services registered with it.
    PanelStage stage;
    Handle<Instructions> instructions { new Instructions };
    Handle<BindingCloud> cloud { new BindingCloud };
    CUIPropertyMgr* properties { nullptr };
    QuoteSettings saved;
    Handle<chartstest::RecordingContentWindow> recorder { new chartstest::RecordingContentWindow };
    Handle<CWKLineSingle> window;
    CKLineWindowSingleGraph* chart { nullptr };
    HitLines* lines { nullptr };
    HMENU menu {};
    std::size_t seen { 0 };
};

TEST_F(KLineCloudMenu, CloudOrderLinesGetModifyDeleteAndDeleteAll)
{
    // Comes before Build, which takes no point of its own.
    PointAtMainGraph();
    lines->hit = Json::Value(Json::objectValue);
    lines->hit[L"Type"] = L"2";
    lines->hit[L"ID"] = L"line-2";
    // The IDs are numbers here, while the instruction below must carry them as texts.
    lines->hit[L"Data"][L"BindID"] = 5;
    lines->hit[L"Data"][L"ConditionID"] = 9;
    const auto attrs = Build();
    ASSERT_TRUE(attrs);
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"修改", L"删除", L"删除全部" }));
    // Three items are shown but four entries come back: the first three carry Data as JSON object
    // text, and the list must also contain the marker.
    ASSERT_EQ(attrs->size(), 4u);
    EXPECT_TRUE(HasMarker(*attrs));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(attrs->at(i).at(L"Data").front(), L'{');

    // 修改 on a stop-loss order hands the order's numbers as texts.
    EXPECT_EQ(Command(attrs->at(0)), 1);
    // Stops the test here if nothing was sent, since the next lines index the first entry.
    ASSERT_EQ(instructions->jsonRun.size(), 1u);
    EXPECT_EQ(instructions->jsonRun[0].first, L"ModifyProfitLossConditionOrder");
    EXPECT_EQ(instructions->jsonRun[0].second[L"BindID"], Json::Value(L"5"));
    EXPECT_EQ(instructions->jsonRun[0].second[L"ConditionID"], Json::Value(L"9"));

    // 删除 asks; declined, nothing is deleted. Confirmed without a trade engine, nothing is sent.
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    EXPECT_EQ(Command(attrs->at(1)), 1);
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"确定要删除该条件单");
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_EQ(Command(attrs->at(1)), 1);
    // The one entry is still the modification from above, and the chart's own line is not removed
    // either.
    EXPECT_EQ(instructions->jsonRun.size(), 1u);
    EXPECT_TRUE(lines->deleted.empty());

    // 删除全部 of stop-loss orders asks its own question and sends the type and the instrument.
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_EQ(Command(attrs->at(2)), 1);
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"确定要删除该合约全部止损止盈单？");
    ASSERT_EQ(instructions->jsonRun.size(), 2u);
    EXPECT_EQ(instructions->jsonRun[1].first, L"DeleteAllConditionOrder");
    EXPECT_EQ(instructions->jsonRun[1].second[L"Type"], Json::Value(L"2"));
}

TEST_F(KLineCloudMenu, ChartOnlyLinesAreDeletedByTheirIdWithoutAQuestion)
{
    PointAtMainGraph();
    lines->hit = Json::Value(Json::objectValue);
    // This hit has no Data, and its type yields a single item instead of the three of type 2.
    lines->hit[L"Type"] = L"4";
    lines->hit[L"ID"] = L"line-4";
    const auto attrs = Build();
    ASSERT_TRUE(attrs);
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"删除" }));
    // Counted beforehand and compared afterwards, so boxes shown earlier do not matter.
    const std::size_t boxes = platform::ShownMessageBoxes().size();
    EXPECT_EQ(Command(attrs->at(0)), 1);
    EXPECT_EQ(lines->deleted, (std::vector<std::wstring> { L"line-4" }));
    EXPECT_EQ(platform::ShownMessageBoxes().size(), boxes);
    // The deletion stays within the trade-line manager; no instruction is sent.
    EXPECT_TRUE(instructions->jsonRun.empty());
}

}  // namespace kline_cloud_menu_test
