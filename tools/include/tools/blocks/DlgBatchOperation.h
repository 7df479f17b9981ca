// CDlgBatchOperation (20017, "批量操作"): the given contracts with a check box each, in an
// owner-drawn list laid over the frame 20040. "加入到板块" ends with OK (the caller reads the
// checked contracts); for the self-selected and the recently viewed block "批量删除" removes the
// checked contracts from that block at once, saves, sends 10000804 and keeps the dialog open.
//
// The check box's size comes from the skin "批量操作" of "报价界面", read at every
// construction into process-wide metrics (13 pixels, scaled, without the skin).
//
// Threads: the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "controls/VkOwnerDrawList.h"
#include "platform/afx/afxdlgs.h"
#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace zrtools {

struct BatchRow {
    int checked { 0 };
    std::wstring Name;
    std::wstring BRCode;
    Veko::STKPTR key;
};

// The check area's size as the skin gives it.
struct BatchCheckMetrics {
    int width { 0 };
    int height { 0 };
};
const BatchCheckMetrics& GetBatchCheckMetrics();

class CDlgBatchOperation : public CDialogEx {
public:
    static constexpr int TemplateId = 20017, FrameId = 20040, RowListId = 263;
    static constexpr int AddToBlockId = 20029, DeleteId = 20005, CheckAllId = 20030, UncheckAllId = 20031,
                         InvertId = 20032, CloseId = 9014;

    explicit CDlgBatchOperation(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();

    // A JSON array is copied; any other value is ignored.
    void SetStocks(const Json::Value& stocks);
    void SetCaption(const std::wstring& caption) { m_caption = caption; }
    void SetBlockID(const std::wstring& id) { m_blockId = id; }
    Json::Value GetCheckedStocks() const { return m_checked; }

    const std::vector<BatchRow>& Rows() const { return m_rows; }
    CVkOwnerDrawList& RowList() { return m_rowList; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnAddToBlock() { OnOK(); }
    afx_msg void OnClose9014() { OnCancel(); }
    afx_msg void OnCheckAll() { SetChecks([](int) { return 1; }); }
    afx_msg void OnUncheckAll() { SetChecks([](int) { return 0; }); }
    afx_msg void OnInvert() { SetChecks([](int checked) { return checked ? 0 : 1; }); }
    afx_msg void OnBatchDelete();
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    bool DeletesFromBlock() const;
    void LoadRows();
    void UpdateChecked();
    void OnRowClicked();
    template <class Change>
    void SetChecks(Change change)
    {
        for (BatchRow& row : m_rows) row.checked = change(row.checked);
        UpdateChecked();
        m_rowList.Invalidate(TRUE);
    }
    static void DrawCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd* owner, void* user,
                         CVkOwnerDrawList* list);

    Json::Value m_stocks { Json::arrayValue };
    std::vector<BatchRow> m_rows;
    Json::Value m_checked { Json::arrayValue };
    std::wstring m_blockId;
    std::wstring m_caption;
    CVkOwnerDrawList m_rowList;
};

}  // namespace zrtools
