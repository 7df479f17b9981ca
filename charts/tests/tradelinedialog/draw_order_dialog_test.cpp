// The draw-line order dialog over the real draw-line order service (recording what it is
// handed), a trade engine and contract service of fields and the active chart's contract.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../../sdk/tests/component/ContractServiceStubs.h"
#include "../tradelines/trade_line_doubles.h"
#include "charts/tradelines/DlgDrawOrder.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/ZRGraphInstruct.h"
#include "charts/tradelines/DlgDrawOrderCloseSelect.h"
#include "platform/codec.h"
#include "platform/commctrl.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "sdk/window/ContentWindow.h"
#include "testing/ChartTheme.h"
#include "testing/RecordingDrawOrder.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace draw_order_dialog_test {

namespace hl = platform::headless;
using tradelinetest::EngineDouble;
using tradelinetest::ParseRecord;
using Veko::Utility::Handle;

// Answers the contract record while `tradable`.
class DialogContracts : public Veko::Kernel::ServiceInterface, public contracttest::UnreachedContractOps {
public:
    DialogContracts() : ServiceInterface(L"Veko.Platform.Service.VKTContract", 1) {}
    Veko::STKPTR ContractToStock(const Json::Value&, const Json::Value&) override { return {}; }
    // The key is noted before the answer is chosen, so refused lookups are recorded too. A refusal
    // also overwrites the output with a null value instead of leaving old contents in it.
    bool GetContractInfo(Json::Value& out, const Json::Value&, const Json::Value& key) override
    {
        asked.push_back(key);
        out = tradable ? ParseRecord(LR"({"54": "SHFE", "63": "rb2705"})") : Json::Value();
        return tradable;
    }
    bool tradable { true };
    std::vector<Json::Value> asked;
};

// A plain content window; ShowInActiveChart() gives it the data ID through which its contract is
// found.
class ActiveChart : public Veko::Kernel::ContentWindow {};

// Offers no operations of its own. Being registered under this name is enough for a dialog made
// afterwards to hide its reverse button.
class ZRCloudPresence : public Veko::Kernel::ServiceInterface {
public:
    ZRCloudPresence() : ServiceInterface(L"Veko.Platform.Service.ZRCloud", 1) {}
};

// Runs `step` on the first dialog made from a template captioned `caption` once its modal loop
// runs.
class ModalStep {
public:
    // A message number of the helper's own. It is posted, so it comes up only when some loop
    // fetches messages, which shows that the dialog is up and running.
    static constexpr UINT Marker = WM_APP + 0x2A1;
    ModalStep(std::wstring caption, std::function<void(HWND)> step) : m_caption(std::move(caption)), m_step(std::move(step))
    {
        // The spy holds this object's address, which is why the destructor removes it and copying
        // is forbidden.
        m_spy = hl::AddMessageSpy([this](const hl::SpyRecord& r) { OnMessage(r); });
    }
    ~ModalStep() { hl::RemoveMessageSpy(m_spy); }
    ModalStep(const ModalStep&) = delete;
    ModalStep& operator=(const ModalStep&) = delete;
    bool Shown() const { return static_cast<bool>(m_dialog); }

private:
    void OnMessage(const hl::SpyRecord& r)
    {
        // The first matching dialog is taken; once m_dialog is set, later ones are ignored.
        if (r.message == WM_INITDIALOG && !m_dialog) {
            wchar_t text[64] {};
            ::GetWindowTextW(r.hwnd, text, 64);
            // The spy sees WM_INITDIALOG before the dialog has set its own title, so the text
            // compared is the template's. The side chooser is found as 平仓 although it reads 平仓选择
            // or 反仓选择 by the time the step runs.
            if (m_caption != text) return;
            m_dialog = r.hwnd;
            ::PostMessageW(r.hwnd, Marker, 0, 0);
        } else if (r.message == Marker && r.hwnd == m_dialog && !r.sent && !m_ran) {
            // Set before the step runs, because the step sends and pumps messages that come back
            // through this spy.
            m_ran = true;
            m_step(m_dialog);
        }
    }
    std::wstring m_caption;
    std::function<void(HWND)> m_step;
    HWND m_dialog {};
    bool m_ran { false };
    int m_spy { 0 };
};

// Reads at most 63 characters. The buffer starts zeroed, so a control that gives no text yields an
// empty string.
std::wstring ItemText(HWND dialog, int id)
{
    wchar_t text[64] {};
    ::GetDlgItemTextW(dialog, id, text, 64);
    return text;
}

class DrawOrderDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a user a modal dialog must not wait forever. Tests that need an answer from the
        // chooser supply it through ModalStep.
        hl::SetUnattended(true);
        platform::ClearDialogAnswers();
        Json::Reader().parse(LR"({"EAccountID": {"249": "8001", "67": "1"}})", engine->account);
        Registry()->RegisterAPI(engine);
        Registry()->RegisterAPI(contracts);
        Registry()->RegisterAPI(order);
        Registry()->RegisterAPI(windows);
        ShowInActiveChart(L"(1,rb2705)");
        // A fatal failure here ends SetUp() and keeps the test body from running on a dialog
        // without a window.
        ASSERT_TRUE(dialog->MakeWindow());
        dialog->SetQuantityText(L"1");
        dialog->ShowOnTop();
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The dialog goes while the services and the stage are still there, and the pump then
        // clears what its end left in the queue.
        dialog.reset();
        hl::PumpUntilIdle();
        platform::ClearDialogAnswers();
    }
    Handle<Veko::Interface::APIMgrI> Registry() { return stage.stage.registry; }

    // Makes a new chart window each time and stores the contract text as a saved data unit that
    // the window refers to by ID. Empty text leaves ActiveStock out altogether, which stands for a
    // chart without a contract. The expected form is "(1,rb2705)"; a bare "rb2705" is not taken as
    // one.
    void ShowInActiveChart(const std::wstring& stockText)
    {
        Json::Value data(Json::objectValue);
        if (!stockText.empty()) data[L"ActiveStock"] = stockText;
        Handle<ActiveChart> chart(new ActiveChart);
        chart->SetPersistentDataID(SaveJsonDataUnit(data));
        windows->active = chart;
    }
    void SetQuantity(const std::wstring& text) { ::SetDlgItemTextW(dialog->GetSafeHwnd(), CDlgDrawOrder::IdAmount, text.c_str()); }
    // A click on the dialog's button as the user gives it.
    void Press(int id)
    {
        const HWND button = ::GetDlgItem(dialog->GetSafeHwnd(), id);
        // A fatal failure leaves only this helper, not the test that called it. A hidden button
        // must be caught here, since the click below goes to a place on the screen and would land
        // on whatever is there.
        ASSERT_TRUE(::IsWindowVisible(button)) << id;
        RECT place {};
        ::GetWindowRect(button, &place);
        // The window rectangle is in screen coordinates, and the middle of the button is clicked.
        hl::Click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        hl::PumpUntilIdle();
    }
    // Gives each shown box as caption, bar and text, for example "提示|交易被锁定", so one comparison
    // covers both the wording and the number of boxes.
    std::vector<std::wstring> Boxes()
    {
        std::vector<std::wstring> texts;
        for (const platform::ShownMessageBox& box : platform::ShownMessageBoxes()) texts.push_back(box.caption + L"|" + box.text);
        return texts;
    }
    // The parameters that armed the service, disarms left out.
    std::vector<Json::Value> Armed()
    {
        std::vector<Json::Value> armed;
        // The type is tested first because eraser parameters carry no Enable member. Disarms have
        // Enable false and drop out at the second test.
        for (const Json::Value& params : order->params_)
            if (params[L"Enable"].isBool() && params[L"Enable"].asBool()) armed.push_back(params);
        return armed;
    }
    // Builds the complete record, so comparing with it also catches members that should not be
    // there. Side is 0 for buy and 1 for sell.
    Json::Value Expected(int amount, int side, int oc, int action, bool condition, bool hwnd)
    {
        Json::Value params(Json::objectValue);
        params[L"Enable"] = true;
        params[L"Amount"] = amount;
        params[L"Side"] = side;
        params[L"OC"] = oc;
        params[L"ActionType"] = action;
        params[L"Condition"] = condition;
        // The window handle is present for the four direct and condition buttons and absent for
        // close and reverse. It is read from the current dialog, so the window must exist when
        // this is called.
        if (hwnd) params[L"HwndMsg"] = static_cast<Json::UInt>(dialog->GetSafeHwnd().value);
        return params;
    }

    // Declared first and so destroyed last, after the dialog and the service handles that follow
    // it.
    chartstest::ChartStage stage;
    Handle<EngineDouble> engine { new EngineDouble };
    Handle<DialogContracts> contracts { new DialogContracts };
    Handle<chartstest::RecordingDrawOrder> order { new chartstest::RecordingDrawOrder };
    Handle<frametest::RecordingContentWindowSvc> windows { new frametest::RecordingContentWindowSvc };
    std::unique_ptr<CDlgDrawOrder> dialog { new CDlgDrawOrder };
};

