// Answers every message box of the test with OK and keeps its caption, the program attended
// meanwhile (an unattended run shows no box that could gate an order).
#pragma once

#include <string>
#include <vector>

#include "controls/DlgVkMsgBox.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace zrfunctest {

class OkAnsweredBoxes {
public:
    OkAnsweredBoxes()
    {
        namespace hl = platform::headless;
        hl::SetUnattended(false);
        spy = hl::AddMessageSpy([this](const hl::SpyRecord& r) {
            if (r.message != WM_KICKIDLE || r.lParam != 0) return;
            if (auto* box = dynamic_cast<CDlgVkMsgBox*>(CWnd::FromHandlePermanent(r.hwnd))) {
                CString caption;
                box->GetWindowText(caption);
                captions.push_back(caption.GetString());
                box->PostMessage(WM_COMMAND, MAKEWPARAM(CDlgVkMsgBox::IdOk, BN_CLICKED), 0);
            }
        });
    }
    ~OkAnsweredBoxes()
    {
        platform::headless::RemoveMessageSpy(spy);
        platform::headless::SetUnattended(unattended);
    }
    OkAnsweredBoxes(const OkAnsweredBoxes&) = delete;
    OkAnsweredBoxes& operator=(const OkAnsweredBoxes&) = delete;

    std::vector<std::wstring> captions;

private:
    bool unattended { platform::headless::IsUnattended() };
    int spy { 0 };
};

}  // namespace zrfunctest
