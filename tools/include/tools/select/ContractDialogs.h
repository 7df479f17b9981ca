// The three contract pickers over CContractPicker:
//   CDlgSelect (2005, "选择品种"): several rows selectable; the chosen contract is the last
//     selected row's, or row 0's right after a block was chosen; a typed pick closes it.
//   CDlgSelectStock (20013, "添加"): a click on a row, or a typed pick, closes it and opens the
//     alarm editor for that contract (the spread editor for a virtual one).
//   CDlgSelOvlpStk (3001, "选择商品"): the contracts to lay over a K-line chart and the coordinate
//     mode (0 absolute, 1 relative), kept in "内容窗口.K线.以相对坐标叠加品种" at each radio click.
//
// Threads: the user-interface thread.
#pragma once

#include <optional>

#include "tools/select/ContractPicker.h"

namespace zrtools {

inline constexpr const wchar_t* RelativeOverlayKey = L"内容窗口.K线.以相对坐标叠加品种";

class CDlgSelect : public CContractPicker {
public:
    static constexpr int TemplateId = 2005, CancelId = 20030;
    explicit CDlgSelect(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();
    Veko::STKPTR GetSelectedStock() const { return m_chosen; }

protected:
    void OnRowPicked(int row) override;
    void OnDoubleClick() override { OnOK(); }
    void OnTypedPick(const Veko::STKPTR& stock) override;
    void OnFirstRowShown() override;
    afx_msg void OnCancelButton() { OnCancel(); }
    afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    Veko::STKPTR m_chosen { -1, L"", -1, -1 };
};

class CDlgSelectStock : public CContractPicker {
public:
    static constexpr int TemplateId = 20013;
    explicit CDlgSelectStock(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();
    // Runs the picker, then the editor for what it picked: the editor opens once the picker
    // has gone, not inside its loop.
    INT_PTR DoModal() override;

protected:
    void OnRowPicked(int row) override;
    void OnTypedPick(const Veko::STKPTR& stock) override;

private:
    std::optional<Veko::STKPTR> m_picked;
};

class CDlgSelOvlpStk : public CContractPicker {
public:
    static constexpr int TemplateId = 3001, AbsoluteId = 3120, RelativeId = 3121;
    explicit CDlgSelOvlpStk(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();
    int CoordinateMode() const { return m_mode; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnRowPicked(int row) override;
    void OnDoubleClick() override { OnOK(); }
    void OnTypedPick(const Veko::STKPTR& stock) override;
    afx_msg void OnAbsolute() { StoreMode(0); }
    afx_msg void OnRelative() { StoreMode(1); }
    DECLARE_MESSAGE_MAP()

private:
    void StoreMode(int mode);
    int m_mode { 0 };
};

// The editor for a contract picked in CDlgSelectStock.
void OpenAlarmEditorFor(const Veko::STKPTR& stock);
// The pickers' slots of ToolsMakers.
struct ToolsMakers;
void FillContractPickerSlots(ToolsMakers& makers);

}  // namespace zrtools