TEST(DrawOrderDialogAmount, TheQuantityIsItsLeadingDigits)
{
    struct Case {
        const wchar_t* text;
        int amount;
    };
    // Reading stops at the first character that is no digit: "12abc" gives 12 and "1.9" gives 1,
    // while a leading space, sign or letter gives 0. A number too large for an int is held at
    // 2147483647.
    for (const Case c : { Case { L"", 0 }, Case { L"12abc", 12 }, Case { L"7", 7 }, Case { L"abc", 0 }, Case { L"-3", 0 },
                          Case { L" 5", 0 }, Case { L"1.9", 1 }, Case { L"99999999999999", 2147483647 } })
        EXPECT_EQ(CDlgDrawOrder::LeadingAmount(c.text), c.amount) << platform::WideToUtf8(c.text);
}

TEST_F(DrawOrderDialogTest, EachDirectAndConditionButtonArmsItsOrderWithTheQuantity)
{
    struct Case {
        int id;
        const wchar_t* quantity;
        Json::Value expected;
    };
    // The direct buttons arm with Condition false, the other two with true. An empty quantity or
    // "x1" still arms, with an amount of 0.
    const Case cases[] = {
        { CDlgDrawOrder::IdDirectBuy, L"12abc", Expected(12, 0, 0, 1, false, true) },
        { CDlgDrawOrder::IdDirectSell, L"", Expected(0, 1, 0, 1, false, true) },
        { CDlgDrawOrder::IdBuy, L"3", Expected(3, 0, 0, 1, true, true) },
        { CDlgDrawOrder::IdSell, L"x1", Expected(0, 1, 0, 1, true, true) },
    };
    for (const Case& c : cases) {
        // Emptied for each button so that exactly one record can be demanded after each press.
        order->params_.clear();
        SetQuantity(c.quantity);
        Press(c.id);
        ASSERT_EQ(order->params_.size(), 1u) << c.id;
        EXPECT_EQ(order->params_[0], c.expected) << c.id;
        EXPECT_TRUE(order->IsActive());
        EXPECT_TRUE(dialog->IsWindowVisible()) << "the dialog stays for further orders";
    }
    EXPECT_TRUE(Boxes().empty());
    ASSERT_FALSE(contracts->asked.empty());
    // The chart's text "(1,rb2705)" is split into market 1 and code rb2705 before the contract
    // service is asked.
    EXPECT_EQ(contracts->asked[0], Veko::STKPTR(1, L"rb2705", -1, -1).ToJson()) << "the active chart's contract";
}

