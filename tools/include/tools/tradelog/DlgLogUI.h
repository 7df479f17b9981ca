// CDlgLogUI (template 1000): the tabbed trade log, five CDlgLog pages under a tab strip
// (全部日志, 交易日志, 条件单日志, 止盈止损单日志, 历史日志), the date picker of the history page and
// three buttons that have the frame hide, maximise or pop out the "LogUI" area holding it.
// An entry of type 0 goes to 全部日志 only, and is stored; types 1 to 3 go to 全部日志 and to their
// own page, stored once through the latter; other types nowhere. 历史日志 shows the day the picker
// names, read back from the day files.
//
// Threads: the user-interface thread.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "controls/CustomTab.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"
#include "tools/tradelog/DlgLog.h"

namespace zrtools {

class CDlgLogUI : public CDialogEx {
public:
    static constexpr int TemplateId = 1000;
    static constexpr int TabId = 1001;
    static constexpr int HideButtonId = 1003;
    static constexpr int MaximizeButtonId = 1004;
    static constexpr int PopupButtonId = 1005;
    static constexpr int PickerId = 1006;
    static constexpr int PageCount = 5;
    static constexpr int HistoryPage = 4;

    static const platform::DialogTemplate& Template();
    // The dialog as a child of `parent`; false when it could not be made.
    bool CreateIn(CWnd* parent);

    void AddLogEntry(int type, const std::optional<std::wstring>& time, const Json::Value& account,
                     const std::wstring& text);
    void LoadHistory();
    void ClearPages();

    CDlgLog& Page(int index) { return m_pages[static_cast<std::size_t>(index)]; }
    CCustomTab& Tab() { return m_tab; }
    CDateTimeCtrl& Picker() { return m_picker; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTabSelected(NMHDR* header, LRESULT* result);
    afx_msg void OnDateChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnHide();
    afx_msg void OnMaximize();
    afx_msg void OnPopup();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int index);
    void Layout();
    // The frame's instruction for the "LogUI" area; false without the instruction service.
    bool RunFrameInstruction(const wchar_t* name);

    CCustomTab m_tab;
    std::array<CDlgLog, PageCount> m_pages;
    CDateTimeCtrl m_picker;
    CButton m_hideButton;
    CButton m_maximizeButton;
    CButton m_popupButton;
    bool m_maximized { false };
    bool m_poppedOut { false };
};

}  // namespace zrtools
