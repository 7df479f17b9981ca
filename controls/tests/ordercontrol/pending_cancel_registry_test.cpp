// The pending-cancel registry: registrations, answers and pushes that resolve them, error
// answers shown once, and the waiting orders placed once their cancels are through (a
// modification's replacement with no more than its old orders left untraded).
#include <functional>

#include "insertion_fixture.h"

namespace pendingcancelregistrytest {
namespace {

using namespace ordercontroltest;

const auto* const g_screen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

Json::Value Items(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> items)
{
    Json::Value list(Json::arrayValue);
    for (const auto& item : items) {
        Json::Value one(Json::objectValue);
        one[L"65"] = item.first;
        one[L"5"] = item.second;
        list.append(one);
    }
    return list;
}

class RegistryTest : public InsertionTest {
protected:
    Json::Value Waiting(const wchar_t* volume = L"2") { return SellOrder(L"0", volume); }
    void Push(const wchar_t* number, const wchar_t* status, const wchar_t* volume = L"1", const wchar_t* traded = L"0")
    {
        control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(number, status, volume, traded));
    }
    // The working order A moved, unasked, to a sell of 1 lot at 3510.
    bool ModifyAToASellAt3510()
    {
        Reconfigure(L"{}", LR"({"E1": {"改单无需确认": true}})");
        entity->orders = Json::Value(Json::arrayValue);
        entity->orders.append(WorkingOrder(L"A", L"1", L"0"));
        Json::Value replacement = SellOrder(L"0", L"1");
        replacement[L"129"] = L"3510";
        return control.ModifyOrderWithConformProcess(L"改单？", Parse(LR"([{"65": "A"}])"),
                                                     Parse((L"[" + replacement.toFastString() + L"]").c_str()), HWND(), 1);
    }
};

TEST_F(RegistryTest, AnOrderNumberIsOutstandingOnlyUnderItsLatestRegistration)
{
    const Json::Value marker = Parse(LR"({"Identity": "Default"})");
    control.AddCancelItems(Items({ { L"A", L"1" }, { L"B", L"2" } }), Waiting(), 2);
    control.AddCancelItems(Json::Value(Json::arrayValue), marker, 0);
    EXPECT_EQ(control.m_mapCancelItems.size(), 2u);
    control.AddCancelItems(Items({ { L"A", L"3" } }), marker, 7);
    EXPECT_EQ(control.m_mapCancelItems.at(Waiting()), Items({ { L"B", L"2" } }));
    EXPECT_EQ(control.m_mapCancelItems.at(marker), Items({ { L"A", L"3" } }));
    EXPECT_EQ(control.m_mapCancelOrderKind.at(marker), 0) << "the first kind stays";

    // The empty entry of a key is dropped by the next registration, without placing its order.
    control.AddCancelItems(Json::Value(Json::arrayValue), Waiting(L"9"), 1);
    control.AddCancelItems(Items({ { L"B", L"4" } }), marker, 0);
    EXPECT_EQ(control.m_mapCancelItems.size(), 1u);
    EXPECT_TRUE(sender->sent.empty());
}

TEST_F(RegistryTest, PushesOfEachStatusEitherWaitPlaceOrEndTheGroup)
{
    const struct {
        std::vector<const wchar_t*> statuses;  // pushes for A, then for B
        bool placed;
        bool outstanding;
    } cases[] = {
        { { L"5", L"5" }, true, false },  { { L"4", L"5" }, true, false }, { { L"6", L"5" }, false, true },
        { { L"1", L"2" }, false, true },  { { L"3", L"5" }, true, false }, { { L"5", L"3" }, false, false },
        { { L"a", L"5" }, true, false },  { { L"", L"3" }, false, false },
    };
    for (const auto& c : cases) {
        sender->sent.clear();
        control.OnStepDataReturn(HWND(), Parse(LR"({"3": "6011"})"), Json::Value());
        control.AddCancelItems(Items({ { L"A", L"1" }, { L"B", L"2" } }), Waiting(), 1);
        Push(L"A", c.statuses[0]);
        Push(L"B", c.statuses[1]);
        EXPECT_EQ(sender->sent.size(), c.placed ? 1u : 0u) << c.statuses[0] << c.statuses[1];
        EXPECT_EQ(!control.m_mapCancelItems.empty(), c.outstanding) << c.statuses[0] << c.statuses[1];
    }
    // A working push ("2") waits, and a later "5" still places; an unknown order changes nothing.
    sender->sent.clear();
    control.OnStepDataReturn(HWND(), Parse(LR"({"3": "6011"})"), Json::Value());
    control.AddCancelItems(Items({ { L"A", L"1" } }), Waiting(), 1);
    Push(L"A", L"2");
    Push(L"X", L"5");
    EXPECT_TRUE(sender->sent.empty());
    Push(L"A", L"5");
    Push(L"A", L"5");
    ASSERT_EQ(sender->sent.size(), 1u) << "a duplicated push places nothing more";
    EXPECT_EQ(sender->builtKinds.back(), 1);
    EXPECT_EQ(sender->sent[0][L"130"], Json::Value(L"2"));
}

TEST_F(RegistryTest, AnErrorAnswerShowsItsTextOnceEndsItsItemAndPlacesNothing)
{
    control.AddCancelItems(Items({ { L"A", L"1" } }), Waiting(), 1);
    control.OnStepDataReturn(HWND(), CancelAnswer(L"9", L"-1", L"未知"), Json::Value());
    EXPECT_TRUE(BoxTexts().empty()) << "no outstanding request 9";
    control.OnStepDataReturn(HWND(), CancelAnswer(L"1", L"0"), Json::Value());
    EXPECT_EQ(control.m_mapCancelItems.size(), 1u) << "a code-0 answer changes nothing";

    control.OnStepDataReturn(HWND(), CancelAnswer(L"1", L"-3", L"撤单失败：已成交"), Json::Value());
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"撤单失败：已成交");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].caption, L"提示");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].type & 0xf0u, 0x40u);
    EXPECT_TRUE(control.m_mapCancelItems.empty());
    Push(L"A", L"5");
    EXPECT_TRUE(sender->sent.empty());
}

