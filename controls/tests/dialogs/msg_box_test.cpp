// The first-generation message box at 96 DPI, run modally with scripted steps: its size from
// the measured text, its buttons, their places and results, Enter, Escape and the close box,
// its place above a point or on the active frame window, icons and beeps, notification
// 10000570 through a real message centre (on its worker, while the box closes, and foreign
// close requests), texts it must survive, and two goldens.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "FakeTheme.h"
#include "caption_fixture.h"
#include "controls/DlgVkMsgBox.h"
#include "controls/VKUIFunctions.h"
#include "dialog_fixture.h"
#include "kernel/MsgCenter.h"
#include "msg_box_fixture.h"
#include "platform/sound.h"
#include "platform/sync.h"
#include "platform/winuser_controls.h"
#include "platform/winuser_dc.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/ui/ThemeValues.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace msg_box_test {

using namespace captiontest;

namespace {

// A one-shot signal between the test and a centre's worker.
class Signal {
public:
    // The flag is set under the mutex and stays set, so a WaitFor that starts after Set returns
    // true at once instead of missing the wake-up.
    void Set()
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
        m_changed.notify_all();
    }
    // Returns true once the signal is set and false when `ms` runs out first. The predicate keeps
    // a spurious wake-up from ending the wait early.
    bool WaitFor(int ms)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_set; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set { false };
};

// The box with its buttons open and scripted steps; it may hold a delivery until the window
// is being destroyed, and then detach there, as a box that closes meanwhile does.
class BoxProbe : public Scripted<CDlgVkMsgBox> {
public:
    using Scripted<CDlgVkMsgBox>::Scripted;
    using CDlgVkMsgBox::m_btnAbort;
    using CDlgVkMsgBox::m_btnCancel;
    using CDlgVkMsgBox::m_btnIgnore;
    using CDlgVkMsgBox::m_btnNo;
    using CDlgVkMsgBox::m_btnOk;
    using CDlgVkMsgBox::m_btnRetry;
    using CDlgVkMsgBox::m_btnYes;
    using CDlgVkMsgBox::m_msgHandler;

    // Called on the message centre's worker thread, not on the thread that runs the modal loop, so
    // what it shares with the test needs the atomics and signals below.
    void OnVekoNotify(std::uint32_t id, const Json::Value& payload, const Json::Value& extra) override
    {
        // Noted before the box posts: the box may end at once, while this still runs.
        deliveryThread = std::this_thread::get_id();
        // Holding works in two stages: `entered` tells the test that the worker is inside the
        // handler, then the worker stays here until the window is being destroyed. The limit of
        // five seconds keeps a failed test from blocking the worker for good.
        if (holdDelivery) {
            entered.Set();
            closing.WaitFor(5000);
        }
        // Stored before the base handler runs, because that handler can end the box, and the test
        // may read this flag as soon as DoModal has returned.
        delivered = true;
        CDlgVkMsgBox::OnVekoNotify(id, payload, extra);
    }

    // Atomic because the test thread sets it while the worker and WindowProc read it. It must be
    // set before the notification is posted.
    std::atomic<bool> holdDelivery { false };
    std::atomic<bool> delivered { false };
    // A plain value, ordered by `delivered`: the worker writes it before storing that flag, so the
    // test has to read `delivered` first and this one afterwards.
    std::thread::id deliveryThread;
    Signal entered;
    Signal closing;

protected:
    // Sets `closing` before detaching. In the opposite order the detach would wait for a delivery
    // that is itself waiting for `closing`, and both would stand still until the five seconds were
    // over.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY && holdDelivery) {
            closing.Set();
            // Waits for the held delivery: it must not wait for this thread in turn.
            DetachHandler();
        }
        return Scripted<CDlgVkMsgBox>::WindowProc(message, wParam, lParam);
    }
};

// The service through which the box looks for the active frame window. Only GetActiveFrameWnd
// matters here; the other two calls exist to satisfy the interface and do nothing.
class StandInFrame : public Veko::Kernel::ServiceInterface, public Veko::Interface::UIFrameI {
public:
    StandInFrame() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) {}
    void RunMainFrame(const std::map<std::wstring, std::wstring>&) override {}
    void PostDeferredCall(std::uint32_t) override {}
    HWND GetActiveFrameWnd() override { return active; }

    HWND active;
};

