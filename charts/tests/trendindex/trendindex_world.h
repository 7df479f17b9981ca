// The indicator panes' test world: one chart stage for the program with a theme of known
// colours and DejaVu Sans fonts at 96 DPI, the trend service fakes (a futures contract rb2705
// of market 2000), the formula engine's catalogue loaded once from the shipped indicators plus
// the test formulas below, and a chart over a real TrendChartModel and CDataLib that records
// what the layers ask of it. Test thread only.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/layers/DataLib.h"
#include "charts/layers/EnginePeriods.h"
#include "charts/trend/TrendChartI.h"
#include "charts/trend/TrendChartModel.h"
#include "charts/trendindex/GraphContext.h"
#include "charts/trendindex/GraphIndex.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "qrcalc/CalcInterface.h"
#include "testing/FormulaCatalogue.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "testing/HostWindow.h"
#include "testing/TrendServiceFakes.h"
#include "veko_test_path.h"

namespace trendindextest {

using Veko::DataKey;
using Veko::STKPTR;
using Veko::TrendPoint;
using Veko::Utility::VirDate;

// These colours all differ from each other and from Picture's default fill, so a pixel's colour
// tells which part of the drawing made it.
inline constexpr COLORREF Background = RGB(0, 0, 0);
inline constexpr COLORREF HistoryBack = RGB(30, 30, 60);
inline constexpr COLORREF Separator = RGB(200, 0, 0);
inline constexpr COLORREF AxisLine = RGB(0, 90, 160);
inline constexpr COLORREF AxisText = RGB(250, 250, 250);
inline constexpr COLORREF Common = RGB(180, 180, 0);
inline constexpr COLORREF Palette1 = RGB(255, 255, 254);

// The test formulas, beside the shipped ones.
inline const char* const TestFormulas[][2] = {
    { "TREF", "#name TREF\n#group 1\n#place 1\n#refline 20 80\nV: 40 + MOD(BARPOS, 21);\n" },
    { "TFIVE", "#name TFIVE\n#group 1\n#place 1\nV: 5;\n" },
    { "TZERO", "#name TZERO\n#group 1\n#place 1\nV: 0;\n" },
    { "THUND", "#name THUND\n#group 1\n#place 1\nV: MOD(BARPOS - 1, 101);\n" },
    { "TMAN", "#name TMAN\n#group 1\n#place 1\n#param N 5 1 100\nMA_N_: MA(CLOSE, N);\n" },
    { "TLAB",
      "#name TLAB\n#group 1\n#place 1\n#param P 7 1 9\n#param Q 3 1 9 hidden\n!HID: CLOSE;\n#VAL: 0.123, decimals 3;\n"
      "DIF: 0.123, decimals 3;\n" },
    { "TSND", "#name TSND\n#group 1\n#place 1\nSOUND(CLOSE > 100, \"ding.wav\");\nL: CLOSE;\n" },
    { "TNEAR", "#name TNEAR\n#group 1\n#place 1\n#refline 50 51\nV: MOD(BARPOS - 1, 101);\n" },
    { "TONE", "#name TONE\n#group 1\n#place 1\n#refline 50\nV: MOD(BARPOS - 1, 101);\n" },
    { "TBG", "#name TBG\n#group 1\n#place 1\nL: CLOSE, color #FF0000;\nBGCOLUMNS(1, #0000FF, #0000FF);\n" },
};

// Writes a tenth of a second of silence: 800 samples at 8000 a second, mono, 8 bits each. The
// target is the ding.wav that the TSND formula names.
inline void WriteTestWave(const std::filesystem::path& path)
{
    // Appends the n low bytes of v, lowest first, as the RIFF format wants: 8000 is 0x1F40 and
    // becomes 40 1F 00 00.
    auto le = [](std::string& s, unsigned v, int n) {
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const unsigned samples = 800;
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 36 bytes of remaining headers plus 800
    // samples make 836 for a file of 844 bytes.
    le(s, 36 + samples, 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2);
    le(s, 1, 2);
    le(s, 8000, 4);
    le(s, 8000, 4);
    le(s, 1, 2);
    le(s, 8, 2);
    s += "data";
    le(s, samples, 4);
    // Eight-bit wave samples are unsigned, so silence is the midpoint 0x80 and not 0.
    s.append(samples, static_cast<char>(0x80));
    // An output stream does not create folders, so they have to exist before the file is opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << s;
}

// The user folder of the test formulas and the program folder with its sound, removed when the
// program ends.
struct TrendIndexFolders {
    // The process id in the folder name keeps test programs that run at the same time out of each
    // other's files.
    TrendIndexFolders()
        : root(std::filesystem::temp_directory_path() / ("charts_trendindex_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root / "User" / "Index");
        // TMAN's N for day periods only: the panes' calculation and title use that code.
        std::ofstream(root / "User" / "Index" / "params.ini") << "[TMAN]\nN.7=8\n";
        for (const auto& [name, text] : TestFormulas)
            std::ofstream(root / "User" / "Index" / (std::string(name) + ".vkf"), std::ios::binary) << text;
        WriteTestWave(root / "bin" / "sound" / "ding.wav");
    }
    ~TrendIndexFolders()
    {
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
};

// Made on the first call and shared by every later one; the static's destructor removes the folder
// at program exit.
inline TrendIndexFolders& Folders()
{
    static TrendIndexFolders folders;
    return folders;
}

// The stage, its theme set before the UI property manager is first made, and the catalogue.
inline chartstest::ChartStage& Stage()
{
    // The lambda runs once, on the first call. The stage is held by a plain pointer and never
    // deleted, so it outlives every test and is not torn down among the other statics at exit.
    static chartstest::ChartStage* stage = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        // A fixed answer of 96 by 96 keeps font and pixel sizes the same whatever screen the tests
        // run on.
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        auto* made = new chartstest::ChartStage(chartstest::FolderWorld {});
        made->Color(L"背景色", Background);
        made->Color(L"历史背景颜色", HistoryBack);
        made->Color(L"分隔线颜色", Separator);
        made->Color(L"坐标线颜色", AxisLine);
        made->Color(L"坐标字色", AxisText);
        made->Color(L"通用默认颜色", Common);
        made->Color(L"K线线条颜色1", Palette1);
        // The remaining line colours differ only in blue, from 234 for number 2 down to 174 for
        // number 8, so each line of an indicator can be told apart by exact colour.
        for (int k = 2; k <= 8; ++k) made->Color(L"K线线条颜色" + std::to_wstring(k), RGB(255, 255, 254 - 10 * k));
        made->Font(L"坐标数字字体", L"DejaVu Sans", 12);
        made->Font(L"主副图指标字体", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        return made;
    }();
    // The catalogue with the test formulas, again when another folder's tests loaded theirs.
    const std::string system = vekotest::Path("charts_trendindex_tests", "QRCALC_INDEX_DIR");
    const std::string user = (Folders().root / "User" / "Index").string();
    // This runs on every call, not just the first. A failure marks the current test as failed but
    // does not stop it, and the stage is still returned.
    if (!chartstest::KeepFormulaCatalogue(system, user)) ADD_FAILURE() << "catalogue";
    return stage->Current();
}

// A chart over a real model and library: the layers' questions answered from them, the work
// they hand back counted.
class TestChart : public TrendChartI {
public:
    // The model gets the chart's address while the members declared after it are not yet
    // constructed.
    TestChart() : model(this) {}

    // The test's overlayRange fills minimum first, while this interface takes highest first, so
    // the two are swapped over here. Without a function, or when it returns false, the caller's
    // values stay untouched.
    bool GetMainOverlayRange(double& highest, double& lowest) override
    {
        if (!overlayRange) return false;
        double minimum = 0;
        double maximum = 0;
        if (!overlayRange(minimum, maximum)) return false;
        highest = maximum;
        lowest = minimum;
        return true;
    }
    STKPTR GetChartStock() override { return model.stock; }
    std::shared_ptr<Veko::BaseItemData> GetChartItemData() override { return itemData; }
    std::vector<VirDate> GetShownDays() override { return model.displayedDates; }
    bool ShowsHistory() override { return model.displayedDates.size() > 1; }
    bool GetCursorTime(VirDate& time) override
    {
        if (!cursorShown) return false;
        time = cursor;
        return true;
    }
    CDataLib* GetSubIndexDataLib() override { return withLibrary ? &lib : nullptr; }
    bool GetSubIndexSelection(ChartSelection& out) override
    {
        out = selection;
        return !selection.IsEmpty();
    }
    RECT GetPlotRect() override { return model.pricePane; }
    int GetTitleHeight() override { return model.titleHeight; }
    // A scaleMin of INT_MAX marks a model that has no price scale yet. Here lowest comes first,
    // the reverse of GetMainOverlayRange.
    bool GetPriceRange(int& lowest, int& highest) override
    {
        if (model.scaleMin == INT_MAX) return false;
        lowest = model.scaleMin;
        highest = model.scaleMax;
        return true;
    }
    bool IsReversed() override { return false; }
    void SetSelectedPane(int pane) override { selectedPane = pane; }
    void SetMaximisedPane(int pane) override { maximisedPane = pane; }
    int GetViewCount() override { return viewCount; }
    void SetViewCount(int count) override { viewCount = count; }
    // Six zeros stand out from the initial 1 to 6, so a test can see that the reset was asked for.
    void ResetPaneProportions() override { proportions.assign(6, 0); }
    void RecomputePaneProportions() override { ++recomputes; }
    void LayoutPanes() override { ++layouts; }
    // Removed panes move to retired instead of being destroyed, so a pane that asks for its own
    // removal survives the call and a test's references stay valid. The others keep their order
    // and their m_paneIndex: taking 1 out of 0, 1, 2 leaves 0 and 2.
    void RemoveIndicatorPanes(int paneIndex) override
    {
        std::vector<std::unique_ptr<CGraphIndex>> kept;
        for (auto& pane : panes) (pane->m_paneIndex == paneIndex ? retired : kept).push_back(std::move(pane));
        panes = std::move(kept);
    }
    void SetIndicatorPaneCount(int count) override { paneCountSet = count; }
    void RebuildIndicators() override { ++rebuilds; }
    void RequestHistoryDays() override { ++historyRequests; }
    void MarkMainRecalc() override { ++mainRecalcs; }
    void RefreshPriceData() override { ++priceRefreshes; }
    void RepaintChart() override { ++repaints; }
    HWND GetHostWindow() override { return host ? host->hwnd : HWND(); }
    // Without a host window the point comes back unchanged, so element and screen coordinates are
    // then the same.
    POINT ElementToScreen(POINT point) override
    {
        if (host) ClientToScreen(host->hwnd, &point);
        return point;
    }
    Json::Value GetPersistentData() override { return persistent; }

    // A pane as the sub-index graph makes one.
    CGraphIndex& AddPane(int paneIndex, int titleHeight = 20, int leftScaleWidth = 40)
    {
        auto pane = std::make_unique<CGraphIndex>();
        pane->m_paneIndex = paneIndex;
        pane->GetContext()->chart = this;
        pane->Init();
        pane->m_titleHeight = titleHeight;
        pane->m_leftScaleWidth = leftScaleWidth;
        pane->m_leftScale = 1;
        panes.push_back(std::move(pane));
        return *panes.back();
    }

    // Members are destroyed in reverse order, so the panes go before the library and the model
    // that they reach through the chart. Keep model and lib declared ahead of them.
    TrendChartModel model;
    CDataLib lib;
    bool withLibrary { true };
    std::shared_ptr<Veko::BaseItemData> itemData;
    std::function<bool(double&, double&)> overlayRange;
    bool cursorShown { false };
    VirDate cursor;
    ChartSelection selection;
    // Not owned: the test that sets it must keep the window alive while the chart uses it.
    chartstest::HostWindow* host { nullptr };
    Json::Value persistent;
    std::vector<std::unique_ptr<CGraphIndex>> panes;
    std::vector<std::unique_ptr<CGraphIndex>> retired;
    int viewCount { 3 };
    std::vector<int> proportions { 1, 2, 3, 4, 5, 6 };
    int selectedPane { 0 };
    int maximisedPane { 0 };
    // Stays -1 until SetIndicatorPaneCount is called, which tells a count of 0 from no call at
    // all.
    int paneCountSet { -1 };
    int recomputes { 0 }, layouts { 0 }, rebuilds { 0 }, historyRequests { 0 }, mainRecalcs { 0 },
        priceRefreshes { 0 }, repaints { 0 };
};

// A memory picture of a given size.
class Picture {
public:
    // The default fill is not one of the theme's colours, so even pixels painted in the black
    // Background count as ink.
    Picture(int w, int h, COLORREF fill = RGB(1, 2, 3)) : width(w), height(h)
    {
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        // Made from the screen's context, because a new memory context holds a one-by-one
        // monochrome bitmap and a bitmap compatible with it would have no colours.
        m_bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(HWND(), screen);
        m_old = SelectObject(dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT all { 0, 0, w, h };
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        blank = fill;
    }
    ~Picture()
    {
        // The old bitmap goes back first, as a bitmap still selected into a context must not be
        // deleted.
        SelectObject(dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(dc);
    }
    // A copy would release the same context and bitmap a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // Right and bottom are excluded, so rectangles that share an edge never count a pixel twice.
    // The colour must match exactly; blended edge pixels of text are not counted.
    int Count(COLORREF ink, const RECT& in) const
    {
        int n = 0;
        for (int y = in.top; y < in.bottom; ++y)
            for (int x = in.left; x < in.right; ++x) n += At(x, y) == ink;
        return n;
    }
    // Counts whatever differs from the fill, blended pixels included. Keep the rectangle inside
    // the picture, since GetPixel gives CLR_INVALID outside it and that differs from the fill too.
    int InkedIn(const RECT& in) const
    {
        int n = 0;
        for (int y = in.top; y < in.bottom; ++y)
            for (int x = in.left; x < in.right; ++x) n += At(x, y) != blank;
        return n;
    }
    int Inked() const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += At(x, y) != blank;
        return n;
    }

    int width, height;
    HDC dc;
    COLORREF blank;

private:
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// A day of rb2705 on 2026-12-30 loaded into the chart's library with the indicators asked for.
class TrendIndexTest : public ::testing::Test {
protected:
    // Stage comes first, as the registry belongs to it. The fakes are registered before they are
    // filled, and itemData is fetched only after Item has defined the contract.
    void SetUp() override
    {
        Stage();
        platform::SetProgramFolderForTesting((Folders().root / "bin").wstring());
        Stage().stage.registry->RegisterAPI(quotes);
        Stage().stage.registry->RegisterAPI(time);
        Stage().stage.registry->RegisterAPI(advance);
        quotes->Market(2000, VirDate(2026, 12, 30, 15, 0, 0));
        quotes->Item(rb, 100, { 1260, 540, 630, 810 }, { 1380, 615, 690, 900 });
        chart.model.stock = rb;
        chart.model.displayedDates = { Today };
        chart.itemData = quotes->GetItemData(rb);
    }
    // The stage is shared by all tests of the program, so what SetUp registered is taken out again
    // and option changes made by a test are dropped.
    void TearDown() override
    {
        Stage().stage.registry->UnregisterAPI(quotes);
        Stage().stage.registry->UnregisterAPI(time);
        Stage().stage.registry->UnregisterAPI(advance);
        platform::SetProgramFolderForTesting(L"");
        Stage().options->tree = Json::Value();
    }

    // The chart's data key: rb2705 on its last shown day.
    DataKey PaneKey() const
    {
        DataKey key;
        key.Stock = rb;
        // Today written as year, month and day. The two must change together, or the data would be
        // filed under a day other than the one the chart shows.
        key.DataType = L"20261230";
        return key;
    }
    // `count` minutes from 09:00 with closes close(i).
    static std::vector<TrendPoint> Minutes(int count, const std::function<int(int)>& close)
    {
        std::vector<TrendPoint> points;
        VirDate time(2026, 12, 30, 9, 0, 0);
        for (int i = 0; i < count; ++i) {
            const int c = close(i);
            points.push_back(chartstest::TrendMinute(time, c, 10 + i % 7, 0, c));
            points.back().Open = c;
            points.back().High = c + 2;
            points.back().Low = c - 2;
            time.NextMinute();
        }
        return points;
    }
    // The indicators' items on the pane key, calculated over the minutes.
    SubStockItemSet Load(const std::vector<std::wstring>& names, const std::vector<TrendPoint>& points)
    {
        SubStockItemSet items;
        for (const std::wstring& name : names) {
            SubStockItem item;
            item.key = PaneKey();
            item.name = name;
            items.push_back(item);
        }
        chart.lib.SetDataKind(1);
        chart.lib.SetItems(items);
        Reload(points);
        return items;
    }
    // Can also be called alone to put new minutes under the items that Load has set. The times are
    // collected after the series is in, and Paint later asks the same library for its axis.
    void Reload(const std::vector<TrendPoint>& points)
    {
        chart.lib.LoadTrendSeries({ points.data() }, { static_cast<int>(points.size()) }, PaneKey(), 0);
        chart.lib.CollectSeriesTimes(STKPTR(-1, L""));
    }
    // SetRect, SetRange and Draw as the sub-index graph paints a pane.
    void Paint(CGraphIndex& pane, HDC dc, const RECT& rect)
    {
        pane.SetRect(rect.left, rect.top, rect.right, rect.bottom);
        std::vector<VirDate> axis;
        const int n = chart.lib.GetTimeAxis(axis);
        // The range covers the whole axis, from 0 to all n times, so nothing is scrolled out of
        // view.
        pane.SetRange(0, n, n, 1.0, 0.0);
        pane.Draw(dc, nullptr, 0);
    }

    static inline const VirDate Today { 2026, 12, 30 };
    const STKPTR rb { 2000, L"rb2705" };
    Veko::Utility::Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Veko::Utility::Handle<chartstest::TrendTime> time { new chartstest::TrendTime };
    Veko::Utility::Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    // Declared last and so destroyed first, while the handles above still hold the fakes. The
    // fixture is built anew for each test, so no panes or counters carry over.
    TestChart chart;
};

}  // namespace trendindextest
