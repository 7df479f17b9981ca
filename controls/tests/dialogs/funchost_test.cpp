// The function hosts with the trade stand-in's function service, and with a recording one: the
// adopted window fills the client (below the strip in the second generation), the close is
// reported with command 1003 and the right window, the modeless host asks the panel to expand
// first and leaves through the registry of open pop-ups; without the service the hosts close
// anyway. One test runs the staged platform services and trade component.
#include "TradeStandIn.h"
#include "caption_fixture.h"
#include "controls/FuncHost.h"
#include "controls/FuncHostDialogs.h"
#include "controls/VKTCtrlConfig2.h"
#include "dialog_fixture.h"
#include "dialogs/OpenDialogs.h"
#include "sdk/ui/FixedMessages.h"
#include "staged_trade.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace funchost_test {

using namespace captiontest;
using Veko::Interface::VKTFunctionRecord;
using Veko::Utility::Handle;

namespace {

// Records every call with the whole record, and what the normal centre had heard by then.
class RecordingFunction : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTI {
public:
    // The record is copied by value, so a call keeps what the service saw even if the host changes
    // or drops its record afterwards. centreCallsBefore puts the calls of two separate recorders
    // in order.
    struct Call {
        VKTFunctionRecord record;
        Json::Value parameters;
        bool resultWasNull;
        std::size_t centreCallsBefore;
    };
    // Hosts name only the last part of this string, here RecFunc; the prefix and the version
    // number complete the name the registry looks up.
    explicit RecordingFunction(componenttest::RecordingMsgCenter& centre)
        : ServiceInterface(L"Veko.Platform.Service.RecFunc", 1), m_centre(centre)
    {
    }
    int InvokeFunction(VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& result,
                       Json::Value& extra) override
    {
        calls.push_back({ *record, parameters, result.isNull() && extra.isNull(), m_centre.calls.size() });
        // An arbitrary answer that differs from the -1 of a missing service, so a test can tell
        // that NotifyClose hands back the service's own result.
        return 77;
    }
    std::vector<Call> calls;

private:
    componenttest::RecordingMsgCenter& m_centre;
};

class FuncHostTest : public testing::Test {
protected:
    FuncHostTest()
    {
        theme.stage.registry->RegisterAPI(demo);
        theme.stage.registry->RegisterAPI(recording);
        Veko::Interface::SetFunctionName(record, L"银期转账");
        // A marker deep in the reserved bytes: it arrives at the service only if the host passes
        // on the whole record and not just the fields it knows.
        record.reserved[10] = 0x5A;
        params[L"Code"] = L"rb2705";
    }
    // A window made by the stand-in service, as the modal function does first.
    HWND MakeFunctionWindow()
    {
        // The service gets a copy, so nothing it writes into the record can leak into the one Fill
        // later gives to the host. The window handle comes back as the integer result.
        VKTFunctionRecord ask = record;
        Json::Value result, extra;
        return HWND(static_cast<std::uint32_t>(demo->InvokeFunction(&ask, params, result, extra)));
    }
    // Serves the hosts that keep their window in m_hFuncWnd and their title in m_strTitle. The
    // modal first-generation host and the pop-up name these fields differently, so their tests
    // fill them by hand. It must run before DoModal.
    template <class Host>
    void Fill(Host& host, HWND window, const wchar_t* service)
    {
        host.m_record = record;
        host.m_params = params;
        host.m_strTitle = L"银期转账";
        host.m_strServiceName = service;
        host.m_hFuncWnd = window;
    }
    std::vector<Veko::TradeStandIn::DemoFunction::Call> ClosingCalls()
    {
        // Making a window is also a call to this service, so the closing reports have to be picked
        // out by their command.
        std::vector<Veko::TradeStandIn::DemoFunction::Call> closing;
        for (const auto& c : demo->Calls())
            if (c.command == 1003) closing.push_back(c);
        return closing;
    }

    // Must be declared before the services: recording is constructed with this stage's message
    // centre and keeps a reference to it, so the stage has to be built first and destroyed last.
    ThemeStage theme;
    Handle<Veko::TradeStandIn::DemoFunction> demo { new Veko::TradeStandIn::DemoFunction };
    Handle<RecordingFunction> recording { new RecordingFunction(*theme.stage.centre) };
    VKTFunctionRecord record;
    Json::Value params { Json::objectValue };
};

RECT ClientOf(HWND hwnd)
{
    RECT r {};
    ::GetClientRect(hwnd, &r);
    return r;
}

}  // namespace