// The theme key under which the fixture stores its font and LineHeight reads it back. Expected
// heights are built from that measurement, so it must be the key the box itself uses.
constexpr wchar_t TextFont[] = L"通用文字字体";

// Gives each test a theme with one known font, a running message centre and a sound sink that
// records beeps, and undoes the process-wide switches afterwards.
class MsgBoxTest : public testing::Test {
protected:
    MsgBoxTest()
    {
        // With the unattended switch on, a box answers by itself instead of running modally, so
        // scripted steps would have nothing to act on. The destructor turns it on again for the
        // tests that follow.
        hl::SetUnattended(false);
        platform::UseRecordingSoundSink(true);
        stage.AddRegistry();
        stage.AddTheme();
        // The size of -12 is repeated in the TextExtent calls of the width tests; change both
        // together or the expected widths no longer match.
        stage.theme->items[L"Font"][TextFont] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
        stage.container->RegisterService(L"Veko.MsgCenter.Normal", centre);
        centre->Start();
    }
    ~MsgBoxTest() override
    {
        // Stopped in the destructor's body, while the stage and the centre's handle are still
        // alive; members are destroyed only after the body.
        centre->Stop();
        platform::UseRecordingSoundSink(false);
        hl::SetUnattended(true);
    }
    // Names the box type outright. The shared template also deduces it from the std::function
    // parameter, which fails for a bare lambda; here the lambda is converted first.
    static int Run(BoxProbe& box, std::function<void(BoxProbe&)> look, bool end = true)
    {
        return msgboxtest::Run(box, std::move(look), end);
    }
    // The theme font's line height, as the box measures it.
    static int LineHeight()
    {
        LOGFONTW font {};
        GetThemeFont(font, TextFont);
        HDC dc = ::GetDC(HWND());
        const HFONT made = ::CreateFontIndirectW(&font);
        // The previous font is kept so that it can be selected back before the new one is deleted;
        // a GDI object must not be deleted while a device context still has it selected.
        const platform::AnyGdiObject old = ::SelectObject(dc, made);
        SIZE size {};
        ::GetTextExtentPoint32W(dc, L"行", 1, &size);
        ::SelectObject(dc, old);
        ::DeleteObject(made);
        ::ReleaseDC(HWND(), dc);
        return size.cy;
    }
    // The outer size, caption and frame included, not the client area.
    static SIZE Size(HWND hwnd)
    {
        const RECT r = dlgtest::WindowRect(hwnd);
        return SIZE { r.right - r.left, r.bottom - r.top };
    }

    uitest::ContainerStage stage;
    Veko::Utility::Handle<Veko::Kernel::MsgCenter> centre { new Veko::Kernel::MsgCenter };
};

// Which result each button leaves in GetReturnValue. The tests for clicking, for Enter and for the
// default button bits all take their expected values from here.
const std::map<UINT, int> ButtonResults { { 9015, IDOK },    { 9016, IDCANCEL }, { 9017, IDYES },   { 9018, IDNO },
                                          { 9019, IDABORT }, { 9020, IDRETRY },  { 9021, IDIGNORE } };

using msgboxtest::Shown;

// The colour at a client point of the box, whose picture includes its caption and frame.
COLORREF ClientAt(HWND box, int x, int y)
{
    // The client origin on the screen minus the window's corner gives the thickness of frame and
    // caption. With the origin at (108, 131) and the window at (100, 100), client point (1, 1) is
    // read at (9, 32) of the picture.
    POINT origin {};
    ::ClientToScreen(box, &origin);
    const RECT window = dlgtest::WindowRect(box);
    return At(box, x + origin.x - window.left, y + origin.y - window.top);
}

Json::Value MakeRun(const std::wstring& text, int size, int weight, COLORREF color)
{
    return dlgtest::MakeRun(text, size, weight, L"宋体", color);
}

}  // namespace

