// The demonstration's user, preloaded into the host (LD_PRELOAD) by scripts/demo; not part of
// the product. It types the account into the quote login dialog and logs in, waits for the
// main frame, accepts its disclaimer (kept in disclaimer.png, else disclaimer-unready.png) and
// waits for its quote connection, keeps what the display shows, types rb27 on the frame and
// keeps the keyboard wizard that opens ("智能键盘", closed again with Escape), clicks "期货" in the
// navigation bar's list, waits for the quote report's rows and for a pushed price to change
// them, keeps the report; then double-clicks the row of VEKO_DEMO_CODE (default rb2705), waits
// for the cell's combined window on the page the shipped settings open (the time-sharing chart
// and the item information panel) with that instrument active, its price line and price scale
// drawn, keeps it; presses F5, waits for the combined window's K-line page with bars in its
// chart, keeps it; then opens the navigation
// pages "K线" and "分时", each of one chart cell over that instrument, waits for each chart drawn
// and keeps it; with VEKO_DEMO_TRADE_PRICE it then clicks the status bar's "交易", logs in to the
// trade simulator in "交易登录", buys one lot of the instrument at that price in "模拟交易", waits
// for "期货户" lit and the fill in the fund, positions and orders, and keeps it; then closes the frame.
//   VEKO_DEMO_ACCOUNT, VEKO_DEMO_PASSWORD: what it types.
//   VEKO_DEMO_TRADE_ACCOUNT, VEKO_DEMO_TRADE_PASSWORD, VEKO_DEMO_TRADE_PRICE: the trade login and
//     the buy's price (trade-login.png, else trade-login-unready.png).
//   VEKO_DEMO_OUT: the folder for login.png, frame.png, wizard.png, report.png, combined.png,
//     combined-f5.png, chart-kline.png and chart-trend.png.
//   VEKO_DEMO_SETTLE_MS: how long to let the frame settle once connected (default 2000).
// The connection ("正常": the connection item's tip says "状态：已连接") and the ticker's
// prices are read from the status bar's items in the program itself, the report's rows from
// its grid (class "MFCCustomGridCtrl", id 900) and the report object that paints it; the
// combined window is found through the page's cell holders, its bars by the candle colours of
// the installation's theme in its chart's part of the display, its price scale by the marks in
// the chart's left margin over the upper half.
// It says what it does on standard error, each line starting with "driver:".
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>
#include <string>
#include <thread>
#include <typeinfo>

#include "../../login/tests/support/LoginDialogLookup.h"
#include "../../login/tests/support/ModalScript.h"
#include "boards/QuoteItem.h"
#include "charts/combo/CWWndCombo.h"
#include "controls/CustomGrid.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/panels/StatusBarStatic.h"
#include "report/DCReport.h"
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
                 ReadReport = 6, CaptureReport = 7, DoubleClickRow = 8, ReadCombined = 9, CaptureCombined = 10, CaptureUnready = 11,
                 ClickChartPage = 12, ReadChartPage = 13, CaptureChartPage = 14, CaptureChartPageUnready = 15, PressF5 = 16,
                 TypeOnFrame = 17, CaptureWizard = 18, PressEscape = 19, ClickTrade = 20, TradeLogIn = 21, TradeBuy = 22,
                 ReadTrade = 23, CaptureTrade = 24, CaptureTradeUnready = 25;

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

HWND Disclaimer()
{
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (WindowText(w) == L"免责条款") return w;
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

// The navigation bar's list: the list box 2001 that holds a row `page`; the row's index.
HWND NavigationList(HWND parent, const std::wstring& page, int& row)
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
                if (name == page) {
                    row = i;
                    return w;
                }
            }
        }
        if (const HWND found = NavigationList(w, page, row)) return found;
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

// Asks the frame's thread for a fresh look and waits for it (ten seconds at most); the look as
// that thread last saw it.
template <class Look>
Look LookOnFrameThread(HWND frame, LPARAM request, const std::atomic<int>& looks, std::mutex& lock, const Look& last)
{
    const int before = looks;
    ::PostMessageW(frame, WM_NULL, DriverMark, request);
    const auto by = Clock::now() + std::chrono::seconds(10);
    while (looks == before && Clock::now() < by) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard guard(lock);
    return last;
}

// The report as the frame's thread last saw it, after a fresh look.
ReportLook LookAgain(HWND frame) { return LookOnFrameThread(frame, ReadReport, g_reportLooks, g_reportLock, g_report); }

