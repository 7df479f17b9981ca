// CDlgOptStgyTip: the plain tip window that the system strategy panel shows over a resting
// template: light yellow, a black frame and the "\r\n"-ended lines of its text in "Tahoma" 15
// (text after the last "\r\n" is neither measured nor drawn). A pop-up without a parent made from
// a copy of template 4010; it never takes the focus. UI thread only.
#pragma once

#include <string>

#include "platform/afx/afxdlgs.h"

namespace zrfunc::stgy {

class CDlgOptStgyTip : public CDialogEx {
public:
    static constexpr UINT TemplateId = 4010;
    static constexpr COLORREF Ground = 0xE7FFFF;

    CDlgOptStgyTip();
    ~CDlgOptStgyTip() override;

    // A pop-up copy of the template, made without a parent.
    BOOL CreateTip();
    // A new text is measured and shown above the point; the same text does nothing; an empty
    // one hides a shown tip.
    void ShowTip(const std::wstring& tipText, POINT point);
    // The lines' widest extent + 5 and their heights + 2.
    SIZE Measure();

    std::wstring text;
    int lineHeight { 0 };
    HFONT font {};
    bool shown { false };
    RECT client {};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc) const;
};

}  // namespace zrfunc::stgy
