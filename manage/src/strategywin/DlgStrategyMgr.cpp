#include "manage/strategywin/DlgStrategyMgr.h"

#include "controls/VKUIFunctions.h"
#include "controls/VekoControl.h"
#include "controls/VekoGrid.h"
#include "manage/strategy/StrategyInst.h"
#include "manage/strategy/StrategyManager.h"
#include "manage/strategywin/DlgLoadStrategy.h"
#include "manage/strategywin/StrategyDialogTemplates.h"
#include "manage/strategywin/StrategySmallDialogs.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Strategy {

namespace {

constexpr int RowHeight = 30;
constexpr int ColumnWidths[] = { 26, 91, 91, 91, 91, 94 };
constexpr const wchar_t* Headers[] = { L"", L"策略名称", L"品种", L"周期", L"状态", L"类型" };
constexpr COLORREF HeaderBack = RGB(232, 232, 232);
constexpr COLORREF CellBack = RGB(255, 255, 255);
constexpr DWORD CellFormat = 0x8025;  // centred both ways, one line, end ellipsis
constexpr int CheckColumn = 0;
// The grid's notices (codes in the high word of wParam).
constexpr UINT NoteCheckToggled = 3;
constexpr UINT NoteTextClicked = 7;
constexpr UINT NoteCheckAll = 20;
constexpr std::uint32_t Notices[] = { Interface::MsgStrategyAdded, Interface::MsgStrategyStarted,
                                      Interface::MsgStrategyStopped, Interface::MsgStrategyRemoved };

struct FilterButton {
    int id;
    int filter;
};
constexpr FilterButton FilterButtons[] = { { MgrIds::All, DlgStrategyMgr::AllTypes },
                                           { MgrIds::Chart, 1 },
                                           { MgrIds::Background, 0 },
                                           { MgrIds::Alarm, 2 },
                                           { MgrIds::Condition, 3 } };

std::wstring InstrumentOf(const DataKey& key)
{
    const auto advanced = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    return advanced ? advanced->GetCodeWithSuffix(key.Stock) : std::wstring();
}

bool IsBuiltin(StrategyManager& manager, const std::wstring& stgyId)
{
    return manager.IsInstanceInGroup(BuiltinStrategyGroup, stgyId);
}

}  // namespace

BEGIN_MESSAGE_MAP(DlgStrategyMgr, CStrategyDialogFrame)
    ON_COMMAND_RANGE(MgrIds::Condition, MgrIds::Condition, OnFilter)
    ON_COMMAND_RANGE(MgrIds::Background, MgrIds::Background, OnFilter)
    ON_COMMAND_RANGE(MgrIds::Alarm, MgrIds::Alarm, OnFilter)
    ON_COMMAND_RANGE(MgrIds::Chart, MgrIds::Chart, OnFilter)
    ON_COMMAND_RANGE(MgrIds::All, MgrIds::All, OnFilter)
    ON_BN_CLICKED(MgrIds::Start, OnStart)
    ON_BN_CLICKED(MgrIds::Stop, OnStop)
    ON_BN_CLICKED(MgrIds::EditParams, OnEditParams)
    ON_BN_CLICKED(MgrIds::Explain, OnExplain)
    ON_BN_CLICKED(MgrIds::Delete, OnDelete)
    ON_BN_CLICKED(MgrIds::LoadMore, OnLoadMore)
    ON_WM_CLOSE()
    ON_MESSAGE(StrategyRefreshMsg, OnRefreshMsg)
    ON_MESSAGE(GridNotifyMsg, OnGridNotify)
END_MESSAGE_MAP()

DlgStrategyMgr::DlgStrategyMgr(CWnd* parent)
    : CStrategyDialogFrame(StrategyMgrTemplate, parent), m_grid(std::make_unique<CVekoGrid>())
{
    if (m_msgHandler)
        for (const std::uint32_t id : Notices) m_msgHandler->AddMsg(id);
}

DlgStrategyMgr::~DlgStrategyMgr()
{
    DetachHandler();
    if (m_hWnd) DestroyWindow();
}

BOOL DlgStrategyMgr::Create(CWnd* parent) { return CDialogEx::Create(StrategyMgrTemplate, parent); }

void DlgStrategyMgr::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    for (const std::uint32_t id : Notices) {
        if (id != msgId) continue;
        if (m_hWnd) ::PostMessageW(m_hWnd, StrategyRefreshMsg, StrategyRefreshCode, 0);
        ++m_noticesHeard;
    }
}