// Each line counts its font height plus 8. With a line height of 16 the three lines give 20 + 3 *
// 24 + 16 = 108, and the window adds 70, which makes 178.
TEST_F(MsgBoxTest, ThreeLinesAddTheirHeightsAndAShortTextKeepsTheLeastWidth)
{
    const int line = LineHeight();
    // Stops the test if the measurement failed: a height near zero would make the expected sizes
    // below meaningless.
    ASSERT_GT(line, 8);
    BoxProbe three(nullptr, CString(L"第一行\n第二行\n第三行"), CString(L"提示"), RGB(0, 0, 200), MB_OK);
    Run(three, [&](BoxProbe& b) {
        EXPECT_EQ(Size(b).cy, 20 + 3 * (line + 8) + 16 + 70);
        // The three short lines are narrower than 180, so the least width applies and the window
        // is 290 wide.
        EXPECT_EQ(Size(b).cx, 180 + 110);
        CString caption;
        b.GetWindowText(caption);
        EXPECT_EQ(caption, L"提示");
    });
    // A line wider than 180 widens the box by itself and the margin.
    const std::wstring wide(40, L'宽');
    // Forty full-width characters at 12 pixels come to about 480, well past the least width of
    // 180.
    BoxProbe long_(nullptr, CString(wide.c_str()), CString(L"提示"), 0, MB_OK);
    Run(long_, [&](BoxProbe& b) { EXPECT_EQ(Size(b).cx, TextExtent(wide, -12).cx + 110); });
    // Lines are cut at 799 characters before they are measured.
    BoxProbe cut(nullptr, CString(std::wstring(900, L'i').c_str()), CString(L"提示"), 0, MB_OK);
    // The window is limited to the work area here, so its width cannot show where the text was
    // cut. The measuring method is therefore called directly, and the window is checked only for
    // the limit.
    Run(cut, [&](BoxProbe& b) {
        SIZE measured {};
        b.getMaxWidthAndTotalHeight(measured);
        EXPECT_EQ(measured.cx, TextExtent(std::wstring(799, L'i'), -12).cx);
        RECT work {};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_EQ(Size(b).cx, work.right - work.left) << "no wider than the work area";
    });
}

TEST_F(MsgBoxTest, TheJsonFormMeasuresEachRunInItsOwnFontWithTwoGapsAfterIt)
{
    // With line heights of 20 and 14 the sum is 20 + 28 + 16 + 2 * 22 + 16 = 124, and the window
    // is 194 high. The 16 follows each run once, not each line of a run.
    Json::Value runs(Json::arrayValue);
    runs.append(MakeRun(L"标题", 20, 700, RGB(200, 0, 0)));
    runs.append(MakeRun(L"一行\n两行", 14, 400, RGB(0, 0, 0)));
    const int height = 20 + (TextExtent(L"标题", 20, L"宋体", 700).cy + 8) + 16 + 2 * (TextExtent(L"一行", 14).cy + 8) + 16;
    BoxProbe box(nullptr, runs, CString(L"提示"), MB_OK);
    Run(box, [&](BoxProbe& b) { EXPECT_EQ(Size(b).cy, height + 70); });
}

