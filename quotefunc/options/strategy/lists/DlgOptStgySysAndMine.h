// CDlgOptStgySysAndMine: the strategy catalogue panel on the left of the strategy dialog. Its
// tabs "基本策略" (the system strategy panel) and "我的策略" (a tree of "自定义策略", data 0, and
// "自选策略", data 1) choose what the dialog shows; every change goes to the parent as one
// command, WM_COMMAND with 10005 | (1 << 16) and the panel's window, sent: on a tab change, on the
// tree's TVN_SELCHANGED and on the system panel's click notice. A child dialog of template 5001.
// UI thread only.
#pragma once

#include "options/strategy/lists/DlgOptStgySys.h"
#include "options/strategy/lists/TabStrip.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"

namespace zrfunc::stgy {

class CDlgOptStgySysAndMine : public CDialog {
public:
    static constexpr UINT TemplateId = 5001;
    static constexpr UINT TreeId = 10005;
    static constexpr int SystemTab = 0;
    static constexpr int MineTab = 1;

    CDlgOptStgySysAndMine();
    ~CDlgOptStgySysAndMine() override;

    BOOL Create(CWnd* parent);
    void ApplyColours();
    // The tree's selected item data, -1 without a selection.
    int SelectedTreeData() const;

    CTabStrip tabStrip;
    CDlgOptStgySys systemList;
    CTreeCtrl tree;
    int hitTab { 0 };
    int currentTab { 0 };
    int notifyId { static_cast<int>(TreeId) };

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void Tell();
};

}  // namespace zrfunc::stgy
