// vkcharts: the newest chart and quote-list pieces on the desktop, for scripts/demo, over the
// real services of charts_world.h, in one window: the chart button bar across the top, the
// K-line window over two hundred daily bars of rb2705 with its crosshair, the mini quote list
// at its right and the quote report below, with one block tab per exchange. Their content
// windows come later, so this program stands in for them. Keeps the window in charts.png, then
// with the bar's layout drop-down open in charts-menu.png and with the mini list's block menu
// and its exchanges open in charts-blocks.png; each picture is read back and probed, and the
// exit code says whether all of them showed what they should.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "charts/menu/MenuWnd.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "charts_world.h"
#include "controls/CustomGrid.h"
#include "platform/afx/afxwin.h"
#include "platform/desktop.h"
#include "platform/image.h"
#include "platform/module.h"
#include "platform/winuser.h"
#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/window/ContentWindow.h"

namespace {

constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 820;
constexpr int BarHeight = 28;
constexpr int ListWidth = 300;
constexpr int ChartHeight = 500;

// Runs the thread's messages for `ms` milliseconds.
void RunMessages(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    const UINT_PTR tick = ::SetTimer(nullptr, 0, 20, nullptr);
    MSG msg;
    while (std::chrono::steady_clock::now() < until && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ::KillTimer(nullptr, tick);
}

// A child window whose painting is an element's: the element draws on the DC it keeps.
std::map<HWND, std::function<void()>>& PanePainters()
{
    static std::map<HWND, std::function<void()>> painters;
    return painters;
}

LRESULT PaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        ::BeginPaint(hwnd, &ps);
        ::EndPaint(hwnd, &ps);
        const auto found = PanePainters().find(hwnd);
        if (found != PanePainters().end() && found->second) found->second();
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakePane(HWND parent, int x, int y, int width, int height)
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW existing;
    if (!::GetClassInfoExW(instance, L"VkChartsPane", &existing)) {
        WNDCLASSEXW wc {};
        wc.cbSize = sizeof(wc);
        // A plain class, as the content windows have: the elements keep the window's DC from
        // GetDC and draw on it outside WM_PAINT too.
        wc.lpfnWndProc = PaneProc;
        wc.hInstance = instance;
        wc.lpszClassName = L"VkChartsPane";
        ::RegisterClassExW(&wc);
    }
    return ::CreateWindowExW(0, L"VkChartsPane", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y, width, height, parent,
                             HMENU(), instance, nullptr);
}

// The window that would hold the report: it carries the report's persistent data and holds a
// handle to itself, as the component's windows do.
class ReportHolder : public Veko::Kernel::ContentWindow {
public:
    void Attach() { SetAttachedHandle(Veko::Utility::Handle<Veko::Utility::Shared>(this)); }
    void Detach() { SetAttachedHandle({}); }
};

// The combined window around the mini list, as the list's element messages reach it: they go
// back to the list.
class ListTarget : public Veko::Kernel::ContentWindow {
public:
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return wrap ? wrap->OnMsg(message, nullptr, wParam, lParam) : 0;
    }
    CMiniQuotationListWrap* wrap {};
};

// The combined window as the list's owner: a chosen instrument becomes its current one.
class ListOwner : public MiniListOwnerI, public Veko::Interface::Do2I {
public:
    Veko::STKPTR GetCurrentStock() override { return current; }
    std::wstring GetActiveBlockText() override { return {}; }
    Veko::Interface::Do2I* GetDo2() override { return this; }
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> GetMsgTarget() override { return target; }
    Json::Value Do(const Json::Value& input) override
    {
        if (input[L"Function"].asString() == L"ChangeStock") current = Veko::STKPTR::FromText(input[L"Stock"].asString().c_str());
        return Json::Value();
    }

    Veko::STKPTR current { vkcharts::ChartsWorld::ChartStock() };
    Veko::Utility::Handle<ListTarget> target { new ListTarget };
};

// The multi-chart window the bar would sit on: K-line charts of several instruments, six of them.
class BarOwner : public zrgraph::ButtonBarOwner {
public:
    int GetBarKind() const override { return 0; }
    std::vector<zrgraph::ViewLayoutEntry>& GetViewLayouts() override { return layouts; }
    bool HasWindow() const override { return true; }
    std::uint16_t GetCurrentLayout() override { return 770; }
    std::optional<zrgraph::ButtonBarPages> GetPageInfo() override { return zrgraph::ButtonBarPages { 0, 3 }; }
    std::wstring GetWindowType() override { return L"MultiVekoKLine"; }
    Json::Value Do(const Json::Value&) override { return {}; }
    HWND GetWindowHandle() override { return window; }