TEST_F(MsgBoxTest, EachTypeShowsItsButtonsInACentredRowAndFocusesItsFirstOrRetry)
{
    // The buttons are listed from left to right, as Shown returns them. Cancel has a lower
    // identifier than Yes and No but stands after them, so sorting by identifier would not give
    // this order. Types 6 and 15 name no known set and show no buttons.
    const struct {
        UINT type;
        std::vector<UINT> buttons;
        UINT focus;
    } cases[] = {
        { MB_OK, { 9015 }, 9015 },
        { MB_OKCANCEL, { 9015, 9016 }, 9015 },
        { MB_ABORTRETRYIGNORE, { 9019, 9020, 9021 }, 9020 },
        { MB_YESNOCANCEL, { 9017, 9018, 9016 }, 9017 },
        { MB_YESNO | MB_ICONQUESTION, { 9017, 9018 }, 9017 },
        { MB_RETRYCANCEL, { 9020, 9016 }, 9020 },
        { 6, {}, 0 },
        { 15, {}, 0 },
    };
    const int line = LineHeight();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        BoxProbe box(nullptr, CString(L"选择"), CString(L"提示"), 0, c.type);
        Run(box, [&](BoxProbe& b) {
            EXPECT_EQ(Shown(b), c.buttons);
            // Without buttons there is no rectangle to measure, and rects[0] below would not
            // exist.
            if (c.buttons.empty()) return;
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(b, static_cast<int>(c.focus)));
            RECT client {};
            b.GetClientRect(&client);
            const int half = client.right / 2;
            std::vector<RECT> rects;
            for (const UINT id : c.buttons) rects.push_back(WindowRectIn(b, ::GetDlgItem(b, static_cast<int>(id))));
            const int width = rects[0].right - rects[0].left;
            // The 8 pixels between buttons are not counted in the start. In a client 290 wide with
            // buttons of 80, one button starts at 105, two at 65 and three at 25, so a row of two
            // lies 4 pixels right of the exact middle and a row of three lies 8.
            const int firstLeft = c.buttons.size() == 1 ? half - width / 2
                                  : c.buttons.size() == 2 ? half - width
                                                          : half - width / 2 - width;
            EXPECT_EQ(rects[0].left, firstLeft);
            for (size_t i = 0; i < rects.size(); ++i) {
                // The row starts where the measured text ends, which is the window height formula
                // without its last 70.
                EXPECT_EQ(rects[i].top, 20 + line + 8 + 16) << "at the measured height";
                if (i) {
                    EXPECT_EQ(rects[i].left - rects[i - 1].right, 8);
                }
            }
        });
    }
}

TEST_F(MsgBoxTest, TheButtonsWearTheFixedCommonColoursAndTheFocusBorder)
{
    BoxProbe box(nullptr, CString(L"颜色"), CString(L"提示"), 0, MB_OKCANCEL);
    Run(box, [&](BoxProbe& b) {
        // OK has the focus from the start in this set, so it shows the focus frame one pixel
        // inside its border, while Cancel, at the same offset, shows the plain face.
        const RECT ok = WindowRectIn(b, b.m_btnOk), cancel = WindowRectIn(b, b.m_btnCancel);
        EXPECT_EQ(ClientAt(b, ok.left, ok.top), RGB(50, 50, 50)) << "the border";
        EXPECT_EQ(ClientAt(b, ok.left + 1, ok.top + 1), RGB(0x00, 0x78, 0xD7)) << "the focused button's frame";
        EXPECT_EQ(ClientAt(b, cancel.left + 1, cancel.top + 1), RGB(244, 244, 244)) << "no frame without the focus";
        EXPECT_EQ(ClientAt(b, cancel.left + 3, cancel.top + 3), RGB(244, 244, 244));
    });
    VKUI_UpdateCommonBtnFixColor(nullptr);  // nothing to dress
}

TEST_F(MsgBoxTest, EveryButtonEndsWithItsResultAndEnterChoosesTheFocusedOne)
{
    for (const auto& button : ButtonResults) {
        const auto id = button.first;
        const auto result = button.second;
        // Picks a set that contains the button: OK and Cancel come from the first, Yes and No from
        // the second, and 9019 to 9021 from the third. A button outside the shown set would be
        // hidden and could not be clicked.
        const UINT type = id == 9015 || id == 9016 ? MB_OKCANCEL : id <= 9018 ? MB_YESNOCANCEL : MB_ABORTRETRYIGNORE;
        BoxProbe clicked(nullptr, CString(L"按钮"), CString(L"提示"), 0, type);
        // Passes false for `end` because the click has to close the box by itself; an added Escape
        // could hide a button that does nothing.
        EXPECT_EQ(Run(clicked, [id = id](BoxProbe& b) { ClickMiddle(::GetDlgItem(b, static_cast<int>(id))); }, false), result)
            << id;
        BoxProbe entered(nullptr, CString(L"回车"), CString(L"提示"), 0, type);
        // Runs the box without the helper in order to see what DoModal returns as well as the
        // box's own result.
        const INT_PTR ended = [&] {
            entered.steps.push_back([id = id](Scripted<CDlgVkMsgBox>& b) {
                ::SetFocus(::GetDlgItem(b, static_cast<int>(id)));
                hl::PressKey(VK_RETURN);
            });
            return entered.DoModal();
        }();
        EXPECT_EQ(entered.GetReturnValue(), result) << id;
        // DoModal only tells Cancel from the rest: choosing Yes gives IDOK here, while
        // GetReturnValue gives IDYES. Callers that need the chosen button must read the latter.
        EXPECT_EQ(ended, result == IDCANCEL ? IDCANCEL : IDOK) << id;
    }
    // The question box of the system: Yes has the focus, Enter gives 6.
    BoxProbe yes(nullptr, CString(L"是否继续"), CString(L"提示"), 0, 0x24);
    // 0x24 is MB_YESNO (4) together with MB_ICONQUESTION (0x20).
    EXPECT_EQ(Run(yes, [](BoxProbe&) { hl::PressKey(VK_RETURN); }, false), IDYES);
}

