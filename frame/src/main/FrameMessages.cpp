// The main frame's messages from outside its layout: the receiver's centre messages, handed to
// the window; notices, cloud and alert messages; option changes with the boss key; topmost;
// the collapse button; system commands and the close path; activation, first show, moves and
// enabling.
#include "frame/main/DlgFrame.h"

#include <memory>

#include "frame/dialogs/DlgNotice.h"
#include "frame/main/FrameMessageRules.h"
#include "frame/main/FrameNotices.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/MonitorList.h"
#include "frame/main/WindowRegistry.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/theme/TransparentImage.h"
#include "platform/afx/afxapp.h"
#include "platform/afx/afxres.h"
#include "platform/sound.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogUISvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/JsonGetters.h"

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

constexpr std::uint32_t MsgThemeAsked = 10000518;
constexpr std::uint32_t MsgThemeAnswer = 10000519;
constexpr std::uint32_t MsgNavigationBarRect = 10000557;
constexpr std::uint32_t MsgCollapseButtonShow = 10000558;
constexpr std::uint32_t MsgCloudAccountMessage = 10000604;
constexpr std::uint32_t MsgConditionAlert = 10000606;
constexpr std::uint32_t MsgGlobalOptionChanged = 10000704;
constexpr std::uint32_t MsgShortcutSwitch = 10000854;
constexpr std::uint32_t MsgCloudHttpResult = 58007103;
// Ties the local number to the cloud service's own. A change on one side stops the build instead
// of leaving the case in OnVekoNotify without messages.
static_assert(MsgCloudHttpResult == Interface::CloudHttpResultMsg);
constexpr int TopmostEvent = 51;
constexpr int CloudMessageKind = 16;
constexpr int TradeTipKind = 2;

// The one notice window of the process: made on the first notice, then hidden and shown.
zrframe::CDlgNotice* g_noticeWindow = nullptr;

Veko::Utility::Handle<Interface::InstructSvcI> Instructions()
{
    return GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
}

void ShowToolTip(const std::wstring& content)
{
    if (const auto instructions = Instructions())
        instructions->Execute(L"ShowToolTips", { { L"Name", L"ToolTips" }, { L"Type", L"NoAnchor" }, { L"Content", content } },
                              {});
}

zrframe::CDlgNotice* NoticeWindow(CWnd* frame)
{
    // The C++ object can outlive its window. Such a leftover is deleted and replaced, so later
    // notices do not go to a destroyed handle.
    if (g_noticeWindow && !::IsWindow(g_noticeWindow->GetSafeHwnd())) {
        delete g_noticeWindow;
        g_noticeWindow = nullptr;
    }
    if (!g_noticeWindow) g_noticeWindow = zrframe::CreateNoticeWindow(frame);
    return g_noticeWindow;
}

// The user's data folder; empty without the user service or a folder.
std::wstring UserDataFolder()
{
    const auto users = GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">();
    return users ? users->GetUserDataPathFor(users->GetUserInfo()) : std::wstring();
}

}  // namespace

// Null until the first notice has arrived; asking here does not make the window.
CWnd* CDlgFrame::GetNoticeWindow() { return g_noticeWindow; }

