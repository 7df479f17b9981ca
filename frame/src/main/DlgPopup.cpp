#include "frame/main/DlgPopup.h"

#include <cwctype>

#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/main/LayoutTree.h"
#include "frame/pages/ContentWindowHolder.h"
#include "platform/afx/afxres.h"
#include "platform/crt.h"
#include "platform/module.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

constexpr int TradeMainFloating = 2;

const platform::DialogTemplate& Template5001()
{
    static const platform::DialogTemplate t = [] {
        platform::DialogTemplate made(CDlgPopup::TemplateId, 311, 177,
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                          WS_MAXIMIZEBOX | DS_SETFONT);
        made.Font(L"宋体", 11);
        return made;
    }();
    return t;
}

// The entry whose popup is this window; `docked` only when its content window sits in it.
PopupEntry* EntryOfPopup(HWND popup, bool inside)
{
    for (auto& [content, entry] : GetPopupTable()) {
        if (!entry.popup || entry.popup->GetSafeHwnd() != popup) continue;
        if (!inside || ::GetParent(content) == popup) return &entry;
    }
    return nullptr;
}

// The popup's system command bound through "Opt": true when an entry executed something.
bool RunBoundCommand(const PopupEntry& entry, UINT command)
{
    const LayoutNode* node = entry.holder ? entry.holder->GetNode() : nullptr;
    if (!node || !node->popupProperty.isObject()) return false;
    const Json::Value& options = node->popupProperty[L"Opt"];
    if (!options.isArray()) return false;
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return false;
    for (const Json::Value& option : options) {
        if (ParseHexText(JsonGetWString(option, L"OptType", L"")) != command) continue;
        if (command == SC_RESTORE) {
            instructions->Execute(L"RestoreFrameCW", { { L"FrameCW", entry.popup->GetName() } }, {});
            return true;
        }
        const std::wstring mode = JsonGetWString(option, L"OptMode", L"");
        // "Message" entries bind nothing: no window message is defined for them.
        if (mode != L"Instruct" || !option.isMember(mode)) continue;
        Veko::Interface::InstructParams params;
        const Json::Value& values = option[L"Param"];
        if (values.isObject()) {
            for (const std::wstring& key : values.getMemberNames())
                if (values[key].isString()) params[key] = values[key].asString();
        }
        instructions->Execute(JsonGetWString(option, L"Instruct", L""), params, {});
        return true;
    }
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPopup, CDialog)
    ON_WM_GETMINMAXINFO()
    ON_WM_ACTIVATE()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

const platform::DialogTemplate* PopupDialogTemplate() { return &Template5001(); }

CDlgPopup::CDlgPopup(Window contentWindow) : CDialog(TemplateId, nullptr), m_contentWindow(std::move(contentWindow))
{
    m_lpDialogTemplate = PopupDialogTemplate();
}

CDlgPopup::~CDlgPopup() = default;

bool CDlgPopup::IsHosting() const
{
    return m_contentWindow && ::GetParent(m_contentWindow->GetHandle()) == GetSafeHwnd();
}

BOOL CDlgPopup::PreTranslateMessage(MSG* msg)
{
    return m_contentWindow && m_contentWindow->PreTranslateMessage(msg) != 0;
}

void CDlgPopup::OnGetMinMaxInfo(MINMAXINFO* info)
{
    info->ptMinTrackSize = { m_minTrackWidth, m_minTrackHeight };
    Default();
}

void CDlgPopup::OnActivate(UINT state, CWnd*, BOOL)
{
    if (state != WA_ACTIVE || !IsHosting()) return;
    if (const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">())
        service->SetFocusWindow(m_contentWindow, {});
}

void CDlgPopup::OnSize(UINT, int, int)
{
    Default();
    // Parking the popup at 10 x 10 is not the trade window's place.
    if (m_name != L"CWVKTFrame" || !IsHosting()) return;
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return;
    int state = 0;
    if (engine->GetProperty(L"TradeMainState", &state) != TradeMainFloating) return;
    RECT rect {};
    GetWindowRect(&rect);
    engine->SetWindowPos(L"TradeMainPos", std::to_wstring(rect.left) + L"," + std::to_wstring(rect.top) + L"," +
                                              std::to_wstring(rect.right) + L"," + std::to_wstring(rect.bottom));
}

void CDlgPopup::OnShowWindow(BOOL show, UINT)
{
    Default();
    // A parked popup that hides no longer holds the window: it stays shown where it went.
    if (IsHosting()) m_contentWindow->Show(show == TRUE);
}

PopupTable& GetPopupTable()
{
    static PopupTable table;
    return table;
}

ContentProcTable& GetContentProcTable()
{
    static ContentProcTable table;
    return table;
}

PopupEntry* FindPopupEntry(HWND contentWindow)
{
    if (!contentWindow) return nullptr;
    const auto found = GetPopupTable().find(contentWindow);
    return found == GetPopupTable().end() ? nullptr : &found->second;
}

DWORD ParseHexText(const std::wstring& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at])) ++at;
    if (at + 1 < text.size() && text[at] == L'0' && (text[at + 1] == L'x' || text[at + 1] == L'X')) at += 2;
    DWORD value = 0;
    for (; at < text.size() && std::iswxdigit(text[at]); ++at) {
        const wchar_t c = static_cast<wchar_t>(std::towlower(text[at]));
        value = value * 16 + static_cast<DWORD>(c <= L'9' ? c - L'0' : c - L'a' + 10);
    }
    return value;
}

