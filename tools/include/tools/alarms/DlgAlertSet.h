// CDlgAlertSet (template 20002, "预警设置"): every price alarm of the cloud account, oldest
// first by CreateTime, with its contract, limits and whether it fired; from it the user adds,
// modifies, deletes and clears alarms, opens the contract's charts and the fired-alarm list.
// The box "预警时播放声音" decides whether a fired alarm plays its sound. The application
// object keeps the one window; each showing refreshes it, and closing only hides it.
//
// Threads: the user-interface thread, but for OnVekoNotify, which comes on a message-centre
// worker and only posts 40205 so that the refresh runs on the window's thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/CustomCaption2Dlg.h"
#include "controls/StyleListCtrl.h"
#include "controls/VkButton2.h"
#include "controls/VkImageButton2.h"
#include "sdk/window/MsgReceiver.h"
#include "tools/shell/ToolsMakers.h"

namespace zrtools {

class CDlgAlertSet : public CCustomCaption2Dlg, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int TemplateId = 20002;
    static constexpr int ListId = 20000, AddId = 20003, ModifyId = 20004, DeleteId = 20005, ClearId = 20006;
    static constexpr int LogId = 20007, KLineId = 20008, SoundBoxId = 20009, TrendId = 20010, SeparatorId = 20027;
    static constexpr UINT RefreshMsg = 40205, CloudAnswerMsg = 40098;
    // The commands of the window's resource menu.
    static constexpr int LogCommand = 32777, AddCommand = 32778, DeleteCommand = 32779, ClearCommand = 32780;
    static constexpr int CloseCommand = 32781, ButtonRowCommand = 32782;
    // Status icons: not fired / fired, then the same on the selection colour.
    static constexpr int NotFiredIcon = 0, FiredIcon = 1, SelectedIcons = 2;

    explicit CDlgAlertSet(CWnd* parent = nullptr);
    ~CDlgAlertSet() override;

    static const platform::DialogTemplate& Template();
    void Refresh();
    // Plays the first record's sound (a JSON array of alarm records) when the box is ticked.
    void PlayAlarmSound(const Json::Value& alarms);

    CListCtrl& List() { return m_list; }
    const std::vector<Json::Value>& Rows() const { return m_rows; }
    bool ButtonRowShown() const { return m_buttonRow; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void OnSize(UINT type, int cx, int cy) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg LRESULT OnRefreshMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnCloudAnswer(WPARAM id, LPARAM answer);
    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void OnClear();
    afx_msg void OnClearNow();
    afx_msg void OnTrend() { OpenChart(L"VekoTrend"); }
    afx_msg void OnKLine() { OpenChart(L"VekoKLine"); }
    afx_msg void OnLog();
    afx_msg void OnCloseCommand() { OnCancel(); }
    afx_msg void OnButtonRow();
    afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void BuildStatusImages();
    void SetUpList();
    // The selected row, -1 (after the hint for an empty choice when `hint`) when there is none.
    int SelectedRow(bool hint);
    void OpenChart(const wchar_t* type);
    void ShowIcons();
    // "ConditionOrderURL" of the cloud configuration while the cloud account is logged in.
    static std::wstring ConditionOrderAddress();

    CStyleListCtrl2 m_list;
    CImageList m_images;
    CVkImageButton2 m_buttons[7];
    CVkButton2 m_soundBox;
    std::wstring m_address;
    std::multimap<std::wstring, Json::Value> m_loaded;
    std::vector<Json::Value> m_rows;
    std::vector<bool> m_fired;
    bool m_buttonRow { true };
};

// The slot of the application object's alarm settings window.
AlertSetWindow* MakeAlertSetWindow();

}  // namespace zrtools
