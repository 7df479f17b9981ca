// CDlgNewFunction (template 20025): the new-function introduction, a borderless picture show over
// the work area. It pages through the theme's pictures "新功能介绍图片1" … with its previous and
// next buttons, and a click on a page that has a link ("新功能介绍图片链接", member "图N")
// opens that address.
//
// Threads: the user-interface thread, in its modal loop.
#pragma once

#include <string>

#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"
#include "tools/dialogs/VekoButton.h"

namespace Gdiplus {
class Bitmap;
}

namespace zrtools {

class CDlgNewFunction : public CDialogEx {
public:
    static constexpr int TemplateId = 20025;
    static constexpr int CloseId = 9014;
    static constexpr int LeftId = 20043;
    static constexpr int RightId = 20016;
    static constexpr int EnterId = 20044;

    CDlgNewFunction();

    static const platform::DialogTemplate& Template();
    // The show as a modeless window, for tests; DoModal runs it as the instruction does.
    bool CreateShow();

    int Page() const { return m_page; }
    int PageCount() const { return m_pageCount; }
    const std::wstring& Link() const { return m_link; }
    Gdiplus::Bitmap* Picture() const { return m_picture; }
    CVekoButton& Button(int id);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnLeft();
    afx_msg void OnRight();
    afx_msg void OnCloseClicked();
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage();
    void PlaceButtons();

    int m_page { 1 };
    int m_pageCount { 0 };
    Json::Value m_links;
    Gdiplus::Bitmap* m_picture { nullptr };
    std::wstring m_link;
    CVekoButton m_close;
    CVekoButton m_previous;
    CVekoButton m_next;
    CVekoButton m_enter;
    bool m_modeless { false };
};

// Runs the introduction modally (the instruction "NewFunction").
void RunNewFunction();

}  // namespace zrtools
