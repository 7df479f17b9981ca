/*
 * Runs the small trading panel that arms orders drawn as lines on a chart: each trade button picks
 * a row of a fixed table, and one shared routine checks the trade lock, the contract and the
 * positions before it hands a JSON parameter set to the draw-order object. Disarming, erasing and
 * Escape go to that same object with other flags. Centre notices travel through a mailbox and a
 * posted message, so they are handled in the window procedure. Because an order can wait on a
 * message box or side chooser, a busy count delays deletion until it returns, and a disarm count
 * voids answers that come too late. A holder class gives the panel to its user and starts that
 * deletion.
 */
#include "charts/tradelines/DlgDrawOrder.h"

#include <climits>
#include <memory>

#include "charts/component/ChartHelpers.h"
#include "charts/tradelines/DlgDrawOrderCloseSelect.h"
#include "platform/afx/afxmsg.h"
#include "platform/atlimage.h"
#include "platform/codec.h"
#include "platform/commctrl.h"
#include "platform/paths.h"
#include "platform/wincaret.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// One row per trade button. RunOrder reads nothing else about which button was pressed, so a new
// kind of order is a new row plus a handler with its index.
struct CDlgDrawOrder::OrderKind {
    int side;  // -1: from the positions
    // 0 in the four buy and sell rows, 1 for 平 and 反. RunOrder also uses the 0 to decide whether
    // the panel's window handle goes along with the order.
    int oc;
    // The only number that tells 反 (2) from 平 (1); their side and oc are the same.
    int actionType;
    // False for 委买 and 委卖, which order directly at the line's price, true for the buttons that
    // make a conditional order.
    bool condition;
    bool tellLock;  // a locked trade is told, not only refused
    // The three chooser texts are null where side is fixed, since the chooser opens only for a row
    // whose side is -1.
    const wchar_t* chooserCaption;
    const wchar_t* chooserLeft;
    const wchar_t* chooserRight;
};

