// The order panel base: account and contract following, message routing, quote coalescing,
// back-buffer painting and colours. Its volume and rate queries are in OrderPanelQueries.cpp.
#include "controls/VkDlgOrderPanelBase.h"

#include "controls/VkButton2.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

IMPLEMENT_DYNAMIC(CVkDlgOrderPanelBase, CDialogEx)

BEGIN_MESSAGE_MAP(CVkDlgOrderPanelBase, CVkDlgOperate2)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_CTLCOLORBTN, OnCtlColorPlain)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorPlain)
ON_WM_TIMER()
ON_MESSAGE(CVkDlgOrderPanelBase::VekoMsgPosted, OnVekoMsg)
ON_MESSAGE(CVkDlgOrderPanelBase::DynDataPosted, OnDynDataMsg)
END_MESSAGE_MAP()

namespace {

using Veko::Interface::VKTConfigI;
using Veko::Interface::VKTContractI;
using Veko::Interface::VKTEngineI;

// WM_SIZE's kinds for another window being maximised or restored: no layout for those.
constexpr UINT PanelSizeMaxShow = 3;
constexpr UINT PanelSizeMaxHide = 4;
constexpr const wchar_t* PanelFuturesCategory = L"期货";
constexpr const wchar_t* PanelTradeBackColor = L"交易区域背景颜色";
constexpr const wchar_t* PanelPopupBackColor = L"主框架弹出式窗口背景颜色";
constexpr const wchar_t* PanelPopupSunkenColor = L"主框架弹出式窗口下沉颜色";

// The messages a panel takes from the normal centre, in the order it registers them.
constexpr std::uint32_t PanelMessages[] = { 58007057, 58007001, 10000705, 58007014, 10000704,
                                            58007008, 58007009, 58007020, 58007154, 58007147 };

Veko::Utility::Handle<VKTContractI> PanelContracts()
{
    return Veko::Kernel::GetNamedService<VKTContractI, L"VKTContract">();
}
Veko::Utility::Handle<VKTEngineI> PanelEngine() { return Veko::Kernel::GetNamedService<VKTEngineI, L"VKTEngine">(); }
Veko::Utility::Handle<VKTConfigI> PanelConfig() { return Veko::Kernel::GetNamedService<VKTConfigI, L"VKTConfig">(); }

bool PanelIsOption(const Veko::STKPTR& stock)
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    return options && options->IsOption(stock);
}

// Only null and empty containers count as empty; a number or a text does not.
bool PanelIsEmptyRecord(const Json::Value& record)
{
    return record.isNull() || ((record.isArray() || record.isObject()) && record.empty());
}

// A negative MarketID is the mark for "no instrument", which FollowActiveWindow and OnDynData test
// for.
const Veko::STKPTR& PanelNoStock()
{
    static const Veko::STKPTR none { -1, L"", -1, -1 };
    return none;
}

void PanelReplaceBrush(HBRUSH& brush, COLORREF color)
{
    if (brush) DeleteObject(brush);
    brush = CreateSolidBrush(color);
}

}  // namespace

CVkDlgOrderPanelBase::CVkDlgOrderPanelBase(UINT templateId, CWnd* parent, const Json::Value& config)
    : CVkDlgOperate2(templateId, parent), COrderUniformControl(config)
{
    // The configuration serves as the account until OnInitDialog asks the engine for the active
    // one.
    m_jsonOperAccount = config;
    // Named with its class because a derived override cannot be reached while the base is being
    // constructed.
    CVkDlgOrderPanelBase::OnUserCfgChanged();
}

CVkDlgOrderPanelBase::~CVkDlgOrderPanelBase()
{
    // Nothing may reach the panel once its members start to go.
    ReleaseReceivers();
    // Destroying the window here runs OnDestroy while this class's members still exist. OnDestroy
    // calls ReleaseReceivers again, so that function has to stand being run twice.
    if (::IsWindow(m_hWnd)) DestroyWindow();
    FreeBackBuffer();
    if (m_hSunkenBrush) DeleteObject(m_hSunkenBrush);
    if (m_hTradeBackBrush) DeleteObject(m_hTradeBackBrush);
}

void CVkDlgOrderPanelBase::ReleaseReceivers()
{
    DetachHandler();
    ReleaseSubscriber();
}