TEST_F(FuncHostTest, ClosingTheHostByItsSystemMenuReportsTheHostedWindowOnce)
{
    const HWND window = MakeFunctionWindow();
    ASSERT_TRUE(::IsWindow(window));
    Scripted<CDlgFuncHost> host(nullptr);
    Fill(host, window, L"VKTDemoFunc");
    // Steps run while the dialog is open, which is the only time the adopted window's parent and
    // size can be checked.
    host.steps.push_back([&](Scripted<CDlgFuncHost>& h) {
        EXPECT_EQ(::GetAncestor(window, GA_PARENT), h.m_hWnd);
        EXPECT_TRUE(::IsWindowVisible(window));
        CString text;
        h.GetWindowText(text);
        EXPECT_STREQ(text.GetString(), L"银期转账");
        EXPECT_TRUE((h.GetStyle() & WS_CAPTION) == WS_CAPTION);
        h.SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
        hl::PumpUntilIdle();
        // The resize above is what is tested here: after it the hosted window has to match the
        // whole client area, whatever the caption and borders take away.
        EXPECT_EQ(WindowRectIn(h, window), ClientOf(h));
        // Posted, not sent, so the close is handled after this step has returned and not from
        // within it.
        h.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(host.DoModal(), IDCANCEL);
    const auto closing = ClosingCalls();
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].window, window.value);
    EXPECT_EQ(closing[0].parameters[L"Code"].asString(), L"rb2705");
    EXPECT_FALSE(::IsWindow(window)) << "the stand-in took its window back";
}