namespace {

// Posted to the panel itself when the last running order returns after its deletion was asked for;
// OnDeleteNow answers it.
constexpr UINT DrawOrderDeleteMsg = WM_USER + 0x211;

const platform::DialogTemplate* DrawOrderTemplate()
{
    using D = CDlgDrawOrder;
    // Built at the first call and kept for the life of the process, so the constructor and
    // MakeWindow can both hold the bare pointer.
    static const platform::DialogTemplate* const made = [] {
        // Two lines for the hint: with the fonts found for "宋体" it does not fit on one, and a
        // one-line box cut its end off.
        auto* t = new platform::DialogTemplate(D::TemplateId, 281, 45, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
        t->Caption(L"画线下单").Font(L"宋体", 11);
        const DWORD child = WS_CHILD | WS_VISIBLE;
        const DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
        t->Control(-1, L"STATIC", L"手数", child, 13, 7, 18, 8);
        t->Control(D::IdAmount, L"EDIT", L"", child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 31, 5, 40, 13);
        // UDS_AUTOBUDDY takes the control just before this one in z-order as its buddy, so the
        // edit box must stay the line directly above. With UDS_SETBUDDYINT the arrows then write
        // the number into that box.
        t->Control(D::IdSpin, UPDOWN_CLASSW, L"",
                   child | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 72, 5, 10, 12);
        t->Control(D::IdDirectBuy, L"BUTTON", L"委买", button, 83, 5, 25, 14);
        t->Control(D::IdDirectSell, L"BUTTON", L"委卖", button, 112, 5, 25, 14);
        t->Control(D::IdBuy, L"BUTTON", L"买", button, 141, 5, 19, 14);
        t->Control(D::IdSell, L"BUTTON", L"卖", button, 164, 5, 19, 14);
        t->Control(D::IdClose, L"BUTTON", L"平", button, 187, 5, 19, 14);
        // The one button made without WS_VISIBLE: it stays hidden until StyleButtons or
        // ShowReverseButton shows it.
        t->Control(D::IdReverse, L"BUTTON", L"反", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 210, 5, 19, 14);
        t->Control(D::IdEraser, L"BUTTON", L"橡皮", button, 236, 8, 13, 11);
        t->Control(-1, L"STATIC", L"“委买”、“委卖”按钮以画线价格直接下单；“买”、“卖”等按钮为画线条件单功能。", child, 1, 24,
                   279, 20);
        return t;
    }();
    return made;
}

// Filled by position in StyleButtons, so the order of the fields matters. The border colours are
// read only when bordered is true.
struct DrawOrderLook {
    bool bordered;
    COLORREF border[4];
    COLORREF text;
    COLORREF selectedText;
    COLORREF back;
    COLORREF hover;
    COLORREF pressed;
};

void StyleDrawOrderButton(CVkImageButton& button, const DrawOrderLook& look)
{
    button.SetType(2);
    button.SetCorner(0, 0);
    if (look.bordered) button.SetBorderColor(look.border[0], look.border[1], look.border[2], look.border[3]);
    button.SetTextColor(look.text);
    button.SetSelectTextColor(look.selectedText);
    button.SetBtnBKColor(look.back);
    button.SetBtnHoverBKColor(look.hover);
    button.SetBtnDwonBKColor(look.pressed);
}

constexpr COLORREF DrawOrderWhite = RGB(255, 255, 255);

// Gives the contract of the active content window, or one with MarketID -1 when there is no
// service, no window, no data unit or no ActiveStock text. RunOrder tests for that negative
// MarketID.
Veko::STKPTR ActiveChartContract()
{
    Veko::STKPTR stock { -1, L"", -1, -1 };
    const auto windows = GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto active = windows ? windows->GetActiveWindow() : Veko::Utility::Handle<Interface::ContentWindowI>();
    if (!active) return stock;
    const auto unit = active->GetPersistentDataUnit(0);
    if (!unit) return stock;
    // Taken as a string of its own so that the parsing can wait until the data unit is unlocked.
    std::wstring text;
    if (const Json::Value* data = unit->Lock()) text = JsonGetWString(*data, L"ActiveStock", L"");
    unit->Unlock();
    if (!text.empty()) stock.FromText(text);
    return stock;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDrawOrder, CDialogEx)
    ON_COMMAND(IDCLOSE, OnCloseCommand)
    ON_BN_CLICKED(CDlgDrawOrder::IdEraser, OnEraser)
    ON_MESSAGE(CDlgDrawOrder::EscapeRelayMsg, OnEscapeRelay)
    ON_MESSAGE(CDlgDrawOrder::ReservedMsg, OnReservedMsg)
    ON_MESSAGE(CDlgDrawOrder::DisarmMsg, OnDisarmMsg)
    ON_MESSAGE(CDlgDrawOrder::CentreNoticeMsg, OnCentreNotice)
    ON_MESSAGE(DrawOrderDeleteMsg, OnDeleteNow)
END_MESSAGE_MAP()

CDlgDrawOrder::CDlgDrawOrder() : CDialogEx(TemplateId, nullptr)
{
    m_lpDialogTemplate = DrawOrderTemplate();
    // The trade buttons report clicks through callbacks, while the eraser goes through the message
    // map. Capturing this is sound because the buttons are members and end with the dialog.
    m_btnDirectBuy.m_onClick = [this] { OnDirectBuy(); };
    m_btnDirectSell.m_onClick = [this] { OnDirectSell(); };
    m_btnBuy.m_onClick = [this] { OnConditionBuy(); };
    m_btnSell.m_onClick = [this] { OnConditionSell(); };
    m_btnClose.m_onClick = [this] { OnConditionClose(); };
    m_btnReverse.m_onClick = [this] { OnConditionReverse(); };
}

CDlgDrawOrder::~CDlgDrawOrder()
{
    if (m_msgHandler) {
        m_msgHandler->RemoveMsg(SmartOrderState);
        m_msgHandler->RemoveMsg(TradeLockChanged);
    }
    // No notice reaches a dialog on its way out; what waits in the mailbox goes with it.
    DetachHandler();
    m_window = 0;
    // When DeleteWhenIdle deletes an idle panel, the window still exists and goes here.
    // PostNcDestroy then runs inside this destructor with m_deleteWhenIdle false, so it does not
    // delete a second time.
    if (::IsWindow(m_hWnd)) DestroyWindow();
}

// Creates the window at first need and does nothing once it exists. The public calls that touch
// controls go through here, so they may come in any order and before the panel was ever shown.
bool CDlgDrawOrder::MakeWindow()
{
    if (::IsWindow(m_hWnd)) return true;
    return CreateIndirect(DrawOrderTemplate(), nullptr) && ::IsWindow(m_hWnd);
}

void CDlgDrawOrder::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdAmount, m_editAmount);
    DDX_Control(dx, IdSpin, m_spinAmount);
    DDX_Control(dx, IdDirectBuy, m_btnDirectBuy);
    DDX_Control(dx, IdDirectSell, m_btnDirectSell);
    DDX_Control(dx, IdBuy, m_btnBuy);
    DDX_Control(dx, IdSell, m_btnSell);
    DDX_Control(dx, IdClose, m_btnClose);
    DDX_Control(dx, IdReverse, m_btnReverse);
    DDX_Control(dx, IdEraser, m_btnEraser);
}

