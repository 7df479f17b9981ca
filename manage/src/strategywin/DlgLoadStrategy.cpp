#include "manage/strategywin/DlgLoadStrategy.h"

#include "manage/strategy/StrategyInst.h"
#include "manage/strategy/StrategyManager.h"
#include "manage/strategywin/StrategyDialogTemplates.h"
#include "manage/strategywin/StrategySmallDialogs.h"
#include "platform/commctrl_treeview.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Strategy {

namespace {

// The entry the period box selects: the twelfth, the day in the shipped list.
constexpr int DefaultPeriodEntry = 11;

}  // namespace

BEGIN_MESSAGE_MAP(DlgLoadStrategy, CStrategyDialogFrame)
    ON_NOTIFY(TVN_SELCHANGED, LoadIds::Tree, OnTreeSelChanged)
    ON_BN_CLICKED(LoadIds::Add, OnAdd)
    ON_BN_CLICKED(LoadIds::Delete, OnDelete)
    ON_BN_CLICKED(LoadIds::Up, OnUp)
    ON_BN_CLICKED(LoadIds::Down, OnDown)
END_MESSAGE_MAP()

DlgLoadStrategy::DlgLoadStrategy(CWnd* parent) : CStrategyDialogFrame(LoadStrategyTemplate, parent) {}

void DlgLoadStrategy::DoDataExchange(CDataExchange* exchange)
{
    CDialogEx::DoDataExchange(exchange);
    DDX_Control(exchange, LoadIds::Tree, m_tree);
    DDX_Control(exchange, LoadIds::Varieties, m_varieties);
    DDX_Control(exchange, LoadIds::Period, m_period);
}

BOOL DlgLoadStrategy::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    FillTreeAndPeriods();
    SetUpFrame(L"     载入策略交易");
    ::SetDlgItemTextW(m_hWnd, LoadIds::Add, L"添 加");
    ::SetDlgItemTextW(m_hWnd, LoadIds::Delete, L"删 除");
    ::SetDlgItemTextW(m_hWnd, LoadIds::Up, L"上 移");
    ::SetDlgItemTextW(m_hWnd, LoadIds::Down, L"下 移");
    return TRUE;
}

void DlgLoadStrategy::FillTreeAndPeriods()
{
    const auto manager = StrategyManager::Instance();
    StrategyList& catalogue = manager->GetStrategyList();
    std::vector<std::wstring> groups;
    catalogue.GetGroupNames(groups, false);
    for (const std::wstring& group : groups) {
        const HTREEITEM root = m_tree.InsertItem(group.c_str());
        std::vector<StrategyItem> items;
        catalogue.GetItemsOfGroup(group, items);
        for (const StrategyItem& item : items)
            if (item.Type != 1) m_tree.InsertItem(item.Name.c_str(), root);
        m_tree.Expand(root, TVE_EXPAND);
    }
    for (const auto& [type, name] : manager->GetPeriodList()) m_period.AddString(name.c_str());
    if (m_period.GetCount() > DefaultPeriodEntry) m_period.SetCurSel(DefaultPeriodEntry);
}

void DlgLoadStrategy::OnTreeSelChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
    m_selectedName = m_tree.GetItemText(change->itemNew.hItem).GetString();
    StrategyList& catalogue = StrategyManager::Instance()->GetStrategyList();
    std::vector<std::wstring> groups;
    catalogue.GetGroupNames(groups, false);
    for (const std::wstring& group : groups) {
        std::vector<StrategyItem> items;
        catalogue.GetItemsOfGroup(group, items);
        for (const StrategyItem& item : items) {
            if (item.Name != m_selectedName) continue;
            const Json::Value text = item.Desc.isObject() ? item.Desc[L"Text"] : Json::Value();
            ::SetDlgItemTextW(m_hWnd, LoadIds::Description, text.toStyledString().c_str());
        }
    }
}

void DlgLoadStrategy::OnAdd()
{
    DlgVarietyList prompt(this, m_varietyText);
    if (prompt.DoModal() == IDOK) m_varieties.AddString(m_varietyText.c_str());
}

void DlgLoadStrategy::OnDelete()
{
    const int selected = m_varieties.GetCurSel();
    if (selected == LB_ERR) return;
    m_varieties.DeleteString(static_cast<UINT>(selected));
    UpdateData(FALSE);
}

std::wstring DlgLoadStrategy::EntryText(int index) const
{
    CString text;
    m_varieties.GetText(index, text);
    return text.GetString();
}

void DlgLoadStrategy::OnUp()
{
    const int selected = m_varieties.GetCurSel();
    if (selected == LB_ERR || selected <= 0) return;
    const std::wstring text = EntryText(selected);
    m_varieties.DeleteString(static_cast<UINT>(selected));
    m_varieties.InsertString(selected - 1, text.c_str());
}

void DlgLoadStrategy::OnDown()
{
    const int selected = m_varieties.GetCurSel();
    if (selected == LB_ERR || selected + 1 >= m_varieties.GetCount()) return;
    const std::wstring text = EntryText(selected);
    m_varieties.DeleteString(static_cast<UINT>(selected));
    m_varieties.InsertString(selected + 1, text.c_str());
}

void DlgLoadStrategy::OnOK()
{
    const auto manager = StrategyManager::Instance();
    // An empty period list gives no period: the data keys then carry no DataType.
    std::wstring periodType;
    const int entry = m_period.GetCurSel() == CB_ERR ? 0 : m_period.GetCurSel();
    if (entry < m_period.GetCount()) {
        CString name;
        m_period.GetLBText(entry, name);
        periodType = PeriodTypeOf(manager->GetPeriodList(), name.GetString());
    }
    std::vector<std::wstring> varieties;
    for (int i = 0; i < m_varieties.GetCount(); ++i) varieties.push_back(EntryText(i));
    StrategyItem item;
    if (manager->LoadStrategyModule(m_selectedName) && manager->GetStrategyList().FindItem(m_selectedName, item)) {
        if (const auto instance = manager->NewStrategyInstance(item, Json::Value())) {
            const auto advanced = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
            for (const std::wstring& variety : varieties) {
                DataKey key;
                if (advanced) {
                    key.Stock = advanced->ParseCodeWithSuffix(variety);
                    key.DataType = periodType;
                }
                instance->AddDataKey(key);
            }
            manager->AddInstance(instance);
        }
    }
    CDialogEx::OnOK();
}

}  // namespace Veko::Strategy