TEST_F(FuncHostTest, TheCloseCarriesTheWholeRecordAndOnlyAWindowStillAlive)
{
    // A WS_CHILD window cannot be created without a parent, so this hidden pop-up holds the
    // children until a host adopts them.
    CWnd park;
    ASSERT_TRUE(park.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD, 0, 0, 100, 80, park, HMENU()));
    // The handle is kept apart because the recorder leaves the window alone: it is then destroyed
    // together with its host, and the wrapper can no longer be asked for it.
    const HWND windowHandle = window;
    Scripted<CDlgFuncHost> host(nullptr);
    Fill(host, window, L"RecFunc");
    host.steps.push_back([](Scripted<CDlgFuncHost>& h) {
        // NotifyClose only reports and does not close, so it can be called while the dialog is
        // open. Ending the dialog reports once more, which makes the two calls counted below.
        EXPECT_EQ(h.NotifyClose(), 77);
        h.EndDialog(IDOK);
    });
    host.DoModal();
    ASSERT_EQ(recording->calls.size(), 2u) << "the explicit call and the close";
    for (const auto& call : recording->calls) {
        EXPECT_EQ(call.record.window, windowHandle.value);
        EXPECT_EQ(call.record.command, 1003);
        EXPECT_EQ(call.record.reserved[10], 0x5A);
        EXPECT_EQ(Veko::Interface::GetFunctionName(call.record), L"银期转账");
        EXPECT_TRUE(call.resultWasNull);
    }
    // Command 1003 is put into a copy for the call; the host's record still has the command it was
    // given.
    EXPECT_EQ(host.m_record.command, 0) << "the host's own copy stays";

    // A window the service destroyed already is not reported.
    recording->calls.clear();
    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD, 0, 0, 100, 80, park, HMENU()));
    Scripted<CDlgFuncHost> second(nullptr);
    Fill(second, gone, L"RecFunc");
    second.steps.push_back([&](Scripted<CDlgFuncHost>& h) {
        // Destroyed while hosted and before the close, so at closing time the host holds a stale
        // handle. It has to notice this and call no service at all.
        gone.DestroyWindow();
        h.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    second.DoModal();
    EXPECT_TRUE(recording->calls.empty());
    park.DestroyWindow();
}

TEST_F(FuncHostTest, WithoutTheServiceNotifyCloseAnswersMinusOneAndTheHostClosesAnyway)
{
    const HWND window = MakeFunctionWindow();
    Scripted<CDlgFuncHost> host(nullptr);
    Fill(host, window, L"NoSuchFunc");
    host.steps.push_back([](Scripted<CDlgFuncHost>& h) {
        // Minus one means that no service was found under the name. The close that follows must
        // not depend on that answer.
        EXPECT_EQ(h.NotifyClose(), -1);
        h.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(host.DoModal(), IDCANCEL);
    EXPECT_TRUE(ClosingCalls().empty());

    // An empty host keeps its template's size and closes.
    Scripted<CDlgFuncHost> empty(nullptr);
    empty.steps.push_back([](Scripted<CDlgFuncHost>& h) {
        const RECT client = ClientOf(h);
        // The template's size is in dialog units, which depend on the dialog font. MapDialogRect
        // turns them into pixels, so the test holds no pixel size that another font would break.
        RECT units { 0, 0, 655, 224 };
        h.MapDialogRect(&units);
        EXPECT_EQ(client.right, units.right);
        EXPECT_EQ(client.bottom, units.bottom);
        h.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
}

TEST_F(FuncHostTest, TheSecondGenerationHostPutsTheWindowBelowItsStrip)
{
    const HWND window = MakeFunctionWindow();
    Scripted<CDlgFuncHost2> host(nullptr);
    Fill(host, window, L"VKTDemoFunc");
    host.steps.push_back([&](Scripted<CDlgFuncHost2>& h) {
        h.SetWindowPos(nullptr, 0, 0, 400, 260, SWP_NOMOVE | SWP_NOZORDER);
        hl::PumpUntilIdle();
        EXPECT_EQ(h.GetTitleRect().bottom, 32);
        // The 400 x 260 window keeps a one-pixel border at the left, right and bottom, and the
        // 32-pixel strip at the top, leaving 398 x 227 for the hosted window.
        EXPECT_EQ(WindowRectIn(h, window), (RECT { 1, 32, 399, 259 }));
        EXPECT_EQ(h.SendMessage(UiVersionQueryMsg), 1);
        EXPECT_FALSE(h.GetStyle() & WS_CAPTION) << "the strip is drawn, not the system's";
        // Calls the strip's close handler directly, since this host has no system caption to close
        // it by. The result is still IDCANCEL, as with the first host.
        h.OnBnClickedClose();
    });
    EXPECT_EQ(host.DoModal(), IDCANCEL);
    ASSERT_EQ(ClosingCalls().size(), 1u);
    EXPECT_EQ(ClosingCalls()[0].window, window.value);
}

TEST_F(FuncHostTest, TheModalFirstGenerationHostReportsItsOwnWindow)
{
    CWnd park;
    ASSERT_TRUE(park.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    CWnd hosted;
    ASSERT_TRUE(hosted.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 80, park, HMENU()));
    // This host reports its own window when it closes, where CDlgFuncHost reports the hosted one.
    // A service that acts on the window in the record therefore gets a different handle from each.
    Scripted<CDlgFuncHostDomodal> host(nullptr);
    host.m_hHostedWnd = hosted;
    host.m_strCaption = L"资金调拨";
    host.m_strServiceName = L"RecFunc";
    host.m_record = record;
    host.m_params = params;
    HWND self;
    host.steps.push_back([&](Scripted<CDlgFuncHostDomodal>& h) {
        // Saved while the dialog is open, because its handle is gone once DoModal returns and the
        // report can only be compared with it afterwards.
        self = h.m_hWnd;
        EXPECT_EQ(::GetParent(hosted), h.m_hWnd);
        h.SetWindowPos(nullptr, 0, 0, 420, 280, SWP_NOMOVE | SWP_NOZORDER);
        hl::PumpUntilIdle();
        EXPECT_EQ(WindowRectIn(h, hosted), ClientOf(h));
        // Ending with IDOK must report just as a cancel does: the notice belongs to the closing,
        // not to its result.
        h.EndDialog(IDOK);
    });
    EXPECT_EQ(host.DoModal(), IDOK);
    ASSERT_EQ(recording->calls.size(), 1u);
    EXPECT_EQ(recording->calls[0].record.window, self.value);
    EXPECT_EQ(recording->calls[0].record.command, 1003);
    EXPECT_EQ(recording->calls[0].parameters[L"Code"].asString(), L"rb2705");
    park.DestroyWindow();
}

TEST_F(FuncHostTest, ThePopupIsThirtyHigherAsksToExpandThenLeavesThroughTheRegistry)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, HWND(), HMENU()));
    CWnd hosted;
    ASSERT_TRUE(hosted.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 150, owner, HMENU()));
    // The registry is shared by the whole process, so the test compares with the count it found
    // and does not expect zero.
    const std::size_t open = zrctrls::OpenFunctionPopups().Count();
    // Allocated on the heap and never deleted by the test: once it is in the registry, closing it
    // ends it. The next test leaves its pop-up out of the registry and deletes it itself.
    auto* popup = new CDlgFuncHostPopup(&owner);
    popup->m_hHostedWnd = hosted;
    popup->m_strCaption = L"快捷下单";
    popup->m_strServiceName = L"RecFunc";
    popup->m_record = record;
    popup->m_params = params;
    // The hosted window and caption have to be set by now, because creation decides whether the
    // pop-up is hosting and takes its size from that window.
    ASSERT_TRUE(popup->Create(CDlgFuncHostPopup::TemplateId, &owner));
    zrctrls::OpenFunctionPopups().Add(popup);
    popup->ShowWindow(SW_SHOW);
    popup->CenterWindow(&owner);
    hl::PumpUntilIdle();
    const HWND self = popup->m_hWnd;
    EXPECT_TRUE(popup->m_bHosting);
    const RECT r = dlgtest::WindowRect(self);
    EXPECT_EQ(r.right - r.left, 240);
    // The hosted window is 150 high, and the pop-up adds 30 to it; the width is taken over
    // unchanged at 240.
    EXPECT_EQ(r.bottom - r.top, 180);
    // Sized before it was adopted, the hosted window fills the client from the next resize on.
    EXPECT_EQ(WindowRectIn(self, hosted), (RECT { 0, 0, 240, 150 }));
    popup->SetWindowPos(nullptr, 0, 0, 300, 220, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(WindowRectIn(self, hosted), ClientOf(self));

    // Counted just before the close, so that exactly one new message, the request to expand, can
    // be credited to it.
    const std::size_t before = theme.stage.centre->calls.size();
    ::PostMessageW(self, WM_CLOSE, 0, 0);
    ::PostMessageW(self, WM_CLOSE, 0, 0);  // closed twice: the second finds no window
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(self));
    EXPECT_EQ(zrctrls::OpenFunctionPopups().Count(), open);
    ASSERT_EQ(theme.stage.centre->calls.size(), before + 1);
    const auto& sent = theme.stage.centre->calls.back();
    EXPECT_EQ(sent.operation, "Send");
    EXPECT_EQ(sent.msgId, 10000429u);
    EXPECT_EQ(sent.payload[L"Action"].asString(), L"Expand");
    ASSERT_EQ(recording->calls.size(), 1u);
    // The recorder noted how many messages the centre had when 1003 arrived. One more than before
    // means the request was already there, so the order is proved and not only that both took
    // place.
    EXPECT_EQ(recording->calls[0].centreCallsBefore, before + 1) << "the expand request came first";
    EXPECT_EQ(recording->calls[0].record.window, self.value);
    EXPECT_EQ(recording->calls[0].record.command, 1003);
    owner.DestroyWindow();
}

TEST_F(FuncHostTest, APopupWithoutAHostedWindowKeepsItsTemplateSizeAndResizesNothing)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, HWND(), HMENU()));
    auto* popup = new CDlgFuncHostPopup(&owner);
    popup->m_strServiceName = L"VKTDemoFunc";
    ASSERT_TRUE(popup->Create(CDlgFuncHostPopup::TemplateId, &owner));
    // Hosting is settled at creation. The window handed over further down is therefore left at its
    // 50 x 40, even though m_hHostedWnd is set and the pop-up is resized.
    EXPECT_FALSE(popup->m_bHosting);
    RECT units { 0, 0, 379, 195 };
    popup->MapDialogRect(&units);
    EXPECT_EQ(ClientOf(*popup).right, units.right);
    CWnd late;
    ASSERT_TRUE(late.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD, 0, 0, 50, 40, *popup, HMENU()));
    popup->m_hHostedWnd = late;
    popup->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(WindowRectIn(*popup, late), (RECT { 0, 0, 50, 40 }));

    // Not in the registry: closing leaves it for its owner; the stand-in hears 1003 only at the end.
    popup->SendMessage(WM_CLOSE);
    // The pop-up survives WM_CLOSE because only the registry ends it, and it was never added. No
    // report has gone out either, since that belongs to its real end.
    EXPECT_TRUE(::IsWindow(*popup));
    EXPECT_TRUE(ClosingCalls().empty());
    // The handle is read before the window is destroyed, for the comparison with the report after
    // the object itself has been deleted.
    const HWND self = *popup;
    popup->DestroyWindow();
    delete popup;
    ASSERT_EQ(ClosingCalls().size(), 1u);
    EXPECT_EQ(ClosingCalls()[0].window, self.value);
    owner.DestroyWindow();
}