void CVkDlgOrderPanelBase::FreeBackBuffer()
{
    // The DC goes first: a bitmap cannot be deleted while it is still selected into a DC.
    if (m_hMemDC) DeleteDC(m_hMemDC);
    if (m_hMemBitmap) DeleteObject(m_hMemBitmap);
    m_hMemDC = {};
    m_hMemBitmap = {};
}

void CVkDlgOrderPanelBase::OnUserCfgChanged()
{
    COrderUniformControl::OnUserCfgChanged();
    m_bFuturesSwitch = PanelConfig()->GetCategorySwitch(PanelFuturesCategory);
}

BOOL CVkDlgOrderPanelBase::OnInitDialog()
{
    // The account is set before the base OnInitDialog, which runs the InitUI, InitParam and
    // InitWindow hooks, so they find the account in place.
    m_jsonOperAccount = PanelEngine()->GetActiveAccount(nullptr);
    UpdateTradeAccount(m_jsonOperAccount);
    CVkDlgOperate2::OnInitDialog();
    LoadTheme();
    Invalidate(TRUE);
    AttachHandler();
    EnsureSubscriber();
    // ListenToQuotes does nothing when the state is unchanged, so the flag is set to true first to
    // let the call below get through to Unsubscribe.
    m_bQuotesListened = true;
    // Registered again once it has a stock: the centre hands every push of every instrument to
    // each subscriber it holds, which builds its flags on the worker, so a panel that wants
    // nothing (hidden until the trade login) would pay for the whole market.
    ListenToQuotes(false);
    SubscribeMsg();
    FollowActiveWindow();
    m_dwLastMaxOpenQuery = 0;
    return TRUE;
}

void CVkDlgOrderPanelBase::OnPreDestroy() { m_hOwned = {}; }

void CVkDlgOrderPanelBase::SubscribeMsg()
{
    // The handler comes from AttachHandler, so that must have run before; without it no message is
    // registered.
    if (!m_msgHandler) return;
    for (const std::uint32_t id : PanelMessages) m_msgHandler->AddMsg(id);
}

void CVkDlgOrderPanelBase::FollowActiveWindow()
{
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto active = windows ? windows->GetActiveWindow() : Veko::Utility::Handle<Veko::Interface::ContentWindowI>();
    if (!active) {
        // With no active window the panel is asked to change to "no instrument", which clears its
        // contract unless the stock lock holds it.
        OnChangeStock(PanelNoStock(), Json::Value(), false);
        return;
    }
    const auto unit = active->GetPersistentDataUnit(0);
    if (!unit) return;
    std::wstring text;
    // The text is copied out while the data is locked. Unlock follows even when Lock gave null,
    // and the text then stays empty.
    if (const Json::Value* data = unit->Lock()) text = JsonGetWString(*data, L"ActiveStock", L"");
    unit->Unlock();
    Veko::STKPTR stock { -1, L"", -1, -1 };
    stock.FromText(text);
    // The stock starts with MarketID -1, so a negative one after FromText means the text named no
    // instrument, and the panel keeps the contract it has.
    if (stock.MarketID >= 0) OnChangeStock(stock, Json::Value(), false);
}

void CVkDlgOrderPanelBase::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    // Step answers meant for others are dropped before they cost a posted message. Other message
    // numbers are posted without a check.
    if (msgId == COrderUniformControl::StepAnswerMsg && !StepFuncIdFilter(static_cast<long>(msgId), payload)) return;
    Json::Value pair(Json::arrayValue);
    pair.append(payload);
    pair.append(extra);
    // The payload waits in the pool while the window message carries its number, by which
    // OnVekoMsg takes it out again. The real work thus happens in the window's own message
    // handling.
    PostToWindow(m_hWnd, VekoMsgPosted, m_itemPool, msg_item_s { msgId, std::move(pair) });
}

LRESULT CVkDlgOrderPanelBase::OnVekoMsg(WPARAM, LPARAM number)
{
    msg_item_s item;
    if (!m_itemPool.Take(static_cast<std::int32_t>(number), item)) return 1;
    // Both elements exist because OnVekoNotify appends two to every pair it posts.
    ProcessVekoMsg(static_cast<long>(item.msgId), item.value[0u], item.value[1u]);
    return 1;
}

