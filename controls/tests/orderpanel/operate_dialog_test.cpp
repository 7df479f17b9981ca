// The trade operation dialog bases: the over-close check, the request and smart-order
// bookkeeping behind the answer filter, the identity setters, the UI version and the
// announcement of a new contract.
#include "controls/VKTCtrlConfig2.h"
#include "order_panel_fixture.h"
#include "sdk/core/Exception.h"

namespace orderpaneltest {
namespace {

class OperateProbe : public CVkDlgOperate2 {
public:
    OperateProbe() : CVkDlgOperate2(0, nullptr) {}
    int KeyUpOrDown(unsigned key) override
    {
        keys.push_back(key);
        return 7;
    }
    int StartOperate() override { return ++started; }
    int IsLastFocusBeforeOperate(long id) override { return id == lastControl; }
    using CVkDlgOperate2::m_mapReqNo;
    using CVkDlgOperate2::m_mapStrategyOrders;
    using CVkDlgOperate2::m_nAccountType;
    std::vector<unsigned> keys;
    int started { 0 };
    long lastControl { -1 };
};

class OperateProbe1 : public CVkDlgOperate {
public:
    OperateProbe1() : CVkDlgOperate(0, nullptr) {}
    void KeyUpOrDown(unsigned key) override { keys.push_back(key); }
    void SubscribeMsg() override { subscriptions.push_back(L"subscribe"); }
    void UnSubscribeMsg() override { subscriptions.push_back(L"unsubscribe"); }
    using CVkDlgOperate::m_bActive;
    using CVkDlgOperate::m_bLinkage;
    using CVkDlgOperate::m_mapReqNo;
    std::vector<unsigned> keys;
    std::vector<std::wstring> subscriptions;
};

Json::Value Request(const wchar_t* number)
{
    Json::Value request(Json::objectValue);
    if (number) request[L"5"] = number;
    request[L"3"] = L"6021";
    return request;
}

Json::Value Pair(const Json::Value& payload)
{
    Json::Value pair(Json::arrayValue);
    pair.append(payload);
    pair.append(Json::Value());
    return pair;
}

const wchar_t* const TwoBuyClosablePositions =
    LR"([{"112":"1","742":"1","135":"3","145":"1"}, {"112":"1","742":"2","135":"4","145":"0"},
        {"112":"0","742":"1","135":"50","145":"0"}, {"112":"1","742":"9","135":"50","145":"0"}])";

TEST_F(OrderPanelTest, AnOverCloseAsksForTheClosableTotalAndAWantedQuantityWithinItStands)
{
    const struct {
        const wchar_t* positions;
        int direction;
        int wanted;
        std::vector<platform::DialogAnswer> script;
        bool result;
        int quantity;
        const wchar_t* asked;  // the question's text; null when none is asked
    } cases[] = {
        { TwoBuyClosablePositions, L'0', 5, {}, true, 5, nullptr },
        { TwoBuyClosablePositions, L'0', 6, {}, true, 6, nullptr },
        { TwoBuyClosablePositions, L'0', 7, {}, false, -1, L"您目前有6手可用持仓，是否按可用手数平仓？" },
        { TwoBuyClosablePositions, L'0', 7, { { IDYES } }, true, 6, L"您目前有6手可用持仓，是否按可用手数平仓？" },
        { TwoBuyClosablePositions, L'1', 50, {}, true, 50, nullptr },
        { TwoBuyClosablePositions, L'1', 51, {}, false, -1, L"您目前有50手可用持仓，是否按可用手数平仓？" },
        { LR"({"a": {"112":"1","742":"0","135":"2","145":"2"}, "b": {"112":"1","742":"1","135":"4","145":"0"}})", L'0',
          4, {}, true, 4, nullptr },
        { LR"([{"112":"1","742":"0","135":"2","145":"0"}, {"112":"1","742":"1","135":"9","145":"0"}])", L'0', 3, {},
          false, -1, L"您目前有2手可用持仓，是否按可用手数平仓？" },
        { L"[]", L'2', 9, {}, true, 9, nullptr },
    };
    for (const auto& c : cases) {
        platform::ClearDialogAnswers();
        if (!c.script.empty()) platform::ScriptDialogAnswers(c.script);
        OperateProbe dialog;
        int quantity = -1;
        EXPECT_EQ(dialog.ConfirmOverClose(Parse(c.positions), c.direction, c.wanted, quantity), c.result)
            << c.positions << " wanted " << c.wanted;
        EXPECT_EQ(quantity, c.quantity) << c.wanted;
        const auto shown = platform::ShownMessageBoxes();
        if (!c.asked) {
            EXPECT_TRUE(shown.empty()) << c.wanted;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.asked);
        EXPECT_EQ(shown[0].caption, L"提示");
        EXPECT_EQ(shown[0].type, COrderUniformControl::QuestionStyle | MB_DEFBUTTON2) << "No is the default";
    }
}