// Field 112 gives the direction of a position: "0" is a long, closed by selling (side 1), and "1"
// is a short, closed by buying (side 0). The chooser appears only when both directions occur.
// Field 135, the volume, plays no part in the choice: "abc" there still counts as a long, and a
// record with 135 but no 112 adds no direction.
TEST_F(DrawOrderDialogTest, CloseAndReverseTakeTheSideFromThePositionsAndAskWhenBothAreHeld)
{
    struct Case {
        const char* name;
        const wchar_t* positions;
        int button;  // the chooser's button pressed, 0 for none (closed)
        int side;    // -1: nothing armed
        bool asked;
    };
    const Case cases[] = {
        { "longs only", LR"([{"112": "0", "135": "2"}])", 0, 1, false },
        { "shorts only", LR"([{"112": "1"}, {"135": "1"}])", 0, 0, false },
        { "a volume that is no number", LR"([{"112": "0", "135": "abc"}])", 0, 1, false },
        { "both, the left", LR"([{"112": "0"}, {"112": "1"}])", CDlgDrawOrderCloseSelect::IdLeft, 1, true },
        { "both, the right", LR"([{"112": "1"}, {"112": "0"}])", CDlgDrawOrderCloseSelect::IdRight, 0, true },
        { "both, closed", LR"([{"112": "1"}, {"112": "0"}])", 0, -1, true },
        { "null", LR"(null)", 0, -1, false },
        { "empty", LR"([])", 0, -1, false },
        { "an object", LR"({"112": "0"})", 0, -1, false },
        { "no records", LR"([1, "a", null])", 0, -1, false },
    };
    struct Button {
        int id;
        int action;
        const wchar_t* caption;
        const wchar_t* left;
        const wchar_t* right;
    };
    // Close and reverse share one way of finding the side and differ in ActionType, 1 against 2,
    // and in the chooser's wording.
    for (const Button b : { Button { CDlgDrawOrder::IdClose, 1, L"平仓选择", L"平多", L"平空" },
                            Button { CDlgDrawOrder::IdReverse, 2, L"反仓选择", L"多反空", L"空反多" } }) {
        for (const Case& c : cases) {
            order->params_.clear();
            engine->positions = ParseRecord(c.positions);
            std::wstring caption;
            std::wstring left;
            std::wstring right;
            // A new watcher for each case, so Shown() speaks of this press alone. It is set up for
            // cases that ask nothing too, where it must stay false. The strings it fills are
            // declared before it because the step writes to them by reference.
            ModalStep chooser(L"平仓", [&](HWND select) {
                wchar_t text[32] {};
                ::GetWindowTextW(select, text, 32);
                caption = text;
                left = ItemText(select, CDlgDrawOrderCloseSelect::IdLeft);
                right = ItemText(select, CDlgDrawOrderCloseSelect::IdRight);
                // A button number of 0 closes the chooser without an answer, which must leave
                // nothing armed.
                if (c.button) ::SendMessageW(select, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
                else ::PostMessageW(select, WM_CLOSE, 0, 0);
            });
            SetQuantity(L"4");
            Press(b.id);
            EXPECT_EQ(chooser.Shown(), c.asked) << c.name;
            if (c.asked) {
                EXPECT_EQ(caption, b.caption);
                EXPECT_EQ(left, b.left);
                EXPECT_EQ(right, b.right);
            }
            // Here the whole record must be empty, so not even a disarm may have been sent.
            if (c.side < 0) {
                EXPECT_TRUE(order->params_.empty()) << c.name;
                continue;
            }
            ASSERT_EQ(order->params_.size(), 1u) << c.name;
            // For longs only, the close button gives amount 4, side 1, OC 1 and action 1, with
            // Condition true and no window handle.
            EXPECT_EQ(order->params_[0], Expected(4, c.side, 1, b.action, true, false)) << c.name;
        }
    }
    EXPECT_TRUE(Boxes().empty()) << "no position is no message";
}

TEST_F(DrawOrderDialogTest, UnattendedTheSideChooserArmsNothing)
{
    engine->positions = ParseRecord(LR"([{"112": "0"}, {"112": "1"}])");
    // No ModalStep is set up here, so the chooser ends without an answer and the press must come
    // back with nothing sent.
    Press(CDlgDrawOrder::IdClose);
    EXPECT_TRUE(order->params_.empty());
}

TEST_F(DrawOrderDialogTest, ATradeLockChangeWhileTheChooserWaitsLeavesTheAnswerUnarmed)
{
    engine->positions = ParseRecord(LR"([{"112": "0"}, {"112": "1"}])");
    // The order matters: the notice arrives first, the pump lets the dialog handle it while the
    // chooser is still open, and only then is a side chosen. Chosen earlier, the side would be
    // answered before the lock change was known.
    ModalStep chooser(L"平仓", [&](HWND select) {
        std::thread centre([&] { dialog->OnVekoNotify(CDlgDrawOrder::TradeLockChanged, Json::Value(), Json::Value()); });
        // The dialog's own thread blocks here, so OnVekoNotify() has to return without waiting for
        // that thread to handle anything.
        centre.join();
        hl::PumpUntilIdle();
        ::SendMessageW(select, WM_COMMAND, MAKEWPARAM(CDlgDrawOrderCloseSelect::IdLeft, BN_CLICKED), 0);
    });
    Press(CDlgDrawOrder::IdReverse);
    EXPECT_TRUE(chooser.Shown());
    // Armed() is asked instead of the raw record because the lock change may itself send a disarm.
    EXPECT_TRUE(Armed().empty());
    EXPECT_FALSE(order->IsActive());
    EXPECT_FALSE(dialog->IsWindowVisible());
}

TEST_F(DrawOrderDialogTest, TheLockTheAccountsContractAndTheWindowsContractAreCheckedInThatOrder)
{
    struct Case {
        const char* name;
        int lock;
        bool account;
        bool tradable;
        const wchar_t* stock;
        // What the four order buttons show (empty: they arm) and what close shows.
        const wchar_t* told;
        const wchar_t* closeTold;
    };
    // Each row sets up what an earlier check should decide. With an account and no contract in the
    // window, the untradable message wins over the one about the window. Without an account the
    // contract service's refusal does not count, so the last row arms although tradable is false.
    // When locked, close stays silent and still arms nothing.
    const Case cases[] = {
        { "locked", 1, true, true, L"(1,rb2705)", L"提示|交易被锁定", nullptr },
        { "not tradable", 0, true, false, L"(1,rb2705)", L"提示|不可交易合约不支持画线下单", L"提示|不可交易合约不支持画线下单" },
        { "no contract, an account", 0, true, false, L"", L"提示|不可交易合约不支持画线下单",
          L"提示|不可交易合约不支持画线下单" },
        { "no contract, no account", 0, false, true, L"", L"提示|当前窗口不支持画线下单", L"提示|当前窗口不支持画线下单" },
        { "a text that is no contract", 0, false, true, L"rb2705", L"提示|当前窗口不支持画线下单",
          L"提示|当前窗口不支持画线下单" },
        { "no account, a contract", 0, false, false, L"(1,rb2705)", nullptr, nullptr },
    };
    // A single long position lets the close button find its side without opening the chooser.
    engine->positions = ParseRecord(LR"([{"112": "0"}])");
    for (const Case& c : cases) {
        engine->lock = c.lock;
        engine->account = c.account ? ParseRecord(LR"({"EAccountID": {"249": "8001"}})") : Json::Value();
        contracts->tradable = c.tradable;
        ShowInActiveChart(c.stock);
        for (const int id : { CDlgDrawOrder::IdDirectBuy, CDlgDrawOrder::IdDirectSell, CDlgDrawOrder::IdBuy,
                              CDlgDrawOrder::IdSell, CDlgDrawOrder::IdClose, CDlgDrawOrder::IdEraser }) {
            // Clears the boxes shown so far as well, so Boxes() holds those of this press alone.
            platform::ClearDialogAnswers();
            order->params_.clear();
            Press(id);
            const bool close = id == CDlgDrawOrder::IdClose;
            const bool eraser = id == CDlgDrawOrder::IdEraser;
            // The eraser shows no message in any row, not even when it is locked.
            const wchar_t* told = eraser ? nullptr : close ? c.closeTold : c.told;
            EXPECT_EQ(Boxes(), told ? std::vector<std::wstring> { told } : std::vector<std::wstring> {}) << c.name << " " << id;
            if (eraser) {
                EXPECT_EQ(order->params_.size(), c.lock ? 0u : 1u) << c.name << ": only the lock stops the eraser";
                if (!c.lock) {
                    EXPECT_EQ(order->params_[0], ParseRecord(LR"({"Eraser": true})"));
                }
                // The locked row comes first, so no earlier row has switched the eraser on when it
                // is expected to be off.
                EXPECT_EQ(order->IsEraserActive(), c.lock == 0);
            } else {
                // Silence alone does not mean armed: a locked close shows nothing and arms
                // nothing, so the lock has to be tested as well.
                const bool arms = !told && c.lock == 0;
                EXPECT_EQ(Armed().size(), arms ? 1u : 0u) << c.name << " " << id;
            }
        }
    }
}

TEST_F(DrawOrderDialogTest, EscapeDisarmsWhatIsArmedFirstAndThenHidesTheDialog)
{
    const HWND window = dialog->GetSafeHwnd();
    // Sends the key with the address of a flag that the dialog sets to 1 when it takes the key.
    // The flag lives on this stack, so the message is sent and not posted.
    const auto relay = [&](WPARAM key) {
        unsigned char handled = 0;
        ::SendMessageW(window, CDlgDrawOrder::EscapeRelayMsg, key, reinterpret_cast<LPARAM>(&handled));
        hl::PumpUntilIdle();
        return handled;
    };
    // Takes the three stages in turn: an armed order, an armed eraser, then nothing armed. Each
    // Escape undoes one of them, so the dialog survives the first two.
    Press(CDlgDrawOrder::IdBuy);
    ASSERT_TRUE(order->IsActive());
    EXPECT_EQ(relay('A'), 0) << "another key is not taken";
    EXPECT_TRUE(order->IsActive());
    EXPECT_EQ(relay(VK_ESCAPE), 1);
    EXPECT_FALSE(order->IsActive());
    EXPECT_TRUE(::IsWindowVisible(window)) << "disarming keeps the dialog";

    Press(CDlgDrawOrder::IdEraser);
    ASSERT_TRUE(order->IsEraserActive());
    EXPECT_EQ(relay(VK_ESCAPE), 1);
    EXPECT_FALSE(order->IsEraserActive());
    EXPECT_TRUE(::IsWindowVisible(window));

    // Drops the records of the earlier stages, so the single one expected below comes from hiding
    // the dialog.
    order->params_.clear();
    EXPECT_EQ(relay(VK_ESCAPE), 1);
    EXPECT_FALSE(::IsWindowVisible(window)) << "nothing armed: the dialog hides";
    EXPECT_TRUE(::IsWindow(window)) << "hidden, not destroyed";
    ASSERT_EQ(order->params_.size(), 1u);
    // Hiding sends a disarm even though nothing was armed.
    EXPECT_EQ(order->params_[0], ParseRecord(LR"({"Enable": false})"));
    ::SendMessageW(window, CDlgDrawOrder::EscapeRelayMsg, VK_ESCAPE, 0);  // no flag to set
}

TEST_F(DrawOrderDialogTest, ATradeLockChangeFromTheCentresThreadDisarmsAndHidesAndOtherWindowMessagesDisarm)
{
    const HWND window = dialog->GetSafeHwnd();
    Press(CDlgDrawOrder::IdSell);
    ASSERT_TRUE(order->IsActive());
    ::SendMessageW(window, CDlgDrawOrder::DisarmMsg, 0, 0);
    // This message ends the order but leaves the dialog up, unlike the trade lock change further
    // down, which does both.
    EXPECT_FALSE(order->IsActive()) << "2547 disarms";
    EXPECT_TRUE(::IsWindowVisible(window));
    ::SendMessageW(window, CDlgDrawOrder::ReservedMsg, 0, 0);
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCLOSE, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindowVisible(window)) << "command 8 does nothing";

    Press(CDlgDrawOrder::IdSell);
    std::thread centre([&] {
        dialog->OnVekoNotify(CDlgDrawOrder::SmartOrderState, ParseRecord(LR"({"SmartOrderId": "9", "State": 4})"), Json::Value());
        dialog->OnVekoNotify(CDlgDrawOrder::ActiveWindowChanged, Json::Value(), Json::Value());
    });
    // The thread must be finished before the pump, so that both notices are waiting, and before
    // the variable is given a new thread, since assigning over a joinable one ends the program.
    centre.join();
    hl::PumpUntilIdle();
    EXPECT_TRUE(order->IsActive()) << "smart-order states and other notices change nothing";
    // The parameters that come with the notice make no difference; its kind alone disarms and
    // hides.
    centre = std::thread([&] { dialog->OnVekoNotify(CDlgDrawOrder::TradeLockChanged, Json::Value(), ParseRecord(LR"({"a": 1})")); });
    centre.join();
    hl::PumpUntilIdle();
    EXPECT_FALSE(order->IsActive());
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_TRUE(::IsWindow(window));
}

