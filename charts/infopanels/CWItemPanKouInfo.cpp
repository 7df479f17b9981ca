/*
 * Hosts the panel that shows an instrument's price levels and adds its own rows to the context
 * menu opened over it. Commands, functions and notices mostly go to handlers shared with the other
 * panel windows, while linkage moves the panel to another instrument. The menu works in two steps:
 * BuildMenu finds which part of the panel was clicked and adds the rows, then OnMenuCommand acts
 * on the chosen row by its identity text. The two share the menuOverPanel flag, and the chosen
 * quote level is kept both in the window and in the global options.
 */
#include "charts/infopanels/CWItemPanKouInfo.h"

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/infopanels/ItemPanKouInfoGraph.h"
#include "platform/afx/afxwin.h"
#include "platform/winmenu.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

using Veko::STKPTR;

CWItemPanKouInfo::CWItemPanKouInfo(const Veko::Interface::ContentWindowParams& params) : CWInfoPanelBase(params)
{
    for (const std::uint32_t id : NoticeIds) AddMsg(id);
    TakeDataIds(params);
    quoteLevel = StoredQuoteLevel(0);
    panel = new CItemPanKouInfoGraph(&host);
    panel->SetOwner(CItemPanKouInfoGraph::OwnerHandle(this));
}

CWItemPanKouInfo::~CWItemPanKouInfo()
{
    delete panel;
    panel = nullptr;
}

// The fallback is used only when the option service is missing. With the service there, a value
// that is absent, not an integer or outside 0 to 3 reads as 0: a stored 2 gives 2, a stored 5
// gives 0.
int CWItemPanKouInfo::StoredQuoteLevel(int fallback)
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return fallback;
    const Json::Value config = JsonGetValue(options->GetOptions(), L"行情配置", Json::Value());
    const Json::Value stored = JsonGetValue(config, L"行情档位", Json::Value());
    if (!stored.isInt64()) return 0;
    const long long level = stored.asInt64();
    return level >= 0 && level <= 3 ? static_cast<int>(level) : 0;
}

CBaseUI* CWItemPanKouInfo::Panel() const { return panel; }

void CWItemPanKouInfo::InitializePanel()
{
    if (panel) panel->Initialize();
}

BOOL CWItemPanKouInfo::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Only what reaches the host window, the wheel among it.
    return ForwardToPanel(msg, false);
}

void CWItemPanKouInfo::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    DestroyFollowerPanel(panel);
}

std::shared_ptr<std::wstring> CWItemPanKouInfo::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    DoFollowerCommand(command, params);
    return {};
}

Json::Value CWItemPanKouInfo::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!panel) return {};
    const std::wstring function = JsonGetWString(input, L"Function", std::wstring());
    if (function == L"Linkage") Linkage(input);
    else DoFollowerFunction(function);
    return {};
}

void CWItemPanKouInfo::ChangeStock(const Json::Value& input) { StoreChangedStock(input, true); }

// A negative MarketID leaves the panel on the instrument it has.
void CWItemPanKouInfo::Linkage(const Json::Value& input)
{
    const STKPTR instrument = TakeLinkedStock(input);
    // Written again every time; the panel moves only to another contract.
    if (instrument.MarketID >= 0) panel->SetStockKey(instrument, false);
}

void CWItemPanKouInfo::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    // A worker of the normal centre: the panel is reached through the message agent only.
    PostSettingsReread(msgId);
}

// ---- The context menu ----

bool CWItemPanKouInfo::SupportsQuoteLevel()
{
    if (!panel || panel->stock.MarketID < 0) return false;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return false;
    const auto record = quotes->GetItemData(panel->stock);
    return record && record->AskBidCount == 10;
}

std::shared_ptr<CWItemPanKouInfo::MenuRows> CWItemPanKouInfo::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x,
                                                                         std::int32_t y, const MenuRows& received)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!panel || !panel->IsVisible() || !menu) return {};
    // The received rows are copied and the new ones added to the copy, so the caller's list stays
    // unchanged.
    auto rows = std::make_shared<MenuRows>(received);
    const POINT point = ScreenToHost(x, y);
    // The panel's rectangles are its own; the click is the host's.
    const RECT element = *panel->GetRect();
    RECT levels = panel->LevelsArea();
    RECT below = panel->BelowLevelsArea();
    // Moves both areas into host coordinates before the hit tests: with the element at (10, 20),
    // an area from (0, 0) to (100, 50) becomes (10, 20) to (110, 70).
    OffsetRect(&levels, element.left, element.top);
    OffsetRect(&below, element.left, element.top);
    if (PtInRect(&below, point)) {
        menuOverPanel = true;
        RemoveMenuItemsByText(L"视图组合", menu);
    } else if (PtInRect(&levels, point)) {
        menuOverPanel = true;
        RemoveMenuItemsByText(L"视图组合", menu);
        if (SupportsQuoteLevel()) {
            // Read again for each menu so that the level marked follows the stored option; the
            // current level stands if the service is missing.
            quoteLevel = StoredQuoteLevel(quoteLevel);
            AppendQuoteLevelMenu(menu, quoteLevel, firstId, *rows);
        }
    }
    // Added wherever the click fell, but OnMenuCommand carries it out only while menuOverPanel is
    // set.
    InsertMenuRow(menu, -1, L"参数设置", firstId, *rows);
    return rows;
}

int CWItemPanKouInfo::SetQuoteLevel(int level)
{
    quoteLevel = level;
    Json::Value body(Json::objectValue);
    body[L"QuoteLevel"] = level;
    PostJsonMsg(10000866, body);
    // Unlike the item information window, the component-wide level stays as it is.
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        // The whole option tree is read, changed in one place and written back, which keeps the
        // other options. A level of the tree that is not an object is replaced by an empty one
        // first, as the keys could not be set in it otherwise.
        Json::Value tree = options->GetOptions();
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        if (!tree[L"行情配置"].isObject()) tree[L"行情配置"] = Json::Value(Json::objectValue);
        tree[L"行情配置"][L"行情档位"] = level;
        options->SetOptions(tree);
    }
    return 1;
}

int CWItemPanKouInfo::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto found = row.find(L"Identity");
    const std::wstring identity = found == row.end() ? std::wstring() : found->second;
    for (int i = 0; i < 3; ++i)
        if (identity == QuoteLevelNames[i]) return SetQuoteLevel(i + 1);
    if (identity == L"参数设置") {
        const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
        if (!menuOverPanel || !instructions) return 0;
        instructions->Execute(L"PopupSettingDlg", { { L"MainTab", L"1" }, { L"SubTab", L"4" } }, {});
        // One opening uses the flag up: the next needs a new menu built over the panel. The early
        // return above leaves it as it is.
        menuOverPanel = false;
        return 1;
    }
    return 0;
}

namespace zrgraph {

Veko::Kernel::ContentWindow* MakeItemPanKouInfoWindow(const Veko::Interface::ContentWindowParams& params)
{
    return new CWItemPanKouInfo(params);
}

}  // namespace zrgraph
