#include "manage/strategywin/StrategyDialogFrame.h"

#include "manage/strategywin/StrategyDialogTemplates.h"
#include "platform/paths.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace Veko::Strategy {

BEGIN_MESSAGE_MAP(CStrategyDialogFrame, CDialogEx)
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(BmpButtonClickMsg, OnBmpButtonClick)
END_MESSAGE_MAP()

CStrategyDialogFrame::CStrategyDialogFrame(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent)
{
    m_lpDialogTemplate = StrategyDialogTemplate(templateId);
    m_background.CreateSolidBrush(StrategyDialogBack);
}

CStrategyDialogFrame::~CStrategyDialogFrame() = default;

std::wstring CStrategyDialogFrame::CloseButtonPicture()
{
    return platform::JoinPath(platform::GetProgramFolder(), L"./Skins/black_black/linekits/关闭按钮（默认 悬停 点击）.bmp");
}

void CStrategyDialogFrame::SetUpFrame(const std::wstring& title)
{
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    m_titleRect = RECT { 0, 0, client.right, StrategyTitleHeight };
    SetWindowText(title.c_str());
    const auto picture = ::LoadImageW(nullptr, CloseButtonPicture().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    const HBITMAP bitmap = picture;
    if (!bitmap) return;
    m_close.SetBitmap(bitmap);
    m_close.Create(RECT { client.right - 21, 0, client.right - 20, 1 }, this, StrategyCloseButtonId);
}

BOOL CStrategyDialogFrame::OnEraseBkgnd(CDC* dc)
{
    RECT client {};
    ::GetClientRect(m_hWnd, &client);
    HDC hdc = dc->GetSafeHdc();
    HBRUSH edge = ::CreateSolidBrush(StrategyDialogEdge);
    ::FillRect(hdc, &client, edge);
    ::DeleteObject(edge);
    const RECT body { 3, StrategyTitleHeight, client.right - 3, client.bottom - 3 };
    HBRUSH back = ::CreateSolidBrush(StrategyDialogBack);
    ::FillRect(hdc, &body, back);
    ::DeleteObject(back);
    LOGFONTW face {};
    face.lfHeight = 16;
    wcscpy(face.lfFaceName, L"微软雅黑");
    HFONT font = ::CreateFontIndirectW(&face);
    const auto previous = ::SelectObject(hdc, font);
    ::SetBkMode(hdc, TRANSPARENT);
    wchar_t title[256] {};
    ::GetWindowTextW(m_hWnd, title, 255);
    RECT strip = m_titleRect;
    ::DrawTextW(hdc, title, -1, &strip, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(hdc, previous);
    ::DeleteObject(font);
    return TRUE;
}

LRESULT CStrategyDialogFrame::OnNcHitTest(CPoint)
{
    const LRESULT hit = Default();
    if (hit == HTCLIENT && (::GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return HTCAPTION;
    return hit;
}

HBRUSH CStrategyDialogFrame::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    CDialogEx::OnCtlColor(dc, wnd, type);
    return HBRUSH(m_background);
}

LRESULT CStrategyDialogFrame::OnBmpButtonClick(WPARAM wParam, LPARAM)
{
    if (wParam == StrategyCloseButtonId) ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
}

}  // namespace Veko::Strategy