void CDlgFrame::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    // A worker thread: only posts reach the window; what it hands on travels with the post.
    const HWND frame = GetSafeHwnd();
    switch (msgId) {
    case MsgThemeAsked:
        if (const auto themes = GetNamedService<Interface::ThemeSvcI, L"ThemeSvc">()) {
            const auto id = themes->GetCurrentThemeId();
            Json::Value body(Json::objectValue);
            // Without a current theme the answer still goes out, with an empty State, so the asker
            // is not left waiting.
            body[L"State"] = id ? *id : std::wstring();
            PostJsonMsg(MsgThemeAnswer, body);
        }
        break;
    case MsgNavigationBarRect:
        // The body waits in m_jsonPool while the post is under way, and OnCollapsePlaceMsg takes
        // it out again on the window's thread.
        PostToWindow(frame, FrameCollapsePlaceMsg, m_jsonPool, Json::Value(payload));
        break;
    case MsgCollapseButtonShow:
        ::PostMessageW(frame, FrameCollapseShowMsg, JsonGetBool(payload, L"Show", false) ? 1 : 0, 0);
        break;
    case MsgCloudAccountMessage:
    case MsgConditionAlert:
    case MsgCloudHttpResult: {
        auto copy = std::make_unique<Json::Value>(payload);
        // Held over both the post and the insert. The window thread may receive the message before
        // the insert has run; OnForwardedMsg then waits for this lock, so its erase finds the
        // entry. Without the lock it could free the copy first, and a dead pointer would be
        // inserted afterwards. When the post fails, the copy still belongs to the unique_ptr and
        // is freed here.
        std::lock_guard lock(m_forwardedLock);
        if (::PostMessageW(frame, FrameForwardedMsg, msgId, reinterpret_cast<LPARAM>(copy.get())))
            m_forwarded.insert(copy.release());
        break;
    }
    case MsgGlobalOptionChanged:
        ::PostMessageW(frame, FrameOptionsChangedMsg, 0, 0);
        break;
    case MsgShortcutSwitch:
        m_tradeShortcut = JsonGetBool(payload, L"ShortcutSwitch", false);
        break;
    default:
        break;
    }
}

LRESULT CDlgFrame::OnOptionsChangedMsg(WPARAM, LPARAM)
{
    // The reload must come first, because both the hot key and the navigation bar below are set
    // from the values it brings in.
    FrameOptions::Reload();
    const FrameOptionValues& options = FrameOptions::Values();
    // An enabled hot key with neither modifiers nor a key counts as switched off, and the
    // registration is given back.
    if (options.updateHotkeyEnabled && (options.updateHotkeyModifiers != 0 || options.updateHotkeyKey != 0))
        ::RegisterHotKey(GetSafeHwnd(), BossKeyId, static_cast<UINT>(options.updateHotkeyModifiers),
                         static_cast<UINT>(options.updateHotkeyKey));
    else
        ::UnregisterHotKey(GetSafeHwnd(), BossKeyId);
    ApplyNavigationBarShowStatus();
    return 1;
}

LRESULT CDlgFrame::OnTopmostMsg(WPARAM topmost, LPARAM)
{
    // Only switching topmost on is counted, not switching it off.
    if (topmost) {
        if (const auto behaviour = GetNamedService<Interface::UserBehaviorSvcI, L"UserBehavior">())
            behaviour->CountEvent(TopmostEvent);
    }
    CWnd* main = AfxGetMainWnd();
    // The flag goes to the application's main window when there is one; this frame is the
    // fallback.
    const HWND window = main ? main->GetSafeHwnd() : GetSafeHwnd();
    ::SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
}

void CDlgFrame::PlaceCollapseButton()
{
    if (!m_collapseButton || !::IsWindow(m_collapseButton->GetSafeHwnd())) return;
    const int h = m_collapseButton->GetPictureSize(m_collapseButton->GetPicture()).cy;
    POINT origin {};
    ::ClientToScreen(GetSafeHwnd(), &origin);
    // MoveTo gets screen coordinates: the frame's client origin plus the stored offsets, centred
    // on the bar's height. With offsets 182 and 30, a height of 40 and a picture 20 high, the
    // button lands at origin + (182, 30 + (40 - 20) / 2), which is (182, 40).
    m_collapseButton->MoveTo(origin.x + m_collapseX, origin.y + m_collapseY + (m_collapseHeight - h) / 2);
}

