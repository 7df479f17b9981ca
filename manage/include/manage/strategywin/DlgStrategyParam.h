// DlgStrategyParam: "     策略参数", the modal editor of one instance's parameters: a caption
// (2500 + n) and an edit box (2600 + n) per parameter with "Value" or "String", 60 × 20 pixels
// each, left to right from (20, 40), lines 40 pixels apart, a parameter's "Cr" starting a new
// line; a scroll bar (8000) when the rows end below 160. OK writes each box back
// (ModifyParam, then the instance's record to the store) and stops, the dialog left open, at
// the first empty box.
//
// UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "manage/strategywin/StrategyDialogFrame.h"
#include "platform/afx/afxctrls.h"

namespace Veko::Strategy {

class DlgStrategyParam : public CStrategyDialogFrame {
public:
    struct Record {
        int id { 0 };
        int x { 0 };
        int y { 0 };
        std::wstring paramId;
        std::wstring kind;  // "STATIC" or "EDIT"
    };
    static constexpr int ScrollBarId = 8000;

    explicit DlgStrategyParam(CWnd* parent = nullptr);
    ~DlgStrategyParam() override;

    void SetStgyId(std::wstring stgyId) { m_stgyId = std::move(stgyId); }
    const std::vector<Record>& Records() const { return m_records; }
    int CursorY() const { return m_y; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    void BuildRows();
    void AddControl(const wchar_t* className, int base, const std::wstring& text, DWORD style, const Json::Value& item,
                    const wchar_t* kind, bool dialogFont);
    std::wstring EditTextOf(const std::wstring& paramId) const;

    std::wstring m_stgyId;
    int m_counter { 0 };
    int m_x { 20 };
    int m_y { 40 };
    std::vector<Record> m_records;
    std::map<int, std::unique_ptr<CWnd>> m_controls;
    std::unique_ptr<CScrollBar> m_scrollBar;
};

}  // namespace Veko::Strategy
