// The demonstration's user, preloaded into the host (LD_PRELOAD) by scripts/demo; not part of
// the product. It types the account into the quote login dialog and logs in, waits for the
// main frame and its quote connection, keeps what the display shows, clicks "期货" in the
// navigation bar's list, waits for the quote report's rows and for a pushed price to change
// them, keeps the report, then closes the frame.
//   VEKO_DEMO_ACCOUNT, VEKO_DEMO_PASSWORD: what it types.
//   VEKO_DEMO_OUT: the folder for login.png, frame.png and report.png.
//   VEKO_DEMO_SETTLE_MS: how long to let the frame settle once connected (default 2000).
// The connection ("正常": the connection item's tip says "状态：已连接") and the ticker's
// prices are read from the status bar's items in the program itself, the report's rows from
// its grid (class "MFCCustomGridCtrl", id 900).
// It says what it does on standard error, each line starting with "driver:".
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <mutex>
#include <vector>
#include <string>
#include <thread>
#include <typeinfo>

#include "../../login/tests/support/LoginDialogLookup.h"
#include "../../login/tests/support/ModalScript.h"
#include "controls/CustomGrid.h"
#include "frame/panels/StatusBarStatic.h"
#include "platform/codec.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace logintest;

// Posted to the main frame by the watcher; the spy acts on it on the frame's own thread.
constexpr WPARAM DriverMark = 0x56454B4F;
constexpr LPARAM CaptureFrame = 1, CloseFrame = 2, ReadStatusBar = 3, CloseFrameNow = 4, ClickFutures = 5,
                 ReadReport = 6, CaptureReport = 7;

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

// The navigation bar's list: the list box 2001 that holds a row "期货"; the row's index.
HWND FuturesList(HWND parent, int& row)
{
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(w) == 2001 && IsWindowVisible(w)) {
            const int count = static_cast<int>(::SendMessageW(w, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                wchar_t text[64] {};
                if (::SendMessageW(w, LB_GETTEXTLEN, i, 0) >= 63) continue;
                ::SendMessageW(w, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                std::wstring name(text);
                name.erase(0, name.find_first_not_of(L' '));
                if (name == L"期货") {
                    row = i;
                    return w;
                }
            }
        }
        if (const HWND found = FuturesList(w, row)) return found;
    }
    return HWND();
}

// The quote report's grid among the frame's windows: shown, of the grid class, id 900.
HWND ReportGrid(HWND parent)
{
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t name[64] {};
        GetClassNameW(w, name, 64);
        if (std::wstring(name) == L"MFCCustomGridCtrl" && GetDlgCtrlID(w) == 900 && IsWindowVisible(w)) return w;
        if (const HWND found = ReportGrid(w)) return found;
    }
    return HWND();
}

// The grid's cell geometry comes from the control library the program loaded: the driver is
// preloaded before it and shares only the class's layout through the header.
using CellRectFunction = CRect (*)(const CCustomGrid*, int, int);
CellRectFunction GridCellRect()
{
    static CellRectFunction function = [] {
        void* library = ::dlopen("libZRCtrls.so", RTLD_NOW | RTLD_NOLOAD);
        return library ? reinterpret_cast<CellRectFunction>(::dlsym(library, "_ZNK11CCustomGrid11GetCellRectEii")) : nullptr;
    }();
    return function;
}

// What the report's grid showed at the last look: its data rows and the pixels of the 最新
// cells (the fourth column) of the rows on its first page.
struct ReportLook {
    int rows { 0 };
    std::vector<std::uint32_t> pixels;
    std::string found;  // what the driver found in place of rows, to say so
};
std::mutex g_reportLock;
ReportLook g_report;
std::atomic<int> g_reportLooks { 0 };

