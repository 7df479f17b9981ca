// CVkImageButton: the first-generation picture button. One picture file, a horizontal strip of
// frames (normal, hover, pressed and, with four frames, disabled), comes from the library's
// picture cache and is drawn over a snapshot of what the parent showed under the button at
// the first paint; or a rounded rectangle with coloured border and fill. None of its setters
// redraws. The two styles are virtual so the first-generation trade button can draw its own
// texts; mouse and tip handling stay here. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"

class CImage;
class CToolTip;
namespace zrctrls {
class TabCanvas;
}

class ZRCTRLS_API CVkImageButton : public CButton {
    DECLARE_DYNAMIC(CVkImageButton)
public:
    CVkImageButton();
    ~CVkImageButton() override;

    // The picture of the file, alpha premultiplied, through the picture cache; a count of
    // `frames` below 1 keeps the count (3 by default). Picture style.
    void LoadImageFile(const std::wstring& path, long frames);
    CImage* GetImage() const { return m_pImage; }
    void SetTextFont(HFONT font) { m_hFont = font; }
    void SetBtnHoverBKColor(COLORREF color) { m_clrHoverBack = color; }
    void SetButtonColor(COLORREF pressed, COLORREF hover, COLORREF normal, COLORREF disabled);
    void SetBorderColor(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF disabled);
    // The look follows at once; the state does not change.
    void Select(BOOL select);
    BOOL IsSelect() const { return m_bSelected; }
    // Paints the kept background snapshot over with `color`.
    void ResetBackColor(COLORREF color);
    void SetTipMsg(std::wstring text) { m_strTip = std::move(text); }
    void SetImageText(const std::wstring& text) { m_strImageText = text; }
    std::wstring GetImageText() const { return m_strImageText; }
    void SetType(int style);
    void SetCorner(int width, int height);
    void SetTextColor(COLORREF color) { m_clrText = color; }
    void SetSelectTextColor(COLORREF color) { m_clrSelectText = color; }
    void SetTextColor2(COLORREF color, int split);
    void SetBtnBKColor(COLORREF color) { m_clrBack = color; }
    void SetBtnDwonBKColor(COLORREF color) { m_clrDownBack = color; }
    void SetBtnState(UINT state) { m_nState = static_cast<int>(state); }
    UINT GetBtnState() const { return static_cast<UINT>(m_nState); }
    int GetType() const { return m_nType; }
    // Back to the normal state, then the framework's enabling.
    BOOL EnableWindow(BOOL enable = TRUE);
    // The picture style draws the focus rectangle of the rounded style while the button has
    // the keyboard, so that a user sees where Return goes; off by default.
    void EnableFocusBorder(bool on) { m_bFocusBorder = on; }

    void DrawItem(LPDRAWITEMSTRUCT) override {}
    // Each opens its own paint device context.
    virtual void OnImagePaint();
    virtual void OnRoundRectPaint();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What the parent showed under the button at the first call, kept; null for an empty
    // client area or a button without a parent.
    HDC BackgroundSnapshot(HDC like);
    void Redraw();
    void ShowTip();

    std::unique_ptr<CToolTip> m_pToolTip;
    CImage* m_pImage { nullptr };
    HFONT m_hFont;
    int m_nFrames { 3 };
    COLORREF m_clrDisabledBorder { 0 };
    COLORREF m_clrNormalBorder;
    COLORREF m_clrPressedBorder;
    COLORREF m_clrHoverBorder;
    std::wstring m_strImageText;
    std::wstring m_strTip;
    int m_nState { 1 };
    BOOL m_bTracking { FALSE };
    int m_nType { 0 };
    int m_nCornerWidth { 6 };
    int m_nCornerHeight { 6 };
    BOOL m_bSelected { FALSE };
    int m_nSplit { 0 };
    COLORREF m_clrText { 0 };
    COLORREF m_clrSelectText { 0 };
    COLORREF m_clrText2 { 0 };
    COLORREF m_clrBack { 0 };
    COLORREF m_clrDownBack;
    COLORREF m_clrHoverBack { 0 };
    bool m_bFocusBorder { false };
    std::unique_ptr<zrctrls::TabCanvas> m_back;
};
