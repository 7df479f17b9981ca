// CDlgOptStgyOrderInsert: the order strip under the strategy dialog's order list, a child dialog
// of template 5001 with "帮助", "清空", "加入自选" and "下单" and the count input "份数". The
// buttons tell the parent by SendMessage: "下单" 2025 with 0, "清空" 2026 with 4, "加入自选" 2028
// with 5; "帮助" opens the help page of Cfg/help/help.ini, section "HELP", key "OptionStrategy"
// (web addresses only). UI thread only.
#pragma once

#include <string>

#include "controls/VKColorButton.h"
#include "options/strategy/widgets/SpinEdit.h"
#include "platform/afx/afxdlgs.h"

namespace zrfunc::stgy {

class CDlgOptStgyOrderInsert : public CDialog {
public:
    static constexpr UINT TemplateId = 5001;
    static constexpr UINT HelpId = 4020;
    static constexpr UINT ClearId = 4021;
    static constexpr UINT FavouriteId = 4022;
    static constexpr UINT OrderId = 4023;
    static constexpr UINT OrderMsg = 2025;
    static constexpr UINT ClearMsg = 2026;
    static constexpr UINT FavouriteMsg = 2028;

    CDlgOptStgyOrderInsert();
    ~CDlgOptStgyOrderInsert() override;

    BOOL Create(CWnd* parent);
    BOOL OnInitDialog() override;
    // The count input's leading whole number, 0 when it starts with none.
    int GetOrderCount() const;
    void ApplyOrderStripColours();
    // The help page's address as the help file gives it (the product's page without one).
    static std::wstring HelpAddress();

    CSpinEdit count { 1, CSpinEdit::WholeNumbers, 1, nullptr };
    CVKColorButton help;
    CVKColorButton clear;
    CVKColorButton favourite;
    CVKColorButton order;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnHelpPressed();
    afx_msg void OnClearPressed();
    afx_msg void OnFavouritePressed();
    afx_msg void OnOrderPressed();
    DECLARE_MESSAGE_MAP()

private:
    int CountLabelWidth();
    void Tell(UINT message, WPARAM what);
};

}  // namespace zrfunc::stgy