TEST_F(DrawOrderDialogTest, NoticesForADestroyedDialogAreDroppedAndAStaleNumberTakesNothing)
{
    Press(CDlgDrawOrder::IdBuy);
    // A number its mailbox never gave out.
    ::SendMessageW(dialog->GetSafeHwnd(), CDlgDrawOrder::CentreNoticeMsg, 0, 77);
    // The message carries a number to look up, not the notice itself. A number with nothing behind
    // it is passed over, and the armed order stays.
    EXPECT_TRUE(order->IsActive());
    // The dialog object outlives its window here, so the notice reaches an object that has nowhere
    // to post it. The order staying active shows that neither the destruction nor the notice
    // disarmed it.
    dialog->DestroyWindow();
    std::thread centre([&] { dialog->OnVekoNotify(CDlgDrawOrder::TradeLockChanged, Json::Value(), Json::Value()); });
    centre.join();
    hl::PumpUntilIdle();
    EXPECT_TRUE(order->IsActive()) << "no window: nothing ran";
    // TearDown() resets the pointer again, which does nothing once it is empty.
    dialog.reset();
    hl::PumpUntilIdle();
}

TEST_F(DrawOrderDialogTest, TheSpinRunsFromOneAndTheReverseButtonHidesWhenTheCloudIsThere)
{
    // Both start at 0, so the expected limits can only come from the control's answer.
    int lower = 0;
    int upper = 0;
    ::SendDlgItemMessageW(dialog->GetSafeHwnd(), CDlgDrawOrder::IdSpin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                          reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 999999);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog->GetSafeHwnd(), CDlgDrawOrder::IdReverse)));
    EXPECT_EQ(ItemText(dialog->GetSafeHwnd(), CDlgDrawOrder::IdAmount), L"1");

    // Registered before the second dialog is made. The fixture's dialog was made without it and
    // shows its reverse button.
    Handle<ZRCloudPresence> cloud { new ZRCloudPresence };
    Registry()->RegisterAPI(cloud);
    CDlgDrawOrder second;
    ASSERT_TRUE(second.MakeWindow());
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(second.GetSafeHwnd(), CDlgDrawOrder::IdReverse)));
    Registry()->UnregisterAPI(cloud);
}

