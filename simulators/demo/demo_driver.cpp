// The demonstration's user, preloaded into the host (LD_PRELOAD) by scripts/demo; not part of
// the product. It types the account into the quote login dialog and logs in, waits for the
// main frame and its quote connection, keeps what the display shows, then closes the frame.
//   VEKO_DEMO_ACCOUNT, VEKO_DEMO_PASSWORD: what it types.
//   VEKO_DEMO_OUT: the folder for login.png and frame.png.
//   VEKO_DEMO_SETTLE_MS: how long to let the frame settle once connected (default 2000).
// The connection ("正常": the connection item's tip says "状态：已连接") and the ticker's
// prices are read from the status bar's items in the program itself.
// It says what it does on standard error, each line starting with "driver:".
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <vector>
#include <string>
#include <thread>
#include <typeinfo>

#include "../../login/tests/support/LoginDialogLookup.h"
#include "../../login/tests/support/ModalScript.h"
#include "frame/panels/StatusBarStatic.h"
#include "platform/codec.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/winuser.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace logintest;

// Posted to the main frame by the watcher; the spy acts on it on the frame's own thread.
constexpr WPARAM DriverMark = 0x56454B4F;
constexpr LPARAM CaptureFrame = 1, CloseFrame = 2, ReadStatusBar = 3, CloseFrameNow = 4;

std::string Env(const char* name, const char* fallback = "")
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

void Say(const std::string& text) { std::fprintf(stderr, "driver: %s\n", text.c_str()); }

HWND ExitConfirm()
{
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (WindowText(w) == L"退出确认") return w;
    return HWND();
}

// The main frame: the widest shown top-level window that is not the login dialog.
HWND MainFrame()
{
    HWND best {};
    int bestWidth = 799;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetParent(w) || !IsWindowVisible(w) || IsQuoteLoginDialog(w)) continue;
        RECT r {};
        GetWindowRect(w, &r);
        if (r.right - r.left > bestWidth) {
            bestWidth = r.right - r.left;
            best = w;
        }
    }
    return best;
}

// The status bar's items among the frame's windows. Each library has its own copy of the
// item's code but the objects share one layout, so the driver reads them through the header.
void StatusBarItems(HWND parent, std::vector<CStatusBarStatic*>& items)
{
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(w); wnd && std::string(typeid(*wnd).name()) == "16CStatusBarStatic")
            items.push_back(static_cast<CStatusBarStatic*>(wnd));
        StatusBarItems(w, items);
    }
}

// A ticker item's text: its name's segment, then the price and the others, each a
// "<name=TEXT ...>" of the mark-up; a price not yet known shows "---".
bool HasPrice(const std::wstring& markup)
{
    std::size_t at = markup.find(L"<name=");
    if (at == std::wstring::npos) return false;
    while ((at = markup.find(L"<name=", at + 1)) != std::wstring::npos) {
        const std::size_t start = at + 6;
        const std::wstring value = markup.substr(start, markup.find_first_of(L" >", start) - start);
        if (!value.empty() && value != L"---" && std::iswdigit(value.back())) return true;
    }
    return false;
}

std::atomic<bool> g_loggingIn { false };
std::atomic<bool> g_captured { false };
std::atomic<bool> g_connected { false };
std::atomic<bool> g_prices { false };

void OnFrameMessage(const platform::headless::SpyRecord& r)
{
    if (r.message != WM_NULL || r.wParam != DriverMark) return;
    if (r.lParam == ReadStatusBar) {
        std::vector<CStatusBarStatic*> items;
        StatusBarItems(r.hwnd, items);
        int priced = 0;
        for (CStatusBarStatic* item : items) {
            if (item->TipText().find(L"状态：已连接") != std::wstring::npos) g_connected = true;
            if (HasPrice(item->CurrentText())) ++priced;
        }
        // The ticker's first two rows hold still; the third item turns through the others.
        g_prices = priced >= 2;
    } else if (r.lParam == CaptureFrame) {
        platform::desktop::Flush();
        const std::string picture = Env("VEKO_DEMO_OUT", ".") + "/frame.png";
        Say(platform::desktop::CaptureDisplayToPng(picture) ? "kept " + picture : "could not keep " + picture);
        g_captured = true;
    } else if (r.lParam == CloseFrame) {
        // The close box: the frame runs "Exit", whose confirmation the driver answers.
        Say("closing the main frame");
        ::PostMessageW(r.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (r.lParam == CloseFrameNow) {
        // What "Exit" does at its end: the frame closes without asking again.
        Say("the main frame is still open: closing it without asking");
        ::PostMessageW(r.hwnd, WM_SYSCOMMAND, SC_CLOSE, 1);
    }
}

// Waits for the main frame, its connection and the ticker, then has the frame kept and closed.
void Watch()
{
    const auto until = Clock::now() + std::chrono::seconds(180);
    while (Clock::now() < until && !g_loggingIn) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    HWND frame {};
    while (Clock::now() < until && !(frame = MainFrame()))
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!frame) {
        Say("no main frame showed");
        return;
    }
    Say("the main frame shows: " + platform::WideToUtf8(WindowText(frame)));
    const auto readyBy = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < readyBy && !(g_connected && g_prices)) {
        ::PostMessageW(frame, WM_NULL, DriverMark, ReadStatusBar);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    Say(g_connected ? "the status bar says 正常" : "the status bar never said 正常");
    Say(g_prices ? "the ticker shows prices" : "the ticker showed no prices");
    const long settle = std::strtol(Env("VEKO_DEMO_SETTLE_MS", "2000").c_str(), nullptr, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(settle > 0 && settle < 120000 ? settle : 2000));
    ::PostMessageW(frame, WM_NULL, DriverMark, CaptureFrame);
    const auto capturedBy = Clock::now() + std::chrono::seconds(30);
    while (!g_captured && Clock::now() < capturedBy) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PlayModalScript([](HWND w) { return WindowText(w) == L"退出确认"; },
                    { Do([] { Say("exit confirmed"); }), ClickOn([] { return GetDlgItem(ExitConfirm(), IDOK); }) },
                    std::chrono::seconds(60));
    ::PostMessageW(frame, WM_NULL, DriverMark, CloseFrame);
    std::this_thread::sleep_for(std::chrono::seconds(20));
    if (IsWindow(frame)) ::PostMessageW(frame, WM_NULL, DriverMark, CloseFrameNow);
}

__attribute__((constructor)) void StartDriver()
{
    const std::string out = Env("VEKO_DEMO_OUT", ".");
    const std::wstring account = platform::Utf8ToWide(Env("VEKO_DEMO_ACCOUNT", "demo"));
    const std::wstring password = platform::Utf8ToWide(Env("VEKO_DEMO_PASSWORD", "demo"));
    const std::string picture = out + "/login.png";
    platform::headless::SetUnattended(false);
    // The password is not remembered: the dialog is left as it came.
    PlayModalScript(IsQuoteLoginDialog, {
        ClickOn(LoginPanelControl(LoginAccountPanel, LoginPanelEdit)), Type(account), Press(VK_TAB), Type(password),
        Do([picture] {
            platform::desktop::Flush();
            RECT area {};
            GetWindowRect(QuoteLoginDialog(), &area);
            Say(platform::desktop::CaptureDisplayToPng(picture, &area) ? "kept " + picture : "could not keep " + picture);
            Say("logging in");
            g_loggingIn = true;
        }),
        ClickOn(LoginControl(LoginButton)),
    }, std::chrono::seconds(120));
    platform::headless::AddMessageSpy(OnFrameMessage);
    std::thread(Watch).detach();
}

}  // namespace
