// CDlgVStockModifyName (template 2006, "修改套利合约名称"): asks for a virtual contract's new name.
// The opener presets the name; "确定" takes the edit's text as typed (blanks count) unless it is
// empty ("名称不能设置为空！", the dialog stays open).
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxdlgs.h"
#include "platform/windlg.h"

namespace zrtools {

class CDlgVStockModifyName : public CDialog {
public:
    static constexpr int TemplateId = 2006, NameEditId = 4002;
    static constexpr const wchar_t* Caption = L"修改套利合约名称";

    explicit CDlgVStockModifyName(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();

    void SetName(const std::wstring& name) { m_name = name; }
    const std::wstring& GetName() const { return m_name; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring m_name;
};

}  // namespace zrtools