TEST_F(MsgBoxTest, TheDefaultButtonBitsPickTheFocusAndWhatEnterAndAnUnattendedBoxAnswer)
{
    // An `unattended` value of 0 means that this part is skipped for the case, not that an answer
    // of 0 is expected.
    const struct {
        UINT type;
        UINT focus;
        int unattended;
    } cases[] = {
        { MB_OKCANCEL | MB_DEFBUTTON2, 9016, IDCANCEL },
        { 0x40024 | MB_DEFBUTTON2, 9018, IDNO },
        { MB_YESNOCANCEL | MB_DEFBUTTON3, 9016, IDCANCEL },
        { MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, 9021, IDIGNORE },
        { MB_YESNO | MB_DEFBUTTON3, 9017, 0 },  // beyond the set: the first, as without the bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        BoxProbe box(nullptr, CString(L"默认"), CString(L"提示"), 0, c.type);
        EXPECT_EQ(Run(box, [&](BoxProbe& b) {
                      EXPECT_EQ(::GetFocus(), ::GetDlgItem(b, static_cast<int>(c.focus)));
                      hl::PressKey(VK_RETURN);
                  }, false),
                  ButtonResults.at(c.focus));
        if (!c.unattended) continue;
        // Switched on only for this one call. The next case has to run its box modally again, so
        // the switch must go back before the loop continues.
        hl::SetUnattended(true);
        EXPECT_EQ(VKUI_MsgBox(nullptr, L"无人值守", L"提示", 0, c.type), c.unattended);
        hl::SetUnattended(false);
    }
}

TEST_F(MsgBoxTest, AScriptedAnswerEndsTheBoxAndEveryBoxIsRecorded)
{
    // The count of exactly two boxes below holds only if nothing is left over from earlier tests.
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDNO }, { IDYES } });
    EXPECT_EQ(VKUI_MsgBox(nullptr, L"第一", L"提示", RGB(255, 0, 0), MB_YESNO), IDNO);
    // The second default button would be No, so getting IDYES shows that a scripted answer takes
    // precedence over the default bits.
    EXPECT_EQ(VKUI_MsgBox(nullptr, L"第二", L"询问", 0, MB_YESNO | MB_DEFBUTTON2), IDYES);
    const auto shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, L"提示");
    EXPECT_EQ(shown[0].text, L"第一");
    EXPECT_EQ(shown[0].result, IDNO);
    EXPECT_EQ(shown[1].caption, L"询问");
    EXPECT_EQ(shown[1].type, static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(shown[1].result, IDYES);
    platform::ClearDialogAnswers();
}

TEST_F(MsgBoxTest, EscapeAndTheCloseBoxLeaveZero)
{
    BoxProbe escape(nullptr, CString(L"是否继续"), CString(L"提示"), 0, MB_YESNO);
    // The helper presses Escape after the empty step. The result stays 0 rather than IDCANCEL,
    // which only the Cancel button leaves.
    EXPECT_EQ(Run(escape, [](BoxProbe&) {}), 0);
    BoxProbe closed(nullptr, CString(L"是否继续"), CString(L"提示"), 0, MB_OKCANCEL);
    closed.steps.push_back([](Scripted<CDlgVkMsgBox>& b) { b.SendMessage(WM_CLOSE); });
    // Even in a set with a Cancel button, closing the window makes DoModal return IDCANCEL but
    // leaves the box's own result at 0, so the two ways out can be told apart.
    EXPECT_EQ(closed.DoModal(), IDCANCEL);
    EXPECT_EQ(closed.GetReturnValue(), 0);
    BoxProbe none(nullptr, CString(L"无按钮"), CString(L"提示"), 0, 0x0F);
    EXPECT_EQ(Run(none, [](BoxProbe&) {}), 0) << "a box without buttons still ends by Escape";
}

