// CDlgShowContent (template 1002, "日志内容"): one trade log line in full, in a read-only edit that
// wraps at its width. Run modally by the log pages.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"

namespace zrtools {

class CDlgShowContent : public CDialogEx {
public:
    static constexpr int TemplateId = 1002;
    static constexpr int EditId = 1002;

    CDlgShowContent(std::wstring text, CWnd* parent);

    static const platform::DialogTemplate& Template();
    CEdit& Edit() { return m_edit; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceEdit();

    CEdit m_edit;
    std::wstring m_text;
};

}  // namespace zrtools
