// The tab strip's window, its sheet list and its notifications.
#include "controls/CustomTab2.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/ControlWindow.h"
#include "tabs/TabShapes.h"
#include "platform/gdiplus.h"
#include "sdk/util/DpiScale.h"

namespace {

constexpr const wchar_t* CustomTab2TabClass = L"MFCCustomTabCtrl";
constexpr UINT DefaultFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

LOGFONTW DefaultFont()
{
    LOGFONTW font {};
    font.lfHeight = static_cast<LONG>(std::lround(95 * GetDpiScaleX()));
    font.lfWeight = FW_NORMAL;
    std::wcscpy(font.lfFaceName, L"宋体");
    return font;
}

// The live image whose address the sheet's value names, or none.
Gdiplus::Image* ExpandImage(const Json::Value& value)
{
    if (!value.isObject() || !value.isMember(L"ExpandBtnImg")) return nullptr;
    const Json::Value& address = value[L"ExpandBtnImg"];
    if (address.isDouble() || !address.isUInt64()) return nullptr;
    return Gdiplus::Image::FromAddress(static_cast<std::uintptr_t>(address.asUInt64()));
}

}  // namespace

BEGIN_MESSAGE_MAP(CCustomTab2, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CCustomTab2::CCustomTab2(bool vertical)
    : m_vertical(vertical)
    , m_bkColor(RGB(232, 232, 236))
    , m_freeColor(RGB(208, 209, 215))
    , m_activeColor(RGB(0, 0, 0))
    , m_hoverColor(RGB(134, 137, 153))
    , m_freeTextColor(RGB(0, 0, 0))
    , m_activeTextColor(RGB(255, 255, 255))
    , m_hoverTextColor(RGB(0, 0, 0))
    , m_partitionColor(RGB(0, 0, 0))
    , m_arrowHighColor(RGB(28, 151, 234))
    , m_arrowLowColor(RGB(134, 137, 153))
    , m_arrowUnableColor(RGB(202, 203, 211))
    , m_addBackColor(RGB(0, 0, 0))
    , m_addSignColor(RGB(0, 0, 0))
    , m_freeFont(DefaultFont())
    , m_activeFont(m_freeFont)
    , m_hoverFont(m_freeFont)
    , m_freeFormat(DefaultFormat)
    , m_activeFormat(DefaultFormat)
    , m_hoverFormat(DefaultFormat)
{
}

CCustomTab2::~CCustomTab2()
{
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    FreeCanvas(m_sheetCanvas);
    FreeCanvas(m_arrowCanvas);
}

BOOL CCustomTab2::RegisterWindowClass()
{
    return zrctrls::RegisterControlClass(CustomTab2TabClass);
}

BOOL CCustomTab2::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    m_createdByCreate = true;
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CCustomTab2::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x,
                           int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    m_createdByCreate = true;
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                          nIDorHMenu, lpParam);
}

BOOL CCustomTab2::Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return Create(CustomTab2TabClass, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

int CCustomTab2::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    Prepare();
    return 0;
}

void CCustomTab2::PreSubclassWindow()
{
    // A dialog-template control gets no WM_CREATE of ours.
    if (!m_createdByCreate) Prepare();
    CWnd::PreSubclassWindow();
}

void CCustomTab2::Prepare()
{
    zrctrls::BringToTop(m_hWnd);
    Relayout();
    m_bkOwner = this;
    m_bkFun = &DefaultDrawBK;
    m_sheetOwner = this;
    m_sheetFun = &DefaultDrawSheet;
}

void CCustomTab2::OnSize(UINT, int, int)
{
    Default();
    zrctrls::BringToTop(m_hWnd);
    Relayout();
}

BOOL CCustomTab2::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// ---- Hooks ----

void CCustomTab2::SetDrawBKCallbackFun(CWnd* owner, CustomTabDrawBKFun fun)
{
    if (!owner || !fun) return;
    m_bkOwner = owner;
    m_bkFun = fun;
}

void CCustomTab2::SetDrawTabSheetCallbackFun(CWnd* owner, CustomTabDrawSheetFun fun)
{
    if (!owner || !fun) return;
    m_sheetOwner = owner;
    m_sheetFun = fun;
}

void CCustomTab2::DefaultDrawBK(CWnd*, CCustomTab2* tab, HDC dc, int left, int top, int right, int bottom)
{
    tab->DrawBK(dc, left, top, right, bottom);
}