TEST_F(MsgBoxTest, ABoxAboveAPointIsShiftedIntoTheWorkArea)
{
    RECT work {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const struct {
        POINT point;
        bool right, top;
    } cases[] = { { { 300, 400 }, false, false }, { { work.right - 20, 400 }, true, false }, { { 300, 30 }, false, true } };
    // The point is the box's lower left corner. A box at least 290 wide does not fit into the 20
    // pixels left of the right edge and moves left; one ending at y = 30 would begin above the
    // work area and moves down.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.x);
        BoxProbe box(nullptr, CString(L"位置"), CString(L"提示"), 0, MB_OK);
        box.SetPos(c.point);
        Run(box, [&](BoxProbe& b) {
            const RECT r = dlgtest::WindowRect(b);
            EXPECT_EQ(r.left, c.right ? work.right - (r.right - r.left) : c.point.x);
            EXPECT_EQ(r.bottom, c.top ? work.top + (r.bottom - r.top) : c.point.y);
            EXPECT_LE(r.right, work.right);
            EXPECT_GE(r.top, work.top);
        });
    }
    // Only one coordinate: at the screen's origin, not centred.
    BoxProbe half(nullptr, CString(L"位置"), CString(L"提示"), 0, MB_OK);
    // The usable 500 is dropped along with the -1: the left edge is expected at 0.
    half.SetPos(POINT { 500, -1 });
    Run(half, [](BoxProbe& b) {
        const RECT r = dlgtest::WindowRect(b);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
    });
}