BOOL CDlgDrawOrder::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // A copy of the handle for OnVekoNotify, which posts to it instead of reading m_hWnd. It is
    // set back to 0 when the window goes, so later notices have no target.
    m_window = m_hWnd.value;
    if (const auto order = zrgraph::GetDrawOrder()) order->Reserved8();
    m_spinAmount.SetRange32(1, 999999);
    StyleButtons();
    LoadEraserPicture();
    if (m_msgHandler) {
        for (const std::uint32_t id : { ActiveWindowChanged, ThemeChanged, SmartOrderState, TradeLockChanged })
            m_msgHandler->AddMsg(id);
    }
    return TRUE;
}

void CDlgDrawOrder::StyleButtons()
{
    const DrawOrderLook directBuy { true,
                                    { RGB(229, 0, 0), RGB(209, 0, 0), RGB(249, 0, 0), RGB(229, 100, 100) },
                                    RGB(229, 0, 0),
                                    RGB(209, 0, 0),
                                    RGB(241, 243, 247),
                                    RGB(250, 250, 250),
                                    RGB(255, 255, 255) };
    const DrawOrderLook directSell { true,
                                     { RGB(54, 136, 22), RGB(0, 209, 0), RGB(0, 249, 0), RGB(100, 229, 100) },
                                     RGB(54, 136, 22),
                                     RGB(0, 209, 0),
                                     RGB(241, 243, 247),
                                     RGB(250, 250, 250),
                                     RGB(255, 255, 255) };
    // The filled look has no border and keeps its text white when selected; only the three
    // backgrounds differ.
    const auto filled = [](COLORREF back, COLORREF hover, COLORREF pressed) {
        return DrawOrderLook { false, {}, DrawOrderWhite, DrawOrderWhite, back, hover, pressed };
    };
    StyleDrawOrderButton(m_btnDirectBuy, directBuy);
    StyleDrawOrderButton(m_btnDirectSell, directSell);
    StyleDrawOrderButton(m_btnBuy, filled(RGB(202, 21, 22), RGB(229, 37, 37), RGB(153, 12, 12)));
    StyleDrawOrderButton(m_btnSell, filled(RGB(54, 136, 22), RGB(68, 174, 27), RGB(40, 106, 13)));
    StyleDrawOrderButton(m_btnClose, filled(RGB(99, 99, 99), RGB(121, 121, 121), RGB(57, 57, 57)));
    const auto registry = GetAPIMgr();
    // With the cloud service registered the reverse button is hidden and left unstyled.
    const bool cloud = registry && registry->GetAPI(L"Veko.Platform.Service.ZRCloud", 1);
    if (cloud) {
        m_btnReverse.ShowWindow(SW_HIDE);
    } else {
        m_btnReverse.ShowWindow(SW_SHOW);
        StyleDrawOrderButton(m_btnReverse, filled(RGB(131, 127, 111), RGB(159, 153, 134), RGB(91, 88, 77)));
    }
}