// Two controllers refused with one text while its box is open show one box; once it closed, the
// text shows again.
TEST_F(RegistryTest, OneTextIsShownOnceWhileItsBoxIsOpen)
{
    struct Showing : COrderUniformControlProbe {
        using COrderUniformControlProbe::COrderUniformControlProbe;
        using COrderUniformControl::m_sPopupMsg;
    };
    Showing other(Account());
    control.AddCancelItems(Items({ { L"A", L"1" } }), Waiting(), 1);
    other.AddCancelItems(Items({ { L"B", L"1" } }), Waiting(), 1);
    Showing::m_sPopupMsg.insert(L"拒绝");  // a box with the text is open
    control.OnStepDataReturn(HWND(), CancelAnswer(L"1", L"-1", L"拒绝"), Json::Value());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(control.m_mapCancelItems.empty()) << "the item ends all the same";
    Showing::m_sPopupMsg.erase(L"拒绝");
    other.OnStepDataReturn(HWND(), CancelAnswer(L"1", L"-1", L"拒绝"), Json::Value());
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"拒绝" });
    EXPECT_TRUE(Showing::m_sPopupMsg.empty());
}

TEST_F(RegistryTest, AMarkerPlacesNothingAndALoginDropsEverything)
{
    control.AddCancelItems(Items({ { L"A", L"1" } }), Parse(LR"({"Identity": "Default"})"), 0);
    control.AddCancelItems(Items({ { L"B", L"2" } }), Waiting(), 1);
    Push(L"A", L"5");
    EXPECT_TRUE(sender->sent.empty());
    control.OnStepDataReturn(HWND(), Parse(LR"({"3": "6011"})"), Json::Value());
    EXPECT_TRUE(control.m_mapCancelItems.empty());
    EXPECT_TRUE(control.m_mapCancelOrderKind.empty());
    Push(L"B", L"5");
    EXPECT_TRUE(sender->sent.empty());
}

