// CDrawManageDlg ("画线管理", template 3005): every drawing the manager holds, one grid row each
// (tick, name, type, 显示/隐藏, anchors, code, instrument name, period), filtered by the four
// drop-down lists over the columns. Its commands tick all, delete the ticked drawings, hide,
// show, lock and unlock them, and export them to or import drawings from a ".dt" file; the
// buttons of the last six are hidden but their commands are handled.
//
// The dialog keeps two row lists: all rows, in load order, and the shown rows, the grid's rows
// in grid order. Typed names and 显示/隐藏 texts reach only these records, never the drawings;
// a row ticked under one filter stays ticked under the next.
//
// User-interface thread only; run modally by LineKitMgr::ShowManageDialog.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/toolbar/DrawManageRows.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxmsg.h"

class CGridCtrl;
class CComboBox;

namespace Veko::LineKit {

class CDrawManageDlg : public CDialog {
public:
    enum {
        IDD = 3005,
        IDC_GRID = 3114,
        IDC_TICK_ALL = 3115,
        IDC_DELETE = 3116,
        IDC_TYPE_FILTER = 3117,
        IDC_STATE_FILTER = 3118,
        IDC_NAME_FILTER = 3119,
        IDC_HIDE = 3120,
        IDC_SHOW = 3121,
        IDC_LOCK = 3122,
        IDC_NAME_LABEL = 3123,
        IDC_UNLOCK = 3124,
        IDC_CODE_FILTER = 3125,
        IDC_ANCHOR_LABEL = 3126,
        IDC_PAGE_LABEL = 3127,
        IDC_EXPORT = 3128,
        IDC_IMPORT = 3129,
    };
    static constexpr int ColumnCount = 8;
    static constexpr COLORREF FrameColor = 0xD8D8D8;
    static constexpr COLORREF BodyColor = 0xE6E6E6;
    static constexpr COLORREF LabelColor = 0x585858;

    CDrawManageDlg();
    ~CDrawManageDlg() override;

    // Fills all rows and the shown rows from the manager; whether there is any.
    bool LoadRows();
    const std::vector<DrawManageRow>& AllRows() const { return m_allRows; }
    const std::vector<DrawManageRow>& ShownRows() const { return m_shownRows; }
    CGridCtrl& Grid() { return *m_grid; }
    // The template, shared by every dialog.
    static const platform::DialogTemplate& Template();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTickAll();
    afx_msg void OnDelete();
    afx_msg void OnHide() { SetTickedHidden(true); }
    afx_msg void OnShow() { SetTickedHidden(false); }
    afx_msg void OnLock() { SetTickedLocked(true); }
    afx_msg void OnUnlock() { SetTickedLocked(false); }
    afx_msg void OnExport();
    afx_msg void OnImport();
    afx_msg void OnTypeFilter() { Filter(IDC_TYPE_FILTER); }
    afx_msg void OnStateFilter() { Filter(IDC_STATE_FILTER); }
    afx_msg void OnCodeFilter() { Filter(IDC_CODE_FILTER); }
    afx_msg void OnNameFilter() { Filter(IDC_NAME_FILTER); }
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);

private:
    void ConfigureGrid(int rows);
    void FillGrid(const std::vector<DrawManageRow>& rows);
    void FillFilterBoxes();
    void ReadGridBack();
    void Filter(int boxId);
    bool IsGridTicked(int row) const;
    void SetGridTicked(int row, bool ticked);
    // Each shown row whose check cell is ticked: its flag set, and `change` run on its drawing.
    void ChangeTicked(const std::function<void(LineKitMgr&, const std::wstring&, DrawManageRow&, int)>& change);
    void SetTickedHidden(bool hidden);
    void SetTickedLocked(bool locked);
    // The ".dt" file the user picks; empty when cancelled.
    std::wstring ChooseExchangeFile();
    int Ask(const std::wstring& text, const wchar_t* caption, UINT type);
    CComboBox* Box(int id);

    std::vector<DrawManageRow> m_allRows;
    std::vector<DrawManageRow> m_shownRows;
    std::unique_ptr<CGridCtrl> m_grid;

    DECLARE_MESSAGE_MAP()
};

}  // namespace Veko::LineKit
