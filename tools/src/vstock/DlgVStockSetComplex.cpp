/*
 * Builds an arbitrage contract from up to four legs and a typed price formula. Each leg pairs a
 * checkbox, code, direction and quantity with an entry in m_keys, which holds the contract that
 * the code text stands for; picking a contract or changing the code edit updates the key,
 * subscribes to its quotes and recomputes the leg's market value. Quote messages reach the window
 * through m_subscriber and refresh the values. For saving, CollectLegs, GetVStockName, GetExpress
 * and GetReverseOpen read the controls.
 */
#include "tools/vstock/DlgVStockSetComplex.h"

#include <cwctype>

#include "controls/VKUIFunctions.h"
#include "platform/commctrl.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "tools/select/ContractDialogs.h"
#include "tools/vstock/VStockConfig.h"

namespace zrtools {

namespace {

constexpr wchar_t ForexRateAddress[] = L"jpath://KRLT/Veko/System/Quote/ForexRate";
constexpr wchar_t RatePrefix[] = L"V_FOREX_";

std::wstring AsciiUpper(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

Json::Value MappedOptions()
{
    Json::Value options(Json::objectValue);
    options[L"MapSvrVStock"] = true;
    return options;
}

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> ComplexQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace

// Marks a currency rate in the formula with RatePrefix. With a rate member named USDCNY,
// "usdcny*2+1" becomes "USDCNY*2+1" and then "V_FOREX_USDCNY*2+1". The function returns at the
// first member whose name occurs, with every occurrence of that name prefixed; a formula without
// rate names, or rates that are no object, gives just the upper-cased text.
std::wstring ComplexFormula(const std::wstring& typed, const Json::Value& rates)
{
    const std::wstring formula = AsciiUpper(typed);
    if (!rates.isObject()) return formula;
    for (auto member = rates.begin(); member != rates.end(); ++member) {
        const std::wstring name = AsciiUpper(member.name());
        if (name.empty() || formula.find(name) == std::wstring::npos) continue;
        std::wstring out;
        std::size_t from = 0;
        // The search runs over formula while the result grows in out, so an inserted prefix and
        // name are not found again.
        for (std::size_t at = formula.find(name); at != std::wstring::npos; at = formula.find(name, from)) {
            out += formula.substr(from, at - from) + RatePrefix + name;
            from = at + name.size();
        }
        return out + formula.substr(from);
    }
    return formula;
}

BEGIN_MESSAGE_MAP(CDlgVStockSetComplex, CDialog)
    ON_MESSAGE(WM_VSTOCK_LEG_QUOTE, OnLegQuote)
END_MESSAGE_MAP()

CDlgVStockSetComplex::CDlgVStockSetComplex() : m_subscriber(new VStockLegSubscriber)
{
    // A negative MarketID marks a leg without a contract. SetLegContract and ResolveCodeEdit test
    // for it, so a key once set is not replaced by an unresolved one.
    m_keys.fill(Veko::STKPTR(-1, L"", -1, -1));
}

CDlgVStockSetComplex::~CDlgVStockSetComplex()
{
    // The window handle is withdrawn first, so that the subscriber no longer holds it when the
    // dialog goes away.
    m_subscriber->SetWindow(HWND());
    m_subscriber->Unsubscribe();
}

const platform::DialogTemplate& CDlgVStockSetComplex::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 414, 249, WS_CHILD | DS_SETFONT | DS_CONTROL);
        t.Font(L"宋体", 11);
        constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
        constexpr DWORD box = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
        constexpr DWORD edit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        constexpr DWORD spin = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
        struct RowY {
            int box, code, pick, combo, hand, value;
        };
        constexpr RowY rows[4] = { { 11, 11, 11, 12, 14, 13 }, { 36, 35, 35, 35, 37, 37 }, { 60, 58, 59, 59, 61, 61 },
                                   { 83, 81, 82, 82, 84, 84 } };
        for (std::size_t i = 0; i < Legs.size(); ++i) {
            const LegIds& leg = Legs[i];
            const RowY& y = rows[i];
            t.Control(leg.box, L"Button", leg.label, box, 9, y.box, 45, 10);
            t.Control(leg.code, L"Edit", L"", edit | ES_READONLY, 57, y.code, 81, 14);
            t.Control(leg.pick, L"Button", L"...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 141, y.pick, 21, 14);
            t.Control(leg.direction, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 166,
                      y.combo, 42, 30);
            t.Control(leg.quantity, L"Edit", L"", edit | ES_NUMBER, 212, y.combo, 34, 14);
            // UDS_AUTOBUDDY takes the window just before the spin in z-order as its buddy, so this
            // line must directly follow the quantity edit.
            t.Control(leg.spin, UPDOWN_CLASSW, L"", spin, 246, y.combo, 10, 14);
            t.Control(-1, L"Static", L"手", label, 260, y.hand, 9, 8);
            t.Control(-1, L"Static", L"市值：", label, i == 0 ? 271 : 272, y.value, 25, 8);
            t.Control(leg.value, L"Static", L"--", label, 297, y.value, 105, 8);
        }
        t.Control(-1, L"Static", L"价差公式", label, 10, 115, 33, 8);
        t.Control(FormulaId, L"Edit", L"", edit, 57, 112, 150, 14);
        t.Control(-1, L"Static", L"（表达式中可以输入“+”,“-”, “*”,“/”,“(”,“)”,数字及汇率）", label, 7, 136, 330, 8);
        t.Control(-1, L"Static", L"美元人民币: USDCNY; 日元人民币: JPYCNY；马来西亚人民币:MYRCNY", label, 10, 149, 330, 12);
        t.Control(-1, L"Static", L"港元人民币: HKDCNY; 台币人民币: TWDCNY", label, 10, 162, 190, 12);
        t.Control(-1, L"Static", L"组合名称", label, 10, 186, 33, 8);
        t.Control(NameId, L"Edit", L"", edit, 57, 183, 150, 14);
        t.Control(ReverseId, L"Button", L"允许反向开仓", box, 9, 204, 64, 10);
        return t;
    }();
    return dialog;
}

BOOL CDlgVStockSetComplex::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_subscriber->SetWindow(GetSafeHwnd());
    m_subscriber->Subscribe();
    for (std::size_t i = 0; i < Legs.size(); ++i) {
        m_directions[i].SubclassDlgItem(Legs[i].direction, this);
        m_directions[i].AddString(L"买入");
        m_directions[i].AddString(L"卖出");
        // Index 0 is buy and 1 is sell, the order CollectLegs relies on for Direction; the second
        // leg starts as sell.
        m_directions[i].SetCurSel(i == 1 ? 1 : 0);
        SetDlgItemText(Legs[i].quantity, L"1");
        ::SendDlgItemMessageW(GetSafeHwnd(), Legs[i].spin, UDM_SETRANGE32, MinLegQuantity, MaxLegQuantity);
    }
    return TRUE;
}