void CVkDlgOrderPanelBase::ProcessVekoMsg(long id, const Json::Value& payload, const Json::Value&)
{
    switch (id) {
    case 10000704:
        OnGlobalCfgChanged();
        break;
    case 10000705:
        LoadTheme();
        Invalidate(TRUE);
        break;
    case 58007001:
        OnAccountChanged(payload);
        break;
    case 58007008:
    case 58007009:
        OnLockUnlock();
        break;
    case 58007014:
        OnUserCfgChanged();
        break;
    case COrderUniformControl::StepAnswerMsg: {
        const Json::Value none;
        const Json::Value raw = JsonGetValue(payload, L"RawContent", none);
        // With one element in the array, raw[1u] on a const value reads as null, so testing for a
        // first element is enough.
        if (raw.isArray() && raw.size() > 0) OnStepDataReturn(m_hWnd, raw[0u], raw[1u]);
        break;
    }
    case 58007057:
        OnExitTrade();
        break;
    case 58007154:
        OnStgyReorderNotify(m_hWnd, m_jsonOperAccount, payload);
        break;
    default:
        break;
    }
}

// The instrument is kept twice: m_stkCurrent for the window's own code and m_stkQuoted, under the
// lock, for comparison with arriving quotes. Marking the snapshot as taken discards a waiting
// quote of the previous instrument.
void CVkDlgOrderPanelBase::SetCurrentStock(const Veko::STKPTR& stock)
{
    m_stkCurrent = stock;
    std::lock_guard lock(m_lockQuoteSnapshot);
    m_stkQuoted = stock;
    m_bSnapshotTaken = true;
}

void CVkDlgOrderPanelBase::OnExitTrade()
{
    // An insertion or modification waiting in a message box must not send after this.
    NoteTradeLeft();
    m_jsonOperAccount = Json::Value();
    m_jsonContract = Json::Value();
    m_jsonContractRaw = Json::Value();
    SetCurrentStock(PanelNoStock());
    ListenToQuotes(false);
    PanelEngine()->NotifyExitTrade(Json::Value());
}

void CVkDlgOrderPanelBase::OnAccountChanged(const Json::Value& account)
{
    // Leaving the old account first clears the contract and the instrument. Otherwise
    // FollowActiveWindow could meet the same stock, or a locked one, and OnChangeStock would
    // return early without looking the contract up for the new account.
    OnExitTrade();
    m_jsonOperAccount = account;
    UpdateTradeAccount(account);
    FollowActiveWindow();
}

void CVkDlgOrderPanelBase::ChangeStock(const Veko::STKPTR& stock, const Json::Value& params)
{
    OnChangeStock(stock, params, false);
}

void CVkDlgOrderPanelBase::ClearContract()
{
    m_jsonContract = Json::Value();
    m_jsonContractRaw = Json::Value();
    m_jsonContractExtra = Json::Value();
    SetCurrentStock(PanelNoStock());
    m_spContractInfo.reset();
    m_nPriceDivisor = 1;
    m_dPriceTick = 0.0;
    // The list is emptied before listening stops, so the old instrument is not asked for again
    // when the panel next subscribes.
    if (const auto subscriber = GetSubscriber()) subscriber->ClearStocks();
    ListenToQuotes(false);
}

void CVkDlgOrderPanelBase::ListenToQuotes(bool listen)
{
    const auto subscriber = GetSubscriber();
    // Repeated calls with the same state do nothing. Without a subscriber the flag keeps its
    // value, as nothing has changed.
    if (!subscriber || listen == m_bQuotesListened) return;
    m_bQuotesListened = listen;
    // Both tell the subscription service, which then asks for what the subscribers want.
    if (listen)
        subscriber->Subscribe();
    else
        subscriber->Unsubscribe();
}

