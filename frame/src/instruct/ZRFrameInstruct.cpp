#include "frame/instruct/ZRFrameInstruct.h"

#include <atomic>

#include "frame/app/CZRFrameApp.h"
#include "frame/component/ThisComponent.h"
#include "frame/dialogs/DlgCycleMgr.h"
#include "frame/dialogs/DlgSelect.h"
#include "frame/dialogs/DlgNotice.h"
#include "frame/dialogs/DlgUserInfo.h"
#include "frame/instruct/InstructTable.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/WindowRegistry.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/panels/DlgAbout.h"
#include "frame/panels/DlgChangePwd.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/kernel/JPath.h"
#include "sdk/kernel/MsgRecycleI.h"
#include "sdk/util/TextSplit.h"

namespace {

using Veko::Interface::InstructParams;
using Veko::Utility::Handle;

constexpr std::uint32_t TopMostStateMsg = 10000517;
constexpr std::uint32_t DownloadStepMsg = 10000104;
constexpr std::uint32_t TradeConnectionLostMsg = 58007150;
constexpr std::uint32_t RestartSuggestedMsg = 30011;
constexpr std::uint32_t MarketsReinitialisedMsg = 30007;
constexpr const wchar_t* VirtualStocksInitFlag = L"jpath://KRLT/Veko/System/Quote/ServerVirtualStocks/InitFlag";

std::atomic<bool> g_topMost { false };

// Frees the market-id set of 30007 once every handler has had it.
class MarketSetRecycler : public Veko::Interface::MsgRecycleI {
public:
    void Recycle(std::uint32_t, void* data) override { delete static_cast<MarketIdSet*>(data); }
};

template <class Dialog>
void RunModal()
{
    Dialog dialog;
    dialog.DoModal();
}

struct SplitRow {
    const wchar_t* name;
    UINT message;
    WPARAM wParam;
};

constexpr SplitRow SplitRows[] = {
    { L"HDivideWnd", 1055, 0 },   { L"VDivideWnd", 1056, 0 },    { L"LeftDivideWnd", 1057, 1 },
    { L"RightDivideWnd", 1058, 0 }, { L"TopDivideWnd", 1059, 1 }, { L"BottomDivideWnd", 1060, 0 },
    { L"MaximizeWnd", 1061, 0 },  { L"CloseWnd", 1062, 0 },      { L"PopupWnd", 1028, 0 },
    { L"PrintActiveWnd", 1063, 0 },
};

// The page desktop the splitting commands go to: none while a visible screen window is the
// current one (its desktop comes with the screens), else the current page desktop "CD".
HWND SplitTarget()
{
    const HWND screen = GetFrameRegistry().GetActiveScreen();
    if (::IsWindow(screen) && ::IsWindowVisible(screen)) return HWND();
    return GetWindowRegistry().FindNamedWindow(L"CD");
}

}  // namespace