void CDlgDrawOrder::LoadEraserPicture()
{
    const std::wstring file = GetSkinFileOnDisk(L"交易", L"画线下单橡皮");
    if (file.empty()) return;
    m_btnEraser.LoadImageFile(file, 3);
    const CImage* picture = m_btnEraser.GetImage();
    if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return;
    // Screen coordinates at first; the two corners are mapped to the panel's client area because
    // SetWindowPos places a child relative to its parent.
    RECT place {};
    m_btnEraser.GetWindowRect(&place);
    ::MapWindowPoints(HWND(), m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    // The picture holds three frames side by side, so the button is one third as wide. The bottom
    // edge stays where the template put it: a 60 by 18 picture gives a 20 by 18 button, and with
    // the bottom at 30 its top lands at 12.
    const int width = picture->GetWidth() / 3;
    const int height = picture->GetHeight();
    m_btnEraser.SetWindowPos(nullptr, place.left, place.bottom - height, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgDrawOrder::CentreOn(HWND owner)
{
    if (!MakeWindow()) return;
    // Remembered before the handle is checked, so a dead or null owner is stored too; the panel
    // then just stays where it is.
    m_chartWnd = owner;
    RECT around {};
    if (!::IsWindow(owner) || !::GetWindowRect(owner, &around)) return;
    RECT mine {};
    GetWindowRect(&mine);
    const int width = mine.right - mine.left;
    const int height = mine.bottom - mine.top;
    // An owner from 100 to 900 and a panel 400 wide give 100 + (800 - 400) / 2 = 300.
    const int left = around.left + ((around.right - around.left) - width) / 2;
    const int top = around.top + ((around.bottom - around.top) - height) / 2;
    SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgDrawOrder::ShowCloseButton(bool show)
{
    if (MakeWindow()) m_btnClose.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgDrawOrder::ShowReverseButton(bool show)
{
    if (MakeWindow()) m_btnReverse.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgDrawOrder::SetQuantityText(const std::wstring& text)
{
    if (MakeWindow()) m_editAmount.SetWindowText(text.c_str());
}

void CDlgDrawOrder::ShowOnTop()
{
    if (!MakeWindow()) return;
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

// Reads the digits at the start and stops at the first other character: "12手" gives 12, while
// empty text or "abc" gives 0.
int CDlgDrawOrder::LeadingAmount(const std::wstring& text)
{
    long long amount = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') break;
        amount = amount * 10 + (c - L'0');
        // Checked after each digit, so the value entering the next step is at most INT_MAX and the
        // product cannot overflow a long long. "99999999999" comes back as INT_MAX.
        if (amount > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(amount);
}

// Returns 1 for longs only, 0 for shorts only, 2 for both and -1 for none or for a reply that is
// not an array. The first two serve directly as the order's side: held longs give 1, the same side
// as the sell rows.
int CDlgDrawOrder::PositionSides(const Json::Value& positions)
{
    if (!positions.isArray()) return -1;
    bool longs = false;
    bool shorts = false;
    for (const Json::Value& position : positions) {
        if (!position.isObject()) continue;
        // Only the text "0" counts as long; any other value, or a missing field, counts as short.
        if (JsonGetWString(position, L"112", L"") == L"0") longs = true;
        else shorts = true;
    }
    if (longs && shorts) return 2;
    if (longs) return 1;
    if (shorts) return 0;
    return -1;
}

namespace {

const CDlgDrawOrder::OrderKind* DrawOrderKinds()
{
    // The six click handlers pick rows by index, so the order here must match theirs.
    static const CDlgDrawOrder::OrderKind kinds[] = {
        { 0, 0, 1, false, true, nullptr, nullptr, nullptr },             // 委买
        { 1, 0, 1, false, true, nullptr, nullptr, nullptr },             // 委卖
        { 0, 0, 1, true, true, nullptr, nullptr, nullptr },              // 买
        { 1, 0, 1, true, true, nullptr, nullptr, nullptr },              // 卖
        { -1, 1, 1, true, false, L"平仓选择", L"平多", L"平空" },        // 平
        { -1, 1, 2, true, false, L"反仓选择", L"多反空", L"空反多" },    // 反
    };
    return kinds;
}

}  // namespace

void CDlgDrawOrder::OnDirectBuy() { RunOrder(DrawOrderKinds()[0]); }
void CDlgDrawOrder::OnDirectSell() { RunOrder(DrawOrderKinds()[1]); }
void CDlgDrawOrder::OnConditionBuy() { RunOrder(DrawOrderKinds()[2]); }
void CDlgDrawOrder::OnConditionSell() { RunOrder(DrawOrderKinds()[3]); }
void CDlgDrawOrder::OnConditionClose() { RunOrder(DrawOrderKinds()[4]); }
void CDlgDrawOrder::OnConditionReverse() { RunOrder(DrawOrderKinds()[5]); }

void CDlgDrawOrder::Tell(const wchar_t* text) { ::MessageBoxW(m_hWnd, text, L"提示", MB_OK); }

// True when trading is not locked. The lock value starts at 0, so a property the engine does not
// fill in counts as unlocked.
bool CDlgDrawOrder::PassesLock(bool tell)
{
    // Without the trade engine nothing can be armed.
    const auto engine = GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return false;
    int lock = 0;
    engine->GetProperty(L"Lock", &lock);
    if (lock != 1) return true;
    if (tell) Tell(L"交易被锁定");
    return false;
}

// Shared path of the six trade buttons. It may stop in a nested message loop, in Tell or the
// chooser, during which other messages to this panel are handled, so state read before such a stop
// has to be checked again after it.
void CDlgDrawOrder::RunOrder(const OrderKind& kind)
{
    if (m_deleteWhenIdle || !::IsWindow(m_hWnd)) return;
    ++m_busy;
    // Undoes the count on every return path. It posts the deletion instead of doing it, because
    // the button's callback and this function are still on the stack.
    struct Leave {
        CDlgDrawOrder& dialog;
        ~Leave()
        {
            if (--dialog.m_busy == 0 && dialog.m_deleteWhenIdle) dialog.PostMessage(DrawOrderDeleteMsg, 0, 0);
        }
    } leave { *this };
    // Taken before the first possible message box, so that a disarm during any wait shows up as a
    // changed count.
    const unsigned disarms = m_disarms;

    if (!PassesLock(kind.tellLock)) return;
    const Veko::STKPTR stock = ActiveChartContract();
    const auto engine = GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return;
    const Json::Value account = engine->GetActiveAccount();
    if (!account.isNull()) {
        const auto contracts = GetNamedService<Interface::VKTContractI, L"VKTContract">();
        // Stays null when the contract service is absent, so with an account present the order is
        // then refused just like an unknown contract. Without an account the check is skipped.
        Json::Value record;
        if (contracts) contracts->GetContractInfo(record, account, stock.ToJson());
        if (record.isNull()) {
            Tell(L"不可交易合约不支持画线下单");
            return;
        }
    }
    if (stock.MarketID < 0) {
        Tell(L"当前窗口不支持画线下单");
        return;
    }

    int side = kind.side;
    if (side < 0) {
        Json::Value filter(Json::objectValue);
        // Limits the query to the chart's contract; positions in other contracts must not decide
        // the side.
        filter[L"STKPTR"] = stock.ToJson();
        Json::Value positions;
        engine->QueryRate(positions, account, L"Position", filter);
        const int held = PositionSides(positions);
        // Nothing held means nothing to close or reverse, and the click ends without a message.
        if (held < 0) return;
        if (held == 2) {
            CDlgDrawOrderCloseSelect chooser(this);
            chooser.m_caption = kind.chooserCaption;
            chooser.m_leftText = kind.chooserLeft;
            chooser.m_rightText = kind.chooserRight;
            // An OK without a choice leaves m_choice negative and counts as a cancel.
            if (chooser.DoModal() != IDOK || chooser.m_choice < 0) return;
            side = chooser.m_choice;
        } else {
            side = held;
        }
    }
    // A disarm, a trade-lock change or the dialog's end while the user was asked: the answer
    // is for an order nobody wants any more.
    if (m_disarms != disarms || m_deleteWhenIdle || !::IsWindow(m_hWnd)) return;

    const auto order = zrgraph::GetDrawOrder();
    if (!order) return;
    CString text;
    m_editAmount.GetWindowText(text);
    Json::Value params(Json::objectValue);
    params[L"Enable"] = true;
    // Read only now, after the questions, so the amount is the one in the box when the order is
    // armed. Pressing 平 with "5" and only longs held sends Amount 5, Side 1, OC 1, ActionType 1
    // and Condition true.
    params[L"Amount"] = LeadingAmount(std::wstring(text.GetString()));
    params[L"Side"] = side;
    params[L"OC"] = kind.oc;
    params[L"ActionType"] = kind.actionType;
    params[L"Condition"] = kind.condition;
    if (kind.oc == 0) params[L"HwndMsg"] = static_cast<Json::UInt>(m_hWnd.value);
    order->SetParam(0, params);
}

// Disarms and hides but keeps the window, so ShowOnTop can bring the same panel back. A changed
// trade lock ends here too.
void CDlgDrawOrder::OnCancel()
{
    // Makes a RunOrder still waiting for an answer give up instead of arming after the panel was
    // closed.
    ++m_disarms;
    if (const auto order = zrgraph::GetDrawOrder()) {
        Json::Value params(Json::objectValue);
        params[L"Enable"] = false;
        order->SetParam(0, params);
    }
    ShowWindow(SW_HIDE);
}

void CDlgDrawOrder::OnEraser()
{
    // A locked trade is refused silently here, unlike for the buy and sell buttons.
    if (!PassesLock(false)) return;
    if (const auto order = zrgraph::GetDrawOrder()) {
        Json::Value params(Json::objectValue);
        params[L"Eraser"] = true;
        order->SetParam(0, params);
    }
}

// One press of Escape undoes one step: an armed order first, then an active eraser, and only with
// neither of them the panel closes. Other keys return 0 and leave the handled flag untouched.
LRESULT CDlgDrawOrder::OnEscapeRelay(WPARAM key, LPARAM handled)
{
    if (key != VK_ESCAPE) return 0;
    const auto order = zrgraph::GetDrawOrder();
    if (order && order->IsActive()) {
        ++m_disarms;
        Json::Value params(Json::objectValue);
        params[L"Enable"] = false;
        order->SetParam(0, params);
        ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
    } else if (order && order->IsEraserActive()) {
        Json::Value params(Json::objectValue);
        params[L"Eraser"] = false;
        order->SetParam(0, params);
        ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
    } else {
        PostMessage(WM_CLOSE, 0, 0);
    }
    // The sender passes the address of a one-byte flag, which must stay valid until this returns;
    // the message therefore has to be sent, not posted.
    if (handled) *reinterpret_cast<unsigned char*>(handled) = 1;
    return 0;
}

LRESULT CDlgDrawOrder::OnReservedMsg(WPARAM, LPARAM)
{
    if (const auto order = zrgraph::GetDrawOrder()) order->Reserved8();
    return 0;
}

// Does what OnCancel does to the order but leaves the panel on screen.
LRESULT CDlgDrawOrder::OnDisarmMsg(WPARAM, LPARAM)
{
    ++m_disarms;
    if (const auto order = zrgraph::GetDrawOrder()) {
        Json::Value params(Json::objectValue);
        params[L"Enable"] = false;
        order->SetParam(0, params);
    }
    return 0;
}

void CDlgDrawOrder::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra)
{
    // The active window and theme notices, though subscribed to, stop here.
    if (msgId != TradeLockChanged && msgId != SmartOrderState) return;
    // Payload first, then extra if there is one, so the array has one or two elements.
    Json::Value notice(Json::arrayValue);
    notice.append(payload);
    if (!extra.isNull()) notice.append(extra);
    // The mailbox keeps the copy: a notice whose window is gone, or whose post failed, is
    // dropped by the next take or with the dialog, never leaked.
    PostToWindow(HWND(m_window.load()), CentreNoticeMsg, m_itemPool, msg_item_s { msgId, std::move(notice) });
}

LRESULT CDlgDrawOrder::OnCentreNotice(WPARAM, LPARAM number)
{
    msg_item_s item;
    // The message carries only the item's number. A number that is no longer in the mailbox is
    // ignored.
    if (!m_itemPool.Take(static_cast<std::int32_t>(number), item)) return 0;
    // The smart orders of draw-line orders are not followed here: their notices change nothing.
    if (item.msgId == TradeLockChanged) OnCancel();
    return 0;
}

// The one way to let the panel go from outside; the caller must not use the pointer afterwards. An
// idle panel is deleted at once. A busy one is hidden, and RunOrder's guard, OnDeleteNow and
// PostNcDestroy finish the job in that order.
void CDlgDrawOrder::DeleteWhenIdle()
{
    if (!IsBusy() || !::IsWindow(m_hWnd)) {
        delete this;
        return;
    }
    m_deleteWhenIdle = true;
    ShowWindow(SW_HIDE);
}

LRESULT CDlgDrawOrder::OnDeleteNow(WPARAM, LPARAM)
{
    // Destroys only the window; the object follows from PostNcDestroy.
    if (m_deleteWhenIdle && !IsBusy()) DestroyWindow();
    return 0;
}

void CDlgDrawOrder::PostNcDestroy()
{
    m_window = 0;
    CDialogEx::PostNcDestroy();
    // Must stay last, as no member may be touched after it. The flag keeps the object alive when
    // the window is destroyed for another reason.
    if (m_deleteWhenIdle) delete this;
}

namespace {

// What the instruction holds: letting it go while the dialog waits for the user (a message box,
// the side chooser) leaves the deletion to the dialog.
class DrawOrderDialogHolder : public zrgraph::DrawOrderDialog {
public:
    // Makes the object only; its window comes with the first call that needs it. The pointer is
    // raw because the dialog may outlive this holder until a running order returns.
    DrawOrderDialogHolder() : m_dialog(new CDlgDrawOrder) {}
    ~DrawOrderDialogHolder() override { m_dialog->DeleteWhenIdle(); }
    CDlgDrawOrder* Dialog() const { return m_dialog; }
    DrawOrderDialogHolder(const DrawOrderDialogHolder&) = delete;
    DrawOrderDialogHolder& operator=(const DrawOrderDialogHolder&) = delete;

    HWND RememberedOwner() override { return m_dialog->RememberedOwner(); }
    void CentreOn(HWND owner) override { m_dialog->CentreOn(owner); }
    void ShowCloseButton(bool show) override { m_dialog->ShowCloseButton(show); }
    void ShowReverseButton(bool show) override { m_dialog->ShowReverseButton(show); }
    void SetQuantityText(const std::wstring& text) override { m_dialog->SetQuantityText(text); }
    void ShowOnTop() override { m_dialog->ShowOnTop(); }

private:
    CDlgDrawOrder* const m_dialog;
};

}  // namespace

// The caller owns the result, and deleting it starts DeleteWhenIdle.
zrgraph::DrawOrderDialog* MakeDrawOrderDialog() { return new DrawOrderDialogHolder; }

CDlgDrawOrder* DrawOrderDialogWindow(zrgraph::DrawOrderDialog* made)
{
    // Gives null for a null pointer and for any other implementation of the interface.
    const auto* holder = dynamic_cast<DrawOrderDialogHolder*>(made);
    return holder ? holder->Dialog() : nullptr;
}