void CCustomTab2::DefaultDrawSheet(CWnd*, CCustomTab2* tab, HDC dc, int index, int left, int top, int right,
                                   int bottom)
{
    tab->DrawTabSheet(dc, index, left, top, right, bottom);
}

// ---- Sheets ----

CustomTabSheet CCustomTab2::MakeSheet(const std::wstring& name, const std::wstring& data,
                                      const Json::Value& value) const
{
    CustomTabSheet sheet;
    sheet.name = name;
    sheet.data = data;
    sheet.value = value;
    sheet.image = ExpandImage(value);
    return sheet;
}

void CCustomTab2::AddTabSheet(const std::wstring& name, const std::wstring& data, const Json::Value& value)
{
    if (name.empty()) return;
    m_sheets.push_back(MakeSheet(name, data, value));
    Relayout();
    ReDraw(FALSE);
}

void CCustomTab2::InsertTabSheet(int index, const std::wstring& name, const std::wstring& data,
                                 const Json::Value& value)
{
    const int at = std::clamp(index, 0, GetTabSheetCount());
    m_sheets.insert(m_sheets.begin() + at, MakeSheet(name, data, value));
    Relayout();
    ReDraw(FALSE);
}

void CCustomTab2::DelTab(int index)
{
    if (!IsValid(index)) return;
    m_sheets.erase(m_sheets.begin() + index);
    if (index == m_active)
        m_active = -1;
    else if (index < m_active)
        --m_active;
    Relayout();
    ReDraw(FALSE);
}

void CCustomTab2::ClearTab()
{
    if (m_sheets.empty()) return;
    m_active = -1;
    m_sheets.clear();
    Relayout();
    ReDraw(FALSE);
}

int CCustomTab2::GetTabSheetName(int index, std::wstring& name) const
{
    if (!IsValid(index)) return 0;
    name = m_sheets[index].name;
    return 1;
}

int CCustomTab2::GetTabSheetData(int index, std::wstring& data) const
{
    if (!IsValid(index)) return 0;
    data = m_sheets[index].data;
    return 1;
}

int CCustomTab2::SetTabSheetName(int index, const std::wstring& name)
{
    if (!IsValid(index) || name.empty()) return 0;
    m_sheets[index].name = name;
    Relayout();
    ReDraw(FALSE);
    return 1;
}

int CCustomTab2::MoveTabSheet(int from, int to)
{
    return zrctrls::MoveItemBefore(m_sheets, from, to);
}

void CCustomTab2::SetActiveTabSheet(int index)
{
    m_active = index;
    m_hover = -1;
    NMCTSHEETSELECTED record {};
    record.index = index;
    Notify(CTN_SHEETSELECTED, &record, sizeof(record));
    ReDraw(FALSE);
}

void CCustomTab2::SetHoverTabSheet(int index)
{
    m_hover = index;
    ReDraw(FALSE);
}

void CCustomTab2::ReDraw(BOOL erase)
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CCustomTab2::ReDrawSheet(int index, BOOL erase)
{
    if (IsValid(index)) ReDraw(erase);
}

bool CCustomTab2::GetItemRect(int index, RECT& rect) const
{
    if (!IsValid(index)) return false;
    rect = m_sheets[index].rect;
    return true;
}

RECT CCustomTab2::GetTabSheetRect(int index) const
{
    if (!IsValid(index)) return RECT { -1, -1, -1, -1 };
    RECT rect = m_sheets[index].rect;
    if (m_hWnd) {
        POINT corners[2] = { { rect.left, rect.top }, { rect.right, rect.bottom } };
        ::MapWindowPoints(m_hWnd, HWND(), corners, 2);
        rect = RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    }
    return rect;
}

void CCustomTab2::SetTabSheetWidth(int width)
{
    m_fixedWidth = width;
    Relayout();
}

// ---- Notifications ----

LRESULT CCustomTab2::Notify(UINT code, void* record, std::size_t)
{
    if (!m_hWnd) return 0;
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent) return 0;
    auto* header = static_cast<NMHDR*>(record);
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    header->code = code;
    return ::SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(record));
}

void CCustomTab2::NotifyBeginChanged()
{
    NMCTBEGINCHANGED record {};
    Notify(CTN_BEGINCHANGED, &record, sizeof(record));
}