void LookAtReport(HWND frame)
{
    ReportLook look;
    const HWND grid = ReportGrid(frame);
    CWnd* wnd = grid ? CWnd::FromHandlePermanent(grid) : nullptr;
    const CellRectFunction cellRect = GridCellRect();
    if (!grid) look.found = "no grid";
    else if (!wnd) look.found = "a grid of no known object";
    else if (!cellRect) look.found = "a grid without the control library's cells";
    else if (std::string(typeid(*wnd).name()) != "11CCustomGrid") look.found = std::string("a grid of the type ") + typeid(*wnd).name();
    if (look.found.empty()) {
        const auto* table = static_cast<const CCustomGrid*>(wnd);
        look.rows = std::max(0, table->GetRows() - table->GetFixedRows());
        look.found = "a grid of " + std::to_string(table->GetRows()) + " rows and " + std::to_string(table->GetCols()) +
                     " columns";
        RECT client {};
        GetClientRect(grid, &client);
        platform::desktop::Flush();
        for (int row = table->GetFixedRows(); row < table->GetRows() && look.rows > 0 && table->GetCols() > 3; ++row) {
            const CRect cell = cellRect(table, row, 3);
            // The first page ends with the first cell below the grid's client area.
            if (cell.Width() <= 0 || cell.Height() <= 0 || cell.top >= client.bottom) break;
            POINT corner { cell.left, cell.top };
            ClientToScreen(grid, &corner);
            const RECT area { corner.x, corner.y, corner.x + cell.Width(), corner.y + cell.Height() };
            const platform::PixelBuffer picture = platform::desktop::CaptureDisplay(&area);
            look.pixels.insert(look.pixels.end(), picture.pixels.begin(), picture.pixels.end());
        }
    }
    std::lock_guard guard(g_reportLock);
    g_report = std::move(look);
    ++g_reportLooks;
}

// The report as the frame's thread last saw it, after a fresh look.
ReportLook LookAgain(HWND frame)
{
    const int before = g_reportLooks;
    ::PostMessageW(frame, WM_NULL, DriverMark, ReadReport);
    const auto by = Clock::now() + std::chrono::seconds(10);
    while (g_reportLooks == before && Clock::now() < by) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard guard(g_reportLock);
    return g_report;
}

std::atomic<bool> g_loggingIn { false };
std::atomic<bool> g_captured { false };
std::atomic<bool> g_reportCaptured { false };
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
    } else if (r.lParam == ClickFutures) {
        int row = -1;
        if (const HWND list = FuturesList(r.hwnd, row)) {
            RECT area {};
            ::SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&area));
            POINT centre { (area.left + area.right) / 2, (area.top + area.bottom) / 2 };
            ClientToScreen(list, &centre);
            Say("clicking 期货 in the navigation bar");
            platform::headless::Click(centre.x, centre.y);
        } else {
            Say("the navigation bar has no 期货");
        }
    } else if (r.lParam == ReadReport) {
        LookAtReport(r.hwnd);
    } else if (r.lParam == CaptureReport) {
        platform::desktop::Flush();
        const std::string picture = Env("VEKO_DEMO_OUT", ".") + "/report.png";
        Say(platform::desktop::CaptureDisplayToPng(picture) ? "kept " + picture : "could not keep " + picture);
        g_reportCaptured = true;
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

// Opens the futures page and waits for the report's rows, held still for a moment so that the
// first quotes are in; then for a pushed price to change the 最新 cells; keeps the report.
void WatchReport(HWND frame)
{
    ::PostMessageW(frame, WM_NULL, DriverMark, ClickFutures);
    const auto rowsBy = Clock::now() + std::chrono::seconds(60);
    ReportLook shown;
    int still = 0;
    while (Clock::now() < rowsBy && still < 8) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ReportLook look = LookAgain(frame);
        still = look.rows > 0 && !look.pixels.empty() && look.rows == shown.rows && look.pixels == shown.pixels ? still + 1 : 0;
        shown = std::move(look);
    }
    if (still < 8) {
        Say((shown.rows > 0 ? "the quote report's rows never held still: " : "the quote report showed no rows: ") + shown.found);
    } else {
        Say("the quote report shows " + std::to_string(shown.rows) + " rows");
        const auto pushBy = Clock::now() + std::chrono::seconds(60);
        bool changed = false;
        while (Clock::now() < pushBy && !changed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const ReportLook look = LookAgain(frame);
            changed = look.rows > 0 && !look.pixels.empty() && look.pixels != shown.pixels;
        }
        Say(changed ? "a pushed price reached the report" : "no pushed price reached the report");
        // The cell's flash fades before the picture.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    ::PostMessageW(frame, WM_NULL, DriverMark, CaptureReport);
    const auto capturedBy = Clock::now() + std::chrono::seconds(30);
    while (!g_reportCaptured && Clock::now() < capturedBy) std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
    WatchReport(frame);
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