void CVkDlgOrderPanelBase::SubscribeCurrentStock()
{
    const auto subscriber = GetSubscriber();
    if (!subscriber) return;
    subscriber->ClearStocks();
    subscriber->AddStock(m_stkCurrent);
    // An option also needs the quotes of its underlying, which is added when the service knows
    // one.
    if (PanelIsOption(m_stkCurrent)) {
        const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
        if (const auto subject = options ? options->GetSubjectStock(m_stkCurrent) : nullptr)
            subscriber->AddStock(*subject);
    }
    // A panel already listening just has the changed list announced. One that was silent, as after
    // OnExitTrade or ClearContract, has to subscribe again.
    if (m_bQuotesListened)
        subscriber->Refresh();
    else
        ListenToQuotes(true);
}

// Moves the panel to another instrument and returns true if its contract was changed or cleared.
// False means the panel stays on the contract it had, or still has none.
bool CVkDlgOrderPanelBase::OnChangeStock(const Veko::STKPTR& stock, const Json::Value& params, bool force)
{
    (void)params;
    if (stock == m_stkCurrent) return false;
    // The lock holds only while there is a contract, so a locked but empty panel still takes the
    // first one. A forced change passes the lock.
    if (m_bStockLock && !m_jsonContract.isNull() && !force) return false;
    m_poolDynStocks.Clear();
    const auto contracts = PanelContracts();
    Json::Value answer;
    contracts->GetContractInfo(answer, m_jsonOperAccount, stock.ToJson());
    // An option that is not found by its instrument gets a second search by its code.
    if (PanelIsEmptyRecord(answer) && PanelIsOption(stock)) {
        answer = Json::Value();
        PanelContracts()->FindContractOfCode(answer, m_jsonOperAccount, stock.VKCode);
    }
    Json::Value normalised;
    PanelContracts()->NormalizeContract(normalised, answer);
    // No contract matches this instrument: an existing one is cleared, which counts as a change,
    // while an empty panel has nothing to do.
    if (normalised.isNull()) {
        if (m_jsonContract.isNull()) return false;
        ClearContract();
        return true;
    }
    // When two instruments lead to one contract, the panel stays on the first and m_stkCurrent
    // does not move.
    if (PanelContracts()->IsSameContract(normalised, m_jsonContract)) return false;
    m_jsonContract = normalised;
    m_jsonContractRaw = answer;
    // The tick is read from the raw answer, not from the normalised contract; without field 245 it
    // is 0.
    m_dPriceTick = _wtof(JsonGetWString(answer, L"245", L"0.0").c_str());
    // Must come before the OnDynData call below, which drops quotes of any stock other than
    // m_stkQuoted.
    SetCurrentStock(stock);
    std::shared_ptr<const Json::Value> detail;
    PanelContracts()->GetContractDetail(detail, m_jsonContract);
    m_spContractInfo = detail;
    if (detail) {
        // The present values are the defaults, so a detail without PriceRate or Deci leaves the
        // earlier ones in force.
        m_nPriceDivisor = JsonGetInt(*detail, L"PriceRate", m_nPriceDivisor);
        m_nPriceDecimals = JsonGetInt(*detail, L"Deci", m_nPriceDecimals);
    }
    SubscribeCurrentStock();
    // Fetches the current quote at once instead of waiting for the next push, which may be long in
    // coming for a quiet contract.
    OnDynData(m_stkCurrent, Json::Value());
    // On this thread the quote just copied can go to the record at once.
    TakeQuoteSnapshot();
    // Only a forced change is announced to others. Changes that follow the active window are made
    // without force, so they are not sent back out.
    if (force) CallStockChangeInstruct(m_stkCurrent, Json::Value());
    return true;
}

void CVkDlgOrderPanelBase::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags)
{
    if (push) OnDynData(push->Stock, flags);
}

void CVkDlgOrderPanelBase::OnDynData(const Veko::STKPTR& stock, const Json::Value&)
{
    if (stock.MarketID < 0) return;
    {
        std::lock_guard lock(m_lockQuoteSnapshot);
        // A first check that saves the copy for other instruments, such as an option's underlying.
        // The lock is released before CopyQuote, so it is not held during the copy.
        if (!(stock == m_stkQuoted)) return;
    }
    m_poolDynStocks.Add(stock);
    Veko::DynItemData quote {};
    Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()->CopyQuote(
        stock, &quote, sizeof quote);
    {
        std::lock_guard lock(m_lockQuoteSnapshot);
        // The contract changed while the quote was copied: it is not this stock's any more.
        if (!(stock == m_stkQuoted)) return;
        // A newer quote overwrites one not yet taken, so after several quick pushes the window
        // sees just the latest.
        m_dynSnapshot = quote;
        m_bSnapshotTaken = false;
    }
    PushDynData();
}

