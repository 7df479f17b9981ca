#include "inputs/StepButtons.h"

#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig.h"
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
                            SpinButtonColors(state, frame != 0, frame != 0, border, RGB(204, 204, 204)));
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

}  // namespace zrctrls
