#include "controls/LimitDlg.h"

#include <cwchar>

#include "common/SdkNames.h"
#include "controls/VKTCtrlConfig2.h"
#include "dialogs/DialogResources.h"
#include "platform/afx/afxgdi.h"
#include "sdk/ui/ThemeValues.h"

// ---- CLimitDlg ----

BEGIN_MESSAGE_MAP(CLimitDlg, CDialogEx)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_MESSAGE(DlgSizeChangedMsg, OnDlgSizeChanged)
END_MESSAGE_MAP()

CLimitDlg::CLimitDlg(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = zrctrls::LibraryDialogTemplate(TemplateId);
}
CLimitDlg::CLimitDlg(UINT, CWnd* parent) : CLimitDlg(parent) {}
CLimitDlg::~CLimitDlg() = default;

int CLimitDlg::OnCreate(LPCREATESTRUCT) { return Default() == -1 ? -1 : 0; }
void CLimitDlg::OnSize(UINT, int, int) { Default(); }
void CLimitDlg::OnDestroy() { Default(); }

BOOL CLimitDlg::OnEraseBkgnd(CDC* dc)
{
    COLORREF color = ::GetSysColor(COLOR_BTNFACE);  // kept when the theme has no such colour
    if (CVKTCtrlConfig2::GetUIVersion(m_hWnd) == 1) color = CVKTCtrlConfig2::m_sclrBackGround;
    else GetThemeColor(color, L"主框架弹出式窗口背景颜色");
    if (dc && dc->GetSafeHdc()) {
        RECT client;
        GetClientRect(&client);
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(*dc, &client, brush);
        ::DeleteObject(brush);
    }
    return TRUE;
}

LRESULT CLimitDlg::OnDlgSizeChanged(WPARAM, LPARAM)
{
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, DlgSizeChangedMsg, 0, 0);
    return 1;
}

// ---- CUnifyFontDlg2 ----

BEGIN_MESSAGE_MAP(CUnifyFontDlg2, CDialogEx)
ON_WM_WINDOWPOSCHANGED()
ON_MESSAGE(ThemeChangedMsg, OnThemeChanged)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CUnifyFontDlg2::CUnifyFontDlg2(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent) {}

CUnifyFontDlg2::~CUnifyFontDlg2()
{
    if (m_font) ::DeleteObject(m_font);
}

BOOL CUnifyFontDlg2::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    LoadNewFont();
    return TRUE;
}

void CUnifyFontDlg2::OnWindowPosChanged(WINDOWPOS*) { Default(); }

LRESULT CUnifyFontDlg2::OnThemeChanged(WPARAM, LPARAM)
{
    LoadNewFont();
    return 1;
}

HBRUSH CUnifyFontDlg2::OnCtlColor(CDC* dc, CWnd* control, UINT type)
{
    if (type == CTLCOLOR_STATIC) return OnCtlColorStatic(dc);
    return CDialogEx::OnCtlColor(dc, control, type);
}

HBRUSH CUnifyFontDlg2::OnCtlColorStatic(CDC* dc)
{
    if (dc && dc->GetSafeHdc()) {
        ::SetBkColor(*dc, CVKTCtrlConfig2::m_sclrBackGround);
        ::SetTextColor(*dc, CVKTCtrlConfig2::m_sclrPopDlgText);
    }
    return CVKTCtrlConfig2::m_hBrushBackGround;
}

void CUnifyFontDlg2::LoadNewFont()
{
    LOGFONTW theme {};
    if (!GetThemeFont(theme, L"通用文字字体")) return;  // no theme: the font stays
    if (m_font) ::DeleteObject(m_font);
    m_font = HFONT();
    LOGFONTW font {};
    font.lfHeight = theme.lfHeight;
    DpiScaleXInPlace(font.lfHeight);
    font.lfWeight = theme.lfWeight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    std::wcsncpy(font.lfFaceName, theme.lfFaceName, LF_FACESIZE - 1);
    m_font = ::CreateFontIndirectW(&font);
    if (!m_font) return;
    const WPARAM handle = static_cast<WPARAM>(m_font.value);
    ::SendMessageW(m_hWnd, WM_SETFONT, handle, TRUE);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, handle, TRUE);
}
