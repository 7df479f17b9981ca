// The mouse capture under real X input: a press that follows a move goes where the capture is
// once the move has been handled, as on Windows, where the thread aims input when it takes it.
#include "desktop_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace desktopcapturetest {

using namespace desktoptest;

// A child that holds the pointer only while the pointer is over it (as a status-bar item
// does), and one that counts the presses it gets.
struct CaptureTestLog {
    int holderPresses { 0 };
    int targetPresses { 0 };
};
CaptureTestLog* g_captureLog = nullptr;

LRESULT CaptureTestHolderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_MOUSEMOVE) {
        RECT client;
        GetClientRect(hwnd, &client);
        const POINT at { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
        if (PtInRect(&client, at)) {
            if (GetCapture() != hwnd) SetCapture(hwnd);
        } else {
            ReleaseCapture();
        }
        return 0;
    }
    if (msg == WM_LBUTTONDOWN && g_captureLog) ++g_captureLog->holderPresses;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CaptureTestTargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_LBUTTONDOWN && g_captureLog) ++g_captureLog->targetPresses;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class DesktopCaptureTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped()) return;
        const std::pair<const wchar_t*, WNDPROC> classes[] = { { L"CaptureTestHolder", &CaptureTestHolderProc },
                                                               { L"CaptureTestTarget", &CaptureTestTargetProc } };
        for (const auto& [name, proc] : classes) {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = proc;
            wc.lpszClassName = name;
            wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_WINDOW + 1));
            RegisterClassExW(&wc);
        }
        g_captureLog = &m_log;
    }

    void TearDown() override
    {
        DesktopTest::TearDown();
        g_captureLog = nullptr;
    }

    CaptureTestLog m_log;
};

// The pointer rests on the holder, which takes the capture; a click on the other child (the
// move there and the press arriving together) lets the capture go on the move and lands the
// press on the child. Every round the same.
TEST_F(DesktopCaptureTest, APressAfterAMoveThatEndsACaptureGoesUnderThePointer)
{
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 120, 120, 400, 200);
    ASSERT_TRUE(top);
    HWND holder = CreateWindowExW(0, L"CaptureTestHolder", L"", WS_CHILD | WS_VISIBLE, 10, 150, 200, 30, top, HMENU(1),
                                  HINSTANCE(), nullptr);
    HWND target = CreateWindowExW(0, L"CaptureTestTarget", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 30, top, HMENU(2),
                                  HINSTANCE(), nullptr);
    ASSERT_TRUE(holder && target);
    ASSERT_TRUE(WaitShownAtItsRectangle(top));
    for (int round = 1; round <= 5; ++round) {
        m_x.Move(120 + 60, 120 + 165);
        ASSERT_TRUE(PumpUntil([&] { return GetCapture() == holder; })) << "round " << round;
        m_x.Click(POINT { 120 + 40, 120 + 25 });
        EXPECT_TRUE(PumpUntil([&] { return m_log.targetPresses == round; })) << "round " << round;
        EXPECT_EQ(m_log.holderPresses, 0) << "round " << round;
        EXPECT_NE(GetCapture(), holder) << "round " << round;
    }
}

}  // namespace desktopcapturetest
