/*
 * Gives the info-panel windows their common body: it ties a panel to a host window and its device
 * context, passes show, move, redraw and message calls on to it, and settles which instrument the
 * window stands for. Instrument and block are held in stock and blockName and written to the
 * persistent data unit, from which OnNewParam reads them back. Changes reach that unit through
 * StoreChangedStock or TakeLinkedStock, and the panel is told by messages to follow it. Panel()
 * can be null, so calls that need the panel test it first.
 */
#include "charts/infopanels/InfoPanelWindow.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/infopanels/InstrumentText.h"

#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/quote/Block.h"
#include "sdk/util/JsonGetters.h"

using Veko::STKPTR;

namespace {

// A handle that names no window gets no DC: GetDC of nothing would be the screen's.
void InfoPanelTakeHost(ElementHost& host, HWND window)
{
    // A window DC has to be given back with the window it was taken from, so the release comes
    // before the handle changes.
    host.ReleaseDC();
    host.hwnd = window;
    host.dc = HDC();
    if (window && IsWindow(window)) host.dc = GetDC(window);
}

}  // namespace

// The page's window arrives as decimal text. A missing entry or text that is no number reads as 0
// and leaves the window without a page and without a DC.
CWInfoPanelBase::CWInfoPanelBase(const Veko::Interface::ContentWindowParams& params)
{
    const auto found = params.find(L"PageHwnd");
    if (found != params.end()) pageHwndText = found->second;
    const int value = _wtoi(pageHwndText.c_str());
    const HWND page = value > 0 ? HWND(static_cast<std::uint32_t>(value)) : HWND();
    pageWnd = page && IsWindow(page) ? CWnd::FromHandle(page) : nullptr;
    InfoPanelTakeHost(host, pageWnd ? page : HWND());
}

// The DC goes back while the host's handle is still set.
CWInfoPanelBase::~CWInfoPanelBase()
{
    host.ReleaseDC();
    persistentUnit = {};
}

// Can be called again for another parent. Host and page are switched first, so that the panel's
// initialisation meets the new window; without a panel only the host is prepared.
void CWInfoPanelBase::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    InfoPanelTakeHost(host, parent);
    pageWnd = parent && IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr;
    if (Panel()) InitializePanel();
}

HWND CWInfoPanelBase::GetParent(std::int32_t) { return host.hwnd; }

void CWInfoPanelBase::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (CBaseUI* panel = Panel()) panel->Repaint();
}

// The base class is told even when there is no panel yet.
void CWInfoPanelBase::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    CBaseUI* panel = Panel();
    if (!panel) return;
    panel->SetVisible(show);
    if (show) panel->Invalidate();
}

void CWInfoPanelBase::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (CBaseUI* panel = Panel()) panel->SetPos(x, y, width, height);
}

// The value is the panel's element id in the form of a handle, not the host window, which
// GetParent returns. It is empty without a panel.
HWND CWInfoPanelBase::GetHandle() const
{
    CBaseUI* panel = Panel();
    return panel ? HWND(static_cast<std::uint32_t>(panel->GetElementId())) : HWND();
}

int CWInfoPanelBase::OnMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (CBaseUI* panel = Panel()) return panel->OnMsg(message, nullptr, wParam, lParam);
    // A call that was on its way when the panel went: what it carries is freed here, as the
    // panel would have.
    switch (message) {
    // Here lParam is the number of a string the container keeps, while the next two messages carry
    // a heap object by pointer, one in wParam and one in lParam. Each has to be deleted as its own
    // type. A new message that hands over memory needs its case here too.
    case 1025:
        if (const auto container = GetContainer()) container->RemoveString(static_cast<std::int32_t>(lParam));
        break;
    case 1029: delete reinterpret_cast<std::wstring*>(wParam); break;
    case 5121: delete reinterpret_cast<Json::Value*>(lParam); break;
    default: break;
    }
    return 0;
}

void CWInfoPanelBase::Subclass() {}

// Hands out a copy; without a panel or a stored rectangle it is all zeros.
RECT CWInfoPanelBase::GetRect()
{
    CBaseUI* panel = Panel();
    if (!panel || !panel->GetRect()) return RECT {};
    return *panel->GetRect();
}

