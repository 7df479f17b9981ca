// The K-line list's tests: a quote data service that answers fixture bars, the instrument's
// item and group and its product information, and a "KLineF1Chart" window made by the
// component's provider on a page desktop, over the frame kit's platform services.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "controls/CustomGrid.h"
#include "klinelist/DCKLineF1.h"
#include "klinelist/WKLineF1.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"
#include "shell/ZRFuncCW.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "support/ZRFuncStage.h"
#include "support/base_data_service.h"

namespace klineliststage {

namespace hl = platform::headless;
using Veko::KLineBar;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// Everything it answers comes from the public members below, so a test changes what the list reads
// by assigning to them. The change shows at the next read, with no notice sent from here.
class FixtureQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    // Works in two steps: a call with a null buffer reports the size, a call with a buffer copies
    // as many whole records as fit. With 5 bars and room for 3, bars 2 to 4 are copied oldest
    // first, the count says 3 and the result is still 5 * Size.
    std::int32_t GetSeriesData(const Veko::DataKey& key, void* buf, std::int32_t len, std::int32_t* count) override
    {
        ++seriesReads;
        const auto found = series.find(key);
        // Named so that both arms of the conditional are lvalues: the stored bars are not copied,
        // and an unknown key reads as 0 bars.
        const std::vector<KLineBar> none;
        const std::vector<KLineBar>& bars = found == series.end() ? none : found->second;
        int total = static_cast<int>(bars.size());
        // A series that lost bars between the count and the copy.
        if (buf && shrinkBeforeCopy > 0) total = std::max(0, total - shrinkBeforeCopy);
        // For 5 bars and a shrink of 2 the size query still says 5 while the copy sees 3. The lost
        // ones are the newest, as the copy counts back from the reduced total.
        int reported = total;
        if (buf) {
            const int fit = std::min(total, len / static_cast<int>(KLineBar::Size));
            // The newest records, as the data service copies them.
            for (int i = 0; i < fit; ++i)
                bars[total - fit + i].Encode(static_cast<std::uint8_t*>(buf) + std::size_t(i) * KLineBar::Size);
            reported = fit;
        }
        if (count) *count = reported;
        return total * static_cast<int>(KLineBar::Size);
    }
    // Hands out a fresh copy, so later edits of the member do not reach data a caller already
    // holds. The market and the code both have to match, or the result is null.
    std::shared_ptr<Veko::BaseItemData> GetItemData(const STKPTR& key) override
    {
        if (!item || key.MarketID != item->MarketID || Veko::CompareStockCode(key.VKCode, item->VKCode) != 0) return {};
        return std::make_shared<Veko::BaseItemData>(*item);
    }
    Veko::MarketGroup GetGroup(std::int32_t, std::int32_t) override
    {
        Veko::MarketGroup group;
        group.Flag = groupKind;
        return group;
    }
    // The key's instrument is not looked at: the same product information answers for all of them.
    Json::Value GetExtData(const Veko::DataKey& key, bool) override
    {
        return key.DataType == L"ProductInfo" ? productInfo : Json::Value();
    }

    std::map<Veko::DataKey, std::vector<KLineBar>> series;
    std::shared_ptr<Veko::BaseItemData> item;
    int groupKind { 120 };
    Json::Value productInfo;
    // Stays in force for each copy until the test sets it back to 0; a value above the bar count
    // leaves an empty series.
    int shrinkBeforeCopy { 0 };
    int seriesReads { 0 };
};

inline KLineBar Bar(VirDate at, int open, int high, int low, int close, double volume = 0, double interest = 0,
                    double turnover = 0)
{
    KLineBar bar;
    bar.DateTime = at;
    bar.Open = open;
    bar.High = high;
    bar.Low = low;
    bar.Close = close;
    bar.Volume = volume;
    bar.Amount = interest;
    bar.TurnOver = turnover;
    return bar;
}

inline Veko::DataKey KeyOf(const STKPTR& stock, const std::wstring& cycle, const std::wstring& param = {})
{
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = cycle;
    key.Param = param;
    return key;
}

