/*
 * Fills and reads a combo box of shareholder codes taken from the trading accounts of an entity
 * account. VKUI_InitGddm builds the rows and stores one ShareholderBits value as the item data of
 * each; VKUI_ChangeGddm and VKUI_GetExchangeByGddm work from that data alone, so they need a combo
 * filled this way. VKUI_ChangeGddmByGddm searches the row labels instead. The two look-ups at the
 * end bypass the combo and read the accounts afresh through TradeAccountsOf.
 */
#include <cstdint>
#include <string>

#include "common/SdkNames.h"
#include "controls/VKUITradeChoices.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxstr.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/json/value.h"
#include "sdk/util/JsonConvert.h"

namespace {

// One bit for each kind of row, so that ExchangeMask can join the primary and the other accounts
// of an exchange: SHSE-A gives 1 | 2 = 3, which meets rows holding 1 or 2.
enum ShareholderBits : std::uint32_t {
    ShanghaiAPrimary = 1,
    ShanghaiA = 2,
    ShenzhenAPrimary = 4,
    ShenzhenA = 8,
    ShanghaiB = 16,
    ShenzhenB = 32,
    OtherMarket = 64,
};

struct ShareholderItem {
    std::uint32_t bits;
    std::wstring label;
};

// A member of a record as text: strings as they are, numbers and flags written out, anything
// else (or a missing member) `otherwise`.
std::wstring MemberText(const Json::Value& record, const wchar_t* name, const wchar_t* otherwise = L"")
{
    if (!record.isObject() || !record.isMember(name)) return otherwise;
    const Json::Value& member = record[name];
    if (member.isString() || member.isIntegral() || member.isDouble() || member.isBool()) return member.asString();
    return otherwise;
}

// The trading accounts of the record's entity account as an array; null when the manager
// knows no such account. Raises NullHandleException without the manager.
Json::Value TradeAccountsOf(const Json::Value& account)
{
    const Json::Value id = account.isObject() && account.isMember(L"EAccountID") ? account[L"EAccountID"] : Json::Value();
    const auto entity = GetEntityAccountMgr()->GetEntityAccount(id);
    if (!entity) return Json::Value();
    const Json::Value list = entity->GetTradeAccounts(Json::Value());
    // Stays an empty array when the list is neither an array nor an object.
    Json::Value elements(Json::arrayValue);
    if (list.isArray()) {
        elements = list;
    } else if (list.isObject()) {
        // An object is flattened to its member values and the names are dropped, so callers can
        // index both shapes alike.
        for (const std::wstring& name : list.getMemberNames()) elements.append(list[name]);
    }
    return elements;
}

ShareholderItem ItemOf(const std::wstring& code, const std::wstring& market, const std::wstring& flag)
{
    // An empty flag becomes L'\0', which is neither '1' nor '0'; an SHSE-A or SZSE-A account then
    // falls through to OtherMarket with its bare code as the label.
    const wchar_t first = flag.empty() ? L'\0' : flag[0];
    if (market == L"SHSE-A" && first == L'1') return { ShanghaiAPrimary, L"沪A  " + code };
    if (market == L"SHSE-A" && first == L'0') return { ShanghaiA, L"沪A  " + code };
    if (market == L"SZSE-A" && first == L'1') return { ShenzhenAPrimary, L"深A  " + code };
    if (market == L"SZSE-A" && first == L'0') return { ShenzhenA, L"深A  " + code };
    if (market == L"SHSE-B") return { ShanghaiB, L"沪B  " + code };
    if (market == L"SZSE-B") return { ShenzhenB, L"深B  " + code };
    return { OtherMarket, code };
}

std::uint32_t ExchangeMask(const CString& exchange)
{
    if (exchange == L"SHSE-A") return ShanghaiAPrimary | ShanghaiA;
    if (exchange == L"SZSE-A") return ShenzhenAPrimary | ShenzhenA;
    if (exchange == L"SHSE-B") return ShanghaiB;
    if (exchange == L"SZSE-B") return ShenzhenB;
    return OtherMarket;
}

bool HasWindow(CComboBox* combo) { return combo && ::IsWindow(combo->GetSafeHwnd()); }

// The first trading account whose `key` member is `value`: its `wanted` member into `out`.
void FindTradeAccountMember(const Json::Value& account, const wchar_t* key, const std::wstring& value,
                            const wchar_t* wanted, std::wstring* out)
{
    const Json::Value elements = TradeAccountsOf(account);
    for (Json::ArrayIndex i = 0; i < elements.size(); ++i) {
        if (MemberText(elements[i], key) != value) continue;
        // A match without the wanted member writes an empty text, while no match at all leaves
        // `out` as it was.
        if (out) *out = MemberText(elements[i], wanted);
        return;
    }
}

}  // namespace