RECT PopupOuterRect(const Json::Value& position, const RECT& windowRect, int frame, int caption)
{
    int x = windowRect.left, y = windowRect.top;
    int width = windowRect.right - windowRect.left, height = windowRect.bottom - windowRect.top;
    if (!position.isNull()) {
        const auto number = [&](const wchar_t* key) {
            return _wtoi(JsonGetWString(position, key, L"0").c_str());
        };
        x = number(L"Left");
        y = number(L"Top");
        width = number(L"Width");
        height = number(L"Height");
    }
    const int left = x - frame / 2;
    const int top = y - frame / 2 - caption;
    return RECT { left, top, left + width + frame, top + height + caption + frame };
}

CDlgPopup* CreateCellPopup(ContentWindowHolder& holder, const LayoutNode& node)
{
    const HWND content = holder.GetWindowHwnd();
    if (!content || !holder.GetWindow()) return nullptr;
    auto* popup = new CDlgPopup(holder.GetWindow());
    popup->SetMinTrackSize(node.minWidth, node.minHeight);
    if (!popup->CreateIndirect(PopupDialogTemplate(), nullptr)) {
        delete popup;
        return nullptr;
    }
    popup->SetName(node.moduleName);
    if (const HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId)))
        popup->SetIcon(icon, TRUE);
    const Json::Value& property = node.popupProperty;
    if (property.isObject() && property.isMember(L"style")) {
        const Json::Value& style = property[L"style"];
        popup->ModifyStyle(ParseHexText(JsonGetWString(style, L"removeStyle", L"")),
                           ParseHexText(JsonGetWString(style, L"addStyle", L"")));
    }
    popup->SetWindowText(JsonGetWString(property, L"caption", L"").c_str());

    PopupEntry entry;
    entry.popup = popup;
    entry.holder = &holder;
    entry.previousProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(popup->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PopupWindowProc)));
    GetPopupTable()[content] = entry;
    GetContentProcTable()[content] = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(content, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ContentWindowProc)));
    return popup;
}

LRESULT PopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PopupEntry* entry = EntryOfPopup(window, true);
    if (!entry) {
        // A parked popup still runs its own procedure, so that it can be destroyed cleanly.
        if (PopupEntry* parked = EntryOfPopup(window, false))
            return ::CallWindowProcW(parked->previousProc, window, message, wParam, lParam);
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    const WNDPROC previous = entry->previousProc;
    if (message == WM_SIZE) {
        if (const auto& content = entry->popup->GetContentWindow()) {
            content->Move(0, 0, LOWORD(lParam), HIWORD(lParam));
            content->Redraw();
        }
    } else if (message == WM_SYSCOMMAND) {
        const UINT command = static_cast<UINT>(wParam & 0xFFF0);
        if ((command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_CLOSE || command == SC_RESTORE) &&
            RunBoundCommand(*entry, command))
            return 1;
    }
    return ::CallWindowProcW(previous, window, message, wParam, lParam);
}

LRESULT ContentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto found = GetContentProcTable().find(window);
    if (found == GetContentProcTable().end()) return 1;
    const WNDPROC previous = found->second;
    if (message == WM_DESTROY) {
        if (const auto entry = GetPopupTable().find(window); entry != GetPopupTable().end()) {
            const PopupEntry gone = entry->second;
            GetPopupTable().erase(entry);
            if (gone.popup) {
                const HWND popupWindow = gone.popup->GetSafeHwnd();
                if (::IsWindow(popupWindow)) {
                    ::SetWindowLongPtrW(popupWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gone.previousProc));
                    // The window going is not destroyed a second time with its popup.
                    if (::GetParent(window) == popupWindow) ::SetParent(window, HWND());
                    gone.popup->DestroyWindow();
                }
                delete gone.popup;
            }
        }
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return ::CallWindowProcW(previous, window, message, wParam, lParam);
}

void ReleaseCellPopups()
{
    // Procedures first: destroying a popup destroys a content window still inside it.
    ContentProcTable procedures;
    procedures.swap(GetContentProcTable());
    for (const auto& [content, previous] : procedures)
        if (::IsWindow(content)) ::SetWindowLongPtrW(content, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    PopupTable popups;
    popups.swap(GetPopupTable());
    for (auto& [content, entry] : popups) {
        if (!entry.popup) continue;
        const HWND popupWindow = entry.popup->GetSafeHwnd();
        if (::IsWindow(popupWindow)) {
            ::SetWindowLongPtrW(popupWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry.previousProc));
            // A window still out is its holder's to end, not the popup's.
            if (::GetParent(content) == popupWindow) {
                ::ShowWindow(content, SW_HIDE);
                ::SetParent(content, HWND());
            }
            entry.popup->DestroyWindow();
        }
        delete entry.popup;
    }
}
