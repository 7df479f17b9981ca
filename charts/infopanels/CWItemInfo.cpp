/*
 * Hosts one item information panel as a content window and turns what reaches the window into
 * calls or messages on that panel. Text commands come in through DoCommand and JSON requests
 * through Do; some act on the panel at once, others are posted to it as numbered messages. Notices
 * arrive on a worker thread and go through the message agent, so the panel's work stays on the
 * user-interface thread. The constructor makes the panel and PreDestroy takes it apart and nulls
 * the pointer, which is why DoCommand and Do test it first.
 */
#include "charts/infopanels/CWItemInfo.h"

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/infopanels/InstrumentText.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

using Veko::STKPTR;

namespace {

std::wstring CWItemInfoParam(const Veko::Interface::ContentWindowI::TextMap& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

}  // namespace

// The 4K setting matters only for "MultiStock": that type gives 0 on an ordinary screen but falls
// through to 2 on a 4K one. An empty type gives 1, any other text 2.
int CWItemInfo::PanelModeOf(const std::wstring& wndType, bool screen4K)
{
    if (wndType == L"MultiStock" && !screen4K) return 0;
    return wndType.empty() ? 1 : 2;
}

CWItemInfo::CWItemInfo(const Veko::Interface::ContentWindowParams& params) : CWInfoPanelBase(params)
{
    for (const std::uint32_t id : NoticeIds) AddMsg(id);
    TakeDataIds(params);
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    quoteLevel = properties ? properties->settings.quoteLevel : 0;
    const std::wstring wndType = CWItemInfoParam(params, L"WndType");
    const int mode = PanelModeOf(wndType, properties && properties->settings.screen4K);
    panel = new CItemInfoGraph(&host, mode, wndType);
    panel->SetOwner(CItemInfoGraph::OwnerHandle(this));
    // The property manager now holds a plain pointer to the panel, so PreDestroy has to take it
    // off the list before the panel is deleted.
    if (properties) properties->AddListener(panel);
}

CWItemInfo::~CWItemInfo()
{
    // After PreDestroy the pointer is already null and this delete does nothing.
    delete panel;
    panel = nullptr;
}

CBaseUI* CWItemInfo::Panel() const { return panel; }

void CWItemInfo::InitializePanel()
{
    if (panel) panel->Initialize();
}

BOOL CWItemInfo::PreTranslateMessage(MSG* msg)
{
    // Makes this module's MFC state current until the scope ends, so it has to stand before any
    // other work in a method entered from outside.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return ForwardToPanel(msg, true);
}

void CWItemInfo::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Notices stop first, then the listener entry goes, and only then is the panel destroyed, so
    // neither source is still registered while the panel is being taken apart.
    RemoveAllMsgs();
    if (!panel) return;
    if (CUIPropertyMgr* properties = GetUIPropertyMgr()) properties->RemoveListener(panel);
    panel->OnDestroyElement();
    panel->UnregisterMessages();
    // The panel's handle back to this window goes first: the window must not end inside it.
    panel->ReleaseOwner();
    delete panel;
    panel = nullptr;
}

// Only "GetBigDealValue" returns a text; every other command, known or not, gives a null pointer,
// as does a window whose panel is gone.
std::shared_ptr<std::wstring> CWItemInfo::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!panel) return {};
    if (command == L"NewParam") {
        OnNewParam(params);
    } else if (command == L"SaveParam") {
        panel->SendMsg(1028, 0, 0);
    } else if (command == L"UpdateState") {
        // Any state but "Active", a missing one included, is sent as 0.
        panel->PostMsg(1032, CWItemInfoParam(params, L"State") == L"Active" ? 1 : 0, 0);
    } else if (command == L"TabChange") {
        TabChange(params);
    } else if (command == L"SetWindowMsgAgent") {
        if (params.count(L"WindowMgr")) panel->windowMgrId = _wtoi(params.at(L"WindowMgr").c_str());
    } else if (command == L"BigDealChanged") {
        if (params.count(L"Value")) panel->SetBigDealStandard(CItemInfoGraph::ParseBigDealStandard(params.at(L"Value")));
    } else if (command == L"GetBigDealValue") {
        return std::make_shared<std::wstring>(
            platform::FormatW(L"%u", static_cast<unsigned>(panel->bigDealStandard)));
    }
    return {};
}

