// Drawing wrappers: CDC and its paint, client, window and memory forms, and the GDI objects.
//
// A wrapper owns the handle it created or attached and deletes it with itself. FromHandle
// gives temporary wrappers (deleted when the thread goes idle) for handles nobody wrapped,
// as SelectObject's answers are. UI thread only.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/afxobj.h"
#include "platform/wingdi.h"

// Gives GDI handles C++ owners and turns device context calls into methods that forward to the
// global Win32 functions. A drawing object is created through Attach in CGdiObject, selected into
// a CDC, used, and deselected before its wrapper goes, because the wrapper's destructor deletes
// the handle. The paint, client and window contexts tie a CDC to a window for the length of a
// scope, and CMemDC puts a bitmap between the drawing code and its target. CImageList follows the
// same ownership pattern for image lists.
class CWnd;
class CPen;
class CBrush;
class CFont;
class CBitmap;
class CRgn;

// The common owner behind pens, brushes, fonts, bitmaps and regions. The derived classes below add
// no data, only creation calls and a typed view of m_hObject, so the lifetime rules live here
// alone.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    // The one handle owned by this wrapper. It is public, but overwriting it directly bypasses
    // Attach and Detach, and the destructor then deletes whatever value it finds.
    HGDIOBJ m_hObject;

    CGdiObject() = default;
    ~CGdiObject() override { DeleteObject(); }
    // Copying is deleted because two wrappers holding one handle would each delete it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    operator HGDIOBJ() const { return m_hObject; }
    // May be called through a null pointer, which gives a null handle. The pointer goes through
    // MaybeNull first because a compiler may assume that this is never null and drop a direct
    // test.
    HGDIOBJ GetSafeHandle() const
    {
        const CGdiObject* self = platform::afx::MaybeNull(this);
        return self ? self->m_hObject : HGDIOBJ();
    }
    // The parameter type accepts the typed handles (HPEN, HBRUSH, HRGN and so on), so the creation
    // methods below can pass an API result straight in and return Attach's answer as their own.
    BOOL Attach(platform::AnyGdiObject object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // Copies at most nCount bytes of the object's description and answers the number of bytes, or
    // 0 on failure. The structure must fit the kind of object: LOGFONTW for a font, BITMAP for a
    // bitmap.
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectW(m_hObject, nCount, lpObject); }
    BOOL CreateStockObject(int nIndex);
    // Don't store the pointer: for a handle without its own wrapper it is a temporary that goes at
    // idle time. Keep the handle and ask again.
    static CGdiObject* FromHandle(platform::AnyGdiObject object);
    static void DeleteTempMap();
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // A constructor can't return the BOOL of CreatePen. Code that must notice a failed creation
    // should construct an empty pen and call CreatePen itself.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
    // Rebuilds the typed handle from the raw value stored in the base, so a pen can be passed
    // where an HPEN is expected.
    operator HPEN() const { return HPEN(m_hObject.value); }
    // The static_cast makes no check at run time, so the result is only meaningful when h really
    // is a pen handle. The FromHandle methods of the other object classes work the same way.
    static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Explicit because COLORREF is a plain integer type: without it, a number passed where a
    // CBrush is expected would silently become a solid brush.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    // The argument count picks the kind of brush: one argument is a solid colour, two are a hatch
    // style followed by its colour.
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
    operator HBRUSH() const { return HBRUSH(m_hObject.value); }
    static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    BOOL CreateFontIndirect(const LOGFONTW* lpLogFont) { return Attach(::CreateFontIndirectW(lpLogFont)); }
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCWSTR lpszFacename);
    // Tenths of a point, converted at the device's vertical resolution (the screen without one).
    BOOL CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, class CDC* pDC = nullptr);
    // Answers the byte count from GetObject, so nonzero means that the structure was filled.
    int GetLogFont(LOGFONTW* pLogFont) const { return GetObject(sizeof(LOGFONTW), pLogFont); }
    operator HFONT() const { return HFONT(m_hObject.value); }
    static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    // The bitmap takes its colour format from pDC. A new memory DC holds a one-by-one monochrome
    // bitmap, so passing that DC gives a monochrome result; pass the window or screen DC to get
    // colour.
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    // A bitmap registered in the resources of the current module state (or the program's).
    BOOL LoadBitmap(UINT nIDResource);
    // Fills in the size and format only. The pixels of a bitmap made by the compatible call are
    // not reachable through bmBits.
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return HBITMAP(m_hObject.value); }
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    // The right and bottom edges lie outside the region: (0, 0, 10, 10) covers pixels 0 to 9 in
    // both directions.
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
    // x3 and y3 are the full width and height of the ellipse that rounds the corners, not its
    // radii.
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
    }
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
    // The polygon is closed automatically. nMode (ALTERNATE or WINDING) decides which parts of a
    // self-crossing outline count as inside.
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
    {
        return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
    }
    // The result goes into this region, and GDI needs an existing region to write to, so create
    // one first, even an empty rectangle.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    // The leading :: is needed because the member's name hides the API function. The conversion to
    // HRGN supplies the handle.
    int OffsetRgn(int x, int y) { return ::OffsetRgn(*this, x, y); }
    int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
    // The answer is the kind of region (NULLREGION, SIMPLEREGION, COMPLEXREGION) or 0 on error,
    // not a BOOL.
    int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(*this, lpRect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(*this, lpRect); }
    // Reshapes the existing region and keeps its handle, unlike CreateRectRgn, which attaches a
    // new one. There must already be a region.
    void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(*this, x1, y1, x2, y2); }
    void SetRectRgn(LPCRECT lpRect) { SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    operator HRGN() const { return HRGN(m_hObject.value); }
    static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
};