BOOL DlgStrategyMgr::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (const auto container = GetContainer()) VKUI_Init(container.get());
    ::CheckRadioButton(m_hWnd, MgrIds::All, MgrIds::All, MgrIds::All);
    RECT area { 19, 36, 19 + 326, 36 + 117 };
    MapDialogRect(&area);
    m_grid->Create(nullptr, L"", WS_VISIBLE, area, this, MgrIds::Grid);
    m_grid->AfterSubclassWindow();
    m_grid->m_nHeaderHeight = RowHeight;
    m_grid->m_nRowHeight = RowHeight;
    for (int col = 0; col < 6; ++col) {
        const int type = col == CheckColumn ? CVekoGrid::TypeCheck : CVekoGrid::TypeText;
        m_grid->InsertCol(col, Headers[col], ColumnWidths[col], type, CellFormat, CellFormat, 0, col != CheckColumn);
        m_grid->EnableColWidthAdjust(col, 0);
        if (col == CheckColumn) continue;
        m_grid->SetHeadColBkClr(col, HeaderBack);
        m_grid->SetHeadTxtClr(col, RGB(0, 0, 0));
    }
    m_grid->EnableCheckAll(CheckColumn, true);
    Refresh(m_filter);
    SetUpFrame(L"\t策略管理平台");
    return TRUE;
}

// Closing (the close button, Esc, Enter) only hides the window; the notices keep it current.
void DlgStrategyMgr::OnOK() { ShowWindow(SW_HIDE); }
void DlgStrategyMgr::OnCancel() { ShowWindow(SW_HIDE); }
void DlgStrategyMgr::OnClose() { ShowWindow(SW_HIDE); }

LRESULT DlgStrategyMgr::OnRefreshMsg(WPARAM wParam, LPARAM)
{
    if (wParam == StrategyRefreshCode) Refresh(m_filter);
    return 1;
}

void DlgStrategyMgr::OnFilter(UINT id)
{
    for (const FilterButton& button : FilterButtons)
        if (button.id == static_cast<int>(id)) m_filter = button.filter;
    Refresh(m_filter);
}

void DlgStrategyMgr::ListRows(int filter)
{
    m_rows.clear();
    const auto manager = StrategyManager::Instance();
    for (const auto& instance : manager->Instances()) {
        const StrategyInfo info = instance->GetStgyInfo();
        const auto type = static_cast<std::uint8_t>(info.Item.Type);
        if (filter != AllTypes && filter != type) continue;
        const DataKey key = instance->GetDataKey(0);
        Row row;
        row.stgyId = instance->Id();
        row.name = info.InstName;
        row.instrument = InstrumentOf(key);
        row.period = PeriodNameOf(manager->GetPeriodList(), key.DataType);
        row.state = static_cast<std::uint8_t>(instance->GetState());
        row.type = type;
        m_rows.push_back(std::move(row));
    }
}

void DlgStrategyMgr::BuildGrid()
{
    m_grid->DeleteAll();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const int row = m_grid->InsertRow(static_cast<int>(r), L"", 0);
        const Row& data = m_rows[r];
        const std::wstring texts[] = { data.name, data.instrument, data.period, InstanceStateText(data.state),
                                       StrategyTypeText(data.type) };
        for (int col = 1; col < 6; ++col)
            m_grid->SetCellText(row, col, texts[col - 1].c_str(), RGB(0, 0, 0), CellBack, false);
        m_grid->SetCellCheck(row, CheckColumn, 0, false);
    }
}

void DlgStrategyMgr::Refresh(int filter)
{
    ListRows(filter);
    if (!m_hWnd) return;
    BuildGrid();
    ++m_refreshes;
    UpdateButtons();
    m_grid->Redraw();
}

void DlgStrategyMgr::CopyTicks()
{
    for (std::size_t r = 0; r < m_rows.size() && static_cast<int>(r) < m_grid->GetRowCount(); ++r)
        m_rows[r].ticked = (m_grid->GetCellCheck(static_cast<int>(r), CheckColumn) & 1) ? 1 : 0;
}

int DlgStrategyMgr::TickedCount() const
{
    int count = 0;
    for (const Row& row : m_rows) count += row.ticked ? 1 : 0;
    return count;
}

const DlgStrategyMgr::Row* DlgStrategyMgr::FirstTicked() const
{
    for (const Row& row : m_rows)
        if (row.ticked) return &row;
    return nullptr;
}

