// CDlgProgressBar (template 13003, "DownLoad"): the progress window of one browser download. The
// browser fills its texts, bar and button caption; the window only records the user's pause and
// cancel requests, which the browser reads and clears.
//
// Threads: the user-interface thread.
#pragma once

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"

namespace zrtools {

class CDlgProgressBar : public CDialogEx {
public:
    static constexpr int TemplateId = 13003;
    static constexpr int ProgressId = 13002;
    static constexpr int FileNameId = 13004;
    static constexpr int SpeedId = 13005;
    static constexpr int PauseId = 13006;

    explicit CDlgProgressBar(CWnd* parent = nullptr);

    static const platform::DialogTemplate& Template();
    // Made modeless over `parent`; false when it cannot be made.
    bool CreateBar();

    CProgressCtrl m_progress;
    CStatic m_fileName;
    bool m_pauseRequested { false };
    bool m_cancelRequested { false };

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnPause();
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_parent;
};

}  // namespace zrtools
