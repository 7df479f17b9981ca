// The K-line layers' test world: one chart theme of known colours with DejaVu Sans fonts at
// 96 DPI, made before the process's UI property manager; the formula engine's catalogue of the
// shipped indicators and the test formulas below, loaded once; and a stage per test with the
// real base quote data service (futures rb2705 of market 2000), the real series library and a
// fake K-line window answering the layers' queries from it. Test thread only.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../layers/DataLibStage.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KGraphIndex.h"
#include "charts/layers/DataLib.h"
#include "platform/headless.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "testing/FakeKLineWindow.h"
#include "veko_test_path.h"

namespace klinelayerstest {

using Veko::DataKey;
using Veko::KLineBar;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

inline constexpr COLORREF Blank = RGB(1, 2, 3);
inline constexpr COLORREF Background = RGB(0, 0, 0);
inline constexpr COLORREF HistoryBack = RGB(30, 30, 60);
inline constexpr COLORREF Separator = RGB(200, 0, 0);
inline constexpr COLORREF AxisLine = RGB(0, 90, 160);
inline constexpr COLORREF AxisText = RGB(250, 250, 250);
inline constexpr COLORREF DayDivider = RGB(0, 200, 200);
inline constexpr COLORREF BarUp = RGB(230, 40, 40);
inline constexpr COLORREF BarDown = RGB(40, 230, 40);
inline constexpr COLORREF BarFlat = RGB(200, 200, 40);
inline COLORREF Palette(int number) { return RGB(40 + 20 * number, 250 - 20 * number, 128); }

// The test formulas, beside the shipped ones (MA, VOL, K, MACD, KDJ, ...).
inline const char* const TestFormulas[][2] = {
    { "KFLAT", "#name KFLAT\n#group 1\n#place 1\nV: 1234.5;\n" },
    { "KHALF", "#name KHALF\n#group 1\n#place 1\nV: 0.5;\n" },
    { "KZERO", "#name KZERO\n#group 1\n#place 1\nV: 0;\n" },
    { "KREF", "#name KREF\n#group 1\n#place 1\n#refline 20 80\nV: 35 + MOD(BARPOS, 26);\n" },
    { "KNEAR", "#name KNEAR\n#group 1\n#place 1\n#refline 50 51\nV: MOD(BARPOS - 1, 101);\n" },
    { "KONE", "#name KONE\n#group 1\n#place 1\n#refline 50\nV: MOD(BARPOS - 1, 101);\n" },
    { "KVP", "#name KVP\n#group 0\n#place 2\nVOLPROFILE(CLOSE);\n" },
    { "KHUND", "#name KHUND\n#group 1\n#place 1\nV: MOD(BARPOS - 1, 101);\n" },
    { "KRED", "#name KRED\n#group 1\n#place 1\nL: CLOSE, color #FF0000;\n" },
    { "KW0", "#name KW0\n#group 1\n#place 1\nA: CLOSE, style cross, width 0, color #00FF00;\n"
             "B: CLOSE, width 0, color #0000FF;\n" },
    { "KPAL", "#name KPAL\n#group 1\n#place 1\nL1: 10;\nL2: 20;\nL3: 30;\nL4: 40;\nL5: 50;\nL6: 60;\nL7: 70;\n"
              "L8: 80;\nL9: 90;\n" },
    { "KSND", "#name KSND\n#group 1\n#place 1\nSOUND(CLOSE > 100, \"ding.wav\");\nL: CLOSE;\n" },
    { "KBG", "#name KBG\n#group 1\n#place 1\nL: CLOSE, color #FF0000;\nBGCOLUMNS(1, #0000FF, #0000FF);\n" },
    { "KPARAM", "#name KPARAM\n#group 1\n#place 1\n#param M1 5 1 300\n#param M2 10 1 300 hidden\n#param M3 20 1 300\n"
                "V: CLOSE, decimals 0;\n" },
    { "KONEP", "#name KONEP\n#group 1\n#place 1\n#param N 7 1 300\nV: CLOSE + N, decimals 0;\n" },
    { "KLAB", "#name KLAB\n#group 1\n#place 1\n#param P1 5 1 300\nMA_P1_: CLOSE, decimals 0;\n"
              "#H: CLOSE * 2, decimals 0;\n!X: CLOSE * 3, decimals 0;\n" },
};

// The user folder of the test formulas, removed when the program ends.
struct KLayersFolders {
    KLayersFolders()
        : root(std::filesystem::temp_directory_path() / ("charts_klinelayers_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root / "User" / "Index");
        for (const auto& [name, text] : TestFormulas)
            std::ofstream(root / "User" / "Index" / (std::string(name) + ".vkf"), std::ios::binary) << text;
    }
    ~KLayersFolders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
};

// The screen's DPI of the program: a program of another DPI sets it before its first test
// (the scale factor is measured once per process).
inline int& ScreenDpi()
{
    static int dpi = 96;
    return dpi;
}

// The theme and the catalogue, once per program.
inline chartstest::ChartStage& Theme()
{
    static chartstest::ChartStage* stage = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = ScreenDpi();
            return true;
        });
        platform::headless::SetScreenDpi(ScreenDpi());
        auto* made = new chartstest::ChartStage(chartstest::FolderWorld {});
        made->Color(L"背景色", Background);
        made->Color(L"历史背景颜色", HistoryBack);
        made->Color(L"分隔线颜色", Separator);
        made->Color(L"坐标线颜色", AxisLine);
        made->Color(L"坐标字色", AxisText);
        made->Color(L"K线主图阳线颜色", BarUp);
        made->Color(L"K线主图阴线颜色", BarDown);
        made->Color(L"K线主图平线颜色", BarFlat);
        for (int k = 1; k <= 8; ++k) made->Color(L"K线线条颜色" + std::to_wstring(k), Palette(k));
        made->Pen(L"K线今昨日分割线画笔", DayDivider, 0, 1);
        made->Font(L"坐标数字字体", L"DejaVu Sans", 12);
        made->Font(L"主副图标题字体", L"DejaVu Sans", 12);
        made->Font(L"主副图指标字体", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        static KLayersFolders folders;
        const std::string system = vekotest::Path("charts_klinelayers_tests", "QRCALC_INDEX_DIR");
        const std::string user = (folders.root / "User" / "Index").string();
        if (!CalcInterface::Init(DefaultMaxDataRecords, system.c_str(), user.c_str(), 0, 4)) ADD_FAILURE() << "catalogue";
        return made;
    }();
    return stage->Current();
}