BOOL CDlgVStockSetComplex::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    for (int leg = 0; leg < static_cast<int>(Legs.size()); ++leg) {
        const LegIds& ids = Legs[static_cast<std::size_t>(leg)];
        if (id == ids.pick && code == BN_CLICKED) {
            PickLegContract(leg);
            return TRUE;
        }
        if (id == ids.code && code == EN_CHANGE) {
            ResolveCodeEdit(leg);
            return TRUE;
        }
        if (id == ids.quantity && code == EN_CHANGE) {
            // The value text is created after the quantity edit, so an EN_CHANGE sent while the
            // dialog is being created can arrive before it exists.
            if (GetDlgItem(ids.value)) UpdateLegValue(leg);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgVStockSetComplex::PickLegContract(int leg)
{
    CDlgSelect picker(this);
    if (picker.DoModal() != IDOK) return;
    SetLegContract(leg, picker.GetSelectedStock());
    // Setting the code text fires ResolveCodeEdit, which may leave "--" as the value, so the value
    // is worked out again here.
    UpdateLegValue(leg);
}

void CDlgVStockSetComplex::SetLegContract(int leg, const Veko::STKPTR& picked)
{
    if (picked.MarketID < 0) return;
    const auto quotes = ComplexQuotes();
    if (!quotes) return;
    // The mapped contract supplies the code shown, while the picked one stays the leg's key and is
    // the one subscribed. Without a mapped item the leg is left untouched.
    const auto mapped = quotes->FindStock(picked.MarketID, picked.VKCode, MappedOptions());
    const auto mappedItem = mapped ? quotes->GetItemData(*mapped) : nullptr;
    if (!mappedItem) return;
    const auto item = quotes->GetItemData(picked);
    const LegIds& ids = Legs[static_cast<std::size_t>(leg)];
    // The key is set first: the edit's change does not resolve a name-and-code text.
    m_keys[static_cast<std::size_t>(leg)] = picked;
    SetDlgItemText(ids.code, ((item ? item->Name : std::wstring()) + L"(" + mappedItem->BRCode + L")").c_str());
    CheckDlgButton(ids.box, BST_CHECKED);
    m_subscriber->SubscribeLeg(picked);
}

void CDlgVStockSetComplex::ResolveCodeEdit(int leg)
{
    const LegIds& ids = Legs[static_cast<std::size_t>(leg)];
    GetVStockConfig();
    CString text;
    GetDlgItemText(ids.code, text);
    const Veko::STKPTR resolved = ResolveCodeText(std::wstring(text.GetString()));
    // Text that does not resolve leaves the earlier key in place and just clears the value shown.
    // This is what lets SetLegContract write its name-and-code text after setting the key.
    if (resolved.MarketID < 0) {
        SetDlgItemText(ids.value, L"--");
        return;
    }
    m_keys[static_cast<std::size_t>(leg)] = resolved;
    m_subscriber->SubscribeLeg(resolved);
    UpdateLegValue(leg);
}

void CDlgVStockSetComplex::UpdateLegValue(int leg)
{
    const LegIds& ids = Legs[static_cast<std::size_t>(leg)];
    // Shown first, so that each early return below leaves "--" instead of an outdated value.
    SetDlgItemText(ids.value, L"--");
    const Veko::STKPTR& key = m_keys[static_cast<std::size_t>(leg)];
    CString quantity;
    GetDlgItemText(ids.quantity, quantity);
    const auto value = LegMarketValue(key, std::wstring(quantity.GetString()));
    if (!value || *value == 0) return;
    std::wstring currency;
    if (const auto quotes = ComplexQuotes()) {
        if (const auto mapped = quotes->FindStock(key.MarketID, key.VKCode, MappedOptions())) {
            Veko::DataKey product;
            product.Stock = *mapped;
            product.DataType = L"ProductInfo";
            const Json::Value info = quotes->GetExtData(product, true);
            const Json::Value code = info.isObject() ? info.get(L"91", Json::Value()) : Json::Value();
            // The field may come as text or as another JSON type, so both forms are turned into
            // text. If it is missing, currency stays empty and CurrencyName receives the empty
            // string.
            if (!code.isNull()) currency = code.isString() ? code.asString() : JsonValueText(code);
        }
    }
    // A value of 1234.5 is shown as "1234.500", a space and the currency name.
    SetDlgItemText(ids.value, (FormatText(L"%.3lf", *value) + L" " + CurrencyName(currency)).c_str());
}

LRESULT CDlgVStockSetComplex::OnLegQuote(WPARAM, LPARAM)
{
    // The message parameters are not used, so all legs are recomputed, whichever contract the
    // quote was for.
    for (int leg = 0; leg < static_cast<int>(Legs.size()); ++leg) UpdateLegValue(leg);
    return 0;
}

std::vector<VStockLegEntry>& CDlgVStockSetComplex::CollectLegs()
{
    // Legs are gathered in a local vector and moved into m_legs once all checked ones have passed.
    // After a message box the result is therefore empty, never half filled; it is empty as well
    // when no leg is checked.
    m_legs.clear();
    std::vector<VStockLegEntry> legs;
    for (std::size_t i = 0; i < Legs.size(); ++i) {
        const LegIds& ids = Legs[i];
        if (IsDlgButtonChecked(ids.box) != BST_CHECKED) continue;
        CString code, quantity;
        GetDlgItemText(ids.code, code);
        GetDlgItemText(ids.quantity, quantity);
        if (code.IsEmpty()) {
            VKUI_MsgBox(this, L"合约不能为空", L"提示", 0, MB_OK);
            return m_legs;
        }
        if (quantity.IsEmpty()) {
            VKUI_MsgBox(this, L"数量不合法", L"提示", 0, MB_OK);
            return m_legs;
        }
        VStockLegEntry entry;
        // The key comes from m_keys, the code from the text in the edit, such as the part in
        // brackets that SetLegContract writes.
        entry.Stock = m_keys[i];
        entry.CodeText = ExtractParenCode(std::wstring(code.GetString()));
        entry.Direction = m_directions[i].GetCurSel() != 0;
        entry.QuantityText = quantity.GetString();
        legs.push_back(std::move(entry));
    }
    m_legs = std::move(legs);
    return m_legs;
}

std::wstring CDlgVStockSetComplex::GetVStockName()
{
    CString text;
    GetDlgItemText(NameId, text);
    return std::wstring(text.GetString());
}

std::wstring CDlgVStockSetComplex::GetExpress()
{
    CString text;
    GetDlgItemText(FormulaId, text);
    const auto container = GetContainer();
    // Without a container the rates are null, and ComplexFormula then just upper-cases the text.
    const Json::Value rates = container ? container->GetJPathValue(ForexRateAddress, Json::Value()) : Json::Value();
    return ComplexFormula(std::wstring(text.GetString()), rates);
}

std::wstring CDlgVStockSetComplex::GetReverseOpen() { return IsDlgButtonChecked(ReverseId) == BST_CHECKED ? L"1" : L"0"; }

}  // namespace zrtools