// A modification whose old order is cancelled while the link is gone cannot place its
// replacement: the user is told that no order works now, once; a waiting order of another kind
// (the closes an over-close waits for) is not a modification and says nothing here.
TEST_F(RegistryTest, AReplacementThatCannotGoOutAfterItsCancelSaysNoOrderIsWorking)
{
    ASSERT_TRUE(ModifyAToASellAt3510());
    sender->connected = false;
    platform::ScriptDialogAnswers({ { IDOK } });
    Push(L"A", L"5");
    EXPECT_TRUE(sender->sent.empty());
    const auto boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(L"改单失败：原委托已撤单，新委托未能发出，当前没有委托在途", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(L"3510 1手"), std::wstring::npos);

    control.AddCancelItems(Items({ { L"B", L"2" } }), Waiting(), 1);
    Push(L"B", L"5");
    EXPECT_EQ(BoxTexts().size(), 1u);
}

// The broker refuses the replacement of a modification after its old order was cancelled: the
// box says the order is gone and none works now, with the broker's reason, and the engine's own
// report is not asked for. A refused order that replaced nothing shows the broker's text alone.
TEST_F(RegistryTest, ABrokersRefusalOfTheReplacementSaysNoOrderIsWorking)
{
    const auto notice = [](const wchar_t* id, int state, int subState) {
        Json::Value value(Json::objectValue);
        value[L"SmartOrderId"] = id;
        value[L"ReorderId"] = id;
        value[L"State"] = state;
        value[L"SubState"] = subState;
        if (state == 4) value[L"ErrorMsg"] = L"资金不足";
        return value;
    };
    ASSERT_TRUE(ModifyAToASellAt3510());
    Push(L"A", L"5");
    ASSERT_EQ(sender->sent.size(), 1u) << "the replacement went out";
    EXPECT_TRUE(BoxTexts().empty());
    control.OnStgyReorderNotify(HWND(), Json::Value(), notice(L"S1", 1, 2));
    control.OnStgyReorderNotify(HWND(), Json::Value(), notice(L"S1", 4, 4));
    auto boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(L"改单失败：原委托已撤单，新委托被拒绝（资金不足），当前没有委托在途", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(L"3510 1手"), std::wstring::npos) << boxes[0];
    EXPECT_TRUE(sender->reports.empty());
    EXPECT_TRUE(control.m_mapSmartOrders.empty());

    // A later order of its own: the refusal is the broker's text, reported to the engine first.
    ASSERT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, false, false, false));
    ASSERT_EQ(sender->sent.size(), 2u);
    control.OnStgyReorderNotify(HWND(), Json::Value(), notice(L"S2", 1, 2));
    control.OnStgyReorderNotify(HWND(), Json::Value(), notice(L"S2", 4, 4));
    boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], L"资金不足");
    EXPECT_EQ(sender->reports.size(), 1u);
}

TEST_F(RegistryTest, AWaitingOrderGoesOnlyToTheAccountItWasRegisteredFor)
{
    control.AddCancelItems(Items({ { L"A", L"1" } }), Waiting(), 1);
    control.UpdateTradeAccount(Parse(LR"({"EAccountID": "E2"})"));
    Push(L"A", L"5");
    EXPECT_TRUE(sender->sent.empty());
    EXPECT_EQ(tracing->lines.size(), 1u) << "one log line says why";
}

TEST_F(RegistryTest, BadAnswersAndPushesNeitherCrashNorPlace)
{
    control.AddCancelItems(Items({ { L"A", L"1" } }), Waiting(), 1);
    const wchar_t* bodies[] = { L"null", L"[]", L"{}", LR"({"65": 5, "156": "5"})" };
    for (const wchar_t* body : bodies) control.OnStepDataReturn(HWND(), PushHeader(), Parse(body));
    control.UpdateCancelItems(HWND(), Json::Value(), Json::Value(), Json::Value(), true);
    control.UpdateCancelItems(HWND(), Json::Value(), Parse(LR"({"1": "-1"})"), Json::Value(), true);
    EXPECT_EQ(control.m_mapCancelItems.size(), 1u);
    // A status that is no text reads as none known: the item ends, its order unplaced.
    control.OnStepDataReturn(HWND(), PushHeader(), Parse(LR"({"65": "A", "156": 5})"));
    EXPECT_TRUE(control.m_mapCancelItems.empty());
    EXPECT_TRUE(sender->sent.empty());
    // Items without texts: the default request number "-1" and empty order number match them.
    control.AddCancelItems(Parse(LR"([{"65": 3}])"), Waiting(L"4"), 1);
    control.UpdateCancelItems(HWND(), Json::Value(), Parse(LR"({"1": "0"})"), Parse(LR"({"156": "5"})"), false);
    EXPECT_EQ(sender->sent.size(), 1u);
}