TEST(FuncHostStaged, TheStagedTradeComponentHearsTheCloseThroughThePlatformsRegistry)
{
    stagedtest::StagedTrade staged("funchost");
    ASSERT_TRUE(staged.loaded);
    // The full name is the prefix, the service name the host is given below, and the version.
    // Asking for it directly proves that the service is present before the host has to find it by
    // its short name.
    const auto service = Handle<Veko::Interface::VKTI>::DynamicCast(
        staged.container->GetService(L"Veko.Platform.Service.VKTDemoFunc.1"));
    ASSERT_TRUE(service);
    VKTFunctionRecord record;
    Json::Value params, result, extra;
    const HWND window(static_cast<std::uint32_t>(service->InvokeFunction(&record, params, result, extra)));
    ASSERT_TRUE(::IsWindow(window));

    Scripted<CDlgFuncHost> host(nullptr);
    // The record and the parameters keep their defaults: for the staged service to destroy its
    // window, the host needs only the handle and the service name.
    host.m_hFuncWnd = window;
    host.m_strServiceName = L"VKTDemoFunc";
    host.steps.push_back([](Scripted<CDlgFuncHost>& h) { h.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(host.DoModal(), IDCANCEL);
    EXPECT_FALSE(::IsWindow(window)) << "the staged service destroyed its window on 1003";
}

}  // namespace funchost_test
