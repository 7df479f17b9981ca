// The combined window's context menu: the mini quote list may take it whole, the two inner
// windows add theirs, then the window's own items (the panel's show/hide and big-deal items,
// one "参数设置" last, "后退" first on chart, detail and information pages); the commands of
// those items and the big-deal setting.
#include "charts/combo/CWWndCombo.h"

#include <cwchar>
#include <utility>

#include "WndComboData.h"
#include "charts/combo/ComboUI.h"
#include "charts/infopanels/DlgBigDealCfg.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"

namespace combomenu {

inline constexpr std::uint32_t InfoPanelToggledMsg = 10000879;
inline constexpr std::uint32_t BigDealSettingMsg = 10000883;
inline constexpr wchar_t SettingsText[] = L"参数设置";
// The menu texts are read this long at most.
inline constexpr int MenuTextLength = 1000;

// The library's own "大单提取" dialog, modal over the page window.
std::optional<ComboBigDealChoice> RunBigDealCfgDialog(HWND parent, std::int32_t threshold)
{
    // A negative threshold is raised to 0 before the conversion to unsigned; -1 would otherwise
    // open the dialog with 4294967295.
    zrgraph::CDlgBigDealCfg dialog(CWnd::FromHandle(parent), static_cast<unsigned int>(threshold < 0 ? 0 : threshold));
    // An empty result means that the dialog was not confirmed, which callers can tell apart from a
    // confirmed dialog without changes.
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return ComboBigDealChoice { static_cast<std::int32_t>(dialog.standard), dialog.persistent != 0, dialog.changed };
}

ComboBigDealDialog& Dialog()
{
    // The static is set up on first use, so it does not depend on the order in which files are
    // initialised. The reference lets SetComboBigDealDialog replace it.
    static ComboBigDealDialog dialog = RunBigDealCfgDialog;
    return dialog;
}

std::wstring Identity(const CWWndCombo::TextMap& row)
{
    const auto found = row.find(L"Identity");
    return found == row.end() ? std::wstring() : found->second;
}

// The identity serves as a marker: a row that carries it stops BuildMenu before the window's own
// items are added.
bool AsksNoDefault(const CWWndCombo::MenuRows& rows)
{
    for (const auto& row : rows)
        if (Identity(row) == L"NoDefaultMenu") return true;
    return false;
}

bool IsOneOf(const std::wstring& type, std::initializer_list<const wchar_t*> types)
{
    for (const wchar_t* one : types)
        if (type == one) return true;
    return false;
}

// An item at the end with its row: id and data are the first id plus the rows before it.
void InsertItem(HMENU menu, std::int32_t firstId, CWWndCombo::MenuRows& rows, const wchar_t* text,
                const wchar_t* identity, UINT mask, UINT state)
{
    // The row count has to be read before the new row is appended. With firstId 100 and three rows
    // the item gets id 103 and data 3, which is the index of its row.
    const auto index = static_cast<UINT>(rows.size());
    MENUITEMINFOW info {};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    info.fType = MFT_STRING;
    info.fState = state;
    info.wID = static_cast<UINT>(firstId) + index;
    info.dwItemData = index;
    info.dwTypeData = const_cast<LPWSTR>(text);
    // Without a menu the row is still appended, so callers that only want the rows get them. The
    // position -1 puts the item at the end.
    if (menu) ::InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &info);
    rows.push_back({ { L"Identity", identity } });
}

void Execute(const wchar_t* name, const Veko::Interface::InstructParams& params)
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(name, params, {});
}

}  // namespace combomenu

void SetComboBigDealDialog(ComboBigDealDialog dialog)
{
    // An empty function restores the library's dialog, so the stored one can always be called.
    combomenu::Dialog() = dialog ? std::move(dialog) : ComboBigDealDialog(combomenu::RunBigDealCfgDialog);
}

