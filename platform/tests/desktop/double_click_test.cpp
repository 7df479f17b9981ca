// Double clicks under real X input are judged on the X server's times of the two presses, as
// Windows judges them on its messages' times: a second press that waited while the thread was
// busy with the first still makes a double click.
#include "desktop_fixture.h"

#include "platform/clock.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace desktopdoubleclicktest {

using namespace desktoptest;

struct DoubleClickTestLog {
    int presses { 0 };
    int doubles { 0 };
};
DoubleClickTestLog* g_doubleClickLog = nullptr;

LRESULT DoubleClickTestProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_LBUTTONDOWN && g_doubleClickLog && ++g_doubleClickLog->presses == 1)
        // The thread spends longer on the first press than the double-click time (the core's
        // clock is held and moved on here): the second press is taken only afterwards.
        platform::headless::AdvanceClock(2 * GetDoubleClickTime());
    if (msg == WM_LBUTTONDBLCLK && g_doubleClickLog) ++g_doubleClickLog->doubles;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class DesktopDoubleClickTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped()) return;
        WNDCLASSEXW wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &DoubleClickTestProc;
        wc.lpszClassName = L"DoubleClickTestTarget";
        wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_WINDOW + 1));
        RegisterClassExW(&wc);
        g_doubleClickLog = &m_log;
    }

    void TearDown() override
    {
        DesktopTest::TearDown();
        g_doubleClickLog = nullptr;
        if (platform::IsVirtualClock()) platform::UseVirtualClock(false);
    }

    DoubleClickTestLog m_log;
};

TEST_F(DesktopDoubleClickTest, TheSecondPressTakenLateAfterASlowFirstStillMakesADoubleClick)
{
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 140, 140, 300, 200, L"DoubleClickTestTarget");
    ASSERT_TRUE(top);
    ASSERT_TRUE(WaitShownAtItsRectangle(top));
    platform::UseVirtualClock(true, platform::NowMs());
    const POINT at { 140 + 60, 140 + 50 };
    m_x.Click(at);
    m_x.Click(at);
    ASSERT_TRUE(PumpUntil([&] { return m_log.presses + m_log.doubles >= 2; })) << m_log.presses << " presses";
    EXPECT_EQ(m_log.presses, 1);
    EXPECT_EQ(m_log.doubles, 1);
}

}  // namespace desktopdoubleclicktest