// What the driver reads of the program's objects that their classes keep to themselves: the
// report object a grid paints for, a page's cell holders and a holder's window. Named through
// explicit instantiations, which may name private members.
struct GridPeek : CCustomGrid {
    static constexpr void* CCustomGrid::*DrawUser = &GridPeek::m_drawCellUser;
};
template <class Tag, typename Tag::Type Member>
struct DriverPeek {
    friend typename Tag::Type Peeked(Tag) { return Member; }
};
struct DesktopHoldersTag {
    using Type = std::map<const LayoutNode*, ContentWindowHolder*> CDlgDesktop::*;
    friend Type Peeked(DesktopHoldersTag);
};
struct HolderWindowTag {
    using Type = ContentWindowHolder::Window ContentWindowHolder::*;
    friend Type Peeked(HolderWindowTag);
};
template struct DriverPeek<DesktopHoldersTag, &CDlgDesktop::holderOfNode>;
template struct DriverPeek<HolderWindowTag, &ContentWindowHolder::m_window>;

std::string TypeName(const void* object, const std::type_info& type) { return object ? type.name() : ""; }

// Codes compare without regard to letter case.
bool SameCode(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
        return std::towlower(x) == std::towlower(y);
    });
}

// The instrument to open, as the report's rows and the combined window carry it.
std::wstring DemoCode() { return platform::Utf8ToWide(Env("VEKO_DEMO_CODE", "rb2705")); }

// The report's grid row that shows `code` among its display rows; -1 without one.
int ReportRowOf(const CCustomGrid& grid, const std::wstring& code, std::string& found)
{
    void* user = grid.*GridPeek::DrawUser;
    const auto* report = static_cast<const zrfunc::CDCReport*>(user);
    if (!report || TypeName(report, typeid(*report)) != "N6zrfunc9CDCReportE") {
        found = "a grid that paints for no report";
        return -1;
    }
    for (std::size_t display = 0; display < report->rowOrder.size(); ++display) {
        const int index = report->rowOrder[display];
        if (index >= 0 && index < static_cast<int>(report->rows.size()) &&
            SameCode(report->rows[index].key.VKCode, code))
            return static_cast<int>(display) + grid.GetFixedRows();
    }
    found = "a report of " + std::to_string(report->rows.size()) + " rows without " + platform::WideToUtf8(code);
    return -1;
}

// Double-clicks the instrument's row where the report's grid shows it.
void DoubleClickReportRow(HWND frame)
{
    const std::wstring code = DemoCode();
    const HWND grid = ReportGrid(frame);
    CWnd* wnd = grid ? CWnd::FromHandlePermanent(grid) : nullptr;
    const CellRectFunction cellRect = GridCellRect();
    if (!wnd || !cellRect || std::string(typeid(*wnd).name()) != "11CCustomGrid") {
        Say("no report grid to double-click");
        return;
    }
    const auto* table = static_cast<const CCustomGrid*>(wnd);
    std::string found;
    const int row = ReportRowOf(*table, code, found);
    const CRect cell = row >= 0 ? cellRect(table, row, 1) : CRect();
    RECT client {};
    GetClientRect(grid, &client);
    if (row < 0 || cell.Width() <= 0 || cell.Height() <= 0 || cell.bottom > client.bottom) {
        Say("the report shows no row of " + platform::WideToUtf8(code) + " to double-click: " +
            (found.empty() ? "its row is off the page" : found));
        return;
    }
    POINT centre { (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 };
    ClientToScreen(grid, &centre);
    Say("double-clicking " + platform::WideToUtf8(code) + "'s row of the report");
    platform::headless::DoubleClick(centre.x, centre.y);
}

// The installation's candle colours (theme "DefaultTheme.json" next to the program's folder),
// as the display's 0xRRGGBB; the shipped ones when the file says nothing.
std::uint32_t ThemeColour(const std::string& theme, const std::string& key, std::uint32_t fallback)
{
    const std::size_t at = theme.find("\"" + key + "\"");
    const std::size_t hex = at == std::string::npos ? at : theme.find("0x", at);
    if (hex == std::string::npos || hex > at + key.size() + 40) return fallback;
    return static_cast<std::uint32_t>(std::strtoul(theme.c_str() + hex + 2, nullptr, 16)) & 0xFFFFFF;
}

// The installation's theme file, read once.
const std::string& ThemeText()
{
    static const std::string text = [] {
        char program[4096] {};
        const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
        std::string folder(program, length > 0 ? static_cast<std::size_t>(length) : 0);
        folder = folder.substr(0, folder.rfind('/'));
        std::ifstream file(folder.substr(0, folder.rfind('/')) + "/Cfg/UICfg/DefaultTheme.json");
        std::stringstream read;
        read << file.rdbuf();
        return read.str();
    }();
    return text;
}

struct CandleColours {
    std::uint32_t up, down;
};
CandleColours ThemeCandles()
{
    return CandleColours { ThemeColour(ThemeText(), "K线主图阳线颜色", 0xFF3B3B), ThemeColour(ThemeText(), "K线主图阴线颜色", 0x2ECC71) };
}

std::uint32_t ThemeTrendLine() { return ThemeColour(ThemeText(), "走势线颜色", 0xF0F2F5); }

// The page the combined window is watched for: first the time-sharing page the shipped settings
// open, with its price line and its price scale, then (after F5) its K-line page with candles of
// both colours.
std::atomic<bool> g_combinedTrend { true };

struct CombinedLook {
    bool there { false };
    std::wstring stock;
    int upPixels { 0 }, downPixels { 0 }, linePixels { 0 }, scaleMarks { 0 };
    std::string chart;  // the chart window's type and size
    std::string found;
    bool Ready(const std::wstring& code) const
    {
        if (!there || !SameCode(stock, code)) return false;
        // The open-interest line has the price line's colour: a collapsed price pane shows it
        // too, but no price scale.
        return g_combinedTrend ? linePixels >= 100 && scaleMarks >= 200 : upPixels >= 100 && downPixels >= 100;
    }
};
std::mutex g_combinedLock;
CombinedLook g_combined;
std::atomic<int> g_combinedLooks { 0 };

void PageDesktops(HWND parent, std::vector<CDlgDesktop*>& desktops)
{
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(w); wnd && IsWindowVisible(w) && std::string(typeid(*wnd).name()) == "11CDlgDesktop")
            desktops.push_back(static_cast<CDlgDesktop*>(wnd));
        PageDesktops(w, desktops);
    }
}