LRESULT CDlgFrame::OnCollapsePlaceMsg(WPARAM wParam, LPARAM lParam)
{
    Json::Value bar;
    // wParam must be the address of this frame's own pool before lParam is used as a key into it.
    // If nothing is taken, the old offsets stay and the button is just placed again.
    if (m_collapseButton && wParam == reinterpret_cast<WPARAM>(&m_jsonPool) &&
        m_jsonPool.Take(static_cast<std::int32_t>(lParam), bar)) {
        // Measured on one fixed picture, not on the one showing now, so x does not depend on the
        // button's current state.
        const int width = m_collapseButton->GetPictureSize(CTransparentImage::FloatShowBtn).cx;
        const CollapseOffsets offsets =
            CollapseOffsetsFromBar(bar, width, CollapseOffsets { m_collapseX, m_collapseY, m_collapseHeight });
        m_collapseX = offsets.x;
        m_collapseY = offsets.y;
        m_collapseHeight = offsets.height;
    }
    // CollapseOffsetsFromBar gives x = 1 for a bar without width, and at least 3 once the bar is
    // wider than the button. The limit of 3 tells the two cases apart. The mode is set before
    // placing, because PlaceCollapseButton measures the current picture.
    if (m_collapseButton)
        m_collapseButton->SetMode(m_collapseX < 3 ? CTransparentImage::ModeBarHidden : CTransparentImage::ModeBarShown);
    PlaceCollapseButton();
    return 0;
}

LRESULT CDlgFrame::OnCollapseShowMsg(WPARAM show, LPARAM)
{
    if (m_collapseButton && ::IsWindow(m_collapseButton->GetSafeHwnd()))
        m_collapseButton->ShowWindow(show ? SW_SHOW : SW_HIDE);
    return 1;
}

LRESULT CDlgFrame::OnCollapseHeightMsg(WPARAM height, LPARAM)
{
    // A height sent on its own counts only while the bar has no width and x is 1. With a bar
    // showing, the height comes from the bar's own rectangle.
    if (m_collapseX >= 2) return 0;
    m_collapseHeight = static_cast<int>(height);
    PlaceCollapseButton();
    return 0;
}

LRESULT CDlgFrame::OnNoticeMsg(WPARAM json, LPARAM)
{
    // The notice session hands over a heap copy in wParam; it is ours to free.
    const std::unique_ptr<Json::Value> delivered(reinterpret_cast<Json::Value*>(json));
    if (!delivered) return 1;
    zrframe::CDlgNotice* notices = NoticeWindow(this);
    if (!notices) return 1;
    // A hidden window starts again with an empty list, while one still on screen keeps its notices
    // and gets the new ones added.
    if (!notices->IsWindowVisible()) {
        notices->ResetList();
        notices->ShowWindow(SW_SHOW);
    }
    const std::wstring folder = UserDataFolder();
    for (const Json::Value& notice : NoticeList(*delivered)) {
        notices->AppendNotice(notice);
        // The result is not used: a notice that could not be stored is still shown.
        StoreNotice(folder, notice);
    }
    notices->RefreshList();
    return 1;
}