// Returns the rows that belong to the menu's items. Ids are firstId plus the row index, so a row
// must never be taken out or moved once its item exists. The caller's rows are copied and stay as
// they were.
std::shared_ptr<CWWndCombo::MenuRows> CWWndCombo::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t a,
                                                            std::int32_t b, const MenuRows& rows)
{
    auto working = std::make_shared<MenuRows>(rows);
    // The answer 1 means the list has taken the menu for itself: neither the inner windows nor the
    // items below are then added. Any other answer goes on with whatever rows the list put into
    // the copy.
    if (m_pQuotationList && m_pQuotationList->IsVisible() && m_pQuotationList->BuildMenu(menu, firstId, a, b, *working) == 1)
        return working;
    for (const ContentWindowHandle* window : { &m_leftTopWindow, &m_rightWindow }) {
        if (*window) {
            // Each window gets the rows gathered so far, so its ids continue after them. A null
            // answer keeps the current rows.
            if (auto added = (*window)->BuildMenu(menu, firstId, a, b, *working)) working = std::move(added);
        }
        // Also the rows handed in may ask for no default items.
        if (combomenu::AsksNoDefault(*working)) return working;
    }

    const bool visible = ItemInfoVisible();
    if (!combomenu::IsOneOf(m_pageType, { L"VekoReport", L"VekoOptionTReport", L"VekoOptionStrategy", L"VekoBasicInfo",
                                          L"VekoArbCalendarSpreadReport" })) {
        // A simple cell offers the panel's items only while its holder is maximised.
        const bool allowed = !(m_simple && m_pUI && m_pUI->m_hwnd) || HostMaximised();
        // These two items and their rows exist only together with a real menu, unlike the settings
        // row further down, which is added in any case.
        if (menu && m_addInfoMenuItems && allowed) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            constexpr UINT mask = MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE;
            combomenu::InsertItem(menu, firstId, *working, L"信息窗口 \t\tCtrl+L", L"显隐信息窗口", mask,
                                  visible ? MFS_CHECKED : 0);
            bool bigDeal = false;
            if (const ContentWindowHandle info = ItemInfoWindow()) {
                const std::shared_ptr<std::wstring> value = info->DoCommand(L"GetBigDealValue", {});
                // No answer, or a text that does not start with a number, reads as 0 and leaves
                // the item unticked.
                bigDeal = value && std::wcstol(value->c_str(), nullptr, 10) != 0;
            }
            combomenu::InsertItem(menu, firstId, *working, L"大单提取", L"大单提取", mask, bigDeal ? MFS_CHECKED : 0);
        }
        if (menu) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }

    // One settings item, the window's own, at the end.
    if (menu) {
        // Going from the last position to the first keeps the positions still to be visited valid
        // when an item is deleted.
        for (int position = ::GetMenuItemCount(menu) - 1; position >= 0; --position) {
            wchar_t text[combomenu::MenuTextLength] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(position), text, combomenu::MenuTextLength, MF_BYPOSITION);
            // Only the menu item goes. Its row stays, since taking it out would shift the index of
            // every later row against its id.
            if (std::wcscmp(text, combomenu::SettingsText) == 0) ::DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
        }
    }
    // This has to follow the loop above, which would otherwise delete this item along with those
    // of the inner windows.
    combomenu::InsertItem(menu, firstId, *working, combomenu::SettingsText, combomenu::SettingsText,
                          MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE, 0);

    if (combomenu::IsOneOf(m_pageType, { L"VekoTrend", L"VekoTick", L"VekoKLine", L"VekoTransactionDetail",
                                         L"VekoPriceVolumeDetail", L"VekoKLineF1", L"VekoItemInfo", L"VekoBasicInfo" })) {
        // The item stands first in the menu but its row comes last: with firstId 100 and six rows
        // it gets id 106 at position 0.
        const auto index = static_cast<UINT>(working->size());
        if (menu) {
            // The separator goes in at position 0 first; the item then goes in at 0 as well and
            // pushes the separator below it.
            MENUITEMINFOW separator {};
            separator.cbSize = sizeof(separator);
            separator.fMask = MIIM_FTYPE;
            separator.fType = MFT_SEPARATOR;
            ::InsertMenuItemW(menu, 0, TRUE, &separator);
            MENUITEMINFOW back {};
            back.cbSize = sizeof(back);
            back.fMask = MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE;
            back.fType = MFT_STRING;
            back.wID = static_cast<UINT>(firstId) + index;
            back.dwItemData = index;
            back.dwTypeData = const_cast<LPWSTR>(L"后退(&ESC)");
            ::InsertMenuItemW(menu, 0, TRUE, &back);
        }
        working->push_back({ { L"Identity", L"后退" } });
    }
    return working;
}

