#include "charts/combo/WMultiStockCombo.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <new>

#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/combo/MulComboUI.h"
#include "charts/combo/SettingsReadListener.h"
#include "charts/component/UIPropertyMgr.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"

namespace zrgraph {

namespace {

std::atomic<CWMultiStockCombo*> g_indexTreeTarget { nullptr };

struct MultiStockGridRow {
    int cells, rows, cols;
};

// 10 cells are 5 rows of 2; 18 cells, a row the table leaves open, are 3 rows of 6.
constexpr MultiStockGridRow MultiStockGridTable[] = {
    { 2, 1, 2 },  { 3, 1, 3 },  { 4, 2, 2 },  { 6, 2, 3 },  { 8, 2, 4 },  { 9, 3, 3 },
    { 10, 5, 2 }, { 12, 3, 4 }, { 15, 3, 5 }, { 16, 4, 4 }, { 18, 3, 6 }, { 20, 4, 5 },
    { 24, 4, 6 }, { 25, 5, 5 }, { 30, 5, 6 }, { 32, 4, 8 },
};

// The decimal number of a whole text; -1 for anything else.
long MultiStockDecimal(const std::wstring& text)
{
    if (text.empty() || text.size() > 9) return -1;
    long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return -1;
        value = value * 10 + (c - L'0');
    }
    return value;
}

std::wstring MultiStockParam(const TextParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

// A child window needs a parent to be made; the bar waits under this hidden window of the
// process until SetParent gives it the host.
CWnd* MultiStockBarPark()
{
    static CWnd* const park = [] {
        auto* made = new CWnd;
        made->CreateEx(0, AfxDefaultWndClass(), L"MultiStockBarPark", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU());
        return made;
    }();
    return park;
}

// The cycles of a multi-cycle page the options give no list for: from the time-sharing chart
// up through the K-line cycles, the day cycle for cells past the end. Made once per page size,
// on the user-interface thread.
const std::vector<std::wstring>& MultiCycleDefaultList(std::uint16_t size)
{
    static constexpr const wchar_t* Cycles[] = { L"Trend",      L"KLine_Min",  L"KLine_5Min", L"KLine_15Min",
                                                 L"KLine_30Min", L"KLine_Hour", L"KLine_Day",  L"KLine_Week",
                                                 L"KLine_Month" };
    static std::map<std::uint16_t, std::vector<std::wstring>> lists;
    std::vector<std::wstring>& list = lists[size];
    if (list.size() == size) return list;
    for (std::uint16_t i = 0; i < size; ++i) list.push_back(i < std::size(Cycles) ? Cycles[i] : L"KLine_Day");
    return list;
}

}  // namespace

CWMultiStockCombo* GetIndexTreeTarget() { return g_indexTreeTarget.load(); }
void SetIndexTreeTarget(CWMultiStockCombo* window) { g_indexTreeTarget = window; }

CWMultiStockCombo::CWMultiStockCombo(const TextParams& params)
{
    for (const std::uint32_t id : MultiStockMsgIds) AddMsg(id);
    m_infoLeft = GetUIPropertyMgr()->settings.infoWindowLeft;
    m_settingsListener = std::make_unique<SettingsReadListener>([this] { ApplyInfoSide(); });
    m_showInfo = false;
    ReadOptions(params);
    InitParams(params);
}

CWMultiStockCombo::~CWMultiStockCombo()
{
    for (CellWindows& cell : m_cells) cell = {};
    delete m_pUI;
    m_pUI = nullptr;
    delete m_pButtonBar;
    m_pButtonBar = nullptr;
    // Cleared whichever window it points to.
    SetIndexTreeTarget(nullptr);
    for (CDlgTemplate* frame : m_cellFrames) delete frame;
    m_cellFrames.clear();
}

void CWMultiStockCombo::SetViewLayout(std::uint16_t count)
{
    for (const MultiStockGridRow& row : MultiStockGridTable) {
        if (row.cells != count) continue;
        m_rows = row.rows;
        m_cols = row.cols;
        break;
    }
    m_layoutCode = static_cast<std::uint16_t>((m_cols & 0xFF) * 256 + (m_rows & 0xFF));
}

void CWMultiStockCombo::ApplyLayoutCode(std::uint32_t code)
{
    code &= 0xFFFF;
    const int low = static_cast<int>(code & 0xFF);
    const int high = static_cast<int>(code >> 8);
    // No cells would divide by zero later (Tab, paging); a grid beyond the widest of the
    // table would make thousands of chart windows.
    if (code == 0 || (code > 255 && (low == 0 || high == 0 || low > MaxLayoutSide || high > MaxLayoutSide)))
        code = DefaultLayoutCode;
    if (code > 255) {
        m_layoutCode = static_cast<std::uint16_t>(code);
        m_rows = static_cast<int>(code & 0xFF);
        m_cols = static_cast<int>(code >> 8);
        m_cellCount = static_cast<std::uint16_t>(m_rows * m_cols);
        return;
    }
    m_cellCount = static_cast<std::uint16_t>(code);
    SetViewLayout(static_cast<std::uint16_t>(code));
}

void CWMultiStockCombo::ReadOptions(const TextParams& params)
{
    // Whatever the options hold: a chart that maximised its cell for this window relies on the
    // window to restore it when it goes back.
    if (params.contains(L"SpecialMax")) m_specialMax = MultiStockParam(params, L"SpecialMax") == L"true";
    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!service) return;
    auto reference = service->GetOptionDataRef();
    if (!reference) return;
    const Json::Value& root = *reference->GetValue();
    const Json::Value quote = root.isObject() ? JsonGetValue(root, L"行情配置", Json::Value()) : Json::Value();
    bool infoWish = true;
    bool screen4K = false;
    if (quote.isObject()) {
        infoWish = JsonGetBool(quote, L"内容窗口.多股同列显示信息窗口", true);
        m_quoteLevel = JsonGetInt(quote, L"行情档位", 0);
        m_wheelMode = JsonGetInt(quote, L"内容窗口.公共参数.鼠标滚动的操作", 1);
        screen4K = JsonGetBool(quote, L"系统.屏幕.4K", false);
    }
    const Json::Value columns = root.isObject() ? JsonGetValue(root, L"多窗口同列", Json::Value()) : Json::Value();
    reference = {};
    if (!columns.isObject()) return;
    if (params.contains(L"Type")) {
        ApplyLayoutCode(static_cast<std::uint32_t>(JsonGetInt(columns, MultiStockParam(params, L"Type"), 4)));
        m_showInfo = infoWish && !(m_cellCount > 4 && !screen4K);
    }
    ReadMultiCycleIndex(JsonGetValue(columns, L"MultiCycleIndex", Json::Value()));
}

