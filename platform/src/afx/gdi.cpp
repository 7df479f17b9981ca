#include <cmath>
#include <cwchar>
#include <unordered_map>

#include "platform/afx/afxgdi.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxwnd.h"

namespace {

template <class T>
struct TempMap {
    std::unordered_map<std::uint32_t, T*> objects;
    ~TempMap() { Clear(); }
    void Clear()
    {
        auto taken = std::move(objects);
        objects.clear();
        for (auto& [h, object] : taken) delete object;
    }
};

// Temporary wrappers forget their handle before they go: they never owned it.
struct GdiTemps : TempMap<CGdiObject> {
    ~GdiTemps()
    {
        for (auto& [h, object] : objects) object->m_hObject = HGDIOBJ();
    }
};
struct DcTemps : TempMap<CDC> {
    ~DcTemps()
    {
        for (auto& [h, object] : objects) object->m_hDC = HDC();
    }
};

thread_local GdiTemps t_gdiTemps;
thread_local DcTemps t_dcTemps;

CGdiObject* NewWrapperFor(DWORD type)
{
    switch (type) {
    case OBJ_PEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_REGION: return new CRgn;
    default: return new CGdiObject;
    }
}

}  // namespace

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CImageList, CObject)

// ---- GDI objects ----
BOOL CGdiObject::Attach(platform::AnyGdiObject object)
{
    if (!object) return FALSE;
    DeleteObject();
    m_hObject = HGDIOBJ(object.value);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    const HGDIOBJ h = m_hObject;
    m_hObject = HGDIOBJ();
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    return ::DeleteObject(platform::AnyGdiObject(Detach()));
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    const platform::AnyGdiObject stock = ::GetStockObject(nIndex);
    if (!stock) return FALSE;
    DeleteObject();
    m_hObject = HGDIOBJ(stock.value);  // stock objects ignore DeleteObject
    return TRUE;
}

CGdiObject* CGdiObject::FromHandle(platform::AnyGdiObject object)
{
    if (!object) return nullptr;
    CGdiObject*& temp = t_gdiTemps.objects[object.value];
    if (!temp) {
        temp = NewWrapperFor(::GetObjectType(object));
        temp->m_hObject = HGDIOBJ(object.value);
    }
    return temp;
}

void CGdiObject::DeleteTempMap()
{
    for (auto& [h, object] : t_gdiTemps.objects) object->m_hObject = HGDIOBJ();
    t_gdiTemps.Clear();
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return pBitmap ? Attach(::CreatePatternBrush(*pBitmap)) : FALSE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCWSTR lpszFacename)
{
    return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC)
{
    LOGFONTW lf {};
    const HDC screen = pDC ? pDC->m_hDC : ::GetDC(HWND());
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    if (!pDC) ::ReleaseDC(HWND(), screen);
    lf.lfHeight = -static_cast<LONG>(std::lround(nPointSize * (dpi > 0 ? dpi : 96) / 720.0));
    if (lpszFaceName) std::wcsncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : HDC(), nWidth, nHeight));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    const auto* picture = AfxFindResource<platform::PixelBuffer>(AfxResourceKind::Bitmap, MAKEINTRESOURCEW(nIDResource));
    if (!picture || picture->empty()) return FALSE;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture->width;
    info.bmiHeader.biHeight = -picture->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    if (!bitmap || !bits) return FALSE;
    std::copy(picture->pixels.begin(), picture->pixels.end(), static_cast<std::uint32_t*>(bits));
    return Attach(bitmap);
}

CSize CBitmap::GetBitmapDimension() const
{
    SIZE size;
    ::GetBitmapDimensionEx(*this, &size);
    return size;
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    return ::CombineRgn(*this, pRgn1 ? HRGN(*pRgn1) : HRGN(), pRgn2 ? HRGN(*pRgn2) : HRGN(), nCombineMode);
}

// ---- Device contexts ----
CDC::~CDC()
{
    if (m_hDC) ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC hdc)
{
    if (!hdc) return nullptr;
    CDC*& temp = t_dcTemps.objects[hdc.value];
    if (!temp) {
        temp = new CDC;
        temp->m_hDC = hdc;
        temp->m_hAttribDC = hdc;
    }
    return temp;
}

