// CDlgVStockSet (template 2003, "添加套利合约"): the three spread editors as the pages of one tab
// control ("国内跨期", "国内跨品种", "复杂套利"), each keeping its entries while another is shown.
// "确定" saves the contract of the current page's editor; when that succeeds, 10000861 "Add" is
// posted and the dialog ends with IDOK, otherwise it stays open. The help mark beside "确定"
// opens help.ini's "ArbitrageAddVStock" page.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxslider.h"
#include "platform/windlg.h"
#include "tools/vstock/DlgVStockSetComplex.h"
#include "tools/vstock/DlgVStockSetDifCycle.h"
#include "tools/vstock/DlgVStockSetDifVariety.h"
#include "tools/vstock/VStockHelpMark.h"

namespace zrtools {

// Posted when a virtual contract was made ("Add") or deleted ("Del").
inline constexpr int MsgVStockChanged = 10000861;

class CDlgVStockSet : public CDialog {
public:
    static constexpr int TemplateId = 2003, TabId = 2034;
    // The pages in tab order.
    enum Page { CyclePage = 0, VarietyPage = 1, ComplexPage = 2 };
    // help.ini's key, and the room its address is read into.
    static constexpr const wchar_t* HelpKey = L"ArbitrageAddVStock";
    static constexpr unsigned HelpUnits = 511;

    explicit CDlgVStockSet(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();

    // The page's editor, once the dialog is made.
    CDialog& Editor(Page page);
    CVStockMgrBase& EditorBase(Page page);
    const VStockHelpMark& HelpMark() const { return m_help; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int page);
    // Grows the tab, and the dialog with it, until the largest editor fits in the page area.
    void FitPagesToEditors();

    CTabCtrl m_tab;
    CDlgVStockSetComplex m_complex;
    CDlgVStockSetDifCycle m_cycle;
    CDlgVStockSetDifVariety m_variety;
    VStockHelpMark m_help;
};

}  // namespace zrtools
