// CVkImageButton2: the second-generation picture button. It paints in its own paint handler in
// one of three styles (SetType): 0 the framework's plain button, 1 a picture per visual state
// (1 normal, 2 hover, 3 pressed, 4 disabled) from the theme, by a base name and five state
// suffixes or as one strip of frames, 2 a rounded rectangle with coloured border and fill. A
// text is drawn over either; a tip shows after the mouse rests 500 ms. Both styles are virtual
// (OnImagePaint, OnRoundRectPaint) so the trade buttons can draw their own texts; mouse,
// focus, enable and tip handling stay here. Theme pictures stay the theme service's.
// UI thread only.
#pragma once

#include <memory>
#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"

namespace Gdiplus {
class Image;
}
namespace zrctrls {
class TabCanvas;
}
class CVkToolTip2;

class ZRCTRLS_API CVkImageButton2 : public CButton {
    DECLARE_DYNAMIC(CVkImageButton2)
public:
    CVkImageButton2();
    ~CVkImageButton2() override;

    // The pictures "<name>-选中态", "-焦点态", "-悬浮态", "-正常态" and "-禁用态" of the theme
    // group; a missing one stays null. Owner-drawn, picture style, redrawn.
    void LoadImageFile(const std::wstring& group, const std::wstring& name);
    // One strip of `frames` frames side by side; counts below 1 count as 1.
    void LoadBackImageFile(const std::wstring& group, const std::wstring& name, int frames);
    // 0 plain, 1 picture, 2 rounded; 1 and 2 make the window owner-drawn. No redraw.
    void SetType(int style);
    void SetCorner(int width, int height);
    void SetImageText(const std::wstring& text);
    std::wstring GetImageText() const { return m_strImageText; }
    void SetTipMsg(const std::wstring& text) { m_strTip = text; }
    // 0 keeps the drawing surface's colour.
    void SetTextColor(COLORREF color);
    // The text colour of the hover, pressed and selected looks.
    void SetSelectTextColor(COLORREF color);
    void SetDisableTextColor(COLORREF color);
    // The colour of a one-line text's characters after the first `split` in the rounded style.
    void SetTextColor2(COLORREF color, int split);
    void SetBtnBKColor(COLORREF color);
    void SetBtnDwonBKColor(COLORREF color);
    void SetButtonColor(COLORREF pressed, COLORREF hover, COLORREF normal, COLORREF disabled);
    // The own font, which the picture style then draws with.
    void CreateBtnFont(const LOGFONTW& font);
    // Selecting shows the pressed state; clearing the normal one.
    void Select(bool select);
    bool IsSelect() const { return m_bSelected; }
    // Back to the normal state, then the framework's enabling.
    BOOL EnableWindow(BOOL enable = TRUE);
    void EnableFocusBorder(bool enable) { m_bFocusBorder = enable; }
    // Draws a small picture by its four corners instead of stretching it.
    void SetSplicePaint(bool splice);
    // Width over height; the window takes it when it is subclassed.
    void SetWHRatio(float ratio) { m_fWHRatio = ratio; }
    void SetBtnHeight(int height) { m_nBtnHeight = height; }
    void SetBtnState(UINT state) { m_nState = static_cast<int>(state); }
    UINT GetBtnState() const { return static_cast<UINT>(m_nState); }
    int GetType() const { return m_nType; }
    SIZE GetNormalImgSize() const;

    // All drawing happens in the paint handler.
    void DrawItem(LPDRAWITEMSTRUCT) override {}
    // Each draws the whole button into the paint device context.
    virtual void OnImagePaint(HDC dc);
    virtual void OnRoundRectPaint(HDC dc);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The kept off-screen surface at the client size, or null for an empty client area.
    HDC Surface(HDC like, RECT& client);
    void Redraw();
    void ShowTip();

    std::unique_ptr<CFont> m_pFont;
    std::wstring m_strTip;
    std::wstring m_strImageText;
    int m_nType { 0 };
    int m_nCornerWidth { 6 };
    int m_nCornerHeight { 6 };
    int m_nState { 1 };
    int m_nSplit { 0 };
    bool m_bSelected { false };
    bool m_bOwnFont { false };
    bool m_bSplice { false };
    bool m_bCustomBack { false };
    BOOL m_bTracking { FALSE };
    bool m_bFocusBorder { true };
    COLORREF m_clrBack { 0 };
    COLORREF m_clrDownBack;
    COLORREF m_clrText;
    COLORREF m_clrText2 { 0 };
    COLORREF m_clrSelectText;
    COLORREF m_clrHoverBorder;
    COLORREF m_clrNormalBorder;
    COLORREF m_clrPressedBorder;
    COLORREF m_clrDisabledBorder { 0 };
    COLORREF m_clrDisabledText { 0 };
    std::unique_ptr<zrctrls::TabCanvas> m_surface;
    std::unique_ptr<CVkToolTip2> m_pToolTip;
    Gdiplus::Image* m_pSelectImage { nullptr };
    Gdiplus::Image* m_pFocusImage { nullptr };
    Gdiplus::Image* m_pHoverImage { nullptr };
    Gdiplus::Image* m_pNormalImage { nullptr };
    Gdiplus::Image* m_pCurImage { nullptr };
    Gdiplus::Image* m_pDisableImage { nullptr };
    Gdiplus::Image* m_pStripImage { nullptr };
    int m_nStripFrames { 0 };
    int m_nBtnHeight { 0 };
    float m_fWHRatio { 0.0f };

private:
    // The picture and text colour of the state for the picture style.
    Gdiplus::Image* StatePicture(bool focused) const;
    void DrawPictureText(HDC dc, const RECT& client, COLORREF color);
};