LRESULT CDlgFrame::OnForwardedMsg(WPARAM msgId, LPARAM json)
{
    const std::unique_ptr<Json::Value> body(reinterpret_cast<Json::Value*>(json));
    if (!body) return 0;
    {
        // m_forwarded lists the copies still on their way, so this one leaves the set before body
        // frees it; the heap may give the same address to the next copy. The lock ends with the
        // block, so the worker thread can go on posting while the message is handled.
        std::lock_guard lock(m_forwardedLock);
        m_forwarded.erase(body.get());
    }
    switch (static_cast<std::uint32_t>(msgId)) {
    case MsgCloudHttpResult:
        // An empty tip text is still a tip; only nullopt keeps the tooltip away.
        if (const auto tip = CloudResultTip(*body)) ShowToolTip(*tip);
        break;
    case MsgCloudAccountMessage: {
        const std::wstring content = JsonGetWString(*body, L"Content", L"");
        Json::Value account;
        if (const auto engine = GetNamedService<Interface::VKTEngineI, L"VKTEngine">()) {
            account = engine->GetActiveAccount(nullptr);
            // The active account is only the base. The BindID from the message replaces its own,
            // so both the stored message and the trade tip below name the account the message is
            // about.
            account[L"EAccountID"][L"BindID"] = JsonGetWString(*body, L"BindID", L"");
            engine->AddMessage(CloudMessageKind, account, content, L"", L"云消息");
        }
        // Without the engine, account is still null here and the tip goes out with a null account
        // id.
        if (const auto log = GetNamedService<Interface::LogUISvcI, L"LogUISvc">())
            log->ShowTradeTip(TradeTipKind, content, JsonGetValue(account, L"EAccountID", Json::Value()), false);
        ShowToolTip(content);
        break;
    }
    case MsgConditionAlert: {
        const AlertAction action = AlertActionOf(*body);
        if (!action.hasCondition) break;
        // SND_ASYNC returns at once, so the window's thread is not held up while the file plays.
        // The alert list opens below whether or not there is a sound.
        if (!action.soundFile.empty()) ::PlaySoundW(action.soundFile.c_str(), HMODULE(), SND_FILENAME | SND_ASYNC);
        if (const auto instructions = Instructions()) instructions->Execute(L"ShowAlertList", {}, {});
        break;
    }
    default:
        break;
    }
    return 0;
}

LRESULT CDlgFrame::OnMovingMsg(WPARAM, LPARAM) { return Default(); }

// Answers the message as handled and does not pass it on to Default().
LRESULT CDlgFrame::OnHelpMsg(WPARAM, LPARAM) { return TRUE; }

void CDlgFrame::OnSysCommand(UINT command, LPARAM lParam)
{
    // The close box asks through "Exit", which closes with lParam 1 itself.
    if ((command & 0xFFF0) == SC_CLOSE && lParam != 1) {
        if (const auto instructions = Instructions()) {
            instructions->Execute(L"Exit", {}, {});
            return;
        }
    }
    Default();
}

void CDlgFrame::OnActivate(UINT state, CWnd*, BOOL)
{
    if (state != WA_ACTIVE && state != WA_CLICKACTIVE) return;
    const HWND main = GetWindowRegistry().FindNamedWindow(L"CMD");
    if (!::IsWindow(main)) return;
    // Hands the focus on to the desktop's content window when the frame becomes active. FromWindow
    // may give null, and then the focus stays where it is.
    if (CDlgDesktop* desktop = CDlgDesktop::FromWindow(main)) desktop->SetFocusContentWindow();
}

void CDlgFrame::OnShowWindow(BOOL show, UINT)
{
    Default();
    if (!show || !m_firstShowPending) return;
    // Cleared first: showing maximised comes back here.
    const bool maximise = FrameOptions::Values().frameMaximised && m_firstSizePending;
    m_firstSizePending = false;
    m_firstShowPending = false;
    if (maximise) {
        ShowWindow(SW_SHOWMAXIMIZED);
        PostJsonMsg(MsgFrameMaximized, Json::Value());
    }
    // Posted, not called, so the startup work begins only after this show message has been dealt
    // with. The cleared flag keeps it to a single run.
    PostMessage(FrameStartupWorkMsg, 0, 0);
}

void CDlgFrame::OnMove(int, int)
{
    Default();
    // The button sits at screen coordinates and does not travel with the frame, so each move has
    // to place it anew.
    PlaceCollapseButton();
    // m_restoreRect keeps the last normal rectangle. A maximised, minimised or not yet sized frame
    // would overwrite it with one that is no use for restoring.
    if (!IsZoomed() && !IsIconic() && !m_firstSizePending) GetWindowRect(&m_restoreRect);
}

void CDlgFrame::OnTimer(UINT_PTR) { Default(); }

void CDlgFrame::OnEnable(BOOL enabled)
{
    Default();
    PostJsonMsg(enabled ? MsgMainFrameEnabled : MsgMainFrameDisabled, Json::Value());
}