void LookAtCombined(HWND frame)
{
    CombinedLook look;
    std::vector<CDlgDesktop*> desktops;
    PageDesktops(frame, desktops);
    std::string types;
    for (CDlgDesktop* desktop : desktops) {
        for (const auto& [node, holder] : desktop->*Peeked(DesktopHoldersTag {})) {
            if (!holder) continue;
            const ContentWindowHolder::Window window = holder->*Peeked(HolderWindowTag {});
            if (!window) continue;
            const std::string type = platform::WideToUtf8(window->GetType());
            types += (types.empty() ? "" : ", ") + type;
            Veko::Interface::ContentWindowI* content = window.get();
            const char* wanted = g_combinedTrend ? "VekoTrend" : "VekoKLine";
            if (type != wanted || std::string(typeid(*content).name()) != "10CWWndCombo") continue;
            auto* combo = static_cast<CWWndCombo*>(dynamic_cast<void*>(content));
            look.there = true;
            look.stock = combo->GetCurrentStock().VKCode;
            // The chart is an element of the page window: its rectangle is in the page's client area.
            const auto describe = [](const CWWndCombo::ContentWindowHandle& part) {
                if (!part) return std::string("none");
                Veko::Interface::ContentWindowI* inner = part.get();
                const RECT r = part.get()->GetRect();
                return std::string(typeid(*inner).name()) + " at " + std::to_string(r.left) + "," + std::to_string(r.top) +
                       " of " + std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) +
                       (part.get()->IsShown() ? "" : ", hidden");
            };
            look.chart = "chart " + describe(combo->m_leftTopWindow) + "; panel " + describe(combo->m_rightWindow);
            if (!combo->m_leftTopWindow) continue;
            RECT area = combo->m_leftTopWindow.get()->GetRect();
            POINT corner { area.left, area.top };
            ClientToScreen(holder->GetPageWindow(), &corner);
            OffsetRect(&area, corner.x - area.left, corner.y - area.top);
            if (area.right <= area.left || area.bottom <= area.top) continue;
            platform::desktop::Flush();
            const platform::PixelBuffer picture = platform::desktop::CaptureDisplay(&area);
            const CandleColours candles = ThemeCandles();
            const std::uint32_t line = ThemeTrendLine();
            for (const std::uint32_t pixel : picture.pixels) {
                look.upPixels += (pixel & 0xFFFFFF) == candles.up;
                look.downPixels += (pixel & 0xFFFFFF) == candles.down;
                look.linePixels += (pixel & 0xFFFFFF) == line;
            }
            // The price scale's labels in the left margin, over the upper half, on its ground.
            const int width = picture.width, height = picture.height;
            if (width > 60 && height > 60 && static_cast<int>(picture.pixels.size()) >= width * height) {
                const std::uint32_t ground = picture.pixels[static_cast<std::size_t>(25 * width + 8)] & 0xFFFFFF;
                for (int y = 25; y < height / 2; ++y)
                    for (int x = 8; x < 54; ++x)
                        look.scaleMarks += (picture.pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF) != ground;
            }
            break;
        }
    }
    look.found = look.there ? "a combined window with " + platform::WideToUtf8(look.stock) + " active and " +
                                  std::to_string(look.upPixels) + " rising and " + std::to_string(look.downPixels) +
                                  " falling candle pixels, " + std::to_string(look.linePixels) +
                                  " pixels of the price line and " + std::to_string(look.scaleMarks) +
                                  " of the price scale in its chart (" + look.chart + ")"
                            : "the page's cells hold " + (types.empty() ? std::string("nothing") : types);
    std::lock_guard guard(g_combinedLock);
    g_combined = std::move(look);
    ++g_combinedLooks;
}

