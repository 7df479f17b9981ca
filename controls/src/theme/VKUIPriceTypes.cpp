#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "controls/VKUITradeChoices.h"
#include "controls/VkPriceSpinEdit.h"
#include "controls/VkPriceSpinEdit2.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxstr.h"
#include "sdk/trade/OrderEntry.h"

namespace {

using PriceTypes = std::vector<std::pair<std::wstring, std::wstring>>;

bool IsClass(CWnd* control, const char* name)
{
    const CRuntimeClass* runtime = control->GetRuntimeClass();
    return runtime && runtime->m_lpszClassName && std::strcmp(runtime->m_lpszClassName, name) == 0;
}

bool IsShownWindow(CWnd* control)
{
    return control && ::IsWindow(control->GetSafeHwnd()) && ::IsWindowVisible(control->GetSafeHwnd());
}

// Display names and codes in the order the panels show them.
PriceTypes StockMarketPriceTypes(const CString& exchange)
{
    if (exchange == L"SZSE-A")
        return { { L"最优五档立即成交剩余撤单", L"a" }, { L"立即成交剩余撤单", L"c" }, { L"全部成交否则撤单", L"d" },
                 { L"对方最优价格", L"e" }, { L"本方最优价格", L"f" } };
    return { { L"最优五档立即成交剩余撤单", L"a" }, { L"最优五档立即成交剩余转限价", L"b" } };
}

// Each code under the name the SDK gives it.
PriceTypes NamedPriceTypes(const char* codes)
{
    PriceTypes types;
    for (const char* code = codes; *code; ++code)
        types.emplace_back(PriceTypeName(*code), std::wstring(1, static_cast<wchar_t>(*code)));
    return types;
}

constexpr char ArbitrageCodes[] = "12345de";
constexpr char ShfeOptionCodes[] = "12354jdei";
constexpr char CffexFuturesCodes[] = "123459abcde";
constexpr char CzceFuturesCodes[] = "123456de";
constexpr char ShortLatestFirstCodes[] = "12354";
constexpr char ShortCodes[] = "12345";

void ApplyPriceTypes(CWnd* edit, const char* codes)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!edit) return;
    if (IsClass(edit, "CVkPriceHSpinEdit")) {
        static_cast<CVkPriceHSpinEdit*>(edit)->ResetStrings(NamedPriceTypes(codes));
        return;
    }
    // The upright edit is a horizontal one underneath.
    if (IsClass(edit, "CVkPriceHSpinEdit2") || IsClass(edit, "CVkPriceVSpinEdit2"))
        static_cast<CVkPriceHSpinEdit2*>(edit)->ResetStrings(NamedPriceTypes(codes));
}

// Item data compared as the 32-bit values the callers store.
int FindItemData(CComboBox* combo, int data)
{
    for (int i = 0; i < combo->GetCount(); ++i)
        if (static_cast<int>(combo->GetItemData(i)) == data) return i;
    return CB_ERR;
}

}  // namespace

extern "C" void VKUI_InitStockMarKetPrice(CWnd* control, CString exchange)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!control || !::IsWindow(control->GetSafeHwnd())) return;
    const PriceTypes types = StockMarketPriceTypes(exchange);
    if (IsClass(control, "CComboBox")) {
        auto* combo = static_cast<CComboBox*>(control);
        combo->ResetContent();
        for (const auto& [name, code] : types) combo->SetItemData(combo->AddString(name.c_str()), code[0]);
        combo->SetCurSel(0);
    } else if (IsClass(control, "CVkPriceHSpinEdit")) {
        auto* edit = static_cast<CVkPriceHSpinEdit*>(control);
        edit->Clear();
        edit->ResetStrings(std::unordered_map<std::wstring, std::wstring>(types.begin(), types.end()));
    }
}