extern "C" void VKUI_InitGddm(const Json::Value& account, CComboBox* combo)
{
    // Checked before ResetContent, so an unusable account leaves the present rows in place.
    if (!HasWindow(combo) || !account.isObject() || !account.isMember(L"EAccountID")) return;
    combo->ResetContent();
    Json::Value elements = TradeAccountsOf(account);
    // Primary accounts first.
    SortJsonArrayByMember(elements, L"168", true, 1);
    for (Json::ArrayIndex i = 0; i < elements.size(); ++i) {
        const std::wstring code = MemberText(elements[i], L"52");
        if (code.empty()) continue;
        // A missing "168" counts as "0", which makes the account a non-primary one instead of
        // OtherMarket.
        const ShareholderItem item = ItemOf(code, MemberText(elements[i], L"54"), MemberText(elements[i], L"168", L"0"));
        // AddString returns the row's actual index, so the bits land on the right row even if the
        // combo sorts its entries.
        combo->SetItemData(combo->AddString(item.label.c_str()), item.bits);
    }
    if (combo->GetCount() > 0) combo->SetCurSel(0);
}

extern "C" void VKUI_ChangeGddm(CComboBox* combo, const CString& exchange)
{
    if (!HasWindow(combo)) return;
    const std::uint32_t mask = ExchangeMask(exchange);
    for (int i = 0; i < combo->GetCount(); ++i) {
        // The first match wins, which favours the primary account as long as the rows keep the
        // order they were added in. Without a match the selection stays.
        if (static_cast<std::uint32_t>(combo->GetItemData(i)) & mask) {
            combo->SetCurSel(i);
            return;
        }
    }
}

extern "C" void VKUI_ChangeGddmByGddm(CComboBox* combo, CString code)
{
    if (!HasWindow(combo)) return;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString label;
        combo->GetLBText(i, label);
        // A label may carry a market prefix and two spaces before the code, so the code is
        // searched for inside it, not compared with it.
        if (label.Find(code) >= 0) {
            combo->SetCurSel(i);
            return;
        }
    }
}

extern "C" void VKUI_GetExchangeByGddm(CComboBox* combo, CString& exchange)
{
    if (!HasWindow(combo)) return;
    const int selected = combo->GetCurSel();
    if (selected == CB_ERR) return;
    // A row holds a single bit, never a joined mask, so plain cases are enough. An OtherMarket row
    // leaves `exchange` unchanged.
    switch (static_cast<std::uint32_t>(combo->GetItemData(selected))) {
    case ShanghaiAPrimary:
    case ShanghaiA: exchange = L"SHSE-A"; break;
    case ShenzhenAPrimary:
    case ShenzhenA: exchange = L"SZSE-A"; break;
    case ShanghaiB: exchange = L"SHSE-B"; break;
    case ShenzhenB: exchange = L"SZSE-B"; break;
    default: break;
    }
}

extern "C" void VKUI_GetXwhByGddm(const Json::Value& account, const CString& code, std::wstring* seat)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FindTradeAccountMember(account, L"52", code.GetString(), L"161", seat);
}

extern "C" void VKUI_GetGddmByScdm(const Json::Value& account, const std::wstring& market, std::wstring* code)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Several accounts can share a market; the first in the manager's order is taken, as no
    // sorting by "168" happens on this path.
    FindTradeAccountMember(account, L"54", market, L"52", code);
}
