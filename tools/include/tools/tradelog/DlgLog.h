// CDlgLog (template 1001): one page of the trade log, a report list of time-stamped lines
// ("时间" 140 pixels, "信息内容" 600). A page never holds more than 5000 rows: the 5001st row
// starts a fresh list. Its context menu on a row clears the list (998), shows the row's whole
// text (997) or exports the page as CSV (999); a double click shows the row's text.
//
// Threads: the user-interface thread.
#pragma once

#include <optional>
#include <string>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

namespace zrtools {

class CDlgLog : public CDialogEx {
public:
    static constexpr int TemplateId = 1001;
    static constexpr int ListId = 1000;
    static constexpr int RowLimit = 5000;
    static constexpr UINT ClearCommand = 998;
    static constexpr UINT ShowCommand = 997;
    static constexpr UINT ExportCommand = 999;

    static const platform::DialogTemplate& Template();
    // A child page of `parent` with the control id.
    bool CreatePage(CWnd* parent, UINT id);

    // Appends one row: the time given, else the stamp now. With `store` and a meta
    // {"EAccount", "Type"} the line goes to today's day file too.
    void AddRow(const std::optional<std::wstring>& time, const Json::Value& meta, bool store, const std::wstring& text);
    void ClearRows();
    void ShowRowText();
    void ExportCsv();

    // The page's CSV text: the header "时间,信息内容," then each row on its own line, no line end
    // after the last; nothing is quoted.
    std::wstring CsvText() const;
    int RowCount() const { return m_rowCount; }
    CListCtrl& List() { return m_list; }
    const std::wstring& RememberedText() const { return m_remembered; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnListRightClick(NMHDR* header, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg void OnClear();
    afx_msg void OnShow();
    afx_msg void OnExport();
    DECLARE_MESSAGE_MAP()

private:
    // The row under the pointer, -1 when none.
    int RowUnderCursor() const;

    CListCtrl m_list;
    int m_rowCount { 0 };
    std::wstring m_remembered;
};

}  // namespace zrtools