    std::vector<zrgraph::ViewLayoutEntry> layouts;
    HWND window {};
};

// A kept picture as read back from its file, and the screen area it shows.
struct Kept {
    platform::PixelBuffer image;
    RECT area {};

    // The pixel at a screen point, 0 outside the picture.
    std::uint32_t At(POINT screen) const
    {
        const int x = screen.x - area.left, y = screen.y - area.top;
        if (image.empty() || x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
        return image.at(x, y) & 0xFFFFFF;
    }
    // How many pixels of a screen rectangle show the colour.
    int Count(RECT screen, COLORREF colour) const
    {
        const std::uint32_t wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        int n = 0;
        for (int y = screen.top; y < screen.bottom; ++y)
            for (int x = screen.left; x < screen.right; ++x) n += At(POINT { x, y }) == wanted;
        return n;
    }
    // How many colours a screen rectangle shows, counted up to `enough`.
    int Colours(RECT screen, std::size_t enough = 16) const
    {
        std::set<std::uint32_t> seen;
        for (int y = screen.top; y < screen.bottom && seen.size() < enough; y += 2)
            for (int x = screen.left; x < screen.right && seen.size() < enough; x += 2) seen.insert(At(POINT { x, y }));
        return static_cast<int>(seen.size());
    }
};

// What the X server shows of the window (and of `extra`) into a PNG, read back from the file.
Kept Keep(const std::string& path, HWND window, const RECT* extra = nullptr)
{
    platform::desktop::Flush();
    Kept kept;
    ::GetWindowRect(window, &kept.area);
    if (extra && !::IsRectEmpty(extra)) ::UnionRect(&kept.area, &kept.area, extra);
    if (platform::desktop::CaptureDisplayToPng(path, &kept.area)) kept.image = platform::LoadImageFile(path);
    if (kept.image.empty()) std::fprintf(stderr, "vkcharts: no picture in %s\n", path.c_str());
    return kept;
}

// A probe of a picture; says what failed.
bool Probe(bool holds, const std::string& path, const char* what)
{
    if (!holds) std::fprintf(stderr, "vkcharts: %s: %s\n", path.c_str(), what);
    return holds;
}

POINT ScreenPoint(HWND window, POINT client)
{
    ::ClientToScreen(window, &client);
    return client;
}

RECT ScreenRect(HWND window)
{
    RECT r {};
    ::GetWindowRect(window, &r);
    return r;
}

// The pointer to a client point of the window, and a press and release there, as the mouse
// gives them.
void ClickAt(HWND window, POINT point)
{
    POINT screen = point;
    ::ClientToScreen(window, &screen);
    ::SetCursorPos(screen.x, screen.y);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    ::SendMessageW(window, WM_MOUSEMOVE, 0, at);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(window, WM_LBUTTONUP, 0, at);
}

// The pointer over an item of the open menu, which opens the item's sub-menu.
void HoverMenuItem(std::size_t index)
{
    CMenuWnd* menu = CMenuWnd::GetActiveMenu();
    if (!menu || index >= menu->GetItems().size()) return;
    const RECT& r = menu->GetItems()[index].rect;
    POINT at { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    POINT screen = at;
    ::ClientToScreen(menu->GetSafeHwnd(), &screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessageW(menu->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
}

// What the open menu and its shown sub-menus cover on the screen.
void AddMenuTree(CMenuWnd* menu, RECT& area)
{
    if (!menu || !menu->GetSafeHwnd() || !::IsWindowVisible(menu->GetSafeHwnd())) return;
    RECT shown {};
    ::GetWindowRect(menu->GetSafeHwnd(), &shown);
    ::UnionRect(&area, &area, &shown);
    for (const CMenuWnd::Item& item : menu->GetItems()) AddMenuTree(item.subMenu, area);
}

RECT ActiveMenuRect()
{
    RECT area {};
    AddMenuTree(CMenuWnd::GetActiveMenu(), area);
    return area;
}

int Show(const std::string& out)
{
    using vkcharts::ChartsWorld;
    CWnd frame;
    frame.CreateEx(0, AfxDefaultWndClass(), L"vkcharts", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, WindowWidth,
                   WindowHeight, HWND(), HMENU());
    const HWND top = frame.GetSafeHwnd();
    const int chartWidth = WindowWidth - ListWidth;

    // The button bar across the top, over the chart it serves.
    const HWND chartPane = MakePane(top, 0, BarHeight, chartWidth, ChartHeight);
    BarOwner barOwner;
    barOwner.window = chartPane;
    zrgraph::CDlgButtonBar bar;
    bar.SetOwner(&barOwner);
    if (!bar.Create(&frame)) {
        std::fprintf(stderr, "vkcharts: the button bar was not made\n");
        return 1;
    }
    ::MoveWindow(bar.GetSafeHwnd(), 0, 0, WindowWidth, BarHeight, TRUE);
    ::ShowWindow(bar.GetSafeHwnd(), SW_SHOW);

    // The K-line window over the stored bars, on the chart pane.
    ElementHost chartHost(chartPane);
    CKLineWindowSingleGraph chart(&chartHost);
    chart.m_dataKey = ChartsWorld::ChartKey();
    chart.ApplyDefaults();
    chart.CreateGraphs();
    chart.GetDataLib()->LoadKLineSeries(chart.m_dataKey, 0);
    chart.UpdateIndexRequests();
    chart.GetDataLib()->CollectSeriesTimes(Veko::STKPTR(-1, L""));
    chart.GetDataLib()->RecalcAll();
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        chart.m_itemData = quotes->GetItemData(ChartsWorld::ChartStock());
    // The bar geometry the window restores from its saved parameters or the settings when it
    // opens, which this program does not go through: without it every bar has width 0 and all
    // stand at the left edge.
    chart.m_view.m_barWidth = 4;
    chart.m_view.m_barGap = 1;
    chart.SetPos(0, 0, chartWidth, ChartHeight);
    chart.UpdateBarRange();
    chart.UpdateValueRange();
    PanePainters()[chartPane] = [&chart] { chart.Render(0); };

    // The mini quote list at the right, on the first block.
    const HWND listPane = MakePane(top, chartWidth, BarHeight, ListWidth, ChartHeight);
    ListOwner listOwner;
    CMiniQuotationListWrap list(listPane);
    list.SetOwner(&listOwner);
    listOwner.target->wrap = &list;
    list.List().m_selector.Init(nullptr);
    list.Attach(listPane);
    list.SetPos(0, 0, ListWidth, ChartHeight);
    list.List().SetSource(ChartsWorld::BlockIds()[0]);
    list.Resubscribe();
    PanePainters()[listPane] = [&list] { list.Paint(HDC(), nullptr); };

    // The quote report below, one tab per block, the first shown.
    Veko::Utility::Handle<ReportHolder> holder(new ReportHolder);
    holder->SetType(L"ReportChart");
    holder->Attach();
    holder->SetPersistentDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
    auto report = std::make_unique<zrfunc::CDCReport>(Veko::Utility::Handle<Veko::Interface::ContentWindowI>(holder.get()),
                                                      top, false);
    report->Create();
    report->Move(0, BarHeight + ChartHeight, WindowWidth, WindowHeight - BarHeight - ChartHeight);
    // The futures layout of the column configuration, as the report window sets it up.
    report->columnLayout.titleId = L"期货";
    report->columnLayout.Load();
    report->grid->SetCols(static_cast<int>(report->columnLayout.entries.size()), 1);
    report->grid->SetFixedCols(report->columnLayout.GetFixCols(L"期货"));
    for (const std::wstring& id : ChartsWorld::BlockIds()) report->OpenMarketTab(id, L"");
    report->LocateStock(Veko::STKPTR(-1, L"", -1, -1), ChartsWorld::BlockIds()[0]);
    report->AutoFitColumnWidths();

    RunMessages(1500);
    // The crosshair at a set point in the middle of the chart (the window's mouse handling and
    // the graph layers that give the value axis its range come later).
    const POINT cross { chartWidth / 2, ChartHeight / 3 };
    if (!chart.m_crossCursor.m_pen) chart.CreateGdiResources();
    chart.OnMouseMove(0, cross);
    chart.SetCursorPoint(cross);
    chart.RefreshCursorPrice(cross);
    chart.m_crossCursor.SetMode(0);
    chart.m_crossCursor.m_set = cross;
    chart.m_crossCursor.Show(true);
    chart.Render(0);
    list.Paint(HDC(), nullptr);
    RunMessages(500);
    const std::string chartsPath = out + "/charts.png";
    const Kept charts = Keep(chartsPath, top);
    const POINT crossOnScreen = ScreenPoint(chartPane, cross);
    // The main graph's plot area on the screen.
    RECT mainPlot = chart.m_graphs.empty() ? RECT {} : chart.m_graphs.front()->GetDrawRect();
    ::MapWindowPoints(chartPane, HWND(), reinterpret_cast<POINT*>(&mainPlot), 2);
    bool good = Probe(!charts.image.empty() && charts.Colours(charts.area) >= 8, chartsPath, "blank") &&
                // On the horizontal line, away from the crossing (where the two inverting lines cancel).
                Probe(charts.At(POINT { crossOnScreen.x + 40, crossOnScreen.y }) !=
                          charts.At(POINT { crossOnScreen.x + 40, crossOnScreen.y + 15 }),
                      chartsPath, "no crosshair through the chart's cursor point") &&
                Probe(charts.Count(mainPlot, GetUIPropertyMgr()->colors.kLineUp) >= 200 &&
                          charts.Count(mainPlot, GetUIPropertyMgr()->colors.kLineDown) >= 200,
                      chartsPath, "no candles in the bars' colours in the main graph") &&
                Probe(charts.Colours(ScreenRect(listPane)) >= 6, chartsPath, "the mini list shows no rows") &&
                Probe(charts.Colours(ScreenRect(bar.GetSafeHwnd())) >= 3, chartsPath, "the button bar shows no buttons") &&
                Probe(report->TabCount() == 3 && report->rows.size() == 6, chartsPath,
                      "the report has not its three block tabs and the six rows of the first") &&
                Probe(report->grid->GetCols() > 0 && charts.Colours(ScreenRect(report->grid->GetSafeHwnd())) >= 6, chartsPath,
                      "the report shows no columns");

    // The layout drop-down of the bar: its fourth button, "6图".
    if (bar.GetButtons().size() > 3) {
        const RECT& button = bar.GetButtons()[3].rect;
        ClickAt(bar.GetSafeHwnd(), POINT { (button.left + button.right) / 2, (button.top + button.bottom) / 2 });
    }
    RunMessages(800);
    const RECT layoutMenu = ActiveMenuRect();
    const std::string layoutPath = out + "/charts-menu.png";
    const Kept layout = Keep(layoutPath, top, &layoutMenu);
    good = Probe(CMenuWnd::GetActiveMenu() != nullptr, layoutPath, "the layout drop-down did not open") &&
           Probe(!layout.image.empty() && layout.Colours(layoutMenu) >= 3, layoutPath, "the layout drop-down shows nothing") &&
           Probe(layout.Colours(layout.area) >= 8, layoutPath, "blank") && good;
    CMenuWnd::CloseActiveMenu();
    RunMessages(300);

    // The mini list's block menu, from the triangle of its block item.
    const int blockItem = list.List().m_selector.FindItem(L"block");
    if (blockItem >= 0) {
        const SelectorStripItem& item = *list.List().m_selector.m_strip.m_items[static_cast<std::size_t>(blockItem)];
        POINT at { item.pictureLeft + 3, (item.rect.top + item.rect.bottom) / 2 };
        list.List().PointToHost(&at);
        // The menu opens at the pointer.
        POINT screen = at;
        ::ClientToScreen(listPane, &screen);
        ::SetCursorPos(screen.x, screen.y);
        list.OnLButtonDown(0, at);
    }
    RunMessages(500);
    // The first branch, "国内期货", opened: one block per exchange.
    HoverMenuItem(0);
    RunMessages(800);
    const RECT blockMenu = ActiveMenuRect();
    const std::string blocksPath = out + "/charts-blocks.png";
    const Kept blocks = Keep(blocksPath, top, &blockMenu);
    const RECT listRect = ScreenRect(listPane);
    good = Probe(CMenuWnd::GetActiveMenu() != nullptr, blocksPath, "the block menu did not open") &&
           Probe(!blocks.image.empty() && blocks.Colours(blockMenu) >= 3, blocksPath, "the block menu shows nothing") &&
           // The sub-menu of the exchanges reaches beyond the list.
           Probe(blockMenu.right > listRect.right, blocksPath, "the block menu's exchanges did not open") &&
           Probe(blocks.Colours(blocks.area) >= 8, blocksPath, "blank") && good;
    CMenuWnd::CloseActiveMenu();
    RunMessages(300);

    report->Teardown();
    report.reset();
    holder->Detach();
    list.OnDestroyElement();
    chart.OnDestroyElement();
    chartHost.ReleaseDC();
    PanePainters().clear();
    bar.DestroyWindow();
    frame.DestroyWindow();
    RunMessages(200);
    return good ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string index;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--index") == 0 && i + 1 < argc) index = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: vkcharts --index FOLDER --out FOLDER\n");
            return 2;
        }
    }
    if (index.empty() || out.empty()) {
        std::fprintf(stderr, "usage: vkcharts --index FOLDER --out FOLDER\n");
        return 2;
    }
    if (!platform::desktop::Start()) {
        std::fprintf(stderr, "vkcharts: no display\n");
        return 1;
    }
    int code = 1;
    {
        vkcharts::ChartsWorld world(index);
        if (world.Ready())
            code = Show(out);
        else
            std::fprintf(stderr, "vkcharts: %s\n", world.Problem().c_str());
    }
    platform::desktop::Stop();
    return code;
}