void CWInfoPanelBase::OnHPMsg(std::uint32_t, void*, const Json::Value&) {}

// The unit is fetched on first use and then kept. An empty result is not final: the next call asks
// again, so callers have to test the handle each time.
CWInfoPanelBase::UnitHandle CWInfoPanelBase::PersistentUnit()
{
    if (!persistentUnit) persistentUnit = GetPersistentDataUnit(0);
    return persistentUnit;
}

// Writes the members as they stand, so stock and blockName have to be set before the call. Other
// entries of the unit stay, unless its content is no object and has to be replaced.
void CWInfoPanelBase::WriteStockAndBlock(const UnitHandle& unit)
{
    if (!unit) return;
    Json::Value* data = unit->Lock();
    if (data) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[L"ActiveStock"] = stock.ToText();
        (*data)[L"ActiveBlock"] = blockName;
    }
    unit->Unlock();
}

// Takes the stored instrument and block through ChangeStock, as if they had just been chosen.
// Missing entries go in as empty texts.
void CWInfoPanelBase::OnNewParam(const TextMap& params)
{
    std::wstring stockText;
    std::wstring blockText;
    if (const UnitHandle unit = PersistentUnit()) {
        const Json::Value data = unit->GetData();
        stockText = JsonGetWString(data, L"ActiveStock", std::wstring());
        blockText = JsonGetWString(data, L"ActiveBlock", std::wstring());
        // Without a stored group the window gets 1002. StoreChangedStock treats 1001 specially, so
        // this default leaves options as they are.
        linkageGroup = JsonGetInt(data, L"LinkageGroup", 1002);
    }
    Json::Value input(Json::objectValue);
    input[L"Function"] = L"ChangeStock";
    input[L"Stock"] = stockText;
    input[L"Block"] = blockText;
    ChangeStock(input);
    // Posted after ChangeStock, so the panel handles it later, with the change already made. Only
    // the presence of the two keys counts, not their values.
    if (CBaseUI* panel = Panel())
        panel->PostMsg(1027, params.count(L"IgornPersistent") ? 1 : 0, params.count(L"IgornTransient") ? 1 : 0);
}

// Prefers the first member of the block set in the options. If that block is not set, not found or
// empty, the advance data service fills both values. Without that service they stay as they came
// in.
void CWInfoPanelBase::ChooseDefaultStock(STKPTR& instrument, std::wstring& blockText)
{
    std::wstring configured;
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        const Json::Value config = JsonGetValue(options->GetOptions(), L"行情配置", Json::Value());
        configured = JsonGetWString(config, L"内容窗口.K线/走势/闪电图.默认初始化品种版块", std::wstring());
    }
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (advance && quotes && !configured.empty()) {
        if (const auto block = quotes->FindBlock(configured)) {
            const std::vector<STKPTR> stocks = block->GetStocks();
            if (!stocks.empty()) {
                blockText = configured;
                instrument = stocks.front();
                return;
            }
        }
    }
    if (advance) advance->GetStockBlockValue(instrument, blockText, true, -1);
}

// Settles instrument and block, then stores both. With blockAgrees unset the given block is taken
// as it is and only an invalid instrument is replaced; with it set the two are made to fit each
// other.
void CWInfoPanelBase::StoreChangedStock(const Json::Value& input, bool blockAgrees)
{
    STKPTR instrument = InstrumentFromText(JsonGetWString(input, L"Stock", std::wstring()));
    std::wstring blockText = JsonGetWString(input, L"Block", std::wstring());
    // In this linkage group an option is replaced by its subject, so the window shows that
    // instead. An option without a known subject stays.
    if (linkageGroup == 1001) {
        if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">()) {
            if (options->IsOption(instrument)) {
                if (const auto subject = options->GetSubjectStock(instrument)) instrument = *subject;
            }
        }
    }
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Without either service nothing is stored, and the window keeps its earlier instrument and
    // block.
    if (!advance || !quotes) return;
    if (!blockAgrees) {
        if (instrument.MarketID < 0) ChooseDefaultStock(instrument, blockText);
    } else {
        const auto block = quotes->FindBlock(blockText);
        // A valid instrument outside the block takes its own system block, or the default.
        const auto blockOfStock = [&]() {
            const std::wstring name = advance->GetStockBlockName(instrument, true);
            if (!name.empty()) blockText = name;
            else ChooseDefaultStock(instrument, blockText);
        };
        // An invalid instrument takes the block's first member, or stays invalid if the block is
        // empty. A member of the block keeps both values. For an unknown block, a valid instrument
        // looks for a block of its own and an invalid one takes the default pair.
        if (block && instrument.MarketID < 0) {
            const std::vector<STKPTR> stocks = block->GetStocks();
            if (!stocks.empty()) instrument = stocks.front();
        } else if (block) {
            if (!block->Contains(instrument)) blockOfStock();
        } else if (instrument.MarketID < 0) {
            ChooseDefaultStock(instrument, blockText);
        } else {
            blockOfStock();
        }
    }
    // Tested before the members change, so that they do not run ahead of the stored data.
    const UnitHandle unit = PersistentUnit();
    if (!unit) return;
    blockName = blockText;
    stock = instrument;
    WriteStockAndBlock(unit);
}