// Most methods are thin calls on m_hDC with the API's own return values. Selected objects,
// colours, origins and clipping are state of the device context itself, so changes made through
// one wrapper are seen by any other wrapper of the same handle.
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    HDC m_hDC;
    // The inline methods here, including queries such as GetDeviceCaps and GetTextMetrics, go
    // through m_hDC, so changing this handle alone does not redirect them.
    HDC m_hAttribDC;

    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    operator HDC() const { return m_hDC; }
    // Accepts a null this in the same way as CGdiObject::GetSafeHandle; the HDC conversion above
    // needs a real object.
    HDC GetSafeHdc() const
    {
        const CDC* self = platform::afx::MaybeNull(this);
        return self ? self->m_hDC : HDC();
    }
    static CDC* FromHandle(HDC hdc);
    static void DeleteTempMap();
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    CWnd* GetWindow() const;

    // Answers a number that identifies the saved state, or 0 on failure. Pass it to RestoreDC to
    // bring back the selected objects, colours, origins and clipping together.
    int SaveDC() { return ::SaveDC(m_hDC); }
    // A positive number names a state from SaveDC; a negative one counts back, so -1 is the
    // latest. Restoring also discards the states saved after it: going back to 1 drops 2 and 3.
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    // Answers the object that was selected before. Select that one back before the new pen's
    // wrapper is destroyed, since its destructor deletes the handle and GDI objects must not be
    // deleted while selected. The overloads for brushes, fonts and bitmaps follow the same order.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    // GDI accepts a bitmap only in a memory DC, and in one DC at a time.
    CBitmap* SelectObject(CBitmap* pBitmap);
    // Selecting a region sets the clipping, so the answer is a region kind and there is no
    // previous object to put back.
    int SelectObject(CRgn* pRgn);
    CGdiObject* SelectObject(CGdiObject* pObject);
    CGdiObject* SelectStockObject(int nIndex);
    class CPalette* SelectPalette(class CPalette* pPalette, BOOL bForceBackground);
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    int SetStretchBltMode(int nMode) { return ::SetStretchBltMode(m_hDC, nMode); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint GetWindowOrg() const;
    CPoint SetBrushOrg(int x, int y);
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
    // A RECT is laid out as two POINTs, (left, top) and (right, bottom), hence the count of 2. The
    // rectangle is converted in place, and a mapping with an upward y axis can leave top greater
    // than bottom.
    void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
    void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

    // ---- Rectangles and lines ----
    void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, pBrush ? HBRUSH(*pBrush) : HBRUSH()); }
    // A null pBrush is passed on as a null handle rather than dereferenced. The frame lies inside
    // the rectangle, one logical unit wide.
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, pBrush ? HBRUSH(*pBrush) : HBRUSH()); }
    // Inverting the same rectangle twice brings the original pixels back.
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    // Fills with the colour through the background colour, which it leaves set to `clr`.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    // Top and left edges in one colour, bottom and right in the other, one pixel wide.
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // The rectangle is not const because BF_ADJUST in nFlags shrinks it to the area inside the
    // edge.
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    // Drawn by XOR, so a second call with the same rectangle removes it. Keep the two calls
    // paired.
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    // Starts at the current position and moves it to (x, y); the end pixel itself is not drawn. A
    // line from 0 to 10 colours pixels 0 to 9.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    // Draws an open line and neither uses nor moves the current position. Polygon below closes the
    // shape and fills it with the selected brush.
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    // Outlines with the selected pen and fills with the selected brush. The right and bottom edges
    // are excluded, so (0, 0, 10, 10) ends at pixel 9.
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
    BOOL RoundRect(LPCRECT lpRect, POINT point)
    {
        return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
    }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // The first two points bound the ellipse; the last two only give the directions from its
    // centre at which the arc starts and ends, so they need not lie on the curve. Pie takes the
    // same arguments and joins the ends to the centre.
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
    {
        return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    }
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
    {
        return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    }
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    // Answers CLR_INVALID for a point outside the clipping region, so test for that before using
    // the value as a colour.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    // pMesh is untyped because dwMode decides its element: GRADIENT_RECT for the two rectangle
    // modes, GRADIENT_TRIANGLE for triangles. The elements are indices into pVertices.
    BOOL GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode)
    {
        return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
    }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }

    // ---- Regions and clipping ----
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, *pRgn, *pBrush); }
    // Both pointers are dereferenced here and must not be null, unlike the brush of FrameRect.
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
    {
        return ::FrameRgn(m_hDC, *pRgn, *pBrush, nWidth, nHeight);
    }
    // Null removes the clipping. GDI uses a copy of the region, so the CRgn may be changed or
    // destroyed afterwards. Its coordinates are device units, while IntersectClipRect takes
    // logical ones.
    int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? HRGN(*pRgn) : HRGN()); }
    // A null region is valid only with RGN_COPY, where it resets the clipping.
    int SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, pRgn ? HRGN(*pRgn) : HRGN(), nMode); }
    // Can only narrow the current clipping, and the effect stays. Bracket it with SaveDC and
    // RestoreDC to get the wider area back.
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

    // ---- Text ----
    BOOL TextOut(int x, int y, LPCWSTR lpszString, int nCount) { return ::TextOutW(m_hDC, x, y, lpszString, nCount); }
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }
    // lpRect matters only with ETO_OPAQUE or ETO_CLIPPED in nOptions. lpDxWidths gives the advance
    // for each character, and null selects the font's own spacing.
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCWSTR lpszString, UINT nCount, const INT* lpDxWidths)
    {
        return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const INT* lpDxWidths)
    {
        return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), static_cast<UINT>(str.GetLength()), lpDxWidths);
    }
    // Pass -1 as nCount for null-terminated text. With DT_CALCRECT nothing is drawn and lpRect is
    // resized to fit, which is why it is not const.
    int DrawText(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
    {
        return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
    {
        return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
    }
    CSize GetTextExtent(LPCWSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }
    CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
    BOOL GetTextMetrics(TEXTMETRICW* lpMetrics) const { return ::GetTextMetricsW(m_hDC, lpMetrics); }

    // ---- Blocks ----
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        // A null source is allowed because raster operations such as PATCOPY and BLACKNESS read no
        // source pixels.
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : HDC(), xSrc, ySrc, dwRop);
    }
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : HDC(), xSrc, ySrc, nSrcWidth,
                            nSrcHeight, dwRop);
    }
    BOOL TransparentBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                        int nSrcHeight, UINT clrTransparent)
    {
        // The source is dereferenced without a null test, as a transparent copy has no form
        // without a source. The same goes for AlphaBlend. Pixels equal to clrTransparent are left
        // out.
        return ::TransparentBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, nSrcWidth, nSrcHeight,
                                clrTransparent);
    }
    // With AC_SRC_ALPHA in blend, the source colours must already be multiplied by their alpha:
    // half-transparent pure red is stored as about 128, not 255.
    BOOL AlphaBlend(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, BLENDFUNCTION blend)
    {
        return ::AlphaBlend(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, nSrcWidth, nSrcHeight, blend);
    }
    // Combines only the selected brush and the destination, so dwRop must be an operation that
    // needs no source.
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
};