extern "C" int VKUI_GetStockMarKetPrice(CWnd* control)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!IsShownWindow(control)) return 0;
    if (IsClass(control, "CComboBox")) {
        auto* combo = static_cast<CComboBox*>(control);
        const int selected = combo->GetCurSel();
        return selected == CB_ERR ? CB_ERR : static_cast<int>(combo->GetItemData(selected));
    }
    if (IsClass(control, "CVkPriceHSpinEdit")) {
        const std::wstring code = static_cast<CVkPriceHSpinEdit*>(control)->GetCurData();
        return code.empty() ? 0 : static_cast<int>(code[0]);
    }
    return 0;
}

extern "C" void VKUI_ChangeStockMarKetPrice(CWnd* control, int code)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!IsShownWindow(control)) return;
    if (IsClass(control, "CComboBox")) {
        auto* combo = static_cast<CComboBox*>(control);
        const int found = FindItemData(combo, code);
        if (found != CB_ERR) combo->SetCurSel(found);
    } else if (IsClass(control, "CVkPriceHSpinEdit")) {
        static_cast<CVkPriceHSpinEdit*>(control)->SetSelByItemData(std::wstring(1, static_cast<wchar_t>(code)));
    }
}

extern "C" void VKUI_InitArbitragePrice(CWnd* edit) { ApplyPriceTypes(edit, ArbitrageCodes); }
extern "C" void VKUI_InitCffexOPrice(CWnd* edit) { ApplyPriceTypes(edit, ArbitrageCodes); }
extern "C" void VKUI_InitDecOPrice(CWnd* edit) { ApplyPriceTypes(edit, ArbitrageCodes); }
extern "C" void VKUI_InitGFEXOPrice(CWnd* edit) { ApplyPriceTypes(edit, ArbitrageCodes); }
extern "C" void VKUI_InitIneFPrice(CWnd* edit) { ApplyPriceTypes(edit, ArbitrageCodes); }
extern "C" void VKUI_InitShfeFPrice(CWnd* edit) { ApplyPriceTypes(edit, ArbitrageCodes); }
extern "C" void VKUI_InitShfeOptionPrice(CWnd* edit) { ApplyPriceTypes(edit, ShfeOptionCodes); }
extern "C" void VKUI_InitCffexFPrice(CWnd* edit) { ApplyPriceTypes(edit, CffexFuturesCodes); }
extern "C" void VKUI_InitCZCEFPrice(CWnd* edit) { ApplyPriceTypes(edit, CzceFuturesCodes); }
extern "C" void VKUI_InitDecFPrice(CWnd* edit) { ApplyPriceTypes(edit, CzceFuturesCodes); }
extern "C" void VKUI_InitDefaultPrice(CWnd* edit) { ApplyPriceTypes(edit, CzceFuturesCodes); }
extern "C" void VKUI_InitGFEXFPrice(CWnd* edit) { ApplyPriceTypes(edit, CzceFuturesCodes); }

extern "C" void VKUI_InitFuturePrice(CWnd* edit, unsigned exchangeCode)
{
    if (!edit) return;
    switch (exchangeCode) {
    case 0: ApplyPriceTypes(edit, ShortCodes); return;
    case '1':
    case '2':
    case '4':
    case '8':
    case '9':
    case 'c':
    case 'e':
    case 'f': ApplyPriceTypes(edit, ArbitrageCodes); return;
    case '7': ApplyPriceTypes(edit, CffexFuturesCodes); return;
    case 'a': ApplyPriceTypes(edit, ShortLatestFirstCodes); return;
    default: ApplyPriceTypes(edit, CzceFuturesCodes); return;
    }
}

extern "C" void VKUI_ChangeHedge(CComboBox* combo, int itemData)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!combo || !::IsWindow(combo->GetSafeHwnd())) return;
    const int found = FindItemData(combo, itemData);
    if (found != CB_ERR) {
        combo->SetCurSel(found);
    } else if (combo->GetCount() > 0) {
        combo->SetCurSel(0);
    }
}