void CVkDlgOrderPanelBase::PushDynData()
{
    // The message carries no data; it only wakes OnDynDataMsg, which reads the pool and the
    // snapshot.
    if (::IsWindow(m_hWnd)) ::PostMessageW(m_hWnd, DynDataPosted, 0, 0);
}

void CVkDlgOrderPanelBase::TakeQuoteSnapshot()
{
    std::lock_guard lock(m_lockQuoteSnapshot);
    // Once taken, a snapshot is not copied again, so m_dynData changes only when a new quote has
    // arrived.
    if (m_bSnapshotTaken) return;
    m_dynData = m_dynSnapshot;
    m_bSnapshotTaken = true;
}

LRESULT CVkDlgOrderPanelBase::OnDynDataMsg(WPARAM, LPARAM)
{
    Veko::STKPTR stock;
    // The first message empties the pool, so further ones posted meanwhile find nothing to do.
    // Stocks left from an earlier contract are skipped.
    while (m_poolDynStocks.Take(stock)) {
        if (!(stock == m_stkCurrent)) continue;
        TakeQuoteSnapshot();
        OnDynData();
    }
    return 0;
}

bool CVkDlgOrderPanelBase::IsSupportFOKFAK() const { return !PanelContracts()->IsFOKFAKUnsupported(m_jsonContract); }

bool CVkDlgOrderPanelBase::IsSupportGIS() const
{
    const auto config = PanelConfig();
    return config && config->SupportsGIS(m_jsonContract);
}

