// CVkButton2: the second-generation button that paints push buttons, check boxes and radio
// buttons itself, chosen by the window's button type. Check and radio marks come from
// 8-frame theme strips (unchecked normal, hover, pushed, disabled, then the same checked);
// the caption is drawn by DrawItem, reached through the parent's WM_DRAWITEM so that an owner
// may paint the face. A push button's face is left to its owner. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"

namespace Gdiplus {
class Image;
}

class ZRCTRLS_API CVkButton2 : public CButton {
    DECLARE_DYNAMIC(CVkButton2)
public:
    // Paints the content of a check box or radio button, or an upright push button, in place of
    // the plain caption: (parent window, the button, the owner-draw record, its item rectangle).
    using ContentDraw = std::function<void(CWnd*, CVkButton2*, LPDRAWITEMSTRUCT, const RECT&)>;

    CVkButton2();
    ~CVkButton2() override;

    void SetBkColor(COLORREF color);
    void SetTextColor(COLORREF color) { m_clrText = color; }
    void SetTransparent(bool transparent) { m_bTransparent = transparent; }
    // Makes the caption font from `font` and sets it as the window's font, with a redraw.
    void SetTextFont(const LOGFONTW& font);
    void SetNumTextFont(int height, int weight, const std::wstring& face);
    // Both mark pictures and sizes back to the theme store's.
    void InitDefaultBmps();
    void SetRadioImage(Gdiplus::Image* image) { m_pRadio = image; }
    void SetCheckImage(Gdiplus::Image* image) { m_pCheck = image; }
    void SetContentDrawCallback(ContentDraw callback) { m_contentDraw = std::move(callback); }

    // Paints the whole button into `dc`.
    void DrawButton(HDC dc);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    bool IsHover() const { return m_bHover; }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int StateIndex(UINT state, DWORD style) const;
    void UseThemeFont();
    void Paint();
    void SetWindowFont(CFont& font);

    CSize m_sizeRadio;
    CSize m_sizeCheck;
    CSize m_sizeButton { 0, 0 };
    int m_nCtrlId { 0 };
    bool m_bHover { false };
    bool m_bTransparent { false };
    std::unique_ptr<CFont> m_pTextFont;
    std::unique_ptr<CFont> m_pNumFont;
    Gdiplus::Image* m_pRadio { nullptr };
    Gdiplus::Image* m_pCheck { nullptr };
    COLORREF m_clrText { 0 };
    HWND m_hParent;
    HBRUSH m_hBkBrush;
    ContentDraw m_contentDraw;
};
