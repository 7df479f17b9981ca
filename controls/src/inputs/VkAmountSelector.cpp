#include <algorithm>
#include <string>

#include "buttons/ButtonParts.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VkPriceSelector.h"

IMPLEMENT_DYNAMIC(CVkAmountSelector, CWnd)

namespace {

constexpr int Quantities[CVkAmountSelector::KeyCount] = { 1, 2, 3, 5, 10, 20, 50, 100, 200 };
constexpr int KeysPerRow = 3;
constexpr int KeyGapX = 2;
constexpr int KeyGapY = 4;

}  // namespace

BEGIN_MESSAGE_MAP(CVkAmountSelector, CWnd)
ON_BN_CLICKED(CVkAmountSelector::FirstKeyId, OnClickedButton1)
ON_BN_CLICKED(CVkAmountSelector::FirstKeyId + 1, OnClickedButton2)
ON_BN_CLICKED(CVkAmountSelector::FirstKeyId + 2, OnClickedButton3)
ON_BN_CLICKED(CVkAmountSelector::FirstKeyId + 3, OnClickedButton4)
ON_BN_CLICKED(CVkAmountSelector::FirstKeyId + 4, OnClickedButton5)
ON_BN_CLICKED(CVkAmountSelector::FirstKeyId + 5, OnClickedButton6)
ON_BN_CLICKED(CVkAmountSelector::FirstKeyId + 6, OnClickedButton7)
ON_BN_CLICKED(CVkAmountSelector::FirstKeyId + 7, OnClickedButton8)
ON_BN_CLICKED(CVkAmountSelector::FirstKeyId + 8, OnClickedButton9)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CVkAmountSelector::CVkAmountSelector() = default;
CVkAmountSelector::~CVkAmountSelector() = default;

int CVkAmountSelector::Create(HWND owner)
{
    const int w = KeyWidth;
    const int h = zrctrls::BitmapSize(CVKTCtrlConfig::m_shHButtonLeft).cy;
    const LPCWSTR windowClass = AfxRegisterWndClass(0, ::LoadCursorW(HINSTANCE(), IDC_ARROW));
    const BOOL created = CreateEx(WS_EX_TOPMOST, windowClass, L"PriceSelector", WS_POPUP | WS_TABSTOP, 0, 0,
                                  KeysPerRow * w + 4, KeysPerRow * h + 8, owner, HMENU());
    if (!created) return FALSE;
    const WPARAM font = owner ? static_cast<WPARAM>(::SendMessageW(owner, WM_GETFONT, 0, 0)) : 0;
    SendMessage(WM_SETFONT, font, FALSE);
    for (int i = 0; i < KeyCount; ++i) {
        const int row = i / KeysPerRow, column = i % KeysPerRow;
        const int left = column * (w + KeyGapX), top = row * (h + KeyGapY);
        const std::wstring text = std::to_wstring(Quantities[i]);
        m_keys[static_cast<size_t>(i)].Create(text.c_str(),
                                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_NOTIFY,
                                              CRect(left, top, left + w, top + h), this, FirstKeyId + i);
        m_keys[static_cast<size_t>(i)].SendMessage(WM_SETFONT, font, FALSE);
    }
    return created;
}

void CVkAmountSelector::SetPosition(HWND target)
{
    m_hTarget = target;
    if (!m_hWnd) return;
    RECT field {};
    ::GetWindowRect(target, &field);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, field.left, field.bottom, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CVkAmountSelector::OnClickedButton(UINT id)
{
    const std::wstring text = zrctrls::ButtonText(::GetDlgItem(m_hWnd, static_cast<int>(id)), TextChars + 1);
    if (m_hTarget) ::SetWindowTextW(m_hTarget, text.c_str());
    ShowWindow(SW_HIDE);
}

BOOL CVkAmountSelector::OnEraseBkgnd(CDC* dc)
{
    RECT client {};
    GetClientRect(&client);
    if (dc && CVKTCtrlConfig::m_shbBackGround) ::FillRect(dc->m_hDC, &client, CVKTCtrlConfig::m_shbBackGround);
    return TRUE;
}

// Windows erases a window as it is shown, before any paint; here the erase waits for
// BeginPaint, so validating goes through it.
void CVkAmountSelector::OnPaint()
{
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
}
