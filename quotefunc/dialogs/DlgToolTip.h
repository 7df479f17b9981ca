// CDlgToolTip (template 4010): the borderless child of the report's grid that shows the full
// text of a cell too narrow for it. Lines end with "\r\n"; a rest after the last one is not
// shown. The tip never keeps the focus.
//
// User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afxdlgs.h"

namespace zrfunc {

class CDlgToolTip : public CDialog {
public:
    static constexpr UINT TemplateId = 4010;

    CDlgToolTip();
    ~CDlgToolTip() override;

    // Shows the text above the point (the parent's client coordinates), which then names the
    // place just above the tip; the shown text again leaves the tip where it is; an empty
    // text hides it.
    void ShowTip(const std::wstring& text, POINT& point);
    // The text's size in pixels with the margins; sets the line height.
    SIZE MeasureText();

    std::wstring m_strText;
    HFONT m_hFont { nullptr };
    RECT m_rcClient {};
    int m_nLineHeight { 0 };
    int m_bShown { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::wstring> Lines() const;
    void PaintTip();
};

}  // namespace zrfunc
