#include "controls/VkPriceSelector.h"

#include <algorithm>
#include <string>
#include <vector>

#include "buttons/ButtonParts.h"
#include "controls/VKTCtrlConfig.h"

IMPLEMENT_DYNAMIC(CVkPriceSelector, CWnd)

namespace {

struct PriceKind {
    UINT bit;
    const wchar_t* text;
};

constexpr PriceKind PriceKinds[] = {
    { 0x01, L"对手价" }, { 0x02, L"挂单价" }, { 0x04, L"停板价" },
    { 0x08, L"涨停价" }, { 0x10, L"跌停价" }, { 0x20, L"市价" },
};

constexpr int TextInset = 6;

// The texts of the kinds whose bits `mask` sets, in their fixed order.
std::vector<const wchar_t*> KindTexts(UINT mask)
{
    std::vector<const wchar_t*> texts;
    for (const PriceKind& kind : PriceKinds)
        if (mask & kind.bit) texts.push_back(kind.text);
    return texts;
}

// The target's screen rectangle.
RECT ScreenRect(HWND hwnd)
{
    RECT r {};
    ::GetWindowRect(hwnd, &r);
    return r;
}

// The row bitmap copied at its own size side by side from `left` to the row's right edge, the
// last copy cut there.
void TileRow(HDC dc, HBITMAP bitmap, int left, int top, int right)
{
    const SIZE size = zrctrls::BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) return;
    const HDC memory = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    for (int x = left; x < right; x += size.cx)
        ::BitBlt(dc, x, top, std::min<int>(size.cx, right - x), size.cy, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

}  // namespace

BEGIN_MESSAGE_MAP(CVkPriceSelector, CWnd)
ON_WM_SIZE()
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
ON_WM_PAINT()
ON_LBN_SELCHANGE(CVkPriceSelector::ListId, OnSelchangeList1)
END_MESSAGE_MAP()

CVkPriceSelector::CVkPriceSelector() = default;
CVkPriceSelector::~CVkPriceSelector() = default;

int CVkPriceSelector::Create(HWND owner)
{
    const LPCWSTR windowClass = AfxRegisterWndClass(0, ::LoadCursorW(HINSTANCE(), IDC_ARROW));
    const BOOL created = CreateEx(WS_EX_TOPMOST, windowClass, L"PriceSelector", WS_POPUP | WS_VISIBLE | WS_TABSTOP, 0, 0,
                                  0, 0, owner, HMENU());
    if (!created) return FALSE;
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                      LBS_NOINTEGRALHEIGHT,
                  CRect(0, 0, 0, 0), this, ListId);
    return created;
}

void CVkPriceSelector::SetPosition(HWND target, UINT mask)
{
    m_hTarget = target;
    if (!m_hWnd || !m_list.m_hWnd) return;
    m_list.SendMessage(WM_SETFONT, static_cast<WPARAM>(::SendMessageW(target, WM_GETFONT, 0, 0)), TRUE);
    m_list.SendMessage(LB_RESETCONTENT);
    const std::vector<const wchar_t*> texts = KindTexts(mask);
    for (const wchar_t* text : texts) m_list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    const RECT field = ScreenRect(target);
    const int height = static_cast<int>(texts.size()) * CVKTCtrlConfig::m_siListRowHeight + 2;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, field.left, field.bottom - 1, field.right - field.left, height,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CVkPriceSelector::OnSize(UINT, int cx, int cy)
{
    Default();
    if (!m_list.m_hWnd) return;
    m_list.MoveWindow(0, 0, cx, cy);
    m_list.ShowWindow(SW_SHOW);
}

void CVkPriceSelector::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure)
{
    if (id != static_cast<int>(ListId) || !measure) {
        CWnd::OnMeasureItem(id, measure);
        return;
    }
    measure->itemHeight = static_cast<UINT>(CVKTCtrlConfig::m_siListRowHeight);
}

void CVkPriceSelector::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    if (id != static_cast<int>(ListId) || !item) {
        CWnd::OnDrawItem(id, item);
        return;
    }
    DrawRow(*item);
}

void CVkPriceSelector::DrawRow(const DRAWITEMSTRUCT& item)
{
    if (item.itemID == static_cast<UINT>(-1)) return;
    const HDC dc = item.hDC;
    const RECT& row = item.rcItem;
    if (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) {
        TileRow(dc, CVKTCtrlConfig::m_shListRowSelected, std::max<int>(row.left, 0), row.top, row.right);
    } else {
        const HBRUSH back = ::CreateSolidBrush(CVKTCtrlConfig::m_sclrSelectBack);
        ::FillRect(dc, &row, back);
        ::DeleteObject(back);
    }
    const std::wstring text = ItemText(static_cast<int>(item.itemID));
    RECT box { row.left + TextInset, row.top, row.right - TextInset, row.bottom };
    const HGDIOBJ oldFont = ::SelectObject(dc, HGDIOBJ(static_cast<std::uint32_t>(m_list.SendMessage(WM_GETFONT))));
    const COLORREF oldColor = ::SetTextColor(dc, CVKTCtrlConfig::m_sclrText);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColor);
    ::SelectObject(dc, oldFont);
}

std::wstring CVkPriceSelector::ItemText(int index) const
{
    const LRESULT length = m_list.SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length == LB_ERR || length < 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    m_list.SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::min<size_t>(static_cast<size_t>(length), TextChars));
    return text;
}

void CVkPriceSelector::OnSelchangeList1()
{
    const LRESULT index = m_list.SendMessage(LB_GETCURSEL);
    if (index == LB_ERR) return;
    const std::wstring text = ItemText(static_cast<int>(index));
    if (m_hTarget) ::SetWindowTextW(m_hTarget, text.c_str());
    ShowWindow(SW_HIDE);
}

void CVkPriceSelector::OnPaint() { ValidateRect(nullptr); }
