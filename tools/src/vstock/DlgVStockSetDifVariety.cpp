/*
 * Runs the dialog page that builds a two-leg spread or ratio from two varieties, with one contract
 * list per leg. A choice in the first combo refills the second combo and then both lists, while a
 * choice in the second refills only its own list. A click in either list proposes a name, turns
 * the selected rows into stock keys through the quote service and subscribes them. Incoming quotes
 * and quantity edits recompute the value labels from those keys. The finished definition is read
 * through CollectLegs, GetVStockName and GetExpress.
 */
#include "tools/vstock/DlgVStockSetDifVariety.h"

#include "controls/VKUIFunctions.h"
#include "platform/commctrl.h"
#include "platform/commctrl_listview.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/TextFormat.h"
#include "tools/vstock/DlgVStockRelativeVariety.h"
#include "tools/vstock/DlgVStockSetDifCycle.h"
#include "tools/vstock/VStockConfig.h"

namespace zrtools {

namespace {

// Pixels taken off the second combo's height when OnInitDialog creates it in the hidden combo's
// place.
constexpr int SecondComboShorter = 4;

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> VarietyLegQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// With no selection GetCurSel gives CB_ERR (-1), and the result is an empty string, which callers
// treat as no variety.
std::wstring SelectedComboText(const CComboBox& combo)
{
    const int chosen = combo.GetCurSel();
    if (chosen < 0) return {};
    CString text;
    combo.GetLBText(chosen, text);
    return std::wstring(text.GetString());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgVStockSetDifVariety, CDialog)
    ON_CBN_SELCHANGE(CDlgVStockSetDifVariety::FirstVarietyId, OnFirstVarietyChanged)
    ON_CBN_SELCHANGE(CDlgVStockSetDifVariety::SecondVarietyId, OnSecondVarietyChanged)
    ON_NOTIFY(NM_CLICK, CDlgVStockSetDifVariety::FirstListId, OnListClick)
    ON_NOTIFY(NM_CLICK, CDlgVStockSetDifVariety::SecondListId, OnListClick)
    ON_EN_CHANGE(CDlgVStockSetDifVariety::FirstQuantityId, OnFirstQuantityChanged)
    ON_EN_CHANGE(CDlgVStockSetDifVariety::SecondQuantityId, OnSecondQuantityChanged)
    ON_MESSAGE(WM_VSTOCK_LEG_QUOTE, OnLegQuote)
    ON_MESSAGE(StockComboEditMsg, OnEditRelated)
END_MESSAGE_MAP()

CDlgVStockSetDifVariety::CDlgVStockSetDifVariety() : m_subscriber(new VStockLegSubscriber)
{
    // Both legs start with a placeholder key of -1 ids and an empty code, since UpdateLegValue can
    // run before any row has been resolved.
    m_keys.fill(Veko::STKPTR(-1, L"", -1, -1));
}

CDlgVStockSetDifVariety::~CDlgVStockSetDifVariety()
{
    // The window handle is taken back before unsubscribing, so the subscriber no longer holds this
    // dialog's handle while the subscription winds down.
    m_subscriber->SetWindow(HWND());
    m_subscriber->Unsubscribe();
}

const platform::DialogTemplate& CDlgVStockSetDifVariety::Template()
{
    // Built once, on the first call; later calls return the same object.
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 360, 260, WS_CHILD | DS_SETFONT | DS_CONTROL);
        t.Font(L"宋体", 11);
        constexpr DWORD right = WS_CHILD | WS_VISIBLE | SS_RIGHT;
        constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
        constexpr DWORD dropList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        constexpr DWORD quantity = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
        // UDS_AUTOBUDDY pairs a spin with the control just before it in z-order, so each spin must
        // directly follow its quantity edit below. UDS_NOTHOUSANDS keeps separators out of the
        // number written into the edit.
        constexpr DWORD spin = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
        constexpr DWORD list = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
        t.Control(-1, L"Static", L"第一腿", right, 4, 12, 35, 8);
        t.Control(FirstVarietyId, L"ComboBox", L"", dropList, 45, 10, 93, 30);
        t.Control(FirstDirectionId, L"ComboBox", L"", dropList, 144, 9, 36, 30);
        t.Control(FirstQuantityId, L"Edit", L"", quantity, 186, 9, 60, 14);
        t.Control(FirstSpinId, UPDOWN_CLASSW, L"", spin, 246, 9, 10, 14);
        t.Control(-1, L"Static", L"手", label, 258, 12, 12, 8);
        t.Control(-1, L"Static", L"市值：", label, 271, 12, 25, 8);
        t.Control(FirstValueId, L"Static", L"******", label, 297, 12, 59, 8);
        t.Control(-1, L"Static", L"第二腿", right, 4, 31, 35, 8);
        // Has no WS_VISIBLE: it only marks the place where OnInitDialog creates the owner-drawn
        // second combo.
        t.Control(HiddenSecondId, L"ComboBox", L"", WS_CHILD | CBS_DROPDOWNLIST, 45, 29, 93, 30);
        t.Control(SecondDirectionId, L"ComboBox", L"", dropList, 144, 29, 36, 30);
        t.Control(SecondQuantityId, L"Edit", L"", quantity, 186, 29, 60, 14);
        t.Control(SecondSpinId, UPDOWN_CLASSW, L"", spin, 246, 29, 10, 14);
        t.Control(-1, L"Static", L"手", label, 258, 31, 12, 8);
        t.Control(-1, L"Static", L"市值：", label, 272, 31, 25, 8);
        t.Control(SecondValueId, L"Static", L"******", label, 297, 31, 60, 8);
        t.Control(-1, L"Static", L"组合方式", right, 4, 53, 35, 8);
        t.Control(ModeId, L"ComboBox", L"", dropList, 45, 51, 93, 30);
        t.Control(FirstListId, L"SysListView32", L"", list, 8, 73, 131, 149);
        t.Control(SecondListId, L"SysListView32", L"", list, 144, 73, 131, 149);
        t.Control(-1, L"Static", L"组合名称", right, 4, 236, 35, 8);
        t.Control(NameId, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 45, 233, 93, 14);
        return t;
    }();
    return dialog;
}

