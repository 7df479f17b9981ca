// CSkinButton2: the second-generation owner-drawn text button of the class
// "MFCSkinedButtonCtrl". Its background, one-pixel border, text colour, font and an optional
// picture strip change with the mouse state (1 hover, 2 normal, 4 pressed); the look lives in
// three name-keyed style tables the owner fills. It paints through an off-screen surface kept
// between paints, lets the parent supply a background brush (WM_CTLCOLORBTN) and can show a
// smaller attached picture beside the text. Pictures belong to the caller. UI thread only.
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
struct SkinStyleTables;
}

class ZRCTRLS_API CSkinButton2 : public CButton {
    DECLARE_DYNAMIC(CSkinButton2)
public:
    CSkinButton2();
    ~CSkinButton2() override;

    // Registers "MFCSkinedButtonCtrl" for this library unless it exists.
    static BOOL RegisterWindowClass();
    // Shared by both generations: a visible owner-drawn child with BS_NOTIFY and an empty
    // rectangle; the owner places it afterwards.
    static BOOL CreateSkinButton(CButton& button, const std::wstring& text, CWnd* parent, UINT id);
    using CButton::Create;
    BOOL Create(const std::wstring& text, CWnd* parent, UINT id) { return CreateSkinButton(*this, text, parent, id); }

    void SetBGColor(COLORREF normal, COLORREF hover, COLORREF pressed);
    void SetBGColor(COLORREF color) { SetBGColor(color, color, color); }
    void SetBorderColor(COLORREF normal, COLORREF hover, COLORREF pressed);
    void SetTextColor(COLORREF normal, COLORREF hover, COLORREF pressed);
    void SetTextColor(COLORREF color) { SetTextColor(color, color, color); }
    using CWnd::SetFont;
    void SetFont(const LOGFONTW& normal, const LOGFONTW& hover, const LOGFONTW& pressed);
    void SetFont(const LOGFONTW& font) { SetFont(font, font, font); }
    // The font entry of the current state.
    LOGFONTW GetFont() const;
    void SetBgImageInfo(Gdiplus::Image* image, int frames);
    // `side` 1 puts the picture at the right edge, anything else at the left. A frame count
    // below 1 counts as 1.
    void SetAttachImg(Gdiplus::Image* image, int frames, int side);
    void SetTextFormat(int format) { m_nTextFormat = static_cast<UINT>(format); }
    // Selecting shows the pressed look and keeps it against hover, leave and focus loss.
    void SetSelect(bool select);
    bool IsSelected() const { return m_bSelected; }
    UINT GetState() const { return static_cast<UINT>(m_nState); }
    void SetBtnArea(const CRect& area) { m_rcArea = area; }
    CRect GetBtArea() const { return m_rcArea; }
    void SetBestSize(long width, long height);
    CSize GetBestSize() const;
    // (0, 0) without a background picture; else one frame's width and the picture's height.
    SIZE GetBtnSize() const;
    // Rebuilds the off-screen surface at the client size.
    void CreateMemDC();
    void RegisterInstruct(const std::wstring& name) { m_strInstruct = name; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Redraw();
    void FreeMemDC();

    CRect m_rcArea;
    int m_nBestWidth { 0 };
    int m_nBestHeight { 0 };
    POINT m_ptPress {};
    std::wstring m_strInstruct;
    bool m_bSelected { false };
    bool m_bMouseDown { false };
    bool m_bTracking { false };
    HDC m_hMemDC;
    HBITMAP m_hMemBitmap;
    HGDIOBJ m_hOldBitmap;
    Gdiplus::Image* m_pBgImage { nullptr };
    int m_nBgFrames { 0 };
    int m_nAttachSide { 0 };
    UINT m_nTextFormat;
    int m_nAttachFrames { 1 };
    Gdiplus::Image* m_pAttachImage { nullptr };
    int m_nState { 2 };
    std::unique_ptr<zrctrls::SkinStyleTables> m_styles;
};