// Keeps at most one of the three ticked. With the first ticked, a click on the second clears the
// first and ticks the second. A click on the ticked one, or on any when none is ticked, just
// toggles it through the code after the loop.
void CVkDlgOrderPanelBase::FOKFAK_SetCheck(CVkButton2& first, CVkButton2& second, CVkButton2& third, HWND clicked)
{
    CVkButton2* buttons[] = { &first, &second, &third };
    for (CVkButton2* button : buttons) {
        if (button->m_hWnd != clicked) continue;
        bool otherTicked = false;
        for (CVkButton2* other : buttons)
            if (other != button && other->GetCheck() == BST_CHECKED) otherTicked = true;
        if (!otherTicked) break;
        for (CVkButton2* other : buttons) other->SetCheck(other == button ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    if (!::IsWindow(clicked)) return;
    const bool ticked = ::SendMessageW(clicked, BM_GETCHECK, 0, 0) == BST_CHECKED;
    ::SendMessageW(clicked, BM_SETCHECK, ticked ? BST_UNCHECKED : BST_CHECKED, 0);
}

// ---- Painting and colours ----

int CVkDlgOrderPanelBase::OnCreate(LPCREATESTRUCT create)
{
    return CVkDlgOperate2::OnCreate(create) == -1 ? -1 : 0;
}

void CVkDlgOrderPanelBase::OnDestroy()
{
    m_spContractInfo.reset();
    if (m_hTradeBackBrush) DeleteObject(m_hTradeBackBrush);
    // Cleared so that the destructor does not delete the brush again and Paint stops using it.
    m_hTradeBackBrush = {};
    // The service is told of the empty list while the subscriber still exists, so this has to
    // precede ReleaseReceivers.
    if (const auto subscriber = GetSubscriber()) {
        subscriber->ClearStocks();
        subscriber->Refresh();
    }
    // No centre message or quote reaches the panel after its window.
    ReleaseReceivers();
    CVkDlgOperate2::OnDestroy();
}

void CVkDlgOrderPanelBase::Resize(UINT, int, int)
{
    RECT client {};
    GetClientRect(&client);
    // A minimised window has an empty client area; the old buffer is kept then.
    if (client.right <= client.left || client.bottom <= client.top) return;
    FreeBackBuffer();
    const HDC window = ::GetDC(m_hWnd);
    m_hMemDC = CreateCompatibleDC(window);
    // Made from the window's DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with it would be monochrome as well.
    m_hMemBitmap = CreateCompatibleBitmap(window, client.right - client.left, client.bottom - client.top);
    SelectObject(m_hMemDC, m_hMemBitmap);
    ::ReleaseDC(m_hWnd, window);
    Invalidate(FALSE);
}

void CVkDlgOrderPanelBase::ReLayout()
{
    RECT client {};
    GetClientRect(&client);
    Resize(0, client.right - client.left, client.bottom - client.top);
}

void CVkDlgOrderPanelBase::OnSize(UINT type, int cx, int cy)
{
    // The second-generation dialog's own sizing keeps the grip and the anchored layout.
    if (type != PanelSizeMaxShow && type != PanelSizeMaxHide) CVkDlgOperate2::OnSize(type, cx, cy);
    Invalidate(FALSE);
    Resize(type, cx, cy);
    Invalidate(FALSE);
}

void CVkDlgOrderPanelBase::Paint()
{
    // There is no brush before LoadTheme or after OnDestroy, and no buffer while the client area
    // is empty.
    if (!m_hMemDC || !m_hTradeBackBrush) return;
    RECT client {};
    GetClientRect(&client);
    FillRect(m_hMemDC, &client, m_hTradeBackBrush);
}

void CVkDlgOrderPanelBase::OnPaint()
{
    PAINTSTRUCT ps {};
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    // Creates the buffer on the first paint if no WM_SIZE has done so. It can still be null
    // afterwards, hence the test before BitBlt.
    if (!m_hMemDC) ReLayout();
    Paint();
    RECT client {};
    GetClientRect(&client);
    if (m_hMemDC) BitBlt(dc, 0, 0, client.right, client.bottom, m_hMemDC, 0, 0, SRCCOPY);
    ::EndPaint(m_hWnd, &ps);
}

// TRUE tells Windows the background is done. OnPaint copies the whole client area from the buffer,
// so erasing first would only cause flicker.
BOOL CVkDlgOrderPanelBase::OnEraseBkgnd(CDC*) { return TRUE; }

void CVkDlgOrderPanelBase::LoadTheme()
{
    GetThemeColor(m_clrPopupBack, PanelPopupBackColor);
    GetThemeColor(m_clrPopupSunken, PanelPopupSunkenColor);
    GetThemeColor(m_clrTradeBack, PanelTradeBackColor);
    // The colours must be read first, as the brushes are made from them. Callers invalidate the
    // window afterwards to show the new theme.
    PanelReplaceBrush(m_hTradeBackBrush, m_clrTradeBack);
    PanelReplaceBrush(m_hSunkenBrush, m_clrPopupSunken);
}

LRESULT CVkDlgOrderPanelBase::OnThemeChanged(WPARAM, LPARAM)
{
    LoadTheme();
    Invalidate(TRUE);
    return 1;
}

HBRUSH CVkDlgOrderPanelBase::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX) {
        if (dc) SetBkColor(*dc, m_clrPopupSunken);
        // Windows does not take ownership of a returned brush, so it must stay alive while the
        // controls use it; hence it is a member and not made here.
        return m_hSunkenBrush;
    }
    if (dc) SetBkColor(*dc, m_clrPopupBack);
    return m_hTradeBackBrush;
}

LRESULT CVkDlgOrderPanelBase::OnCtlColorPlain(WPARAM dc, LPARAM)
{
    SetBkColor(HDC(static_cast<std::uint32_t>(dc)), m_clrPopupBack);
    // These messages come in raw form, so the brush handle itself is the result that the control
    // expects.
    return static_cast<LRESULT>(m_hTradeBackBrush.value);
}

void CVkDlgOrderPanelBase::OnTimer(UINT_PTR id)
{
    // The timer keeps firing until more than MaxOpenInterval has passed since the last query; then
    // it is stopped and the stored query is sent once. The unsigned subtraction survives the wrap
    // of GetTickCount: from 0xFFFFFF00 to 0x100 is 512 ms.
    if (id == MaxOpenTimer && GetTickCount() - m_dwLastMaxOpenQuery > MaxOpenInterval) {
        KillTimer(MaxOpenTimer);
        QueryMaxOpen(m_strDeferredPrice, m_strDeferredPriceKind);
    }
    CVkDlgOperate2::OnTimer(id);
}
