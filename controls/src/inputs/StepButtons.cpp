#include "inputs/StepButtons.h"

#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig.h"
#include "common/ControlWindow.h"
#include "inputs/SpinEditLayout.h"
#include "inputs/SpinGlyphs.h"

namespace zrctrls {
namespace {

HBITMAP LoadPicture(const std::wstring& path)
{
    return path.empty() ? HBITMAP() : CVKTCtrlConfig::GetBitmapHandle(path, false, false);
}

}  // namespace

StepPictures::StepPictures() : m_down(LoadPicture(CVKTCtrlConfig::m_strSub)), m_up(LoadPicture(CVKTCtrlConfig::m_strAdd))
{
    BITMAP info {};
    if (m_down && ::GetObjectW(m_down, sizeof(info), &info) && info.bmWidth >= FrameCount) {
        m_width = DpiScaleX(info.bmWidth / FrameCount);
        m_height = DpiScaleY(info.bmHeight);
    }
}

StepPictures::~StepPictures()
{
    if (m_down) ::DeleteObject(m_down);
    if (m_up) ::DeleteObject(m_up);
}

void StepPictures::Draw(HDC dc, const RECT& button, bool plus, int frame, COLORREF border) const
{
    HBITMAP picture = plus ? m_up : m_down;
    BITMAP info {};
    if (!picture || !::GetObjectW(picture, sizeof(info), &info) || info.bmWidth < FrameCount) {
        const int state = frame == 2 ? SpinPressed : frame == 1 ? SpinHot : SpinNormal;
        DrawSpinGlyphButton(dc, button, plus, RGB(255, 255, 255),
                            SpinButtonColors(state, frame != 0, frame != 0, border, SpinDisabledGlyph));
        return;
    }
    const int fw = info.bmWidth / FrameCount;
    HDC source = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(source, picture);
    ::StretchBlt(dc, button.left, button.top, button.right - button.left, button.bottom - button.top, source, frame * fw,
                 0, fw, info.bmHeight, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

void LayoutStepButtons(int dockType, int b, const RECT& client, RECT& down, RECT& up, RECT& edit)
{
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    switch (dockType) {
    case 0:
        down = { 0, 0, b, h };
        up = { b, 0, 2 * b, h };
        edit = { 2 * b + 1, 1, w, h - 1 };
        break;
    case 1:
        down = { 0, 0, b, h };
        up = { w - b, 0, w, h };
        edit = { b + 1, 1, w - b, h - 1 };
        break;
    default:
        down = { w - 2 * b + 1, 0, w - b + 1, h };
        up = { w - b, 0, w, h };
        edit = { 1, 1, w - 2 * b + 1, h - 1 };
        break;
    }
}

void StepRepeat::Start(HWND hwnd, int direction)
{
    ::KillTimer(hwnd, DelayTimer);
    ::KillTimer(hwnd, RepeatTimer);
    m_direction = direction;
    ::SetTimer(hwnd, DelayTimer, 100, nullptr);
}

int StepRepeat::OnTimer(HWND hwnd, UINT_PTR id)
{
    if (id == DelayTimer) {
        ::KillTimer(hwnd, DelayTimer);
        if (m_direction) ::SetTimer(hwnd, RepeatTimer, 50, nullptr);
        return 0;
    }
    return id == RepeatTimer ? m_direction : 0;
}

void StepRepeat::Stop(HWND hwnd)
{
    ::KillTimer(hwnd, DelayTimer);
    ::KillTimer(hwnd, RepeatTimer);
    m_direction = 0;
}

int HeldStepButtons::Press(HWND hwnd, POINT point)
{
    int direction = 0;
    if (InWidened(up, point)) direction = 1;
    else if (InWidened(down, point)) direction = -1;
    if (!direction) return 0;
    upPressed = direction > 0;
    downPressed = direction < 0;
    state = 2;
    ::InvalidateRect(hwnd, nullptr, FALSE);
    return direction;
}

void HeldStepButtons::Hold(HWND hwnd, int direction)
{
    repeat.Start(hwnd, direction);
    ::SetCapture(hwnd);
}

void HeldStepButtons::Release(HWND hwnd)
{
    repeat.Stop(hwnd);
    state = 3;
    ::InvalidateRect(hwnd, nullptr, FALSE);
    if (::GetCapture() == hwnd) ::ReleaseCapture();
}

void HeldStepButtons::Cancel(HWND hwnd)
{
    if (!repeat.Active()) return;
    repeat.Stop(hwnd);
    upPressed = downPressed = 0;
    state = 1;
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

void HeldStepButtons::FirstMove(HWND hwnd, POINT point)
{
    if (tracked) return;
    tracked = TrackLeave(hwnd);
    if (::PtInRect(&up, point)) {
        upPressed = 1;
        downPressed = 0;
        state = 3;
    } else if (::PtInRect(&down, point)) {
        downPressed = 1;
        upPressed = 0;
        state = 3;
    }
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

void HeldStepButtons::Leave(HWND hwnd)
{
    upPressed = downPressed = 0;
    tracked = false;
    state = 1;
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

void HeldStepButtons::Paint(HWND hwnd, const StepPictures& pictures, COLORREF border, bool whiteUnderMinus)
{
    // Frame 2 for the pressed button, 1 for the hot one, else 0.
    const auto frame = [this](bool flagged) { return !flagged ? 0 : state == 2 ? 2 : state == 3 ? 1 : 0; };
    PAINTSTRUCT ps;
    HDC screen = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    OffscreenSurface surface(screen, client);
    if (whiteUnderMinus) {
        HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
        ::FillRect(surface.dc, &down, white);
        ::DeleteObject(white);
    }
    pictures.Draw(surface.dc, down, false, frame(downPressed != 0), border);
    pictures.Draw(surface.dc, up, true, frame(upPressed != 0), border);
    for (const RECT& r : { down, up })
        ::BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, surface.dc, r.left, r.top, SRCCOPY);
    ::EndPaint(hwnd, &ps);
}

}  // namespace zrctrls