TEST_F(OrderPanelTest, TheFilterKeepsTheAnswersToThisDialogsOwnRequestsAndErasesThem)
{
    OperateProbe dialog;
    dialog.SetAccountID(Account());
    Json::Value zero = Request(L"0"), none = Request(nullptr), first = Request(L"12"), later = Request(L"12");
    later[L"3"] = L"6022";
    dialog.SetReqNo(zero);
    dialog.SetReqNo(none);
    EXPECT_TRUE(dialog.m_mapReqNo.empty()) << "no positive number, nothing kept";
    dialog.SetReqNo(first);
    dialog.SetReqNo(later);
    EXPECT_EQ(dialog.GetReqNo(12)[L"3"].asString(), L"6022") << "the later request of one number stands";
    EXPECT_TRUE(dialog.GetReqNo(13).isNull());

    Json::Value other = Account();
    other[L"EAccountID"][L"Identity"] = L"E2";
    EXPECT_FALSE(dialog.OnSubVekoMsg(58007020, Pair(StepAnswer(Request(L"12"), {}, other)))) << "another account";
    EXPECT_TRUE(dialog.OnSubVekoMsg(58007020, Pair(StepAnswer(Request(nullptr), {})))) << "a push without a number";
    EXPECT_FALSE(dialog.OnSubVekoMsg(58007020, Pair(StepAnswer(Request(L"99"), {})))) << "another window's request";
    EXPECT_EQ(dialog.m_mapReqNo.size(), 1u) << "an unrecorded number erases nothing";
    EXPECT_TRUE(dialog.OnSubVekoMsg(58007020, Pair(StepAnswer(Request(L"12"), {}))));
    EXPECT_TRUE(dialog.m_mapReqNo.empty());
    EXPECT_FALSE(dialog.OnSubVekoMsg(58007020, Pair(StepAnswer(Request(L"12"), {})))) << "answered once";

    Json::Value order = Parse(LR"({"OrderId": "S1"})");
    dialog.SaveStrategyOrder(order);
    EXPECT_FALSE(dialog.OnSubVekoMsg(58007154, Pair(Parse(LR"({"SmartOrderId": "S2"})"))));
    EXPECT_TRUE(dialog.OnSubVekoMsg(58007154, Pair(Parse(LR"({"SmartOrderId": "S1"})"))));
    EXPECT_TRUE(dialog.m_mapStrategyOrders.empty());
    EXPECT_TRUE(dialog.OnSubVekoMsg(58007001, Json::Value())) << "every other message concerns the dialog";

    OperateProbe1 first1;
    first1.SetAccountID(Account());
    Json::Value kept = Request(L"3");
    first1.SetReqNo(kept);
    Json::Value pair = Pair(StepAnswer(Request(L"3"), {}));
    unsigned long id = 0;
    Json::Value* seen = nullptr;
    EXPECT_TRUE(first1.OnVekoMsg(58007020, static_cast<long>(reinterpret_cast<std::intptr_t>(&pair)), id, seen));
    EXPECT_EQ(id, 58007020u);
    EXPECT_EQ(seen, &pair);
    EXPECT_TRUE(first1.m_mapReqNo.empty());
}

TEST_F(OrderPanelTest, TheIdentityKeepsANonNegativeAccountTypeAndTheDialogAnswersItsUIVersion)
{
    OperateProbe dialog;
    dialog.SetAccountType(2);
    dialog.SetAccountType(-1);
    EXPECT_EQ(dialog.m_nAccountType, 2);
    dialog.SetFuncStr(L"买入");
    EXPECT_EQ(dialog.GetFuncStr(), CString(L"买入"));
    ASSERT_TRUE(dialog.CreateIndirect(&PanelTemplate(), nullptr));
    EXPECT_EQ(::SendMessageW(dialog.m_hWnd, UiVersionQueryMsg, 0, 0), 1);
    dialog.SetUIVersion(2);
    EXPECT_EQ(::SendMessageW(dialog.m_hWnd, UiVersionQueryMsg, 0, 0), 2);
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CVkDlgOperate2)));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CDialog)));
    dialog.DestroyWindow();
}

