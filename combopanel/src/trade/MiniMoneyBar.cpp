#include "combopanel/trade/MiniMoneyBar.h"

#include <cmath>

#include "combopanel/trade/DlgMoney.h"
#include "combopanel/trade/TradeServices.h"
#include "combopanel/trade/TradeTemplates.h"
#include "platform/gdiplus.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace vktframe::trade {

namespace Interface = Veko::Interface;

BEGIN_MESSAGE_MAP(CMiniMoneyBar, CDialogEx)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_BN_CLICKED(RestoreTradeButtonId, OnRestoreTrade)
    ON_BN_CLICKED(LockToggleButtonId, OnLockToggle)
    ON_MESSAGE(MoneyShowMsg, OnMoneyShow)
    ON_MESSAGE(MoneyBarCheckMsg, OnMinimiseCheck)
END_MESSAGE_MAP()

CMiniMoneyBar::CMiniMoneyBar() : CDialogEx(MiniMoneyBarTemplateId, nullptr)
{
    m_lpDialogTemplate = TradeDialogTemplate(MiniMoneyBarTemplateId);
    AttachHandler();
    if (m_msgHandler) {
        m_msgHandler->AddMsg(Interface::TradeWindowsHideMsg);
        m_msgHandler->AddMsg(Interface::TradeWindowsShowMsg);
    }
}

CMiniMoneyBar::~CMiniMoneyBar()
{
    DetachHandler();
    if (m_background) ::DeleteObject(m_background);
}

BOOL CMiniMoneyBar::Create(CWnd* parent) { return CreateIndirect(TradeDialogTemplate(MiniMoneyBarTemplateId), parent); }

int CMiniMoneyBar::OnCreate(LPCREATESTRUCT)
{
    if (static_cast<int>(Default()) == -1) return -1;
    std::lock_guard lock(m_windowLock);
    m_window = m_hWnd;
    return 0;
}

void CMiniMoneyBar::OnDestroy()
{
    {
        std::lock_guard lock(m_windowLock);
        m_window = {};
    }
    if (m_money && m_money->GetSafeHwnd()) m_money->DestroyWindow();
    m_money.reset();
    Default();
}

void CMiniMoneyBar::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    if (msgId != Interface::TradeWindowsHideMsg && msgId != Interface::TradeWindowsShowMsg) return;
    std::lock_guard lock(m_windowLock);
    if (m_window) ::PostMessageW(m_window, MoneyShowMsg, msgId == Interface::TradeWindowsHideMsg ? 1 : 0, 0);
}

BOOL CMiniMoneyBar::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_restore.SubclassDlgItem(RestoreTradeButtonId, this);
    m_lock.SubclassDlgItem(LockToggleButtonId, this);
    m_money = std::make_unique<CDlgMoney>();
    if (!m_money->Create(this)) m_money.reset();
    const auto engine = Engine();
    if (engine) ShowMoney(EngineProperty(L"Lock") == 0);

    m_background = ::CreateSolidBrush(ThemeColour(L"交易窗口背景色", RGB(28, 33, 40)));
    m_restore.SetBgImageInfo(GetSkinImage(L"资金栏", L"还原交易"), 3);
    // Without the engine or the configuration the toggle keeps the picture it has.
    if (const auto configuration = Config(); configuration && engine)
        SetLockImage(EngineProperty(L"Lock") == 1 || configuration->IsLockOnMinimize(Json::Value()));
    m_restore.SetWindowPos(nullptr, 0, 0, Scaled(70), Scaled(22), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_lock.SetWindowPos(nullptr, 0, 0, Scaled(12), Scaled(15), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    Invalidate(TRUE);
    return TRUE;
}

void CMiniMoneyBar::SetLockImage(bool locked)
{
    m_lockImage = locked ? L"锁定按钮" : L"解锁按钮";
    if (m_lock.GetSafeHwnd()) {
        m_lock.SetBgImageInfo(GetSkinImage(L"系统公共", m_lockImage), 3);
        m_lock.Invalidate(TRUE);
    }
}

void CMiniMoneyBar::ShowMoney(bool show)
{
    if (m_money && m_money->GetSafeHwnd()) m_money->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMiniMoneyBar::OnSize(UINT type, int cx, int cy)
{
    Default();
    (void)type, (void)cx, (void)cy;
    Layout();
}

void CMiniMoneyBar::Layout()
{
    RECT client {};
    GetClientRect(&client);
    if (client.right <= client.left || client.bottom <= client.top) return;
    if (!m_lock.GetSafeHwnd() || !m_restore.GetSafeHwnd()) return;
    const int height = client.bottom - client.top;
    RECT lock {};
    m_lock.GetWindowRect(&lock);
    const int lockWidth = lock.right - lock.left, lockHeight = lock.bottom - lock.top;
    const int lockLeft = client.right - Scaled(2) - lockWidth;
    m_lock.SetWindowPos(nullptr, lockLeft, client.top + (height - lockHeight) / 2, lockWidth, lockHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE);
    const int restoreWidth = Scaled(70), restoreHeight = Scaled(22);
    const int restoreLeft = lockLeft - Scaled(2) - restoreWidth;
    m_restore.SetWindowPos(nullptr, restoreLeft, client.top + (height - restoreHeight) / 2, restoreWidth, restoreHeight,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_money || !m_money->GetSafeHwnd()) return;
    m_money->SetWindowPos(nullptr, client.left, client.top, std::max(0, restoreLeft - client.left), height,
                          SWP_NOZORDER | SWP_NOACTIVATE);
    if (Engine()) ShowMoney(EngineProperty(L"Lock") == 0);
}

void CMiniMoneyBar::OnPaint()
{
    PaintBackground(m_hWnd, m_background);
}

BOOL CMiniMoneyBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CMiniMoneyBar::OnRestoreTrade()
{
    if (!Instructions()) return;
    RunFrameInstruction(L"ShowFrameCW", L"CWVKTFrame");
    RunFrameInstruction(L"HideFrameCW", L"CWMiniMoneyBar");
}

void CMiniMoneyBar::LockTrading()
{
    if (const auto engine = Engine()) engine->SetProperty(L"Lock", 1);
    PostJsonMsg(Interface::TradeWindowsHideMsg, Json::Value(Json::objectValue));
    ShowMoney(false);
}

void CMiniMoneyBar::OnLockToggle()
{
    if (!Engine()) return;
    // While locked the toggle leads to the screen lock: only a password clears "Lock".
    if (EngineProperty(L"Lock") != 0) {
        OnRestoreTrade();
        return;
    }
    LockTrading();
    SetLockImage(true);
}

LRESULT CMiniMoneyBar::OnMoneyShow(WPARAM wParam, LPARAM)
{
    ShowMoney(wParam == 0);
    Invalidate(TRUE);
    return 0;
}

LRESULT CMiniMoneyBar::OnMinimiseCheck(WPARAM, LPARAM)
{
    const auto engine = Engine();
    const auto configuration = Config();
    if (!engine || !configuration) return 0;
    if (EngineProperty(L"TradeMainShow") != 1) return 0;
    const int locked = EngineProperty(L"Lock");
    const bool lockOnMinimise = configuration->IsLockOnMinimize(Json::Value());
    if (lockOnMinimise) LockTrading();
    SetLockImage(locked == 1 || lockOnMinimise);
    return 0;
}

}  // namespace vktframe::trade