TEST_F(RegistryTest, AReplacementIsPlacedWithNoMoreThanItsOldOrdersLeftUntraded)
{
    Reconfigure(L"{}", LR"({"E1": {"改单无需确认": true}})");
    const struct {
        const wchar_t* status;
        const wchar_t* traded;
        const wchar_t* placed;  // nullptr: nothing goes out
    } cases[] = {
        { L"5", L"0", L"3" },
        { L"4", L"1", L"2" },
        { L"3", L"3", nullptr },
        { L"4", L"3", nullptr },
    };
    for (const auto& c : cases) {
        sender->sent.clear();
        entity->orders = Json::Value(Json::arrayValue);
        Json::Value old = WorkingOrder(L"A", L"1", L"0");
        old[L"130"] = L"3";
        entity->orders.append(old);
        Json::Value replacement = SellOrder(L"0", L"3");
        replacement[L"129"] = L"3510";
        ASSERT_TRUE(control.ModifyOrderWithConformProcess(L"改单？", Parse(LR"([{"65": "A"}])"),
                                                          Parse((L"[" + replacement.toFastString() + L"]").c_str()), HWND(), 1));
        Push(L"A", c.status, L"3", c.traded);
        if (!c.placed) {
            EXPECT_TRUE(sender->sent.empty()) << c.status << c.traded;
            continue;
        }
        ASSERT_EQ(sender->sent.size(), 1u) << c.status << c.traded;
        EXPECT_EQ(sender->sent[0][L"130"], Json::Value(c.placed));
        EXPECT_EQ(sender->sent[0][L"129"], Json::Value(L"3510"));
    }
}

// What a posted message does once the error box's loop handles it.
std::function<void()> g_duringRegistryBox;
constexpr UINT DuringBoxMsg = WM_USER + 77;

LRESULT RegistryBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == DuringBoxMsg && g_duringRegistryBox) g_duringRegistryBox();
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The box's loop handles posted messages: a second controller's refusal with the same text shows
// no second box, and a login that empties the registry meanwhile leaves nothing to place.
TEST_F(RegistryTest, WhileAnErrorBoxIsOpenTheSameTextShowsNoSecondBoxAndALoginEmptiesTheRegistry)
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RegistryBoxProc;
    wc.lpszClassName = L"RegistryBoxProbe";
    RegisterClassExW(&wc);
    const HWND poster = CreateWindowExW(0, L"RegistryBoxProbe", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), nullptr, nullptr);
    ASSERT_TRUE(poster);
    COrderUniformControlProbe other(Account());
    other.AddCancelItems(Items({ { L"B", L"1" } }), Waiting(L"3"), 1);
    control.AddCancelItems(Items({ { L"A", L"1" } }), Waiting(), 1);
    control.AddCancelItems(Items({ { L"C", L"2" } }), Waiting(L"5"), 1);
    bool ran = false;
    g_duringRegistryBox = [&] {
        ran = true;
        other.OnStepDataReturn(HWND(), CancelAnswer(L"1", L"-1", L"拒绝"), Json::Value());
        control.OnStepDataReturn(HWND(), Parse(LR"({"3": "6011"})"), Json::Value());
    };
    PostMessageW(poster, DuringBoxMsg, 0, 0);
    platform::ScriptDialogAnswers({ { IDOK } });
    control.OnStepDataReturn(HWND(), CancelAnswer(L"1", L"-1", L"拒绝"), Json::Value());
    g_duringRegistryBox = nullptr;
    EXPECT_TRUE(ran) << "the box's loop handled the posted message";
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"拒绝" });
    EXPECT_TRUE(other.m_mapCancelItems.empty()) << "its item ended all the same";
    EXPECT_TRUE(control.m_mapCancelItems.empty());
    control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(L"C", L"5"));
    EXPECT_TRUE(sender->sent.empty());
    DestroyWindow(poster);
}

}  // namespace
}  // namespace pendingcancelregistrytest
