// The order-book panel at 2,000 pushes a second: CItemPanKouInfoGraph of a ten-level contract,
// 300 x 420, at 96 and 144 dpi. One iteration is one simulated second: 2,000 pushes, each
// changing two to four levels of the quote, go the real way (1025 with the container's string,
// OnQuoteUpdate, Invalidate) and every 25 ms the agent's repaint (what its tick does: a pending
// element repaints itself whole from its bitmap, then blits it), with the queue control on and off.
// Its peer: per push only the changed level rows (label, price, volume) drawn with DrawTextW into
// the same bitmap, plus their blits.
// Targets: the panel's second costs at most the peer's, and at most 100 ms of user-interface
// time at 96 dpi (200 ms at 144); at most 40 paints a second. BM_OrderBookFullRepaint reports
// one whole repaint.
#include <benchmark/benchmark.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InfoPanelKit.h"
#include "charts/common/MemDC.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "charts/infopanels/ItemPanKouInfoGraph.h"
#include "platform/format.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {

constexpr int BookWidth = 300;
constexpr int BookHeight = 420;
constexpr int PushesPerSecond = 2000;
// The agent's repaint tick: 25 ms at 2,000 pushes a second.
constexpr int PushesPerTick = PushesPerSecond / 40;

const Veko::STKPTR BookContract(2000, L"cu2702");

// The theme's fonts and the spacing at a DPI, put back afterwards.
class BookTheme {
public:
    explicit BookTheme(int dpi) : m(*GetUIPropertyMgr())
    {
        savedFonts = m.fonts;
        savedMetrics = m.metrics;
        m.fonts.commonText.font = Font(13, dpi);
        m.fonts.commonNumber.font = Font(12, dpi);
        m.fonts.level1Value.font = Font(16, dpi);
        m.fonts.infoCode.font = Font(15, dpi);
        m.fonts.commonSmallerText.font = Font(10, dpi);
        m.metrics.itemPanelMargin = 4 * dpi / 96;
        m.metrics.itemPanelRowHeight = 25 * dpi / 96;
        ResetLevelMarginForTesting();
    }
    ~BookTheme()
    {
        m.fonts = savedFonts;
        m.metrics = savedMetrics;
        for (HFONT font : fonts) DeleteObject(font);
        ResetLevelMarginForTesting();
    }
    HFONT Font(int size, int dpi)
    {
        LOGFONTW logFont {};
        logFont.lfHeight = -size * dpi / 96;
        wcscpy(logFont.lfFaceName, L"WenQuanYi Zen Hei");
        fonts.push_back(CreateFontIndirectW(&logFont));
        return fonts.back();
    }

    CUIPropertyMgr& m;
    ChartFonts savedFonts;
    ChartMetrics savedMetrics;
    std::vector<HFONT> fonts;
};

infopaneltest::PanelStage& BookStage()
{
    static infopaneltest::PanelStage* stage = [] {
        auto* made = new infopaneltest::PanelStage;
        made->quotes->Add(BookContract, 110, 0);
        Veko::BaseItemData& item = made->quotes->items[BookContract];
        item.PriceRate = 1;
        item.VolShowUnit = 1;
        item.AskBidCount = 10;
        Veko::DynItemData& quote = made->quotes->quotes[BookContract];
        quote.Now = 70000;
        quote.LastClear = 69900;
        for (int i = 0; i < Veko::DynItemData::LevelCount; ++i) {
            quote.Levels[i].AskPrice = 70010 + 10 * i;
            quote.Levels[i].BidPrice = 70000 - 10 * i;
            quote.Levels[i].AskVolume = 10 + i;
            quote.Levels[i].BidVolume = 12 + i;
        }
        return made;
    }();
    return *stage;
}

// The panel on a memory host of its size, its record applied, drawn once.
struct BookWorld {
    explicit BookWorld(int dpi) : theme(dpi)
    {
        BookStage();
        screen = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, BookWidth, BookHeight);
        old = SelectObject(screen, bitmap);
        host = ElementHost(HWND(), screen);
        panel = std::make_unique<CItemPanKouInfoGraph>(&host);
        panel->SetPos(0, 0, BookWidth, BookHeight);
        panel->ReloadThemeMetrics();
        panel->ApplyItemData(*BookStage().quotes->GetItemData(BookContract));
        panel->Paint(screen, nullptr);
        panel->ClearRepaintPending();
    }
    ~BookWorld()
    {
        panel->OnDestroyElement();
        panel.reset();
        SelectObject(screen, old);
        DeleteObject(bitmap);
        DeleteDC(screen);
    }

    BookTheme theme;
    HDC screen {};
    HBITMAP bitmap {};
    HGDIOBJ old {};
    ElementHost host;
    std::unique_ptr<CItemPanKouInfoGraph> panel;
};