struct KLayersThemeFirst {
    KLayersThemeFirst() { Theme(); }
};

// A memory picture of the given size, filled with `Blank`.
class Picture {
public:
    Picture(int w, int h, COLORREF fill = Blank) : width(w), height(h)
    {
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(HWND(), screen);
        m_old = SelectObject(dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT all { 0, 0, w, h };
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Picture()
    {
        SelectObject(dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(dc);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    int Count(COLORREF ink, const RECT& in) const
    {
        int n = 0;
        for (int y = in.top; y < in.bottom; ++y)
            for (int x = in.left; x < in.right; ++x) n += At(x, y) == ink;
        return n;
    }
    // Pixels other than the blank and the given colours.
    int InkedExcept(const RECT& in, std::initializer_list<COLORREF> others = {}) const
    {
        int n = 0;
        for (int y = in.top; y < in.bottom; ++y)
            for (int x = in.left; x < in.right; ++x) {
                const COLORREF c = At(x, y);
                bool counted = c != Blank;
                for (const COLORREF o : others) counted = counted && c != o;
                n += counted;
            }
        return n;
    }
    bool SameColumns(const Picture& other, int left, int right, int top, int bottom) const
    {
        for (int x = left; x < right; ++x)
            for (int y = top; y < bottom; ++y)
                if (At(x, y) != other.At(x, y)) return false;
        return true;
    }

    int width, height;
    HDC dc;

private:
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// A trading-day time that the day separator asks for.
class DayTime : public layerstest::ShiftingTime {
public:
    VirDate tradingDay;
    VirDate GetTimeOfMinuteIndex(std::int32_t, const STKPTR&) override { return tradingDay; }
    std::int32_t GetFridayExtension(const STKPTR&) override { return -1; }
};

class KLayersTest : private KLayersThemeFirst, public layerstest::LayersStage {
protected:
    void SetUp() override
    {
        LayersStage::SetUp();
        Market(2000, 8, L"SHFE");
        Group(2000, 1, 100);
        Item(2000, L"rb2705");
        Item(2000, L"rb2710");
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(Theme().stage.theme.get()));
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(dayTime.get()));
        QuoteSettings& s = GetUIPropertyMgr()->settings;
        m_saved = s;
        s.incrementalBars = 3;
        s.priceAxisSmallTicks = true;
        s.showDayDivider = true;
        s.timeZone = 8;
        s.mainIndexAxis = false;
        window.dataLib = &lib;
        window.dataKey = days;
        window.cwid = L"KLineChart";
        window.paneRequests.resize(3);
        window.paneMainNames.resize(3);
    }
    void TearDown() override
    {
        GetUIPropertyMgr()->settings = m_saved;
        SubStockItemSet none;
        lib.SetItems(none);
        watches.clear();
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(dayTime.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(Theme().stage.theme.get()));
        LayersStage::TearDown();
    }

    // The bars stored under the key and loaded into the library, with the time axis rebuilt and
    // every indicator recalculated.
    void Load(const DataKey& key, const std::vector<KLineBar>& bars)
    {
        if (!watches.count(key)) watches.emplace(key, std::make_unique<datalibtest::SeriesWatch>(key));
        Merge(key, bars);
        Arrived(key);
        lib.LoadKLineSeries(key, 0);
        lib.CollectSeriesTimes(STKPTR(-1, L""));
        lib.RecalcAll();
    }
    // Day bars whose closes `close` gives, from 2024-01-01.
    static std::vector<KLineBar> DayBars(int count, const std::function<int(int)>& close)
    {
        std::vector<KLineBar> bars = layerstest::Bars(VirDate(2024, 1, 1, 0, 0, 0), count, 0);
        for (int i = 0; i < count; ++i) {
            const int c = close(i);
            bars[i].Close = c;
            bars[i].Open = c;
            bars[i].High = c + 2;
            bars[i].Low = c - 2;
            bars[i].Clear = c;
        }
        return bars;
    }
    // The panes' indicators (the first of each pane its main one) asked from the library; the
    // first entry of pane 0 is the price series (kind 0), the others kind 1.
    void Indicators(const std::vector<std::vector<std::wstring>>& panes, const DataKey& key = {})
    {
        SubStockItemSet all;
        std::vector<std::size_t> sizes;
        for (std::size_t p = 0; p < panes.size(); ++p) {
            for (std::size_t j = 0; j < panes[p].size(); ++j) {
                SubStockItem item;
                item.key = key.Stock.MarketID >= 0 && !key.DataType.empty() ? key : days;
                item.name = panes[p][j];
                item.kind = p == 0 && j == 0 ? 0 : 1;
                all.push_back(item);
            }
            sizes.push_back(panes[p].size());
        }
        lib.SetItems(all);
        lib.RecalcAll();
        std::size_t at = 0;
        window.paneRequests.assign(std::max<std::size_t>(panes.size(), 3), {});
        window.paneMainNames.assign(window.paneRequests.size(), L"");
        for (std::size_t p = 0; p < panes.size(); ++p) {
            for (std::size_t j = 0; j < sizes[p]; ++j) window.paneRequests[p].push_back(all[at++]);
            if (!window.paneRequests[p].empty()) window.paneMainNames[p] = window.paneRequests[p].front().resultName;
        }
    }
    // A layer of the fake window with a 20-pixel title and a 60-pixel left axis, placed and
    // shown over `shown` bars from `first`, 4 pixels wide with a gap of 1.
    std::unique_ptr<CKGraphIndex> Layer(int index, const RECT& rect, int first, int shown, int capacity = 0)
    {
        auto layer = std::make_unique<CKGraphIndex>(&window, index);
        layer->Initialize();
        layer->SetTitleHeight(20, false);
        layer->SetAxes(true, false, 60, 0);
        layer->SetPos(rect);
        layer->SetBarRange(first, capacity ? capacity : shown, shown, 4, 1);
        return layer;
    }

    CDataLib lib;
    chartstest::FakeKLineWindow window;
    Handle<DayTime> dayTime { new DayTime };
    std::map<DataKey, std::unique_ptr<datalibtest::SeriesWatch>> watches;
    DataKey days { layerstest::Key(2000, L"rb2705", L"KLine_Day") };
    DataKey minutes { layerstest::Key(2000, L"rb2705", L"KLine_5Min") };
    DataKey other { layerstest::Key(2000, L"rb2710", L"KLine_Day") };

private:
    QuoteSettings m_saved;
};

}  // namespace klinelayerstest
