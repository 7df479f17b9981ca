/*
 * Hosts the trade detail panel as a content window, with almost no behaviour of its own. Commands,
 * functions other than linkage, notices and teardown go to handlers shared with the other panel
 * windows. Linkage reads the linked instrument and moves the panel to it. It offers no context
 * menu rows and handles no menu commands.
 */
#include "charts/infopanels/CWItemTradeDetailInfo.h"

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/infopanels/ItemTradeDetailGraph.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

using Veko::STKPTR;

CWItemTradeDetailInfo::CWItemTradeDetailInfo(const Veko::Interface::ContentWindowParams& params) : CWInfoPanelBase(params)
{
    // The settings notice is the only one this constructor subscribes to; OnVekoNotify passes its
    // number on to the shared handler.
    AddMsg(10000704);
    TakeDataIds(params);
    panel = new CItemTradeDetailGraph(&host);
    // The panel gets a handle to this window rather than a bare pointer.
    panel->SetOwner(CItemTradeDetailGraph::OwnerHandle(this));
}

CWItemTradeDetailInfo::~CWItemTradeDetailInfo()
{
    delete panel;
    panel = nullptr;
}

CBaseUI* CWItemTradeDetailInfo::Panel() const { return panel; }

void CWItemTradeDetailInfo::InitializePanel()
{
    if (panel) panel->Initialize();
}

BOOL CWItemTradeDetailInfo::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return ForwardToPanel(msg, true);
}

void CWItemTradeDetailInfo::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    DestroyFollowerPanel(panel);
}

std::shared_ptr<std::wstring> CWItemTradeDetailInfo::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    DoFollowerCommand(command, params);
    return {};
}

Json::Value CWItemTradeDetailInfo::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Needed because Linkage uses the panel without a test of its own.
    if (!panel) return {};
    const std::wstring function = JsonGetWString(input, L"Function", std::wstring());
    if (function == L"Linkage") Linkage(input);
    else DoFollowerFunction(function);
    return {};
}

void CWItemTradeDetailInfo::ChangeStock(const Json::Value& input) { StoreChangedStock(input, true); }

void CWItemTradeDetailInfo::Linkage(const Json::Value& input)
{
    const STKPTR instrument = TakeLinkedStock(input);
    // An instrument with a negative MarketID is not passed on, so the panel goes on showing its
    // present one.
    if (instrument.MarketID >= 0) panel->SetStockKey(instrument, false);
}

void CWItemTradeDetailInfo::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    // A worker of the normal centre: the panel is reached through the message agent only.
    PostSettingsReread(msgId);
}

std::shared_ptr<CWItemTradeDetailInfo::MenuRows> CWItemTradeDetailInfo::BuildMenu(HMENU, std::int32_t, std::int32_t,
                                                                                   std::int32_t, const MenuRows&)
{
    // A null pointer rather than an empty list: this window adds no rows and leaves the menu
    // untouched.
    return {};
}

int CWItemTradeDetailInfo::OnMenuCommand(TextMap, std::int32_t) { return 0; }

namespace zrgraph {

Veko::Kernel::ContentWindow* MakeItemTradeDetailWindow(const Veko::Interface::ContentWindowParams& params)
{
    return new CWItemTradeDetailInfo(params);
}

}  // namespace zrgraph