BOOL CDlgVStockSetDifVariety::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The subscriber is given its target window before the subscription starts.
    m_subscriber->SetWindow(GetSafeHwnd());
    m_subscriber->Subscribe();
    m_first.SubclassDlgItem(FirstVarietyId, this);
    m_firstDirection.SubclassDlgItem(FirstDirectionId, this);
    m_secondDirection.SubclassDlgItem(SecondDirectionId, this);
    m_mode.SubclassDlgItem(ModeId, this);
    m_firstList.SubclassDlgItem(FirstListId, this);
    m_secondList.SubclassDlgItem(SecondListId, this);
    CRect area;
    if (CWnd* hidden = GetDlgItem(HiddenSecondId)) {
        hidden->GetWindowRect(&area);
        ScreenToClient(&area);
        // The hidden combo's rectangle is its field's; the drop-down takes the height it had.
        CRect dropped;
        static_cast<CComboBox*>(hidden)->GetDroppedControlRect(&dropped);
        // The height passed to Create covers the drop-down part as well, so the larger of the two
        // heights is used. A field 20 high with a dropped height of 50 gives 50 - 4 = 46.
        area.bottom = area.top + std::max(area.Height(), dropped.Height()) - SecondComboShorter;
    }
    // CBS_HASSTRINGS makes the owner-drawn combo keep its texts, which GetLBText needs.
    // CBS_OWNERDRAWVARIABLE lets the header row differ in height from the others. Without
    // CBS_SORT, rows stay in the order they are added.
    m_second.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                    area, this, SecondVarietyId);
    m_second.SetFont(GetFont());
    m_second.AddString(L"---");
    for (const std::wstring& key : GetVStockConfig().varietyKeys) m_first.AddString(key.c_str());
    if (m_first.GetCount() > 0) m_first.SetCurSel(0);
    PrepareLegList(m_firstList, L"第一腿");
    PrepareLegList(m_secondList, L"第二腿");
    for (const int id : { FirstSpinId, SecondSpinId })
        ::SendDlgItemMessageW(GetSafeHwnd(), id, UDM_SETRANGE32, MinLegQuantity, MaxLegQuantity);
    // The order matters: the second combo's content depends on the first combo's selection, and
    // each list is filled from its combo's selected variety.
    FillSecondVarietyCombo();
    FillFirstLegList();
    FillSecondLegList();
    FillDirectionCombo(m_firstDirection, false);
    FillDirectionCombo(m_secondDirection, true);
    // Setting the text raises EN_CHANGE, so UpdateLegValue already runs here, while the keys are
    // still placeholders.
    SetDlgItemText(FirstQuantityId, L"1");
    SetDlgItemText(SecondQuantityId, L"1");
    m_mode.AddString(L"价差");
    m_mode.AddString(L"价比");
    m_mode.SetCurSel(0);
    return TRUE;
}