TEST_F(MsgBoxTest, WithoutAPointTheBoxIsCentredOnTheActiveFrameWindowElseOnItsParent)
{
    // The frame window's centre is (1300, 700) and the parent's is (350, 250), far enough apart
    // that the tolerance of one pixel, needed for halved odd sizes, cannot confuse them.
    CDialogEx frameWindow, parent;
    frameWindow.CreateIndirect(&dlgtest::Template(WS_POPUP | WS_VISIBLE), nullptr);
    frameWindow.SetWindowPos(nullptr, 1000, 500, 600, 400, SWP_NOZORDER);
    parent.CreateIndirect(&dlgtest::Template(WS_POPUP | WS_VISIBLE), nullptr);
    parent.SetWindowPos(nullptr, 100, 100, 500, 300, SWP_NOZORDER);
    auto centreOf = [](HWND hwnd) {
        const RECT r = dlgtest::WindowRect(hwnd);
        return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    };
    auto expectCentredOn = [&](HWND target) {
        // The parent is handed over each time, so a box centred on the frame window shows that the
        // active frame takes precedence over it.
        BoxProbe box(&parent, CString(L"居中"), CString(L"提示"), 0, MB_OK);
        Run(box, [&](BoxProbe& b) {
            const POINT c = centreOf(b), t = centreOf(target);
            EXPECT_NEAR(c.x, t.x, 1);
            EXPECT_NEAR(c.y, t.y, 1);
        });
    };
    expectCentredOn(parent);
    Veko::Utility::Handle<StandInFrame> frame { new StandInFrame };
    stage.registry->RegisterAPI(frame);
    expectCentredOn(parent);  // a frame without an active window
    frame->active = frameWindow.m_hWnd;
    expectCentredOn(frameWindow);
    // Taken out of the registry before frameWindow is destroyed, so that no lookup can return a
    // handle to a window that is gone.
    stage.registry->UnregisterAPI(frame);
    frameWindow.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(MsgBoxTest, TheIconBitsPickTheSystemIconAndOneBeep)
{
    // 0x70 and 0xF5 match none of the four icons and fall back to the asterisk, as 0 does. The
    // hand and the question mark have their own icons but share the exclamation beep.
    const struct {
        UINT type;
        LPCWSTR icon;
        UINT beep;
    } cases[] = {
        { 0x00, IDI_ASTERISK, MB_ICONASTERISK },    { 0x10, IDI_HAND, MB_ICONEXCLAMATION },
        { 0x20, IDI_QUESTION, MB_ICONEXCLAMATION }, { 0x30, IDI_EXCLAMATION, MB_ICONEXCLAMATION },
        { 0x40, IDI_ASTERISK, MB_ICONASTERISK },    { 0x70, IDI_ASTERISK, MB_ICONASTERISK },
        { 0xF5, IDI_ASTERISK, MB_ICONASTERISK },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Empties the record, so that the single sound expected below belongs to this box.
        platform::TakePlayedSounds();
        BoxProbe box(nullptr, CString(L"图标"), CString(L"提示"), 0, c.type);
        Run(box, [&](BoxProbe& b) {
            const LRESULT icon = ::SendDlgItemMessageW(b, CDlgVkMsgBox::IdIcon, STM_GETICON, 0, 0);
            // System icons are shared: loading the same one again yields the same handle, so
            // comparing handles is enough.
            EXPECT_EQ(static_cast<std::uint32_t>(icon), ::LoadIconW(HINSTANCE(), c.icon).value);
        });
        const auto sounds = platform::TakePlayedSounds();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_TRUE(sounds[0].beep);
        EXPECT_EQ(sounds[0].beepType, c.beep);
    }
}

TEST_F(MsgBoxTest, CloseAllOnACentreWorkerEndsTheModalBoxWithCancelAndResultZero)
{
    BoxProbe box(nullptr, CString(L"等待"), CString(L"提示"), 0, MB_OKCANCEL);
    // The step presses no key, so DoModal can return only because of the notification. A second
    // notification with the next number is queued behind it and must not change the outcome.
    box.steps.push_back([&](Scripted<CDlgVkMsgBox>&) {
        Json::Value payload;
        payload[L"Reason"] = L"relogin";
        centre->Post(CDlgVkMsgBox::CloseAllNotification, payload, nullptr);
        centre->Post(10000571, payload, nullptr);
    });
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    EXPECT_EQ(box.GetReturnValue(), 0);
    EXPECT_TRUE(box.delivered);
    // The delivery came on another thread than the one running the box, so the close had to be
    // passed across threads.
    EXPECT_NE(box.deliveryThread, std::this_thread::get_id());
}

TEST_F(MsgBoxTest, AForeignCloseRequestFreesNothingAndOnlyTheCloseNumberEndsTheBox)
{
    // A pointer in the message that the box did not create. It must neither read it as its own nor
    // free it; the test reads the value after the box has ended and deletes it itself.
    auto* foreign = new Json::Value(L"someone else's");
    BoxProbe box(nullptr, CString(L"外来"), CString(L"提示"), 0, MB_OK);
    box.steps.push_back([&](Scripted<CDlgVkMsgBox>& b) {
        // Sent, not posted, so the box has fully handled the wrong number before the next line
        // looks at the window.
        b.SendMessage(CDlgVkMsgBox::CloseRequestMsg, 5, reinterpret_cast<LPARAM>(foreign));
        EXPECT_TRUE(::IsWindowVisible(b)) << "another number does nothing";
        b.PostMessage(CDlgVkMsgBox::CloseRequestMsg, CDlgVkMsgBox::CloseAllNotification, reinterpret_cast<LPARAM>(foreign));
    });
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    EXPECT_EQ(box.GetReturnValue(), 0);
    EXPECT_EQ(foreign->asString(), L"someone else's") << "still the caller's";
    delete foreign;
}

TEST_F(MsgBoxTest, ADeliveryWhileTheBoxClosesNeitherHangsNorLeaks)
{
    // Held by pointer so that the box can be destroyed in the middle of the test, before the last
    // messages are pumped.
    auto box = std::make_unique<BoxProbe>(nullptr, CString(L"关闭中"), CString(L"提示"), 0, MB_OK);
    box->holdDelivery = true;
    box->steps.push_back([&](Scripted<CDlgVkMsgBox>& b) {
        centre->Post(CDlgVkMsgBox::CloseAllNotification, Json::Value(L"late"), nullptr);
        // Clicking only after the worker has entered the handler guarantees the overlap. The click
        // on OK then destroys the window, WM_DESTROY releases the worker, and the detach waits for
        // it to finish.
        ASSERT_TRUE(box->entered.WaitFor(5000));
        ClickMiddle(static_cast<BoxProbe&>(b).m_btnOk);
    });
    EXPECT_EQ(box->DoModal(), IDOK);
    EXPECT_EQ(box->GetReturnValue(), IDOK) << "the late notification changes nothing";
    EXPECT_TRUE(box->delivered) << "the held delivery went on while the box detached";
    EXPECT_FALSE(box->m_msgHandler) << "and the box is detached";
    // What it posted to the closed window goes with the box.
    box.reset();
    // Pumped after the box is gone, so a leftover message that still relied on the box would show
    // itself here.
    hl::PumpUntilIdle();
}

TEST_F(MsgBoxTest, BadTextsAndTypesLeaveABoxThatStillAnswers)
{
    Json::Value runs = msgboxtest::BrokenRuns();
    // Adds runs of 900 characters at the smallest and largest int and at a negative size, to push
    // the size arithmetic to its limits.
    for (const int size : msgboxtest::ExtremeSizes) runs.append(MakeRun(std::wstring(900, L'长'), size, 400, 0));
    const std::wstring many = msgboxtest::ManyLines();
    RECT work {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The low four bits of 0x9F are 15, a type without buttons, so the loop over the buttons below
    // has nothing to check for this box.
    BoxProbe json(nullptr, runs, CString(L"提示"), 0x9F);
    BoxProbe text(nullptr, CString(many.c_str()), CString(L"提示"), 0, MB_OK);
    BoxProbe notAList(nullptr, Json::Value(L"text"), CString(L"提示"), MB_OK);
    for (BoxProbe* box : { &json, &text, &notAList }) {
        // The result is 0 because the helper ends each box with Escape; the point is that the box
        // still reacts after such input.
        EXPECT_EQ(Run(*box, [&](BoxProbe& b) {
            const SIZE size = Size(b);
            EXPECT_LE(size.cy, work.bottom - work.top);
            EXPECT_LE(size.cx, work.right - work.left);
            for (const UINT id : Shown(b)) {
                RECT client {};
                b.GetClientRect(&client);
                EXPECT_LE(WindowRectIn(b, ::GetDlgItem(b, static_cast<int>(id))).bottom, client.bottom)
                    << "the buttons stay inside a bounded box";
            }
        }), 0);
    }

    // Without the theme's font the box still measures and draws in the system's.
    stage.theme->items.clear();
    BoxProbe bare(nullptr, CString(L"无主题"), CString(L"提示"), 0, MB_OK);
    // The sum of 106 is the height of a box with no text, so anything above it means a line was
    // measured without the theme's font.
    EXPECT_EQ(Run(bare, [](BoxProbe& b) { EXPECT_GT(Size(b).cy, 20 + 16 + 70); }), 0);
}

TEST_F(MsgBoxTest, GoldensInPlainAndBlockMode)
{
    BoxProbe plain(nullptr, CString(L"委托已提交，请在委托栏查看。\n是否继续下单？"), CString(L"下单确认"), RGB(200, 0, 0),
                   MB_YESNO | MB_ICONQUESTION);
    // A fixed point keeps the box from being centred. The y value is the bottom edge, so it has to
    // leave room for the whole box above it.
    plain.SetPos(POINT { 40, 260 });
    Run(plain, [](BoxProbe& b) { ctltest::ExpectGoldenIn(DIALOGS_GOLDEN_DIR, b, "msg_box_plain"); });
    Json::Value runs(Json::arrayValue);
    // The JSON form takes no colour for the whole text; each run brings its own, along with its
    // size and weight.
    runs.append(MakeRun(L"条件单已触发", 18, 700, RGB(200, 30, 30)));
    runs.append(MakeRun(L"rb2705 买入开仓 3 手\n价格 3650", 14, 400, RGB(0, 0, 0)));
    BoxProbe block(nullptr, runs, CString(L"提示"), MB_ABORTRETRYIGNORE | MB_ICONWARNING);
    block.SetPos(POINT { 40, 300 });
    Run(block, [](BoxProbe& b) { ctltest::ExpectGoldenIn(DIALOGS_GOLDEN_DIR, b, "msg_box_block"); });
}

}  // namespace msg_box_test
