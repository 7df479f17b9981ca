#include "controls/ToolTip.h"

#include <cstdlib>

#include "common/ControlWindow.h"
#include "platform/windlg.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr const wchar_t* ToolTipClass = L"VKToolTip";
constexpr DWORD ToolTipStyle = WS_POPUP | WS_VISIBLE | 0x48;

}  // namespace

CToolTip::CToolTip()
    : m_text(static_cast<wchar_t*>(std::calloc(TextBufferBytes, 1)))
{
    const int height = static_cast<int>(15.0 * GetDpiScaleX());
    m_font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Tahoma");
    RegisterWindowClass();
}

CToolTip::~CToolTip()
{
    std::free(m_text);
}

BOOL CToolTip::RegisterWindowClass()
{
    return zrctrls::RegisterControlClass(ToolTipClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, HBRUSH(COLOR_BTNFACE + 1));
}

int CToolTip::Create(const RECT&, CWnd*, unsigned)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (CreateEx(0, ToolTipClass, L"", ToolTipStyle, 0, 0, 0, 0, HWND(), HMENU())) return 1;
    // A null caption shows the system's default one.
    ::MessageBoxW(HWND(), L"CREATE VKWINDOW FAILE", nullptr, MB_OK);
    return 0;
}