TEST_F(DrawOrderDialogTest, TheEraserTakesOneThirdOfItsPictureKeepingItsLeftAndBottomEdges)
{
    const char* staged = std::getenv("VEKO_STAGE_DIR");
    // The test needs the staged skins on disk and fails, instead of skipping, when the variable is
    // not set.
    ASSERT_NE(staged, nullptr);
    const std::filesystem::path skins = std::filesystem::path(staged) / "bin" / "Skins" / "Default";
    ASSERT_TRUE(std::filesystem::exists(skins / "交易" / "画线下单橡皮.png"));
    stage.stage.theme->skinPath = platform::Utf8ToWide(skins.string()) + L"/";
    stage.stage.theme->skins[L"交易"][L"画线下单橡皮"] = L"交易/画线下单橡皮.png";
    // Gives the eraser's rectangle in the dialog's client coordinates. Two dialogs may stand at
    // different places on the screen, and without the mapping their buttons could not be compared.
    const auto edges = [](CDlgDrawOrder& d) {
        RECT place {};
        ::GetWindowRect(::GetDlgItem(d.GetSafeHwnd(), CDlgDrawOrder::IdEraser), &place);
        ::MapWindowPoints(HWND(), d.GetSafeHwnd(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    };
    // This dialog was made in SetUp(), before the theme knew the picture, so it shows the place
    // the button has without one. The second is made after the theme is set.
    const RECT plain = edges(*dialog);
    CDlgDrawOrder pictured;
    ASSERT_TRUE(pictured.MakeWindow());
    const RECT sized = edges(pictured);
    EXPECT_EQ(sized.left, plain.left);
    EXPECT_EQ(sized.bottom, plain.bottom);
    // With left and bottom held, the new width moves the right edge and the new height moves the
    // top one.
    EXPECT_EQ(sized.right - sized.left, 16);
    EXPECT_EQ(sized.bottom - sized.top, 14);
}

TEST_F(DrawOrderDialogTest, TheLibrarysMakerGivesADialogThatCentresOnItsOwnerAndShowsWhatItIsTold)
{
    // The fixture's own dialog goes first, so the maker's is the one under test.
    dialog.reset();
    const auto maker = zrgraph::GetChartPartMakers().drawOrderDialog;
    ASSERT_NE(maker, nullptr);
    std::unique_ptr<zrgraph::DrawOrderDialog> made(maker());
    // Points into the object that `made` owns, so it is good only until `made` is reset. The
    // window handle is copied below for the check after that.
    CDlgDrawOrder* window = DrawOrderDialogWindow(made.get());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->GetSafeHwnd()) << "no window before it is needed";
    EXPECT_FALSE(made->RememberedOwner());

    CWnd chart;
    ASSERT_TRUE(chart.CreateEx(0, nullptr, L"chart", WS_POPUP | WS_VISIBLE, 300, 200, 600, 400, HWND(), HMENU()));
    // Makes the window on demand: there was no handle before this call, and the rectangle is read
    // right after it.
    made->CentreOn(chart.GetSafeHwnd());
    EXPECT_EQ(made->RememberedOwner(), chart.GetSafeHwnd());
    RECT mine {};
    ::GetWindowRect(window->GetSafeHwnd(), &mine);
    // The chart starts at 300, 200 and measures 600 by 400, so its centre is 300 + 300 = 600 and
    // 200 + 200 = 400. One pixel is allowed for halving odd sizes.
    EXPECT_NEAR((mine.left + mine.right) / 2, 600, 1);
    EXPECT_NEAR((mine.top + mine.bottom) / 2, 400, 1);

    // The buttons are hidden before the dialog is shown, and showing it must not bring them back.
    made->ShowCloseButton(false);
    made->ShowReverseButton(false);
    made->SetQuantityText(L"1");
    made->ShowOnTop();
    const HWND hwnd = window->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, CDlgDrawOrder::IdClose)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, CDlgDrawOrder::IdReverse)));
    EXPECT_EQ(ItemText(hwnd, CDlgDrawOrder::IdAmount), L"1");
    made->ShowCloseButton(true);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hwnd, CDlgDrawOrder::IdClose)));
    made.reset();
    EXPECT_FALSE(::IsWindow(hwnd)) << "let go while idle, it goes at once";
    chart.DestroyWindow();
}