// The device context of a DC object that may be missing: null for a null pointer.
inline HDC SafeHdc(const CDC* dc) { return dc ? dc->m_hDC : HDC(); }

// The device context of a WM_PAINT: BeginPaint on construction, EndPaint on destruction.
class CPaintDC : public CDC {
public:
    // Filled by BeginPaint and needed again by EndPaint, so it lives as long as the object.
    // rcPaint holds the area to repaint.
    PAINTSTRUCT m_ps;
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

protected:
    // Ending the paint needs the window as well as m_ps, so its handle is kept from construction.
    HWND m_hWnd;
};

// The client area outside WM_PAINT, with the origin at its top left corner. Keep it on the stack
// and short-lived, since window DCs are shared and must be released.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// Covers the whole window, caption and borders included, with the origin at the window's own top
// left corner, so client coordinates are offset here.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};

// Double buffering: drawing goes to a memory bitmap of the target's rectangle, copied to
// the target when the helper ends. Without a memory DC it draws on the target directly.
class CMemDC {
public:
    CMemDC(CDC& dc, CWnd* pWnd);  // the window's client area
    CMemDC(CDC& dc, const CRect& rect);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // Draw through this reference and not on the dc given to the constructor: while buffering is
    // active, the copy at the end overwrites anything drawn directly on the target.
    CDC& GetDC() { return m_bMemDC ? m_dc : m_target; }
    BOOL IsMemDC() const { return m_bMemDC; }

private:
    void Start();