std::wstring InstructParam(const InstructParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

MarketIdSet ParseMarketIds(const std::wstring& text)
{
    MarketIdSet markets;
    if (text.empty()) return markets;
    std::vector<std::wstring> parts;
    SplitText(text, L",", parts);
    for (const std::wstring& part : parts) markets.insert(_wtoi(part.c_str()));
    return markets;
}

ZRFrameInstruct::ZRFrameInstruct() : ServiceInterface(ServiceName, 1) { SetTopMostState(false); }

ZRFrameInstruct::~ZRFrameInstruct()
{
    UndoTrail.clear();
    if (windowList && ::IsWindow(windowList->GetSafeHwnd())) windowList->DestroyWindow();
}

bool ZRFrameInstruct::GetTopMostState() { return g_topMost.load(); }

void ZRFrameInstruct::SetTopMostState(bool topMost)
{
    g_topMost.store(topMost);
    Json::Value body(Json::objectValue);
    body[L"State"] = topMost ? L"Open" : L"Close";
    PostJsonMsgMove(TopMostStateMsg, std::move(body));
}

std::shared_ptr<Veko::Interface::InstructRecords> ZRFrameInstruct::GetInstructs(const InstructParams&)
{
    auto records = std::make_shared<Veko::Interface::InstructRecords>();
    for (const FrameInstructRow& row : FrameInstructTable()) {
        records->push_back({ { L"Instruct", row.instruct },
                             { L"Name", row.name },
                             { L"Searchable", row.searchable ? L"true" : L"false" },
                             { L"Description", row.description } });
    }
    return records;
}

void ZRFrameInstruct::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

Json::Value ZRFrameInstruct::Execute(const std::wstring& name, const InstructParams& params, const InstructParams&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const FrameInstructRow* row = FindFrameInstruct(name.c_str());
    if (!row) return {};
    switch (row->action) {
    case FrameAction::Dialog: ShowModalDialog(name); break;
    case FrameAction::Notice: PopDlgShowNotice(); break;
    case FrameAction::TopMost: ShowToTop(); break;
    case FrameAction::FullScreen: FullScreen(); break;
    case FrameAction::Split: SplitCommand(name); break;
    case FrameAction::TestTradeOff: TestTradeOffAndRestart(); break;
    case FrameAction::TestLoadBlocks: TestLoadAllBlock(); break;
    case FrameAction::TestLoadVmap: TestLoadVmap4Clnt(params); break;
    case FrameAction::Page: PageCommand(name, params); break;
    case FrameAction::Screen: ScreenCommand(name, params); break;
    case FrameAction::FrameWindow: FrameWindowInstruction(name, params); break;
    case FrameAction::Bar: BarCommand(name, params); break;
    case FrameAction::Content: ContentCommand(name, params); break;
    case FrameAction::Later:
    case FrameAction::None: break;
    }
    return {};
}

void ZRFrameInstruct::ShowModalDialog(const std::wstring& name)
{
    if (name == L"About") RunModal<CDlgAbout>();
    else if (name == L"ShowCycleMgr") RunModal<CDlgCycleMgr>();
    else if (name == L"ShowUserInfo") RunModal<CDlgUserInfo>();
    else if (name == L"ShowChangePwd") RunModal<CDlgChangePwd>();
}

void ZRFrameInstruct::PopDlgShowNotice()
{
    CZRFrameApp* app = GetFrameApp();
    // The notice window sits over the main window: before the main loop there is none.
    if (!app || !app->m_pMainWnd) return;
    if (!app->m_pNoticeWnd) {
        app->m_pNoticeWnd = zrframe::CreateNoticeWindow(app->m_pMainWnd);
        if (!app->m_pNoticeWnd) return;
    }
    auto* notice = dynamic_cast<zrframe::CDlgNotice*>(app->m_pNoticeWnd);
    if (!notice) return;
    notice->LoadNotices();
    notice->ShowWindow(SW_SHOW);
}

void ZRFrameInstruct::ShowToTop()
{
    const bool topMost = !GetTopMostState();
    SetTopMostState(topMost);
    zrframe::ThisComponent* component = zrframe::ThisComponent::Instance();
    const HWND frame = component ? component->GetMainFrameWindow() : HWND();
    if (::IsWindow(frame)) ::SendMessageW(frame, TopMostChangedMsg, topMost ? 1 : 0, 0);
}

void ZRFrameInstruct::FullScreen()
{
    const HWND desktop = GetWindowRegistry().FindNamedWindow(L"CMD");
    if (::IsWindow(desktop)) ::PostMessageW(desktop, FullScreenMsg, 0, 0);
}

void ZRFrameInstruct::SplitCommand(const std::wstring& name)
{
    const SplitRow* row = nullptr;
    for (const SplitRow& candidate : SplitRows)
        if (name == candidate.name) row = &candidate;
    if (!row) return;
    const HWND target = SplitTarget();
    ContentWindowHolder* holder = GetWindowRegistry().FindFocusWindow(L"CFC");
    if (!holder || !CWnd::FromHandlePermanent(target)) return;
    WPARAM wParam = row->wParam;
    if (row->message == 1061) wParam = holder->IsMaximized() ? 1 : 0;
    ::PostMessageW(target, row->message, wParam, reinterpret_cast<LPARAM>(holder));
}

void ZRFrameInstruct::TestTradeOffAndRestart()
{
    PostHPMsg(RestartSuggestedMsg, nullptr, nullptr, {});
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return;
    const Json::Value accounts = engine->GetLoggedInAccounts();
    if (accounts.empty()) return;
    PostJsonMsg(TradeConnectionLostMsg, engine->GetActiveAccount(nullptr));
}

void ZRFrameInstruct::TestLoadAllBlock()
{
    if (const auto base = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        base->ReloadBlocks();
}

void ZRFrameInstruct::TestLoadVmap4Clnt(const InstructParams& params)
{
    SetJPathBool(VirtualStocksInitFlag, false);
    const auto base = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!base) return;
    base->ReloadBlocks();
    base->BuildFuturesVarieties();
    base->BuildMainContractsBlock();
    Json::Value step(Json::objectValue);
    step[L"Step"] = L"DownloadMkInfosOK";
    PostJsonMsgMove(DownloadStepMsg, std::move(step));
    // Without the centre nobody would free the set.
    if (!GetHPMsgCenter()) return;
    auto* markets = new MarketIdSet(ParseMarketIds(InstructParam(params, L"MarketID")));
    PostHPMsg(MarketsReinitialisedMsg, markets, nullptr, Handle<Veko::Interface::MsgRecycleI>(new MarketSetRecycler()));
}
