// CDlgVStockList (template 2000, "自设套利"): the user's virtual contracts as the manager
// ("Veko.Platform.Service.VStockMgrSvc2") lists them, with their formula, the ratio of their
// legs and the legs; "添加" runs the add dialog, "修改" (or a double click) renames the selected
// contract, "删除" deletes it after a question whose default is No, and takes it out of the
// spread block CUSTOM_BLOCK_DEF_ARBI. Spreads the system defines are not deleted. The help mark
// beside "删除" opens help.ini's "ArbitrageManager" page. Without the manager the list is empty
// and "修改" and "删除" do nothing.
//
// Threads: the user-interface thread; the services are called synchronously.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "tools/vstock/VStockHelpMark.h"

namespace Veko::Interface {
struct VStockLeg;
}

namespace zrtools {

class CDlgVStockList : public CDialog {
public:
    static constexpr int TemplateId = 2000, ListId = 2001, AddId = 20029, RenameId = 2036, DeleteId = 2037;
    static constexpr int ColumnCount = 7;
    static constexpr const wchar_t* HelpKey = L"ArbitrageManager";
    static constexpr unsigned HelpUnits = 512;

    explicit CDlgVStockList(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();

    // Rebuilds the rows from the manager's list.
    void FillList();
    const std::vector<Veko::STKPTR>& Rows() const { return m_rows; }
    const VStockHelpMark& HelpMark() const { return m_help; }

protected:
    BOOL OnInitDialog() override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT, CPoint point);
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnRename();
    afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
    std::vector<Veko::STKPTR> m_rows;
    VStockHelpMark m_help;
};

// The tools' "VStockMgrUISet": the list run modally, its result unread.
void RunVStockList();

// The list's formula: upper case, every "V_FOREX_" taken out.
std::wstring VStockListFormula(const Json::Value& definition);
// "%g" of the quantities joined by ":" for two to four legs; empty otherwise.
std::wstring VStockRatioText(const std::vector<Veko::Interface::VStockLeg>& legs);

}  // namespace zrtools