CombinedLook LookAtCombinedAgain(HWND frame)
{
    return LookOnFrameThread(frame, ReadCombined, g_combinedLooks, g_combinedLock, g_combined);
}

// A navigation page of one chart cell that scripts/demo adds to the installation, and how the
// driver knows its chart is drawn: pixels of the theme's colours in the cell.
struct ChartPage {
    const wchar_t* navigation;  // the row of the navigation bar that opens it
    const char* cellType;
    const char* picture;  // kept as NAME.png, or NAME-unready.png when the chart never showed
};
constexpr ChartPage ChartPages[] = { { L"K线", "KLineChart", "chart-kline" }, { L"分时", "TrendChart", "chart-trend" } };
std::atomic<int> g_chartPage { 0 };

struct ChartPageLook {
    bool there { false };
    int firstPixels { 0 }, secondPixels { 0 };
    std::string found;
    // Candles of both colours in a K-line chart; the price line in a trend chart.
    bool Ready(int page) const
    {
        return there && (page == 0 ? firstPixels >= 100 && secondPixels >= 100 : firstPixels >= 100);
    }
};
std::mutex g_chartPageLock;
ChartPageLook g_chartPageLook;
std::atomic<int> g_chartPageLooks { 0 };
std::atomic<bool> g_chartPageCaptured { false };
// 0 while the keyboard wizard is looked for, 1 kept, 2 not shown.
std::atomic<int> g_wizardLook { 0 };
// The navigation row's click: 0 not yet done, 1 clicked, 2 no such row.
std::atomic<int> g_chartPageClick { 0 };

void LookAtChartPage(HWND frame)
{
    const int page = g_chartPage;
    const ChartPage& wanted = ChartPages[page];
    ChartPageLook look;
    std::vector<CDlgDesktop*> desktops;
    PageDesktops(frame, desktops);
    std::string types;
    for (CDlgDesktop* desktop : desktops) {
        for (const auto& [node, holder] : desktop->*Peeked(DesktopHoldersTag {})) {
            if (!holder) continue;
            const ContentWindowHolder::Window window = holder->*Peeked(HolderWindowTag {});
            if (!window) continue;
            const std::string type = platform::WideToUtf8(window->GetType());
            types += (types.empty() ? "" : ", ") + type;
            if (type != wanted.cellType || !window->IsShown()) continue;
            look.there = true;
            RECT area = window->GetRect();
            POINT corner { area.left, area.top };
            ClientToScreen(holder->GetPageWindow(), &corner);
            OffsetRect(&area, corner.x - area.left, corner.y - area.top);
            if (area.right <= area.left || area.bottom <= area.top) continue;
            platform::desktop::Flush();
            const platform::PixelBuffer picture = platform::desktop::CaptureDisplay(&area);
            const CandleColours candles = ThemeCandles();
            const std::uint32_t first = page == 0 ? candles.up : ThemeTrendLine();
            for (const std::uint32_t pixel : picture.pixels) {
                look.firstPixels += (pixel & 0xFFFFFF) == first;
                look.secondPixels += page == 0 && (pixel & 0xFFFFFF) == candles.down;
            }
            look.found = std::string("a ") + wanted.cellType + " cell of " + std::to_string(area.right - area.left) + "x" +
                         std::to_string(area.bottom - area.top) + " with " + std::to_string(look.firstPixels) +
                         (page == 0 ? " rising and " + std::to_string(look.secondPixels) + " falling candle pixels"
                                    : " pixels of the price line");
            break;
        }
    }
    if (!look.there) look.found = "the page's cells hold " + (types.empty() ? std::string("nothing") : types);
    std::lock_guard guard(g_chartPageLock);
    g_chartPageLook = std::move(look);
    ++g_chartPageLooks;
}

