// CDlgAlertList (template 20003, "预警列表"): the alarms that fired (status "24" or "25"), newest
// first by UpdateTime, with the contract's name, the time and the reason. From it the user
// stops the sound, opens an alarm's chart or goes to the settings. The application object keeps
// the one instance; each showing refreshes it, and closing only hides it.
//
// Threads: the user-interface thread.
#pragma once

#include <vector>

#include "controls/CustomCaption2Dlg.h"
#include "controls/StyleListCtrl.h"
#include "controls/VkImageButton2.h"
#include "sdk/window/MsgReceiver.h"
#include "tools/shell/ToolsMakers.h"

namespace zrtools {

class CDlgAlertList : public CCustomCaption2Dlg, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int TemplateId = 20003;
    static constexpr int ListId = 20001, HintId = 20028;
    static constexpr int StopSoundId = 20002, TrendId = 20004, KLineId = 20008, SettingsId = 20005, CloseId = 9014;

    explicit CDlgAlertList(CWnd* parent = nullptr);
    ~CDlgAlertList() override;

    static const platform::DialogTemplate& Template();
    void Refresh();
    CListCtrl& List() { return m_list; }
    const std::vector<Json::Value>& Rows() const { return m_rows; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    afx_msg void OnSizeMessage(UINT type, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    afx_msg void OnStopSound();
    afx_msg void OnTrend();
    afx_msg void OnKLine();
    afx_msg void OnSettings();
    afx_msg void OnClose();
    afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The record of the selected, focused row; null (with the question for an empty choice)
    // when there is none.
    const Json::Value* SelectedAlarm();
    void OpenChart(const wchar_t* type);

    CStyleListCtrl2 m_list;
    CVkImageButton2 m_buttons[5];
    CFont m_hintFont;
    std::vector<Json::Value> m_rows;
};

// The slot of the application object's alarm list.
AlertListWindow* MakeAlertListWindow();

}  // namespace zrtools
