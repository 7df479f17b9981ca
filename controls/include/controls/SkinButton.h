// CSkinButton: the first-generation owner-drawn text button. Like CSkinButton2 its look lives
// in three name-keyed style tables, but it builds its off-screen surface on every paint, keeps
// the pressed look after a click until the mouse moves on, and adds a hover picture, an
// always-hover mode, text over pictures, an owner drawing callback and a tool tip shown on
// hover. Pictures belong to the caller. UI thread only.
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
class CToolTip;

class ZRCTRLS_API CSkinButton : public CButton {
    DECLARE_DYNAMIC(CSkinButton)
public:
    // Runs after the built-in drawing with the off-screen context in the record, and the
    // background picture.
    using DrawCallback = void (*)(DRAWITEMSTRUCT*, Gdiplus::Image*);

    CSkinButton();
    ~CSkinButton() override;

    static BOOL RegisterWindowClass();
    using CButton::Create;
    BOOL Create(const std::wstring& text, CWnd* parent, UINT id);

    void SetBGColor(COLORREF normal, COLORREF hover, COLORREF pressed);
    void SetBGColor(COLORREF color) { SetBGColor(color, color, color); }
    // The hover and pressed border.
    void SetBorderColor(COLORREF color);
    void SetTextColor(COLORREF normal, COLORREF hover, COLORREF pressed);
    void SetTextColor(COLORREF color) { SetTextColor(color, color, color); }
    using CWnd::SetFont;
    void SetFont(LOGFONTW normal, LOGFONTW hover, LOGFONTW pressed);
    void SetFont(LOGFONTW font) { SetFont(font, font, font); }
    void SetBgImageInfo(Gdiplus::Image* image, int frames);
    void SetFocuseBgImage(Gdiplus::Image* image) { m_pHoverImage = image; }
    void SetSelect(BOOL select);
    BOOL IsSelected() const { return m_bSelected; }
    UINT GetState() const { return static_cast<UINT>(m_nState); }
    void SetBtArea(CRect area) { m_rcArea = area; }
    CRect GetBtArea() const { return m_rcArea; }
    SIZE GetBtSize() const;
    void RegisterInstruct(std::wstring name) { m_strInstruct = std::move(name); }
    void SetTipMsg(std::wstring text) { m_strTip = std::move(text); }
    const std::wstring& GetTipMsg() const { return m_strTip; }
    void SetAlawysHover(BOOL always) { m_bAlwaysHover = always; }
    BOOL IsAlawysHover() const { return m_bAlwaysHover; }
    void EnableImageText(BOOL enable) { m_bImageText = enable; }
    void SetDrawItem(DrawCallback callback, BOOL skinDrawing);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DrawSkin(HDC dc, int width, int height);
    void ShowTip();

    std::unique_ptr<zrctrls::SkinStyleTables> m_styles;
    std::wstring m_strInstruct;
    Gdiplus::Image* m_pBgImage { nullptr };
    Gdiplus::Image* m_pHoverImage { nullptr };
    int m_nBgFrames { 0 };
    int m_bTracking { 0 };
    int m_nState { 2 };
    BOOL m_bSelected { FALSE };
    BOOL m_bAlwaysHover { FALSE };
    CRect m_rcArea;
    BOOL m_bMouseDown { FALSE };
    POINT m_ptPress {};
    DrawCallback m_pDrawCallback { nullptr };
    BOOL m_bSkinDrawing { TRUE };
    std::wstring m_strTip;
    std::unique_ptr<CToolTip> m_pToolTip;
    BOOL m_bImageText { FALSE };
};