void CDC::DeleteTempMap()
{
    for (auto& [h, object] : t_dcTemps.objects) object->m_hDC = HDC();
    t_dcTemps.Clear();
}

BOOL CDC::Attach(HDC hdc)
{
    if (!hdc || m_hDC) return FALSE;
    m_hDC = hdc;
    m_hAttribDC = hdc;
    return TRUE;
}

HDC CDC::Detach()
{
    const HDC h = m_hDC;
    m_hDC = HDC();
    m_hAttribDC = HDC();
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : HDC())); }

BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

CPen* CDC::SelectObject(CPen* pPen)
{
    return pPen ? CPen::FromHandle(::SelectObject(m_hDC, HPEN(*pPen))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return pBrush ? CBrush::FromHandle(::SelectObject(m_hDC, HBRUSH(*pBrush))) : nullptr;
}
CFont* CDC::SelectObject(CFont* pFont)
{
    return pFont ? CFont::FromHandle(::SelectObject(m_hDC, HFONT(*pFont))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return pBitmap ? CBitmap::FromHandle(::SelectObject(m_hDC, HBITMAP(*pBitmap))) : nullptr;
}
int CDC::SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? HRGN(*pRgn) : HRGN()); }
CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (!pObject) return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, HPEN(pObject->m_hObject.value)));
}
CGdiObject* CDC::SelectStockObject(int nIndex) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex))); }
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old;
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::GetViewportOrg() const
{
    POINT org;
    ::GetViewportOrgEx(m_hDC, &org);
    return org;
}
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT old;
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
    return old;
}
CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old;
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::GetWindowOrg() const
{
    POINT org;
    ::GetWindowOrgEx(m_hDC, &org);
    return org;
}
CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT old;
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::MoveTo(int x, int y)
{
    POINT old;
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::GetCurrentPosition() const
{
    POINT pos;
    ::GetCurrentPositionEx(m_hDC, &pos);
    return pos;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    const RECT rect { x, y, x + cx, y + cy };
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

CSize CDC::GetTextExtent(LPCWSTR lpszString, int nCount) const
{
    SIZE size;
    ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size);
    return size;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : HWND())
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : HWND()) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC()
{
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    Detach();
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : HWND()) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC()
{
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    Detach();
}

// ---- Double buffering ----
CMemDC::CMemDC(CDC& dc, CWnd* pWnd) : m_target(dc)
{
    if (pWnd) pWnd->GetClientRect(&m_rect);
    Start();
}

CMemDC::CMemDC(CDC& dc, const CRect& rect) : m_target(dc), m_rect(rect) { Start(); }

void CMemDC::Start()
{
    if (m_rect.IsRectEmpty() || !m_dc.CreateCompatibleDC(&m_target)) return;
    if (!m_bitmap.CreateCompatibleBitmap(&m_target, m_rect.Width(), m_rect.Height())) {
        m_dc.DeleteDC();
        return;
    }
    m_oldBitmap = HBITMAP(::SelectObject(m_dc.m_hDC, HBITMAP(m_bitmap)));
    // The memory DC draws in the target's coordinates.
    m_dc.SetWindowOrg(m_rect.left, m_rect.top);
    m_bMemDC = TRUE;
}

CMemDC::~CMemDC()
{
    if (!m_bMemDC) return;
    m_dc.SetWindowOrg(0, 0);
    ::BitBlt(m_target.m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_dc.m_hDC, 0, 0, SRCCOPY);
    ::SelectObject(m_dc.m_hDC, m_oldBitmap);
}

// ---- Image lists ----
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(::ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (!hImageList || m_hImageList) return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    const HIMAGELIST h = m_hImageList;
    m_hImageList = HIMAGELIST();
    return h;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList) return FALSE;
    return ::ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ::ImageList_Add(m_hImageList, pbmImage ? HBITMAP(*pbmImage) : HBITMAP(), pbmMask ? HBITMAP(*pbmMask) : HBITMAP());
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ::ImageList_AddMasked(m_hImageList, pbmImage ? HBITMAP(*pbmImage) : HBITMAP(), crMask);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return pDC ? ::ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle) : FALSE;
}
