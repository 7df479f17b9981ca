// CImageButton: the plain picture button of the class "MFCImageButtonCtrl". It shows one of
// four caller bitmaps per visual state (1 normal, 2 hover, 3 pressed, 4 disabled) over the
// parent's background kept from the first paint (style 1) or stretched without background
// or text (style 3), or a rounded rectangle with coloured border and text (style 2). The
// bitmaps stay the caller's: the button never deletes them. None of its setters redraws.
// UI thread only.
#pragma once

#include <memory>
#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"

class CImage;
namespace zrctrls {
class TabCanvas;
}

class ZRCTRLS_API CImageButton : public CButton {
    DECLARE_DYNAMIC(CImageButton)
public:
    CImageButton();
    ~CImageButton() override;

    // Registers "MFCImageButtonCtrl" for this library unless it exists.
    static BOOL RegisterWindowClass();

    // Wraps the caller's bitmaps (the disabled one may be null) in place of any earlier ones,
    // which stay alive; owner-drawn, opaque picture style.
    void Attach(HBITMAP pressed, HBITMAP hover, HBITMAP normal, HBITMAP disabled);
    // Lets go of the bitmaps without deleting them; plain style.
    void DetachBitmap();
    // Loads nothing: switches to the picture style with the normal picture current.
    void LoadImageFile(const std::wstring& pressed, const std::wstring& hover, const std::wstring& normal,
                       const std::wstring& disabled);
    // 0 plain, 1 picture, 2 rounded, 3 opaque picture; 1 and 2 make the window owner-drawn.
    void SetType(int style);
    int GetType() const { return m_nType; }
    void SetCorner(int width, int height);
    void SetImageText(const std::wstring& text) { m_strImageText = text; }
    // 0 keeps the drawing surface's colour.
    void SetTextColor(COLORREF color) { m_clrText = color; }
    // The rounded style's one-line text after its first `split` characters.
    void SetTextColor2(COLORREF color, int split);
    void SetBtnBKColor(COLORREF color) { m_clrBack = color; }
    UINT GetBtnState() const { return static_cast<UINT>(m_nState); }

    void DrawItem(LPDRAWITEMSTRUCT) override {}
    virtual void OnImagePaint();
    virtual void OnRoundRectPaint();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The state's picture made current; null when it holds no bitmap.
    CImage* StatePicture();
    void OnOpaquePaint();
    void Redraw();

    CImage* m_pCurImage { nullptr };
    std::unique_ptr<CImage> m_imgPressed, m_imgHover, m_imgNormal, m_imgDisabled;
    COLORREF m_clrNormalBorder;
    COLORREF m_clrPressedBorder;
    COLORREF m_clrHoverBorder;
    std::wstring m_strImageText;
    int m_nState { 1 };
    BOOL m_bTracking { FALSE };
    int m_nType { 0 };
    int m_nCornerWidth { 12 };
    int m_nCornerHeight { 12 };
    int m_nSplit { 0 };
    COLORREF m_clrText { 0 };
    COLORREF m_clrText2 { 0 };
    COLORREF m_clrBack { 0 };
    std::unique_ptr<zrctrls::TabCanvas> m_back;
};