    // Held by reference and used in the destructor, so the target must outlive this object.
    CDC& m_target;
    CDC m_dc;
    // Members are destroyed in reverse order, so this bitmap goes before m_dc. It must therefore
    // be deselected in the destructor's body, which is the purpose of m_oldBitmap.
    CBitmap m_bitmap;
    HBITMAP m_oldBitmap;
    CRect m_rect;
    // FALSE until buffering is set up, so GetDC falls back to the target.
    BOOL m_bMemDC { FALSE };
};

// Owns a list of equally sized images that are addressed by index from 0. Like CGdiObject it can't
// be copied, since both copies would destroy the same list.
class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    HIMAGELIST m_hImageList;

    CImageList() = default;
    ~CImageList() override { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const
    {
        const CImageList* self = platform::afx::MaybeNull(this);
        return self ? self->m_hImageList : HIMAGELIST();
    }
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();
    int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
    // A bitmap wider than one image is split into several. The answer is the index of the first
    // new image or -1, and the pixels are copied, so the caller keeps its bitmaps.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon) { return ::ImageList_AddIcon(m_hImageList, hIcon); }
    // An nImage of -1 appends the icon instead of replacing one.
    int Replace(int nImage, HICON hIcon) { return ::ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
    // Later images move down: after removing 1 from 0 to 3, the old 2 and 3 become 1 and 2, so
    // stored indices must be adjusted. -1 removes all images.
    BOOL Remove(int nImage) { return ::ImageList_Remove(m_hImageList, nImage); }
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    // Creates a new icon that belongs to the caller, who must destroy it.
    HICON ExtractIcon(int nImage) { return ::ImageList_GetIcon(m_hImageList, nImage, 0); }
    // CLR_NONE makes images draw transparently through their masks. Answers the previous colour.
    COLORREF SetBkColor(COLORREF cr) { return ::ImageList_SetBkColor(m_hImageList, cr); }
    BOOL GetIconSize(int* cx, int* cy) const { return ::ImageList_GetIconSize(m_hImageList, cx, cy); }
};