TEST_F(OrderPanelTest, TabEnterAndTheArrowsBecomeTheDialogsOperations)
{
    OperateProbe dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&PanelTemplate(), nullptr));
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, 100));
    MSG msg {};
    msg.hwnd = dialog.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    EXPECT_EQ(dialog.PreTansMsg(&msg), 7) << "KeyUpOrDown's answer";
    msg.wParam = VK_DOWN;
    EXPECT_EQ(dialog.PreTansMsg(&msg), 7);
    dialog.lastControl = 100;
    msg.wParam = VK_TAB;
    EXPECT_EQ(dialog.PreTansMsg(&msg), 0) << "Tab leaves the last control";
    msg.wParam = VK_RETURN;
    EXPECT_EQ(dialog.PreTansMsg(&msg), 1);
    EXPECT_EQ(dialog.started, 1) << "Enter on the last control operates";
    msg.wParam = 'A';
    EXPECT_EQ(dialog.PreTansMsg(&msg), 0);
    msg.message = WM_KEYUP;
    msg.wParam = VK_RETURN;
    EXPECT_EQ(dialog.PreTansMsg(&msg), 0);
    EXPECT_EQ(dialog.keys, (std::vector<unsigned> { VK_TAB, VK_DOWN }));
    dialog.DestroyWindow();
}

TEST_F(OrderPanelTest, ANewContractIsAnnouncedToGroup1003OnlyWhenLinkageIsOn)
{
    OperateProbe dialog;
    const Veko::STKPTR stock(1, L"rb2705");
    dialog.CallStockChangeInstruct(stock, Parse(LR"({"Source": "panel"})"));
    ASSERT_EQ(activities->calls.size(), 2u);
    EXPECT_EQ(activities->calls[0].operation, "DoLinkageActivity");
    EXPECT_EQ(activities->calls[1].operation, "SetGroupStock");
    EXPECT_EQ(activities->calls[1].group, 1003);
    EXPECT_EQ(activities->calls[1].container, 0u);
    EXPECT_EQ(activities->calls[1].record, Parse(LR"({"Source": "panel", "BroadCast": true, "Promoter": "VkDlgOperate"})"));

    stage.registry->UnregisterAPI(config);
    EXPECT_THROW(dialog.CallStockChangeInstruct(stock, Json::Value()), Veko::Utility::NullHandleException);
    stage.registry->UnregisterAPI(activities);
    dialog.CallStockChangeInstruct(stock, Json::Value());
    EXPECT_EQ(activities->calls.size(), 2u) << "without the activity manager nothing is announced";
}

TEST_F(OrderPanelTest, TheFirstGenerationAnnouncesTheStockTextOnlyWhileLinkedAndSubscribesWhileActive)
{
    Handle<frametest::RecordingInstructSvc> instructions(new frametest::RecordingInstructSvc);
    stage.registry->RegisterAPI(instructions);
    OperateProbe1 dialog;
    dialog.CallStockChangeInstruct(L"(1,rb2705)");
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"AnnounceStockChanged");
    EXPECT_EQ(instructions->executed[0].params, (Veko::Interface::InstructParams { { L"Stock", L"(1,rb2705)" },
                                                                                   { L"CWID", L"VKTFrame" },
                                                                                   { L"Enter", L"true" },
                                                                                   { L"Channel", L"0" } }));
    ASSERT_EQ(activities->calls.size(), 1u);
    EXPECT_EQ(activities->calls[0].operation, "DoFunctionActivity");
    EXPECT_EQ(activities->calls[0].record,
              Parse(LR"json({"ActivityParam": {"Stock": "(1,rb2705)", "CWID": "VKTFrame"}, "Function": "Linkage"})json"));
    dialog.m_bLinkage = false;
    dialog.CallStockChangeInstruct(L"(1,ag2706)");
    EXPECT_EQ(instructions->executed.size(), 1u) << "not linked";

    dialog.SleepAction();
    EXPECT_FALSE(dialog.m_bActive);
    dialog.ActiveAction();
    EXPECT_TRUE(dialog.m_bActive);
    EXPECT_EQ(dialog.subscriptions, (std::vector<std::wstring> { L"unsubscribe", L"subscribe" }));

    ASSERT_TRUE(dialog.CreateIndirect(&PanelTemplate(), nullptr));
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, 100));
    MSG msg {};
    msg.message = WM_KEYDOWN;
    for (const unsigned key : { VK_UP, VK_TAB, VK_RETURN }) {
        msg.wParam = key;
        EXPECT_EQ(dialog.PreTansMsg(&msg), TRUE) << key << ": handled, whatever the hook does";
    }
    EXPECT_EQ(dialog.keys, (std::vector<unsigned> { VK_UP, VK_TAB, VK_RETURN }));
    dialog.DestroyWindow();
    stage.registry->UnregisterAPI(instructions);
}

}  // namespace
}  // namespace orderpaneltest
