// CDlgVStockRelativeVariety (template 2004, "品种关联"): the varieties related to one variety, in
// the user's order, edited as list rows and written back whole to
// "Cfg/ArbitrageCfg/RelativeVStcok.json" by "确定". The opener sets the current variety first.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"

namespace zrtools {

class CDlgVStockRelativeVariety : public CDialog {
public:
    static constexpr int TemplateId = 2004;
    static constexpr int CurrentId = 2050, ListId = 2001, AddTextId = 2011;
    static constexpr int AddId = 2056, DeleteId = 2053, UpId = 2054, DownId = 2055;

    explicit CDlgVStockRelativeVariety(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();
    void SetCurrentVariety(const std::wstring& key) { m_current = key; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnCurrentChanged();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnUp() { MoveSelected(-1); }
    afx_msg void OnDown() { MoveSelected(1); }
    DECLARE_MESSAGE_MAP()

private:
    void InsertRow(const std::wstring& key);
    void MoveSelected(int step);
    std::wstring ComboText(CComboBox& combo) const;

    std::wstring m_current;
    CComboBox m_currentCombo;
    CComboBox m_addCombo;
    CListCtrl m_list;
};

}  // namespace zrtools