class KLineListStage : public zrfunctest::ZRFuncStage {
protected:
    // Theme and services are in place before a test can make a window. The item's market and code
    // equal those of rb, without which GetItemData would answer null for it.
    explicit KLineListStage(int dpi = 96) : ZRFuncStage(dpi)
    {
        // The column widths follow the screen this test set.
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::QuoteThemeValues& theme = zrfunc::QuoteTheme;
        theme.background = RGB(10, 10, 10);
        theme.selectedRowBackground = RGB(40, 40, 90);
        theme.headerText = RGB(200, 200, 200);
        theme.priceRise = RGB(230, 40, 40);
        theme.priceFall = RGB(40, 200, 40);
        theme.priceFlat = RGB(220, 220, 220);
        quotes->item = std::make_shared<Veko::BaseItemData>();
        quotes->item->MarketID = 2000;
        quotes->item->VKCode = L"rb2705";
        quotes->item->PriceRate = 1;
        quotes->item->Deci = 0;
        stage.registry->RegisterAPI(quotes);
        stage.registry->RegisterAPI(subscriptions);
        MakeDesktop();
        persistentId = SaveJsonDataUnit(Json::Value(Json::objectValue));
        transientId = SaveJsonDataUnit(Json::Value(Json::objectValue));
    }
    // Windows go first, while the services they were made with are still registered; the pump then
    // drains what is left in the queue before the services are taken away.
    ~KLineListStage() override
    {
        for (auto& made : windows)
            if (made) made->PreDestroy({});
        windows.clear();
        hl::PumpUntilIdle();
        stage.registry->UnregisterAPI(subscriptions);
        stage.registry->UnregisterAPI(quotes);
        zrfunc::ResetThemeValuesForTesting();
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }

    // The persistent data of the window made next.
    void SetData(const Json::Value& data) { Unit(persistentId)->SetData(data); }
    Json::Value Data() { return Unit(persistentId)->GetData(); }
    static Handle<Veko::Utility::JsonDataUnit> Unit(const std::wstring& id)
    {
        return Handle<Veko::Utility::JsonDataUnit>::DynamicCast(GetContainer()->GetService(id));
    }

    // Without a page the window gets no PageHwnd and is not moved. A height of 0 stands for 30
    // data rows: at a row height of 22 that is 31 * 22 = 682. The pointer is borrowed from
    // windows; null means that nothing was made or that it is of another type.
    zrfunc::CWKLineF1* Make(bool withPage = true, int width = 600, int height = 0)
    {
        Veko::Interface::ContentWindowParams params { { L"PersistentDataID", persistentId },
                                                      { L"TransientDataID", transientId } };
        if (withPage) params[L"PageHwnd"] = std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd()));
        const auto window = provider->CreateContentWindow(L"KLineF1Chart", params);
        if (!window) return nullptr;
        // Kept before the cast, so that a window of another type is still given its PreDestroy by
        // the destructor.
        windows.push_back(window);
        auto* made = dynamic_cast<zrfunc::CWKLineF1*>(window.get());
        if (made && withPage) made->Move(0, 0, width, height > 0 ? height : RowsHeight(30));
        hl::PumpUntilIdle();
        return made;
    }
    // A grid height that holds a title row and `rows` data rows.
    int RowsHeight(int rows) const { return (rows + 1) * MeasuredRowHeight(); }
    // No font is selected into the DC, so the digit is measured in the one the DC comes with: 16
    // pixels of text give a row of 22.
    int MeasuredRowHeight() const
    {
        const HDC dc = ::GetDC(desktop->GetSafeHwnd());
        SIZE size {};
        ::GetTextExtentPoint32W(dc, L"8", 1, &size);
        ::ReleaseDC(desktop->GetSafeHwnd(), dc);
        return size.cy + 6;
    }
    static Json::Value Command(const wchar_t* function)
    {
        Json::Value command(Json::objectValue);
        command[L"Function"] = function;
        return command;
    }
    static int ActiveRow(zrfunc::CDCKLineF1& list)
    {
        int row = 0, col = 0;
        list.grid->GetActiveCell(row, col);
        return row;
    }
    // Counts over the whole log as it stands; a test of one change compares the count before and
    // after it.
    int CycleNotices() const
    {
        int count = 0;
        for (const auto& message : stage.kit.normal->log) count += message.msgId == zrfunc::KLineF1CycleChangedMsg ? 1 : 0;
        return count;
    }

    const STKPTR rb { 2000, L"rb2705" };
    Handle<FixtureQuotes> quotes { new FixtureQuotes };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    std::vector<Handle<Veko::Interface::ContentWindowI>> windows;
    std::wstring persistentId;
    std::wstring transientId;
};

}  // namespace klineliststage
