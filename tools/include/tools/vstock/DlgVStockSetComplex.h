// CDlgVStockSetComplex (template 2001, the add dialog's "复杂套利" tab): two to four legs A to D,
// each a contract picked through CDlgSelect with direction and quantity and its live market value,
// a free formula that may name exchange rates, the name and the reverse-open flag.
//
// Threads: the user-interface thread; the leg subscriber only posts WM_VSTOCK_LEG_QUOTE.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "tools/vstock/VStockLegQuotes.h"
#include "tools/vstock/VStockMgrBase.h"

namespace zrtools {

class CDlgVStockSetComplex : public CDialog, public CVStockMgrBase {
public:
    static constexpr int TemplateId = 2001;
    static constexpr int FormulaId = 2026, NameId = 2027, ReverseId = 2031;
    // The controls of one leg row.
    struct LegIds {
        int box, code, pick, direction, quantity, spin, value;
        const wchar_t* label;
    };
    static constexpr std::array<LegIds, 4> Legs { {
        { 2005, 2038, 2040, 2041, 2013, 20042, 2045, L"第一腿 A" },
        { 2006, 2039, 2003, 2042, 2015, 2016, 2046, L"第二腿 B" },
        { 2007, 2017, 2004, 2043, 2044, 2020, 2047, L"第三腿 C" },
        { 2008, 2021, 2022, 2023, 2024, 2025, 2048, L"第四腿 D" },
    } };

    CDlgVStockSetComplex();
    ~CDlgVStockSetComplex() override;
    // Made as a child of the add dialog (CreateIndirect with Template()).
    static const platform::DialogTemplate& Template();

    std::vector<VStockLegEntry>& CollectLegs() override;
    std::wstring GetVStockName() override;
    std::wstring GetExpress() override;
    std::wstring GetVStockType() override { return L"复杂套利"; }
    std::wstring GetReverseOpen() override;

    // The leg's contract, as a pick gives it (tests and the pick's end).
    void SetLegContract(int leg, const Veko::STKPTR& picked);
    const Veko::STKPTR& LegKey(int leg) const { return m_keys[static_cast<std::size_t>(leg)]; }
    void UpdateLegValue(int leg);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    // The legs' buttons and edits, whose ids are not one range.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnLegQuote(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void PickLegContract(int leg);
    void ResolveCodeEdit(int leg);

    std::array<Veko::STKPTR, 4> m_keys;
    std::array<CComboBox, 4> m_directions;
    Veko::Utility::Handle<VStockLegSubscriber> m_subscriber;
};

// The formula as stored: upper case, the first rate name of `rates` (in member order) that it
// holds prefixed by "V_FOREX_" wherever it stands.
std::wstring ComplexFormula(const std::wstring& typed, const Json::Value& rates);

}  // namespace zrtools