ChartPageLook LookAtChartPageAgain(HWND frame)
{
    return LookOnFrameThread(frame, ReadChartPage, g_chartPageLooks, g_chartPageLock, g_chartPageLook);
}

// The trade stand-in's windows and controls (outside/trade/TradeWindows.h).
constexpr int TradeAccountEdit = 2201, TradePasswordEdit = 2202, TradeBalance = 2301, TradeMargin = 2303,
              TradePositions = 2304, TradeOrders = 2305, TradeCodeEdit = 2306, TradePriceEdit = 2307,
              TradeVolumeEdit = 2308, TradeBuyButton = 2311;
constexpr int StatusTradeButton = 508, StatusFuturesButton = 509;
// 0 not yet, 1 done, 2 could not.
std::atomic<int> g_tradeClick { 0 }, g_tradeTyped { 0 }, g_tradeOrdered { 0 };
std::atomic<bool> g_tradeCaptured { false };
struct TradeLook {
    bool lit { false };        // 期货户 shows its logged-in picture
    bool margin { false };     // the fund's margin is above nothing
    int positions { 0 };
    bool filled { false };     // an order line reads 全部成交
    std::string found;
    bool Ready() const { return lit && margin && positions > 0 && filled; }
};
std::mutex g_tradeLock;
TradeLook g_tradeLook;
std::atomic<int> g_tradeLooks { 0 };

HWND DescendantWithId(HWND parent, int id)
{
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(w) == id && IsWindowVisible(w)) return w;
        if (const HWND inner = DescendantWithId(w, id)) return inner;
    }
    return HWND();
}

HWND ShownWindowTitled(const wchar_t* title)
{
    const HWND w = ::FindWindowW(nullptr, title);
    return w && IsWindowVisible(w) ? w : HWND();
}

void ClickCentreOf(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    platform::headless::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Types into a control of a dialog, replacing what it holds. The keyboard is put there first:
// typed keys go to the control that has it when they come.
void TypeIntoControl(HWND dialog, int id, const std::wstring& text)
{
    const HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    platform::headless::PressKey(VK_DELETE);
    platform::headless::TypeText(text);
}

// The lit picture of 期货户 is orange (230,170,60), the unlit one grey.
bool FuturesAccountLit(HWND frame)
{
    const HWND button = DescendantWithId(frame, StatusFuturesButton);
    if (!button) return false;
    RECT area {};
    GetWindowRect(button, &area);
    platform::desktop::Flush();
    const platform::PixelBuffer picture = platform::desktop::CaptureDisplay(&area);
    int orange = 0;
    for (const std::uint32_t pixel : picture.pixels) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        orange += r > 200 && g > 140 && g < 200 && b < 100;
    }
    return orange >= 10;
}