std::wstring CDlgVStockSetDifVariety::FirstVarietyText() const { return SelectedComboText(m_first); }

std::wstring CDlgVStockSetDifVariety::SecondVarietyText() const { return SelectedComboText(m_second); }

// Rebuilds the second combo as the header row, the varieties related to the first one, then all
// varieties. A related variety that is also a known key therefore appears twice, highlighted near
// the top and plain further down. SetCurSel sends no CBN_SELCHANGE, so callers must refill the
// second list themselves.
void CDlgVStockSetDifVariety::FillSecondVarietyCombo()
{
    const VStockConfig& config = GetVStockConfig();
    const std::wstring first = FirstVarietyText();
    if (m_first.GetCurSel() >= 0) firstMarket = config.GetVarietyMarket(first);
    m_second.ResetContent();
    // The highlights are row numbers of the old content and would colour the wrong rows after the
    // reset.
    m_second.List().highlighted.clear();
    m_second.AddString(L"---");
    const Json::Value related = config.GetRelatedVarieties(first);
    if (related.isArray() || related.isObject()) {
        for (const Json::Value& element : related) {
            if (!element.isString()) continue;
            // AddString returns the new row's index. With two related varieties, rows 1 and 2 are
            // highlighted and the full list starts at row 3.
            m_second.List().highlighted.insert(m_second.AddString(element.asString().c_str()));
        }
    }
    for (const std::wstring& key : config.varietyKeys) m_second.AddString(key.c_str());
    // Row 0 is the header, so row 1 is the first real choice: the first related variety, or the
    // first known one if none is related. If there is no row 1, nothing is selected and the market
    // becomes 0.
    m_second.SetCurSel(1);
    secondMarket = config.GetVarietyMarket(SecondVarietyText());
}

// Virtual items are listed by name and come first; ordinary contracts follow by code.
// ResolveVarietyLegs and CollectLegs later tell the two apart by looking the row text up as a
// virtual item's name.
void CDlgVStockSetDifVariety::FillLegList(CListCtrl& list, const std::wstring& variety)
{
    list.DeleteAllItems();
    VStockConfig& config = GetVStockConfig();
    for (const Veko::BaseItemData& item : config.GetVirtualItemsOfVariety(variety))
        list.InsertItem(list.GetItemCount(), item.Name.c_str());
    // The subscript adds an empty entry for a variety that has none, which is why config is not
    // const here.
    for (const std::wstring& code : config.varietyCodes[variety]) list.InsertItem(list.GetItemCount(), code.c_str());
}

void CDlgVStockSetDifVariety::FillFirstLegList() { FillLegList(m_firstList, FirstVarietyText()); }

void CDlgVStockSetDifVariety::FillSecondLegList()
{
    const std::wstring second = SecondVarietyText();
    // ResolveVarietyLegs searches this market for the second leg's code, so it has to change
    // together with the list.
    secondMarket = GetVStockConfig().GetVarietyMarket(second);
    FillLegList(m_secondList, second);
}

void CDlgVStockSetDifVariety::OnFirstVarietyChanged()
{
    FillSecondVarietyCombo();
    FillFirstLegList();
    FillSecondLegList();
    SuggestVStockName();
}

void CDlgVStockSetDifVariety::OnSecondVarietyChanged()
{
    FillSecondLegList();
    SuggestVStockName();
}

// Serves both lists, and handles both legs whichever list was clicked.
void CDlgVStockSetDifVariety::OnListClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    SuggestVStockName();
    ResolveVarietyLegs();
}

// Selecting a2405 and a2409 gives "a2405-a2409". The suggestion replaces whatever the name field
// holds, including a name typed by the user.
void CDlgVStockSetDifVariety::SuggestVStockName()
{
    SetDlgItemText(NameId, (FirstSelectedRowText(m_firstList) + L"-" + FirstSelectedRowText(m_secondList)).c_str());
}

