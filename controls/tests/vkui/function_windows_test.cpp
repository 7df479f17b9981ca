// The function windows: the modeless host owned by the record's window and kept in the
// registry until it closes, the modal hosts (the service asked only without a window, -1
// without one, "银期转账" in the second generation's caption dialog), the record's name read
// within the record, and the number dialogs changing the caller's values only on IDOK; one test runs
// the staged platform services and trade component.
#include <memory>

#include "controls/FuncHost.h"
#include "controls/FuncHostDialogs.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/OpenDialogs.h"
#include "../dialogs/staged_trade.h"
#include "modal_fixture.h"
#include "platform/windlg.h"
#include "theme/NumberDialogs.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace function_windows_test {

using namespace vkuitest;
using Veko::Interface::VKTFunctionRecord;

namespace {

class FunctionWindowTest : public testing::Test {
protected:
    FunctionWindowTest()
    {
        stage.stage.registry->RegisterAPI(demo);
        record.window = stage.main.GetSafeHwnd().value;
        Veko::Interface::SetFunctionName(record, L"银期转账");
        params[L"Code"] = L"rb2705";
    }
    int Asks() const { return stage.stage.registry->asks.load(); }
    // The demonstration service's window, as the caller may have made it.
    HWND Made()
    {
        VKTFunctionRecord ask = record;
        Json::Value result, extra;
        return HWND(static_cast<std::uint32_t>(demo->InvokeFunction(&ask, params, result, extra)));
    }

    TradeStage stage;
    Handle<Veko::TradeStandIn::DemoFunction> demo { new Veko::TradeStandIn::DemoFunction };
    VKTFunctionRecord record;
    Json::Value params { Json::objectValue };
};

}  // namespace