bool CWInfoPanelBase::GetParam(Json::Value& param)
{
    param = Json::Value(Json::objectValue);
    param[L"WindowType"] = L"Graph";
    return true;
}

// An id that is not among the parameters leaves the present one alone.
void CWInfoPanelBase::TakeDataIds(const Veko::Interface::ContentWindowParams& params)
{
    if (params.count(L"PersistentDataID")) SetPersistentDataID(params.at(L"PersistentDataID"));
    if (params.count(L"TransientDataID")) SetTransientDataID(params.at(L"TransientDataID"));
}

// Windows sends wheel messages to the window with the focus, which need not be the host, so
// wheelToo lets them through whatever window they name. Other messages must be for the host
// itself.
BOOL CWInfoPanelBase::ForwardToPanel(const MSG* msg, bool wheelToo)
{
    CBaseUI* panel = Panel();
    if (!panel || !msg) return 0;
    if ((wheelToo && msg->message == WM_MOUSEWHEEL) || msg->hwnd == host.hwnd) return panel->HandleMessage(msg);
    return 0;
}

// Saving is sent rather than posted, so the panel has handled it when this returns.
void CWInfoPanelBase::DoFollowerCommand(const std::wstring& command, const TextMap& params)
{
    CBaseUI* panel = Panel();
    if (!panel) return;
    if (command == L"NewParam") OnNewParam(params);
    else if (command == L"SaveParam") panel->SendMsg(1028, 0, 0);
}

void CWInfoPanelBase::DoFollowerFunction(const std::wstring& function)
{
    CBaseUI* panel = Panel();
    if (!panel) return;
    // Always told: the panel follows the window's "ActiveStock".
    if (function == L"ChangeStock") panel->PostMsg(10000, 1, 0);
    else if (function == L"RefreshData") panel->PostMsg(10045, 0, 0);
}

// Takes over a linked instrument and its block without checking that they fit, unlike
// StoreChangedStock. An invalid instrument changes nothing and is returned for the caller to see.
// A valid one is returned even when no unit was there to store it.
STKPTR CWInfoPanelBase::TakeLinkedStock(const Json::Value& input)
{
    const Json::Value activity = JsonGetValue(input, L"ActivityParam", Json::Value());
    const STKPTR instrument = InstrumentFromText(JsonGetWString(activity, L"Stock", std::wstring()));
    if (instrument.MarketID < 0) return instrument;
    if (const UnitHandle unit = PersistentUnit()) {
        blockName = JsonGetWString(activity, L"Block", std::wstring());
        stock = instrument;
        WriteStockAndBlock(unit);
    }
    return instrument;
}

// Reacts to this one message id. The call is posted, so it runs after the present message, and it
// carries a handle to the window instead of a bare pointer.
void CWInfoPanelBase::PostSettingsReread(std::uint32_t msgId)
{
    if (msgId != 10000704) return;
    const Veko::Utility::Handle<CWInfoPanelBase> self(this);
    GetWndMsgAgent()->PostCall(QuoteSettingsReadMsg, WndMsgAgent::ContentWindowHandle(self), 0, 0);
}