// Handles two forms of "Data": a text starting with "(" is stored whole as the active instrument,
// and one starting with "MAX" starts a main contract search. Other texts, and a "MAX" text without
// a comma, are ignored.
void CWItemInfo::TabChange(const TextMap& params)
{
    const UnitHandle unit = GetPersistentDataUnit(0);
    const std::wstring data = CWItemInfoParam(params, L"Data");
    if (!unit || data.empty()) return;
    if (data[0] == L'(') {
        Json::Value* value = unit->Lock();
        if (value) {
            if (!value->isObject()) *value = Json::Value(Json::objectValue);
            (*value)[L"ActiveStock"] = data;
        }
        // The unit is unlocked even when Lock gave no value, and before the post, so the panel's
        // handler does not meet a lock held here.
        unit->Unlock();
        panel->PostMsg(10000, 1, 0);
        return;
    }
    if (data.rfind(L"MAX", 0) != 0) return;
    const std::size_t comma = data.find(L',');
    if (comma == std::wstring::npos) return;
    // "MAX(12,34)": the block 12 and the prefix 34.
    const std::wstring block = comma > 4 ? data.substr(4, comma - 4) : std::wstring();
    std::wstring prefix = data.substr(comma + 1);
    // Drops the closing bracket: "34)" becomes "34". The last character goes whatever it is.
    if (!prefix.empty()) prefix.pop_back();
    panel->StartMainContractSearch(block, prefix);
}

Json::Value CWItemInfo::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!panel) return {};
    const std::wstring function = JsonGetWString(input, L"Function", std::wstring());
    if (function == L"ChangeStock") DoChangeStock(input);
    else if (function == L"Linkage") Linkage(input);
    else if (function == L"RefreshData") panel->PostMsg(10045, 0, 0);
    return {};
}

void CWItemInfo::DoChangeStock(const Json::Value& input)
{
    // In the direct case the instrument comes from the request itself and is set at once.
    // Otherwise the request's "Stock" is not read here, and the panel only gets message 10000 with
    // the subscribe flag.
    const bool direct =
        panel->windowKind == 0 ||
        (panel->windowKind == 2 && JsonGetWString(input, L"WndType", std::wstring()) == L"MultiStock");
    if (direct) {
        STKPTR key;
        key.FromJson(JsonGetValue(input, L"Stock", Json::Value()));
        panel->SetStockKey(key, true);
        return;
    }
    bool subscribeNow = true;
    if (input.isObject() && input.isMember(L"SubscribeNow")) {
        const Json::Value value = input[L"SubscribeNow"];
        // A missing flag or one that is not a boolean counts as true; only an explicit false posts
        // 0.
        subscribeNow = value.isBool() ? value.asBool() : true;
    }
    panel->PostMsg(10000, subscribeNow ? 1 : 0, 0);
}

void CWItemInfo::ChangeStock(const Json::Value& input) { StoreChangedStock(input, false); }

void CWItemInfo::Linkage(const Json::Value& input)
{
    Json::Value activity = JsonGetValue(input, L"ActivityParam", Json::Value());
    STKPTR instrument;
    instrument = InstrumentFromText(JsonGetWString(activity, L"Stock", std::wstring()));
    const std::wstring blockText = JsonGetWString(activity, L"Block", std::wstring());
    const UnitHandle unit = PersistentUnit();
    // The same instrument again ends here: nothing is written and the panel is not called, even if
    // the block text differs.
    if (instrument == stock) return;
    if (unit) {
        blockName = blockText;
        stock = instrument;
        WriteStockAndBlock(unit);
    }
    if (!activity.isObject()) activity = Json::Value(Json::objectValue);
    // The activity is passed on with its other fields intact, but its function name is replaced,
    // so the panel receives it as an instrument change.
    activity[L"Function"] = L"ChangeStock";
    panel->SetStock(activity);
}

void CWItemInfo::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    // A worker of the normal centre: the panel is never touched here. Each post goes to this
    // window, which hands it to the panel on the user-interface thread while it has one.
    const Veko::Utility::Handle<CWItemInfo> self(this);
    const auto post = [&self](UINT message) {
        GetWndMsgAgent()->PostCall(message, WndMsgAgent::ContentWindowHandle(self), 0, 0);
    };
    const std::wstring change = JsonGetWString(payload, L"ChangeParam", std::wstring());
    switch (msgId) {
    case 10000704: post(QuoteSettingsReadMsg); break;
    case 10000881:
        if (change == L"Scale") post(10046);
        break;
    case 10000882:
        if (change == L"MinMax") post(10047);
        if (change == L"Scale") post(10046);
        break;
    case 10000883:
        // The task captures the handle by copy, since this function will have returned when it
        // runs. The panel is tested inside the task because PreDestroy may have run in between.
        GetWndMsgAgent()->PostTask([self] {
            AFX_MANAGE_STATE(AfxGetStaticModuleState());
            if (!self->panel) return;
            self->panel->LoadBigDealStandard();
            self->panel->ReloadList(0);
            self->panel->Invalidate();
        });
        break;
    default: break;
    }
}

namespace zrgraph {

Veko::Kernel::ContentWindow* MakeItemInfoWindow(const Veko::Interface::ContentWindowParams& params)
{
    return new CWItemInfo(params);
}

}  // namespace zrgraph
