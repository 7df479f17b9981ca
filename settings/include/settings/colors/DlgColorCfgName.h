// CDlgColorCfgName: the small modal dialog "颜色配置" that asks the colour page for a new scheme's
// name ("自定义方案名称"); it starts with the given name selected.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxwin.h"
#include "platform/windlg.h"

namespace zrconfig {

class CDlgColorCfgName : public CDialogEx {
public:
    static constexpr UINT TemplateId = 12012;
    static constexpr int NameId = 12064;

    explicit CDlgColorCfgName(CWnd* parent = nullptr) : CDialogEx(TemplateId, parent) {}

    static platform::DialogTemplate Template();

    std::wstring initialName { L"自定义" };
    std::wstring resultName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

}  // namespace zrconfig