TEST_F(DrawOrderDialogTest, TheDrawOrderInstructionKeepsOneDialogAndMakesItAgainOverAnotherChart)
{
    dialog.reset();
    ShowInActiveChart(L"(1,rb2705)");
    windows->active->SetType(L"VekoKLine");
    CWnd first;
    CWnd second;
    ASSERT_TRUE(first.CreateEx(0, nullptr, L"a", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU()));
    ASSERT_TRUE(second.CreateEx(0, nullptr, L"b", WS_POPUP | WS_VISIBLE, 800, 500, 400, 300, HWND(), HMENU()));
    Handle<zrgraph::ZRGraphInstruct> provider(new zrgraph::ZRGraphInstruct);
    const auto open = [&](CWnd& over) {
        // The instruction takes the chart's window as decimal text, so the handle is narrowed to
        // 32 bits and written out as a number.
        provider->Execute(L"DrawOrder", { { L"HwndDesktop", std::to_wstring(static_cast<std::uint32_t>(over.GetSafeHwnd())) } }, {});
        hl::PumpUntilIdle();
        // Asked for again after each call, because the provider may have replaced its dialog.
        CDlgDrawOrder* made = DrawOrderDialogWindow(provider->DrawOrderDlg());
        return made ? made->GetSafeHwnd() : HWND();
    };
    const auto centredOn = [](HWND dialogWindow, CWnd& over) {
        RECT mine {};
        RECT theirs {};
        ::GetWindowRect(dialogWindow, &mine);
        ::GetWindowRect(over.GetSafeHwnd(), &theirs);
        // The sums are twice the centres, so a difference of 2 is one pixel, and no half pixel is
        // lost to division.
        return std::abs((mine.left + mine.right) - (theirs.left + theirs.right)) <= 2 &&
               std::abs((mine.top + mine.bottom) - (theirs.top + theirs.bottom)) <= 2;
    };
    const HWND made = open(first);
    ASSERT_TRUE(made);
    EXPECT_TRUE(::IsWindowVisible(made));
    EXPECT_TRUE(centredOn(made, first));
    EXPECT_EQ(ItemText(made, CDlgDrawOrder::IdAmount), L"1");
    SetQuantity(L"8");
    EXPECT_EQ(open(first), made) << "kept over the same chart";
    EXPECT_EQ(ItemText(made, CDlgDrawOrder::IdAmount), L"1") << "the quantity starts at 1 again";

    // A different owner makes the provider drop its dialog and make another, so the old handle
    // must be dead and the new one centred on the second chart.
    const HWND again = open(second);
    ASSERT_TRUE(again);
    EXPECT_FALSE(::IsWindow(made)) << "the first dialog is gone";
    EXPECT_TRUE(centredOn(again, second));
    EXPECT_EQ(hl::FindWindowByText(L"画线下单", WC_DIALOG), again) << "one dialog";
    // Letting go of the last handle here ends the provider, and its dialog's window goes with it.
    provider = {};
    EXPECT_FALSE(::IsWindow(again));
    first.DestroyWindow();
    second.DestroyWindow();
}

