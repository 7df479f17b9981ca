// CDlgAnyCycle (template 3004): asks for the length of an any-minute or any-day K-line cycle.
// The caller sets the cycle name before the dialog runs and reads the value after OK; the
// value is the edit's text exactly as typed (the caller decides what an empty one means).
//
// User-interface thread only.
#pragma once

#include <string>

#include "platform/afx/afxdlgs.h"

namespace zrfunc {

class CDlgAnyCycle : public CDialogEx {
public:
    static constexpr UINT TemplateId = 3004;
    enum ControlId : int { IdValue = 3015, IdPrompt = 3016 };

    CDlgAnyCycle();

    BOOL OnInitDialog() override;

    // "KLine_AnyMin" asks for minutes; any other name for days.
    std::wstring m_cycle;
    // "1" until a run ends with OK; shown again by the next run.
    std::wstring m_value { L"1" };

protected:
    void OnOK() override;
};

}  // namespace zrfunc
