// CCustomCaption2Dlg: the second-generation caption dialog. The first generation's frame with
// the second generation's sizes and theme entries (title strip round(31 f), close button
// "关闭按钮2"), three themed rectangular buttons that derived dialogs bind to their own
// controls, and an embedded window that scrolls vertically inside a clipping child dialog
// (CLimitDlg, template 9014) beside a CCustomScrollBar2 (id 1001). The embedded window is the
// caller's; set it before the dialog is created, and place it in the limit dialog. Derived
// dialogs reach the second generation's layout from their own WM_SIZE entry through the
// virtual OnSize; a plain second-generation dialog keeps the first generation's. UI thread only.
#pragma once

#include "controls/CustomCaptionDlg.h"
#include "controls/VkImageButton2.h"

class CCustomScrollBar2;
class CLimitDlg;
struct SCROLLINFO;

class ZRCTRLS_API CCustomCaption2Dlg : public CCustomCaptionDlg {
public:
    static constexpr UINT ScrollBarId = 1001;
    static constexpr UINT LimitTemplateId = 9014;

    CCustomCaption2Dlg(UINT templateId, CWnd* parent);
    ~CCustomCaption2Dlg() override;

    BOOL OnInitDialog() override;
    LRESULT OnThemeChanged(UINT, LPARAM) override;
    // The first generation's layout, then the second's strip and the limit dialog's place.
    virtual void OnSize(UINT type, int cx, int cy);

    void SetEmbedWnd(CWnd* window) { m_pEmbedWnd = window; }
    CWnd* GetEmbedWnd() const { return m_pEmbedWnd; }
    // Makes the limit dialog (hidden) and the scroll bar (hidden) when missing.
    void CreateLimitDlg();
    // Destroys and deletes a limit dialog this dialog made itself, then uses `limit`, which
    // stays the caller's.
    void SetLimitDlg(CLimitDlg* limit);
    CLimitDlg* GetLimitDlg() const { return m_pLimitDlg; }
    // Moves the limit dialog there when it is a window, then OnDlgSizeChanged.
    void SetLimitDlgRect(const RECT& rect);
    // Bar kind 1 (vertical) only: nMax as the total, nPage as the page.
    void SetScrollInfo(int bar, const SCROLLINFO& info, BOOL redraw);
    int GetScrollPosition(int bar) const;
    // Answers 0.
    int SetScrollPosition(int bar, int position);
    // The bar from the present sizes, shown or hidden, not moved.
    void ScrollBar();
    CCustomScrollBar2* GetScrollBar() const { return m_pScrollBar; }
    bool IsScrollNeeded() const { return m_bNeedScroll; }

    // The scroll bar's scroll function: the owner's ScrollBarPosChanged.
    static void CustomScrollBarCallback(CWnd* owner, CCustomScrollBar2* bar, int vertical, int position);
    // Moves the embedded window to -position along the bar's direction.
    void ScrollBarPosChanged(CCustomScrollBar2* bar, int vertical, int position);

protected:
    // Message 40203: 0 without an embedded window or limit dialog; else the bar set from the
    // content and visible heights, and the limit dialog narrowed beside a shown bar; 1.
    afx_msg LRESULT OnDlgSizeChanged(WPARAM, LPARAM);
    afx_msg void OnDestroy();
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

    CVkImageButton2 m_btnRect1;
    CVkImageButton2 m_btnRect2;
    CVkImageButton2 m_btnRect3;
    CWnd* m_pEmbedWnd { nullptr };
    CLimitDlg* m_pLimitDlg { nullptr };
    CCustomScrollBar2* m_pScrollBar { nullptr };
    bool m_bNeedScroll { false };
    bool m_bOwnLimitDlg { false };

private:
    bool IsLimitWindow() const;

    bool m_bLimitNarrowed { false };  // the limit dialog stands narrowed beside the bar
};