TEST_F(DrawOrderDialogTest, TheInstructionsDialogLetGoWhileTheChooserWaitsGoesAfterTheAnswerArmingNothing)
{
    dialog.reset();
    std::unique_ptr<zrgraph::DrawOrderDialog> made(MakeDrawOrderDialog());
    made->SetQuantityText(L"1");
    made->ShowOnTop();
    CDlgDrawOrder* window = DrawOrderDialogWindow(made.get());
    ASSERT_NE(window, nullptr);
    const HWND hwnd = window->GetSafeHwnd();
    engine->positions = ParseRecord(LR"([{"112": "0"}, {"112": "1"}])");
    ModalStep chooser(L"平仓", [&](HWND select) {
        // The dialog is let go from inside its own button handler, which is still waiting for the
        // chooser to return. Destroying it now would leave that handler running on a dead object,
        // so it is hidden at once and destroyed later.
        made.reset();  // the instruction replaces it, over another chart
        EXPECT_TRUE(::IsWindow(hwnd)) << "kept while it waits";
        EXPECT_FALSE(::IsWindowVisible(hwnd));
        ::SendMessageW(select, WM_COMMAND, MAKEWPARAM(CDlgDrawOrderCloseSelect::IdLeft, BN_CLICKED), 0);
    });
    // Press() works on the fixture's dialog, which is gone, so the click is worked out here from
    // the saved handle.
    RECT place {};
    ::GetWindowRect(::GetDlgItem(hwnd, CDlgDrawOrder::IdClose), &place);
    hl::Click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    // Lets the put-off destruction take place before the window is checked. `window` must not be
    // used any more from here; `hwnd` still serves to ask whether the window exists.
    hl::PumpUntilIdle();
    EXPECT_TRUE(chooser.Shown());
    EXPECT_TRUE(Armed().empty()) << "the answer belongs to a dialog that is gone";
    EXPECT_FALSE(::IsWindow(hwnd));
}

}  // namespace draw_order_dialog_test