// The row is offered to the inner windows and the list before its identity is looked at, so a part
// can answer for an item of the same name. The result 0 means that nobody knew the row.
int CWWndCombo::OnMenuCommand(TextMap row, std::int32_t value)
{
    if (m_leftTopWindow && m_leftTopWindow->OnMenuCommand(row, value)) return 1;
    if (m_rightWindow && m_rightWindow->OnMenuCommand(row, value)) return 1;
    if (m_pQuotationList && m_pQuotationList->OnMenuCommand(row)) return 1;
    const std::wstring identity = combomenu::Identity(row);
    if (identity == L"显隐信息窗口") {
        combomenu::Execute(L"ShowItemInfo", {});
        PostPlainMsg(combomenu::InfoPanelToggledMsg);
        return 1;
    }
    if (identity == L"大单提取") {
        ShowBigDealDialog();
        return 1;
    }
    if (identity == L"后退") {
        combomenu::Execute(L"UndoCW", {});
        return 1;
    }
    if (identity == combomenu::SettingsText) {
        combomenu::Execute(L"PopupSettingDlg", { { L"Type", GetType() } });
        return 1;
    }
    return 0;
}

CWWndCombo::ContentWindowHandle CWWndCombo::ItemInfoWindow() const
{
    // A right window settles the question: if it is of another type the result is empty and the
    // left-top window is not asked. The latter counts only when it stands alone, as on the
    // VekoItemInfo page.
    if (m_rightWindow) return m_rightWindow->GetType() == L"ItemInfo" ? m_rightWindow : ContentWindowHandle();
    if (m_leftTopWindow && m_leftTopWindow->GetType() == L"ItemInfo") return m_leftTopWindow;
    return {};
}

void CWWndCombo::ShowBigDealDialog()
{
    // The handle is kept across the modal dialog, so the new value goes to the window the old one
    // was read from, even if the member changes meanwhile.
    const ContentWindowHandle info = ItemInfoWindow();
    if (!info) return;
    const std::shared_ptr<std::wstring> value = info->DoCommand(L"GetBigDealValue", {});
    const auto threshold = static_cast<std::int32_t>(value ? std::wcstol(value->c_str(), nullptr, 10) : 0);
    const ComboBigDealDialog& dialog = combomenu::Dialog();
    // Over the page window, which the modal loop then keeps disabled.
    const std::optional<ComboBigDealChoice> choice = dialog ? dialog(m_pUI ? m_pUI->m_hwnd : HWND(), threshold) : std::nullopt;
    // A dialog confirmed without a change is treated like a cancelled one: nothing is sent and
    // nothing is redrawn.
    if (!choice || !choice->changed) return;
    // The permanent choice is announced by a message without the number; otherwise the threshold
    // goes straight to this one panel.
    if (choice->alwaysOn) PostPlainMsg(combomenu::BigDealSettingMsg);
    else info->DoCommand(L"BigDealChanged", { { L"Value", std::to_wstring(choice->threshold) } });
    Redraw();
}

void CWWndCombo::PostPlainMsg(std::uint32_t id) { PostJsonMsg(id, Json::Value()); }