TEST_F(FunctionWindowTest, ThePopupIsOwnedByTheRecordsWindowAndLeavesThroughTheRegistry)
{
    auto& open = zrctrls::OpenFunctionPopups();
    const std::size_t before = open.Count();
    const HWND window = Made();
    const HWND popup = VKUI_PopupFunc(window, L"VKTDemoFunc", &record);
    ASSERT_TRUE(::IsWindow(popup));
    EXPECT_EQ(::GetWindow(popup, GW_OWNER), stage.main.GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(popup));
    EXPECT_EQ(::GetAncestor(window, GA_PARENT), popup) << "the function window inside";
    wchar_t title[32] {};
    ::GetWindowTextW(popup, title, 32);
    EXPECT_STREQ(title, L"银期转账");
    EXPECT_EQ(open.Count(), before + 1);

    ::SendMessageW(popup, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_EQ(open.Count(), before);
    EXPECT_EQ(VKUI_PopupFunc(window, L"VKTDemoFunc", nullptr), HWND(0xFFFFFFFFu));
}

TEST_F(FunctionWindowTest, ANameWithoutTerminatorIsReadToTheRecordsEndOnly)
{
    // On the heap at its exact size, so that reading past it is caught where it is watched.
    auto unterminated = std::make_unique<VKTFunctionRecord>();
    unterminated->window = record.window;
    for (char16_t& unit : unterminated->name) unit = u'名';
    const HWND popup = VKUI_PopupFunc(HWND(), L"VKTDemoFunc", unterminated.get());
    ASSERT_TRUE(::IsWindow(popup));
    EXPECT_EQ(::GetWindowTextLengthW(popup), 448);
    ::SendMessageW(popup, WM_CLOSE, 0, 0);

    std::wstring title;
    {
        ModalSteps steps({ [&](HWND dialog) {
            title.resize(static_cast<size_t>(::GetWindowTextLengthW(dialog)));
            ::GetWindowTextW(dialog, title.data(), static_cast<int>(title.size()) + 1);
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        } });
        VKUI_DomodalFunc(Made(), L"VKTDemoFunc", unterminated.get(), nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(title, std::wstring(448, L'名'));
}

TEST_F(FunctionWindowTest, TheModalHostAsksTheServiceOnlyWithoutAWindow)
{
    const HWND window = Made();
    int asksInside = -1;
    const int asksBefore = Asks();
    {
        ModalSteps steps({ [&](HWND dialog) {
            asksInside = Asks();
            EXPECT_TRUE(dynamic_cast<CDlgFuncHostDomodal*>(CWnd::FromHandlePermanent(dialog)));
            EXPECT_EQ(::GetAncestor(window, GA_PARENT), dialog);
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        } });
        EXPECT_EQ(VKUI_DomodalFunc(window, L"VKTDemoFunc", &record, &params, nullptr, nullptr), IDCANCEL);
    }
    EXPECT_EQ(asksInside, asksBefore) << "a given window: the service is not looked up";

    const std::size_t calls = demo->Calls().size();
    HWND made;
    {
        ModalSteps steps({ [&](HWND dialog) {
            made = ::GetWindow(dialog, GW_CHILD);
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        } });
        Json::Value result, extra;
        EXPECT_EQ(VKUI_DomodalFunc(HWND(), L"VKTDemoFunc", &record, &params, &result, &extra), IDCANCEL);
    }
    ASSERT_GE(demo->Calls().size(), calls + 1);
    const auto call = demo->Calls()[calls];
    EXPECT_EQ(call.command, 0);
    EXPECT_EQ(call.parameters, params);
    EXPECT_EQ(made.value, static_cast<std::uint32_t>(call.answer)) << "the service's window hosted";
}

TEST_F(FunctionWindowTest, WithoutTheServiceTheModalHostsAnswerMinusOneAndShowNothing)
{
    ModalSteps steps({ [](HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); } });
    EXPECT_EQ(VKUI_DomodalFunc(HWND(), L"NoSuchFunc", &record, nullptr, nullptr, nullptr), -1);
    const CString name(L"NoSuchFunc");
    EXPECT_EQ(VKUI_DoModalFunc(HWND(), &name, &record, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(VKUI_DomodalFunc(Made(), L"VKTDemoFunc", nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(steps.Ran(), 0);
}

TEST_F(FunctionWindowTest, TheSecondGenerationCaptionsOnlyTheBankTransfer)
{
    const CString service(L"VKTDemoFunc");
    const struct {
        const wchar_t* name;
        bool captioned;
    } cases[] = { { L"银期转账", true }, { L"银期转账 ", false }, { L"资金查询", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Veko::Interface::SetFunctionName(record, c.name);
        bool captioned = false, plain = false;
        {
            ModalSteps steps({ [&](HWND dialog) {
                CWnd* host = CWnd::FromHandlePermanent(dialog);
                captioned = dynamic_cast<CDlgFuncHost2*>(host) != nullptr;
                plain = dynamic_cast<CDlgFuncHost*>(host) != nullptr;
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            } });
            VKUI_DoModalFunc(Made(), &service, &record, &params, nullptr, nullptr);
        }
        EXPECT_EQ(captioned, c.captioned);
        EXPECT_EQ(plain, !c.captioned);
    }
}

namespace {

// The number dialogs' stand-ins: they answer `answer` and then hold `after`.
struct SetNumDouble : zrctrls::SetNumDialog {
    INT_PTR answer { IDOK };
    zrctrls::NumberList keyboard, quick;
    bool show { false };
    void SetKeyboardNum(const zrctrls::NumberList& n) override { keyboard = n; }
    zrctrls::NumberList GetKeyboardNum() override { return keyboard; }
    void SetQucikNum(const zrctrls::NumberList& n) override { quick = n; }
    zrctrls::NumberList GetQucikNum() override { return quick; }
    void SetShowQuickNum(bool s) override { show = s; }
    bool GetShowQuickNum() override { return show; }
    INT_PTR DoModal() override
    {
        keyboard.push_back(L"9");
        quick = { L"1", L"2" };
        show = !show;
        return answer;
    }
};

struct ProfitLossDouble : zrctrls::ProfitLossSetNumDialog {
    INT_PTR answer { IDOK };
    zrctrls::NumberList keyboard;
    void SetKeyboardNum(const zrctrls::NumberList& n) override { keyboard = n; }
    zrctrls::NumberList GetKeyboardNum() override { return keyboard; }
    INT_PTR DoModal() override
    {
        keyboard = { L"5" };
        return answer;
    }
};

}  // namespace

TEST(NumberDialogs, TheCallersValuesChangeOnlyOnIdOk)
{
    for (const INT_PTR answer : { INT_PTR(IDOK), INT_PTR(IDCANCEL), INT_PTR(-1) }) {
        SCOPED_TRACE(answer);
        zrctrls::SetNumberDialogMakers(
            [answer] {
                auto d = std::make_unique<SetNumDouble>();
                d->answer = answer;
                return d;
            },
            [answer] {
                auto d = std::make_unique<ProfitLossDouble>();
                d->answer = answer;
                return d;
            });
        std::vector<std::wstring> keyboard { L"3" }, quick { L"7" }, steps { L"1" };
        bool show = true;
        const bool ok = answer == IDOK;
        EXPECT_EQ(VKUI_DlgSetNum(keyboard, quick, show), ok ? TRUE : FALSE);
        EXPECT_EQ(keyboard, ok ? (std::vector<std::wstring> { L"3", L"9" }) : (std::vector<std::wstring> { L"3" }));
        EXPECT_EQ(quick, ok ? (std::vector<std::wstring> { L"1", L"2" }) : (std::vector<std::wstring> { L"7" }));
        EXPECT_EQ(show, !ok);
        EXPECT_EQ(VKUI_DlgSetProfitLossNum(steps), ok ? TRUE : FALSE);
        EXPECT_EQ(steps, ok ? (std::vector<std::wstring> { L"5" }) : (std::vector<std::wstring> { L"1" }));
    }
    zrctrls::SetNumberDialogMakers({}, {});
    std::vector<std::wstring> keyboard { L"3" }, quick;
    bool show = false;
    EXPECT_FALSE(VKUI_DlgSetNum(keyboard, quick, show)) << "without the dialogs";
    EXPECT_FALSE(VKUI_DlgSetProfitLossNum(keyboard));
    EXPECT_EQ(keyboard, std::vector<std::wstring> { L"3" });
}

TEST(FunctionWindowsStaged, TheStagedFunctionServiceMakesAndClosesItsWindowThroughThePlatformsRegistry)
{
    stagedtest::StagedTrade staged("vkui_funcs");
    ASSERT_TRUE(staged.loaded);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU()));
    VKTFunctionRecord record;
    record.window = owner.GetSafeHwnd().value;
    Veko::Interface::SetFunctionName(record, L"资金查询");

    HWND made;
    {
        ModalSteps steps({ [&](HWND dialog) {
            made = ::GetWindow(dialog, GW_CHILD);
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        } });
        EXPECT_EQ(VKUI_DomodalFunc(HWND(), L"VKTDemoFunc", &record, nullptr, nullptr, nullptr), IDCANCEL);
        EXPECT_EQ(steps.Ran(), 1);
    }
    EXPECT_TRUE(made) << "the staged service made the window the host showed";
    EXPECT_FALSE(::IsWindow(made)) << "and destroyed it when it heard the close";
    owner.DestroyWindow();
}

}  // namespace function_windows_test