// Push `n` changes two to four levels: the level indexes it touches.
std::vector<int> ChangeLevels(int n)
{
    Veko::DynItemData& quote = BookStage().quotes->quotes[BookContract];
    const int count = 2 + n % 3;
    std::vector<int> changed;
    for (int k = 0; k < count; ++k) {
        const int level = (n * 7 + k * 3) % Veko::DynItemData::LevelCount;
        quote.Levels[level].AskVolume = 10 + (n + k) % 90;
        quote.Levels[level].BidVolume = 12 + (n * 3 + k) % 90;
        changed.push_back(level);
    }
    return changed;
}

void RunPanelSecond(benchmark::State& state, int dpi)
{
    SetDataQueueControl(state.range(0) != 0);
    BookWorld world(dpi);
    const auto container = GetContainer();
    const std::wstring text = BookContract.ToText();
    int paints = 0;
    int seconds = 0;
    int push = 0;
    for (auto _ : state) {
        for (int i = 0; i < PushesPerSecond; ++i, ++push) {
            ChangeLevels(push);
            world.panel->OnMsg(IIQuoteUpdateMsg, nullptr, 0, container->AddString(text));
            if ((i + 1) % PushesPerTick != 0) continue;
            // The agent's tick.
            if (world.panel->IsVisible() && world.panel->IsRepaintPending()) {
                world.panel->ClearRepaintPending();
                world.panel->Repaint();
                ++paints;
            }
        }
        ++seconds;
    }
    state.counters["paints_per_second"] = seconds ? static_cast<double>(paints) / seconds : 0;
    SetDataQueueControl(true);
}

void BM_OrderBookPanelSecond96(benchmark::State& state) { RunPanelSecond(state, 96); }
void BM_OrderBookPanelSecond144(benchmark::State& state) { RunPanelSecond(state, 144); }
BENCHMARK(BM_OrderBookPanelSecond96)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderBookPanelSecond144)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Per push only the changed rows: "卖n"/"买n", price and volume, each row blitted.
void RunPeerSecond(benchmark::State& state, int dpi)
{
    BookWorld world(dpi);
    CUIPropertyMgr* properties = GetUIPropertyMgr();
    MemDC& bitmap = *world.panel->memBitmap;
    const HDC dc = bitmap.GetDC();
    const int rowHeight = properties->metrics.itemPanelRowHeight;
    const int third = BookWidth / 3;
    const Veko::DynItemData& quote = BookStage().quotes->quotes[BookContract];
    int push = 0;
    for (auto _ : state) {
        for (int i = 0; i < PushesPerSecond; ++i, ++push) {
            for (const int level : ChangeLevels(push)) {
                for (const bool sell : { true, false }) {
                    const int top = (sell ? 9 - level : 10 + level) * rowHeight;
                    const RECT row { 0, top, BookWidth, top + rowHeight };
                    FillRect(dc, &row, properties->brushes.background);
                    SetBkMode(dc, TRANSPARENT);
                    const HGDIOBJ oldFont = SelectObject(dc, properties->fonts.commonText.font);
                    std::wstring label = platform::FormatW(sell ? L"卖%d" : L"买%d", level + 1);
                    RECT cell { 4, top, third, top + rowHeight };
                    DrawTextW(dc, label.c_str(), -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
                    SelectObject(dc, properties->fonts.commonNumber.font);
                    const std::wstring price = std::to_wstring(sell ? quote.Levels[level].AskPrice : quote.Levels[level].BidPrice);
                    cell = RECT { third, top, 2 * third, top + rowHeight };
                    DrawTextW(dc, price.c_str(), -1, &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
                    const std::wstring volume = std::to_wstring(static_cast<long long>(
                        sell ? quote.Levels[level].AskVolume : quote.Levels[level].BidVolume));
                    cell = RECT { 2 * third, top, BookWidth - 4, top + rowHeight };
                    DrawTextW(dc, volume.c_str(), -1, &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
                    SelectObject(dc, oldFont);
                    BitBlt(world.screen, 0, top, BookWidth, rowHeight, dc, 0, top, SRCCOPY);
                }
            }
        }
    }
}

void BM_ChangedRowsPeerSecond96(benchmark::State& state) { RunPeerSecond(state, 96); }
void BM_ChangedRowsPeerSecond144(benchmark::State& state) { RunPeerSecond(state, 144); }
BENCHMARK(BM_ChangedRowsPeerSecond96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangedRowsPeerSecond144)->Unit(benchmark::kMillisecond);

void RunFullRepaint(benchmark::State& state, int dpi)
{
    BookWorld world(dpi);
    for (auto _ : state) world.panel->Repaint();
}

void BM_OrderBookFullRepaint96(benchmark::State& state) { RunFullRepaint(state, 96); }
void BM_OrderBookFullRepaint144(benchmark::State& state) { RunFullRepaint(state, 144); }
BENCHMARK(BM_OrderBookFullRepaint96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderBookFullRepaint144)->Unit(benchmark::kMicrosecond);

}  // namespace