void DlgStrategyMgr::UpdateButtons()
{
    const int ticked = TickedCount();
    const Row* first = FirstTicked();
    const bool running = first && first->state == 1;
    const bool chart = first && first->type == 1;
    bool start = true, stop = true, params = true, explain = true, remove = false, load = true;
    const bool chartFilter = m_filter == 1;
    if (ticked == 1) {
        start = !running;
        stop = running;
        if (m_filter == AllTypes) remove = !chart && !running;
        else if (!chartFilter) remove = !running;
    } else if (ticked >= 2) {
        explain = false;
        params = m_filter == AllTypes;
        remove = m_filter != AllTypes && !chartFilter;
    }
    if (chartFilter) load = false;
    if (ticked == 1 && IsBuiltin(*StrategyManager::Instance(), first->stgyId)) stop = remove = false;
    const std::pair<int, bool> states[] = { { MgrIds::Start, start }, { MgrIds::Stop, stop },
                                            { MgrIds::EditParams, params }, { MgrIds::Explain, explain },
                                            { MgrIds::Delete, remove }, { MgrIds::LoadMore, load } };
    for (const auto& [id, on] : states) ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

LRESULT DlgStrategyMgr::OnGridNotify(WPARAM wParam, LPARAM lParam)
{
    const UINT code = static_cast<UINT>(wParam >> 16);
    if ((wParam & 0xFFFF) != static_cast<WPARAM>(MgrIds::Grid)) return 0;
    const int row = static_cast<int>((static_cast<DWORD>(lParam) >> 16) & 0xFFFF);
    const int col = static_cast<int>(static_cast<DWORD>(lParam) & 0xFFFF);
    if (code == NoteCheckAll || code == NoteCheckToggled) OnGridClick(row, col, code == NoteCheckAll);
    else if (code == NoteTextClicked) OnGridClick(row, col, false);
    return 0;
}

void DlgStrategyMgr::OnGridClick(int row, int col, bool headerBox)
{
    // The header box ticks or clears every row itself; a text cell ticks its row alone.
    if (!headerBox && col != CheckColumn && row >= 0 && row < m_grid->GetRowCount()) {
        for (int r = 0; r < m_grid->GetRowCount(); ++r) m_grid->SetCellCheck(r, CheckColumn, r == row ? 1 : 0, true);
    }
    CopyTicks();
    UpdateButtons();
}

void DlgStrategyMgr::OnStart()
{
    CopyTicks();
    const auto manager = StrategyManager::Instance();
    for (const Row& row : m_rows) {
        if (!row.ticked) continue;
        if (const auto instance = manager->FindInstance(row.stgyId)) instance->Start(Json::Value());
    }
    Refresh(m_filter);
}

void DlgStrategyMgr::OnStop()
{
    CopyTicks();
    const auto manager = StrategyManager::Instance();
    for (const Row& row : m_rows) {
        if (row.ticked && !IsBuiltin(*manager, row.stgyId)) manager->StopInstance(row.stgyId, Json::Value());
    }
    Refresh(m_filter);
}

void DlgStrategyMgr::Tell(const wchar_t* text) { AfxMessageBox(text, MB_OK); }

void DlgStrategyMgr::OnEditParams()
{
    CopyTicks();
    const int ticked = TickedCount();
    if (ticked == 0) return Tell(L"请选择策略！");
    if (ticked > 1) return Tell(L"请勿选择多个策略！");
    const Row* row = FirstTicked();
    if (InstanceStateText(row->state) == L"运行中") return Tell(L"请勿选择运行中策略！");
    StrategyManager::Instance()->ShowParamDialog(row->stgyId);
    Refresh(m_filter);
}

void DlgStrategyMgr::OnExplain()
{
    const int ticked = TickedCount();
    if (ticked == 0) return Tell(L"请选择策略！");
    if (ticked > 1) return Tell(L"请勿选择多个策略！");
    const Json::Value desc = StrategyManager::Instance()->GetInstanceDesc(FirstTicked()->stgyId);
    ShowExplanation(desc.isObject() && desc[L"Text"].isString() ? desc[L"Text"].asString() : std::wstring());
    UpdateButtons();
}

void DlgStrategyMgr::OnDelete()
{
    CopyTicks();
    if (m_rows.empty()) return;
    const auto manager = StrategyManager::Instance();
    // From the end, so that the grid's lines keep their places as they go.
    for (std::size_t r = m_rows.size(); r-- > 0;) {
        const Row& row = m_rows[r];
        if (!row.ticked || row.state == 1 || IsBuiltin(*manager, row.stgyId)) continue;
        manager->RemoveInstance(row.stgyId);
        m_grid->DeleteRow(static_cast<int>(r), true);
    }
}

void DlgStrategyMgr::OnLoadMore()
{
    ShowLoadStrategy();
    Refresh(m_filter);
}

void DlgStrategyMgr::ShowExplanation(const std::wstring& text)
{
    DlgStrategyExplain explain(this);
    explain.SetText(text);
    explain.DoModal();
}

void DlgStrategyMgr::ShowLoadStrategy()
{
    DlgLoadStrategy load(this);
    load.DoModal();
}

}  // namespace Veko::Strategy