void LookAtTrade(HWND frame)
{
    TradeLook look;
    look.lit = FuturesAccountLit(frame);
    if (const HWND trade = ShownWindowTitled(L"模拟交易")) {
        look.margin = std::wcstod(WindowText(GetDlgItem(trade, TradeMargin)).c_str(), nullptr) > 0;
        look.positions = static_cast<int>(SendDlgItemMessageW(trade, TradePositions, LB_GETCOUNT, 0, 0));
        const HWND orders = GetDlgItem(trade, TradeOrders);
        const int count = static_cast<int>(SendMessageW(orders, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t line[256] {};
            SendMessageW(orders, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
            look.filled |= std::wstring(line).find(L"全部成交") != std::wstring::npos;
        }
        look.found = std::string(look.lit ? "期货户 lit" : "期货户 unlit") + ", 权益 " +
                     platform::WideToUtf8(WindowText(GetDlgItem(trade, TradeBalance))) + ", 保证金 " +
                     platform::WideToUtf8(WindowText(GetDlgItem(trade, TradeMargin))) + ", " +
                     std::to_string(look.positions) + " position lines, " + std::to_string(count) + " order lines" +
                     (look.filled ? " (one filled)" : "");
    } else {
        look.found = "no 模拟交易 window";
    }
    std::lock_guard guard(g_tradeLock);
    g_tradeLook = std::move(look);
    ++g_tradeLooks;
}

std::atomic<bool> g_loggingIn { false };
std::atomic<bool> g_captured { false };
std::atomic<bool> g_reportCaptured { false };
std::atomic<bool> g_combinedCaptured { false };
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
        if (const HWND list = NavigationList(r.hwnd, L"期货", row)) {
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
    } else if (r.lParam == DoubleClickRow) {
        DoubleClickReportRow(r.hwnd);
    } else if (r.lParam == ReadCombined) {
        LookAtCombined(r.hwnd);
    } else if (r.lParam == PressF5) {
        Say("pressing F5");
        platform::headless::PressKey(VK_F5);
    } else if (r.lParam == CaptureUnready) {
        platform::desktop::Flush();
        const std::string picture = Env("VEKO_DEMO_OUT", ".") + (g_combinedTrend ? "/combined-unready.png" : "/combined-f5-unready.png");
        Say(platform::desktop::CaptureDisplayToPng(picture) ? "kept " + picture : "could not keep " + picture);
    } else if (r.lParam == CaptureCombined) {
        platform::desktop::Flush();
        const std::string picture = Env("VEKO_DEMO_OUT", ".") + (g_combinedTrend ? "/combined.png" : "/combined-f5.png");
        Say(platform::desktop::CaptureDisplayToPng(picture) ? "kept " + picture : "could not keep " + picture);
        g_combinedCaptured = true;
    } else if (r.lParam == ClickChartPage) {
        const ChartPage& page = ChartPages[g_chartPage];
        int row = -1;
        if (const HWND list = NavigationList(r.hwnd, page.navigation, row)) {
            RECT area {};
            ::SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&area));
            POINT centre { (area.left + area.right) / 2, (area.top + area.bottom) / 2 };
            ClientToScreen(list, &centre);
            Say("clicking " + platform::WideToUtf8(page.navigation) + " in the navigation bar");
            platform::headless::Click(centre.x, centre.y);
            g_chartPageClick = 1;
        } else {
            Say("the navigation bar has no " + platform::WideToUtf8(page.navigation));
            g_chartPageClick = 2;
        }
    } else if (r.lParam == ReadChartPage) {
        LookAtChartPage(r.hwnd);
    } else if (r.lParam == CaptureChartPage || r.lParam == CaptureChartPageUnready) {
        platform::desktop::Flush();
        const std::string picture = Env("VEKO_DEMO_OUT", ".") + "/" + ChartPages[g_chartPage].picture +
                                    (r.lParam == CaptureChartPage ? ".png" : "-unready.png");
        Say(platform::desktop::CaptureDisplayToPng(picture) ? "kept " + picture : "could not keep " + picture);
        g_chartPageCaptured = true;
    } else if (r.lParam == TypeOnFrame) {
        Say("typing rb27 on the frame");
        platform::headless::TypeText(L"rb27");
    } else if (r.lParam == CaptureWizard) {
        const HWND wizard = ::FindWindowW(nullptr, L"智能键盘");
        if (wizard && ::IsWindowVisible(wizard)) {
            platform::desktop::Flush();
            const std::string picture = Env("VEKO_DEMO_OUT", ".") + "/wizard.png";
            Say(platform::desktop::CaptureDisplayToPng(picture) ? "kept " + picture : "could not keep " + picture);
            g_wizardLook = 1;
        } else {
            Say("the keyboard wizard did not show");
            g_wizardLook = 2;
        }
    } else if (r.lParam == PressEscape) {
        Say("pressing Escape");
        platform::headless::PressKey(VK_ESCAPE);
    } else if (r.lParam == ClickTrade) {
        if (const HWND button = DescendantWithId(r.hwnd, StatusTradeButton)) {
            Say("clicking 交易 in the status bar");
            ClickCentreOf(button);
            g_tradeClick = 1;
        } else {
            Say("the status bar has no 交易");
            g_tradeClick = 2;
        }
    } else if (r.lParam == TradeLogIn) {
        if (const HWND login = ShownWindowTitled(L"交易登录")) {
            Say("typing the trade account and its password, then Return");
            TypeIntoControl(login, TradeAccountEdit, platform::Utf8ToWide(Env("VEKO_DEMO_TRADE_ACCOUNT", "demo")));
            TypeIntoControl(login, TradePasswordEdit, platform::Utf8ToWide(Env("VEKO_DEMO_TRADE_PASSWORD", "demo")));
            platform::headless::PressKey(VK_RETURN);
            g_tradeTyped = 1;
        } else {
            g_tradeTyped = 2;
        }
    } else if (r.lParam == TradeBuy) {
        const std::wstring price = platform::Utf8ToWide(Env("VEKO_DEMO_TRADE_PRICE"));
        if (const HWND trade = ShownWindowTitled(L"模拟交易"); trade && !price.empty()) {
            Say("buying 1 " + platform::WideToUtf8(DemoCode()) + " at " + platform::WideToUtf8(price));
            TypeIntoControl(trade, TradeCodeEdit, DemoCode());
            TypeIntoControl(trade, TradePriceEdit, price);
            TypeIntoControl(trade, TradeVolumeEdit, L"1");
            ClickCentreOf(GetDlgItem(trade, TradeBuyButton));
            g_tradeOrdered = 1;
        } else {
            Say(trade ? "no price to buy at (VEKO_DEMO_TRADE_PRICE)" : "no 模拟交易 window");
            g_tradeOrdered = 2;
        }
    } else if (r.lParam == ReadTrade) {
        LookAtTrade(r.hwnd);
    } else if (r.lParam == CaptureTrade || r.lParam == CaptureTradeUnready) {
        platform::desktop::Flush();
        const std::string picture =
            Env("VEKO_DEMO_OUT", ".") + (r.lParam == CaptureTrade ? "/trade-login.png" : "/trade-login-unready.png");
        Say(platform::desktop::CaptureDisplayToPng(picture) ? "kept " + picture : "could not keep " + picture);
        g_tradeCaptured = true;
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

// Double-clicks the instrument's row (or, for the K-line page, presses F5) and waits for
// the cell's combined window with it active and its chart drawn, held still for a moment so
// that the indicators and the panel are in; keeps it only then.
void WatchCombined(HWND frame)
{
    const std::wstring code = DemoCode();
    g_combinedCaptured = false;
    ::PostMessageW(frame, WM_NULL, DriverMark, g_combinedTrend ? DoubleClickRow : PressF5);
    const auto by = Clock::now() + std::chrono::seconds(60);
    CombinedLook shown;
    int ready = 0;
    while (Clock::now() < by && ready < 6) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        shown = LookAtCombinedAgain(frame);
        ready = shown.Ready(code) ? ready + 1 : 0;
    }
    if (ready < 6) {
        Say("no combined window with " + platform::WideToUtf8(code) + " active and its " +
            (g_combinedTrend ? "time-sharing" : "K-line") + " chart drawn: " + shown.found);
        // What the display showed instead, to see why; never under the picture's name.
        ::PostMessageW(frame, WM_NULL, DriverMark, CaptureUnready);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return;
    }
    Say("the combined window shows " + shown.found);
    ::PostMessageW(frame, WM_NULL, DriverMark, CaptureCombined);
    const auto capturedBy = Clock::now() + std::chrono::seconds(30);
    while (!g_combinedCaptured && Clock::now() < capturedBy) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// Opens the navigation page of one chart cell and waits for its chart, drawn and held for a
// moment; keeps it only then, else keeps what showed under the "-unready" name.
void WatchChartPage(HWND frame, int page)
{
    g_chartPage = page;
    g_chartPageCaptured = false;
    g_chartPageClick = 0;
    ::PostMessageW(frame, WM_NULL, DriverMark, ClickChartPage);
    // An installation without the demo's pages: nothing to wait for.
    const auto clickedBy = Clock::now() + std::chrono::seconds(10);
    while (g_chartPageClick == 0 && Clock::now() < clickedBy) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (g_chartPageClick != 1) return;
    const auto by = Clock::now() + std::chrono::seconds(60);
    ChartPageLook shown;
    int ready = 0;
    while (Clock::now() < by && ready < 6) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        shown = LookAtChartPageAgain(frame);
        ready = shown.Ready(page) ? ready + 1 : 0;
    }
    const ChartPage& wanted = ChartPages[page];
    Say(ready < 6 ? std::string("no ") + wanted.cellType + " page with its chart drawn: " + shown.found
                  : std::string("the ") + wanted.cellType + " page shows " + shown.found);
    ::PostMessageW(frame, WM_NULL, DriverMark, ready < 6 ? CaptureChartPageUnready : CaptureChartPage);
    const auto capturedBy = Clock::now() + std::chrono::seconds(30);
    while (!g_chartPageCaptured && Clock::now() < capturedBy) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// Waits for `flag` to leave 0; true when it became 1.
bool WaitFlag(const std::atomic<int>& flag, std::chrono::seconds limit)
{
    const auto by = Clock::now() + limit;
    while (flag == 0 && Clock::now() < by) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return flag == 1;
}

bool WaitShown(const wchar_t* title, std::chrono::seconds limit)
{
    const auto by = Clock::now() + limit;
    while (!ShownWindowTitled(title) && Clock::now() < by) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return bool(ShownWindowTitled(title));
}

// The status bar's 交易, the trade login typed, a buy of one lot at VEKO_DEMO_TRADE_PRICE; waits
// for 期货户 lit and "模拟交易" showing the fund, the position and the filled order, and keeps
// it (else what showed, under the "-unready" name). "模拟交易" stays open.
void WatchTrading(HWND frame)
{
    ::PostMessageW(frame, WM_NULL, DriverMark, ClickTrade);
    if (!WaitFlag(g_tradeClick, std::chrono::seconds(10))) return;
    if (!WaitShown(L"交易登录", std::chrono::seconds(30))) {
        Say("交易登录 did not show");
        return;
    }
    ::PostMessageW(frame, WM_NULL, DriverMark, TradeLogIn);
    WaitFlag(g_tradeTyped, std::chrono::seconds(10));
    if (!WaitShown(L"模拟交易", std::chrono::seconds(30))) {
        Say("the trade login did not open 模拟交易");
    } else {
        Say("logged in to the trade simulator: 模拟交易 shows");
        ::PostMessageW(frame, WM_NULL, DriverMark, TradeBuy);
        WaitFlag(g_tradeOrdered, std::chrono::seconds(10));
    }
    const auto by = Clock::now() + std::chrono::seconds(60);
    TradeLook shown;
    int ready = 0;
    while (Clock::now() < by && ready < 4) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        shown = LookOnFrameThread(frame, ReadTrade, g_tradeLooks, g_tradeLock, g_tradeLook);
        ready = shown.Ready() ? ready + 1 : 0;
    }
    Say((ready < 4 ? "模拟交易 never showed the fill: " : "模拟交易 shows ") + shown.found);
    ::PostMessageW(frame, WM_NULL, DriverMark, ready < 4 ? CaptureTradeUnready : CaptureTrade);
    const auto capturedBy = Clock::now() + std::chrono::seconds(30);
    while (!g_tradeCaptured && Clock::now() < capturedBy) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// Types a code on the frame, keeps the keyboard wizard that opens with what it found, and closes
// it with Escape.
void WatchWizard(HWND frame)
{
    g_wizardLook = 0;
    ::PostMessageW(frame, WM_NULL, DriverMark, TypeOnFrame);
    // The results come with the typed letters; let them be painted.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::PostMessageW(frame, WM_NULL, DriverMark, CaptureWizard);
    const auto by = Clock::now() + std::chrono::seconds(30);
    while (g_wizardLook == 0 && Clock::now() < by) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (g_wizardLook == 1) ::PostMessageW(frame, WM_NULL, DriverMark, PressEscape);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
    WatchWizard(frame);
    WatchReport(frame);
    if (g_reportCaptured) WatchCombined(frame);
    if (g_combinedCaptured) {
        // F5, the shipped shortcut, turns the time-sharing page into the K-line page.
        g_combinedTrend = false;
        WatchCombined(frame);
    }
    for (int page = 0; page < static_cast<int>(std::size(ChartPages)); ++page) WatchChartPage(frame, page);
    if (!Env("VEKO_DEMO_TRADE_PRICE").empty()) WatchTrading(frame);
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
    // The frame's first start shows the disclaimer: kept (its notice drawn, 确定 waiting for the
    // tick), ticked and accepted.
    PlayModalScript([](HWND w) { return WindowText(w) == L"免责条款"; }, {
        Do([out] {
            const HWND dialog = Disclaimer();
            const bool ready = GetWindowTextLengthW(GetDlgItem(dialog, 12020)) > 0 && !IsWindowEnabled(GetDlgItem(dialog, IDOK));
            const std::string picture = out + (ready ? "/disclaimer.png" : "/disclaimer-unready.png");
            platform::desktop::Flush();
            RECT area {};
            GetWindowRect(dialog, &area);
            Say(platform::desktop::CaptureDisplayToPng(picture, &area) ? "kept " + picture : "could not keep " + picture);
        }),
        ClickOn([] { return GetDlgItem(Disclaimer(), 20009); }),
        Do([] { Say("disclaimer accepted"); }),
        ClickOn([] { return GetDlgItem(Disclaimer(), IDOK); }),
    }, std::chrono::seconds(180));
    platform::headless::AddMessageSpy(OnFrameMessage);
    std::thread(Watch).detach();
}

}  // namespace
