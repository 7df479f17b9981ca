// The tick chart tests' world: the charts' test stage with fakes of the base quote data and
// advanced data services that know a few instruments, the ticks of au2702 from the simulated
// market as the quote data hands them over, and the chart theme the background draws with
// (made before the process's UI property manager, which then lives until the program ends).
// Test thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "testing/NullAdvanceData.h"
#include "../../../quotecom/tests/support/base_data_service.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "market/calendar.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/headless.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/quote/SeriesRecords.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tick_world {

using Veko::STKPTR;

inline const STKPTR Au(3000, L"au2702");

// Instruments by key, each with the type of its market group and its extended data.
class TickQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    void Add(const STKPTR& key, int priceRate, int decimals, int groupType)
    {
        Veko::BaseItemData item;
        item.MarketID = key.MarketID;
        item.VKCode = key.VKCode;
        item.GroupID = groupType;
        item.PriceRate = priceRate;
        item.Deci = decimals;
        items[key] = item;
    }
    std::shared_ptr<Veko::BaseItemData> GetItemData(const STKPTR& key) override
    {
        const auto it = items.find(key);
        return it == items.end() ? nullptr : std::make_shared<Veko::BaseItemData>(it->second);
    }
    Veko::MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) override
    {
        Veko::MarketGroup group;
        group.Flag = groupId;
        return group;
    }
    Json::Value GetExtData(const Veko::DataKey& key, bool load) override
    {
        const auto it = extData.find(key.Stock);
        return it != extData.end() && key.DataType == L"ProductInfo" ? it->second : Json::Value();
    }

    std::map<STKPTR, Veko::BaseItemData> items;
    std::map<STKPTR, Json::Value> extData;
};

// Reference prices by kind; every other operation answers nothing.
class TickAdvance : public chartstest::NullAdvanceData {
public:
    std::int32_t GetRefPriceByKind(const STKPTR&, std::int32_t kind) override
    {
        kinds.push_back(kind);
        const auto it = refs.find(kind);
        return it == refs.end() ? 0 : it->second;
    }
    std::int32_t PickValidValue(std::int32_t first, std::int32_t) override { return first; }

    std::map<int, std::int32_t> refs;
    std::vector<int> kinds;
};

// The simulated market's ticks of a trading day as the quote data hands them over: the
// exchange time, the cumulative volume and the open interest in Amount.
inline std::vector<Veko::TickRecord> MarketTicks(const std::string& code, int tradingDay)
{
    sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
    std::vector<Veko::TickRecord> records;
    std::int64_t bought = 0;
    for (const sim::market::Tick& tick : model.Ticks(code, tradingDay)) {
        Veko::TickRecord record;
        record.Serial = tick.serial;
        const int date = sim::market::DateOfTime(tick.timeMs);
        const std::int64_t ofDay = ((tick.timeMs % sim::market::kDayMs) + sim::market::kDayMs) % sim::market::kDayMs;
        record.DateTime = Veko::Utility::VirDate(date / 10000, date / 100 % 100, date % 100,
                                                 static_cast<int>(ofDay / 3600000), static_cast<int>(ofDay / 60000 % 60),
                                                 static_cast<int>(ofDay / 1000 % 60));
        record.DateTime.Millisecond = static_cast<int>(ofDay % 1000);
        record.Now = tick.price;
        record.Amount = static_cast<double>(tick.openInterest);
        record.Volume = static_cast<double>(tick.volume);
        record.TradeDirect = tick.buyVolume > bought ? 1 : 2;
        bought = tick.buyVolume;
        records.push_back(record);
    }
    return records;
}

// A trading day of au2702 with a night session (to 02:30).
inline constexpr int AuDay = 20261217;

inline void SetTickTestDpi(int dpi)
{
    static int current = 96;
    current = dpi;
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        x = y = current;
        return true;
    });
}

inline constexpr COLORREF Background = RGB(0, 0, 0);
inline constexpr COLORREF Separator = RGB(200, 0, 0);
inline constexpr COLORREF AxisLine = RGB(0, 90, 160);
inline constexpr COLORREF PriceUp = RGB(255, 60, 60);
inline constexpr COLORREF PriceDown = RGB(0, 220, 0);

// The stage, with the theme of the background, before the UI property manager is first made;
// the axis-number font is DejaVu Sans as made at 96 DPI.
inline chartstest::ChartStage& Stage()
{
    static chartstest::ChartStage* stage = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        SetTickTestDpi(96);
        auto* made = new chartstest::ChartStage(chartstest::FolderWorld {});
        made->Color(L"背景色", Background);
        made->Color(L"分隔线颜色", Separator);
        made->Color(L"坐标线颜色", AxisLine);
        made->Color(L"价格涨颜色", PriceUp);
        made->Color(L"价格跌颜色", PriceDown);
        made->Font(L"坐标数字字体", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        return made;
    }();
    return stage->Current();
}

// A memory picture of a given size with a selected bitmap.
class Picture {
public:
    Picture(int width, int height) : width(width), height(height)
    {
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(HWND(), screen);
        m_old = SelectObject(dc, m_bitmap);
        Fill(RGB(1, 2, 3));
    }
    ~Picture()
    {
        SelectObject(dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(dc);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    void Fill(COLORREF color)
    {
        HBRUSH brush = CreateSolidBrush(color);
        RECT all { 0, 0, width, height };
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // 0xAARRGGBB, row by row, as the golden comparison reads them.
    std::vector<std::uint32_t> Argb() const
    {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                pixels.push_back(0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
                                 GetBValue(c));
            }
        return pixels;
    }

    int width, height;
    HDC dc;

private:
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

}  // namespace tick_world

#pragma GCC diagnostic pop
