// CDlgOptStgySetName: "期权策略名称", the modal dialog of template 5005 that asks for a custom
// strategy's name before it is saved. It ends with OK only with a name that is not empty; a
// name of blanks is taken as typed. UI thread only.
#pragma once

#include <string>

#include "platform/afx/afxdlgs.h"

namespace zrfunc::stgy {

class CDlgOptStgySetName : public CDialogEx {
public:
    static constexpr UINT TemplateId = 5005;
    static constexpr UINT NameId = 4036;

    explicit CDlgOptStgySetName(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Set before DoModal, read after it ended with OK.
    std::wstring name;
};

}  // namespace zrfunc::stgy