void CWMultiStockCombo::ReadMultiCycleIndex(const Json::Value& table)
{
    if (!table.isObject()) return;
    for (const std::wstring& name : table.getMemberNames()) {
        const long size = MultiStockDecimal(name);
        const Json::Value& cycles = table[name];
        if (size < 0 || size > 0xFFFF || !cycles.isArray()) continue;
        std::vector<std::wstring> list;
        bool texts = true;
        for (const Json::Value& cycle : cycles) {
            if (!cycle.isString()) {
                texts = false;
                break;
            }
            list.push_back(cycle.asString());
        }
        if (texts) m_multiCycleIndex[static_cast<std::uint16_t>(size)] = std::move(list);
    }
}

void CWMultiStockCombo::InitParams(const TextParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const std::wstring id = MultiStockParam(params, L"PersistentDataID"); !id.empty()) SetPersistentDataID(id);
    if (const std::wstring id = MultiStockParam(params, L"TransientDataID"); !id.empty()) SetTransientDataID(id);
    m_pageId = MultiStockParam(params, L"PageID");
    // Pages below 1000 are the system's own: their user data is not kept.
    if (std::max(0L, MultiStockDecimal(m_pageId)) < 1000) {
        if (const auto unit = GetPersistentDataUnit(0)) {
            Json::Value* data = unit->Lock();
            if (data->isObject() && data->isMember(L"UserData")) data->removeMember(L"UserData");
            unit->Unlock();
        }
    }
    m_notInChildFrame = std::max(0L, MultiStockDecimal(MultiStockParam(params, L"InChildFrame"))) == 0;

    m_pUI = new CMulComboUI;
    m_pUI->m_owner = Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this);
    m_pUI->m_multiCycle = MultiStockParam(params, L"Type") == L"MultiCycle";

    m_pButtonBar = new CDlgButtonBar;
    m_pButtonBar->SetOwner(m_pUI);
    m_pButtonBar->Create(MultiStockBarPark());

    if (Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">()) {
        BuildLayout({}, MultiStockParam(params, L"Type"));
        m_pButtonBar->RefreshButtons();
    }
}

const std::vector<std::wstring>* CWMultiStockCombo::CycleList() const
{
    const auto found = m_multiCycleIndex.find(m_cellCount);
    if (found != m_multiCycleIndex.end() && !found->second.empty()) return &found->second;
    // The installation ships no cycle lists: without one every cell of the view stayed empty.
    return &MultiCycleDefaultList(m_cellCount);
}

Veko::Kernel::ContentWindow* MakeMultiStockCombo(const Veko::Interface::ContentWindowParams& params)
{
    return new (std::nothrow) CWMultiStockCombo(params);
}

}  // namespace zrgraph
