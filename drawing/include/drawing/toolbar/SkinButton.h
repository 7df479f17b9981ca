// CSkinButton: the drawing toolbar's owner-drawn image button. Its look is one picture of a strip
// of equal pictures side by side: the first when normal, the second on hover, the third when
// pressed or selected (the last one there is for shorter strips); disabled it shows
// RGB(230, 230, 230) and no message or selection changes it. A click leaves it selected until
// the owner clears it with SetSelect. Without a picture every look but the disabled one is
// white with the caption centred. Painting is double-buffered; the owner's custom-draw function
// runs over the buffer after the button's own drawing.
//
// User-interface thread only. The picture is borrowed: it must outlive the button.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/afx/afxbutton.h"
#include "platform/afx/afxmsg.h"

namespace Gdiplus {
class Image;
}

namespace Veko::LineKit {

class CSkinButton : public CMFCButton {
    DECLARE_DYNAMIC(CSkinButton)
public:
    static constexpr int StateHover = 1;
    static constexpr int StateNormal = 2;
    static constexpr int StatePressed = 4;
    static constexpr int StateDisabled = 8;
    // The table entries of the caption.
    static constexpr const wchar_t* CaptionFont = L"正常字体";
    static constexpr const wchar_t* CaptionColor = L"正常文字色";

    using CustomDraw = std::function<void(const DRAWITEMSTRUCT& item, Gdiplus::Image* image)>;

    // The strip and its number of pictures.
    void SetSkin(Gdiplus::Image* image, int frames);
    // A missing entry is added zeroed.
    LOGFONTW& Font(const std::wstring& name) { return m_fonts[name]; }
    COLORREF& Color(const std::wstring& name) { return m_colors[name]; }
    void SetCustomDraw(CustomDraw draw) { m_customDraw = std::move(draw); }
    void SetDrawEnabled(bool enabled) { m_drawEnabled = enabled; }
    // 8 disables it; the other looks as the class says.
    void SetState(int state) { m_state = state; }
    int GetState() const { return m_state; }
    // Nothing while disabled.
    void SetSelect(int selected);
    bool IsSelected() const { return m_selected != 0; }

    BOOL PreTranslateMessage(MSG* pMsg) override { return CMFCButton::PreTranslateMessage(pMsg); }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg void OnMouseLeave();
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);

private:
    void DrawLook(CDC& dc, const CRect& rect, const CString& caption);
    void DrawPicture(CDC& dc, const CRect& rect, int pictureIndex);
    void Redraw();

    std::map<std::wstring, LOGFONTW> m_fonts;
    std::map<std::wstring, COLORREF> m_colors;
    Gdiplus::Image* m_image { nullptr };
    int m_frames { 0 };
    int m_state { StateNormal };
    int m_selected { 0 };
    int m_tracking { 0 };
    int m_pressed { 0 };
    POINT m_pressPoint { 0, 0 };
    CustomDraw m_customDraw;
    bool m_drawEnabled { true };

    DECLARE_MESSAGE_MAP()
};

}  // namespace Veko::LineKit