// Turns the selected row of each list into a stock key, subscribes it and refreshes its value. A
// leg without a selected row is skipped, and without the quote service nothing changes.
void CDlgVStockSetDifVariety::ResolveVarietyLegs()
{
    const auto quotes = VarietyLegQuotes();
    if (!quotes) return;
    const VStockConfig& config = GetVStockConfig();
    struct Side {
        CListCtrl& list;
        int market;
    };
    const Side sides[] = { { m_firstList, firstMarket }, { m_secondList, secondMarket } };
    for (int leg = 0; leg < 2; ++leg) {
        const std::wstring row = FirstSelectedRowText(sides[leg].list);
        if (row.empty()) continue;
        std::shared_ptr<Veko::STKPTR> key;
        // A virtual item brings its own market and code and is looked up with the MapSvrVStock
        // option. Any other row is itself a code in the market of the leg's variety.
        if (const Veko::BaseItemData* item = config.FindVirtualItem(row)) {
            Json::Value options(Json::objectValue);
            options[L"MapSvrVStock"] = true;
            key = quotes->FindStock(item->MarketID, item->BRCode, options);
        } else {
            key = quotes->FindStock(sides[leg].market, row, Json::Value());
        }
        if (key) m_keys[static_cast<std::size_t>(leg)] = *key;
        m_subscriber->SubscribeLeg(m_keys[static_cast<std::size_t>(leg)]);
        UpdateLegValue(leg);
    }
}

void CDlgVStockSetDifVariety::UpdateLegValue(int leg)
{
    const int valueId = leg == 0 ? FirstValueId : SecondValueId;
    // The dashes are written first, so they remain when no value can be computed or the value is
    // zero. A value of 35000 is shown as 35000.000.
    SetDlgItemText(valueId, L"--");
    CString quantity;
    GetDlgItemText(leg == 0 ? FirstQuantityId : SecondQuantityId, quantity);
    const auto value = LegMarketValue(m_keys[static_cast<std::size_t>(leg)], std::wstring(quantity.GetString()));
    if (value && *value != 0) SetDlgItemText(valueId, FormatText(L"%.3lf", *value).c_str());
}

void CDlgVStockSetDifVariety::OnFirstQuantityChanged()
{
    // The value label comes after the quantity edit in the template, so a change notice sent while
    // the controls are still being created finds no label and is ignored.
    if (GetDlgItem(FirstValueId)) UpdateLegValue(0);
}

void CDlgVStockSetDifVariety::OnSecondQuantityChanged()
{
    if (GetDlgItem(SecondValueId)) UpdateLegValue(1);
}

// The message's parameters are not used to pick a leg; both values are recomputed.
LRESULT CDlgVStockSetDifVariety::OnLegQuote(WPARAM, LPARAM)
{
    UpdateLegValue(0);
    UpdateLegValue(1);
    return 0;
}

// Sent by the second combo's list when its header button is released. The dialog is modal, so the
// refill sees the relations as they stand after it closes. The refill also resets the second
// selection to row 1, hence the new second list and name.
LRESULT CDlgVStockSetDifVariety::OnEditRelated(WPARAM, LPARAM)
{
    CDlgVStockRelativeVariety related(this);
    related.SetCurrentVariety(FirstVarietyText());
    related.DoModal();
    FillSecondVarietyCombo();
    FillSecondLegList();
    SuggestVStockName();
    return 0;
}

// Returns a reference to the dialog's own m_legs, not a copy, so a later call can change what an
// earlier caller still holds.
std::vector<VStockLegEntry>& CDlgVStockSetDifVariety::CollectLegs()
{
    const VStockConfig& config = GetVStockConfig();
    // An exchange spread row goes by its trade code.
    CollectListLegs(*this,
                    { { { m_firstList, m_firstDirection, FirstQuantityId, L"第一腿合约不能为空" },
                        { m_secondList, m_secondDirection, SecondQuantityId, L"第二腿合约不能为空" } } },
                    [&](const std::wstring& row) {
                        // An empty row is passed on as it is, without a lookup among the virtual
                        // items.
                        const Veko::BaseItemData* item = row.empty() ? nullptr : config.FindVirtualItem(row);
                        return item ? item->BRCode : row;
                    },
                    m_legs);
    return m_legs;
}

std::wstring CDlgVStockSetDifVariety::GetVStockName()
{
    CString text;
    GetDlgItemText(NameId, text);
    return std::wstring(text.GetString());
}

// The text compared here must match the mode added in OnInitDialog. Everything else, including no
// selection, yields the ratio A/B.
std::wstring CDlgVStockSetDifVariety::GetExpress() { return SelectedComboText(m_mode) == L"价差" ? L"A-B" : L"A/B"; }

}  // namespace zrtools
