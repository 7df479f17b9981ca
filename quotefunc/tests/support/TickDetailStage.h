// The tick detail display over the real quote data of the process: the base quote data and
// advanced data services over fixture instruments, the real quote subscription service (whose
// RequestData calls are recorded), a time service that shows the Beijing clock one hour ahead
// of the exchange's, and "Tick" series served by fixture agents from what the test sets. The
// display draws into a page desktop and posts to it for a content window that records what
// reaches its OnMsg.
//
// Instruments of market 2000 (group 0, kind 100): "rb2705" (rate 1, 0 decimals, previous
// settlement 3000) and "au2702" (rate 100, 2 decimals, previous settlement 300000); of market
// 1000 (group 1, kind 0): "600000".
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "advance/AdvanceDataSvc.h"
#include "agents/DataAgent.h"
#include "agents/DataAgentMgr.h"
#include "platform/format.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/SeriesRecords.h"
#include "shell/CMsg.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "support/QuoteDataStage.h"
#include "support/ZRFuncStage.h"
#include "ticks/DCTransactionDetail.h"

namespace tickdetailstage {

using Veko::TickRecord;
using Veko::Utility::VirDate;
using zrfunctest::Handle;
namespace hl = platform::headless;

// The theme colours the tests tell apart.
inline constexpr COLORREF Background = RGB(16, 20, 24);
inline constexpr COLORREF Text = RGB(200, 200, 200);
inline constexpr COLORREF Rise = RGB(255, 0, 0);
inline constexpr COLORREF Fall = RGB(0, 255, 0);
inline constexpr COLORREF Flat = RGB(0, 0, 255);

// A tick with the day's running volume `cumulative` and the position total `amount`.
inline TickRecord Tick(int serial, int now, double cumulative, double amount = 1000, int direct = 1, int hour = 10,
                       int minute = 0, int second = 0)
{
    // The date equals the one AddMarket sets as market time, with 10:00 falling before that
    // clock's 10:30.
    TickRecord tick;
    tick.Serial = serial;
    tick.DateTime = VirDate(2026, 12, 17, hour, minute, second);
    tick.Now = now;
    tick.Volume = cumulative;
    tick.Amount = amount;
    tick.TradeDirect = direct;
    return tick;
}

// Serials first .. first + n - 1, one lot each, a second apart from 10:00:00.
inline std::vector<TickRecord> TickRun(int first, int n, int now = 3000)
{
    // Time and volume follow from the serial, not from the position in the run: serial 0 is
    // 10:00:00 with volume 1, and serial 3661 is 11:01:01 with volume 3662. Runs that continue one
    // another therefore join up. Serials from 50400 on would pass hour 23.
    std::vector<TickRecord> ticks;
    for (int i = 0; i < n; ++i)
        ticks.push_back(Tick(first + i, now, first + i + 1, 1000, 1, 10 + (first + i) / 3600, (first + i) / 60 % 60,
                             (first + i) % 60));
    return ticks;
}

// The "Tick" series the fixture agents serve, by instrument code.
struct TickSeriesStore {
    // Guards both maps; the agents and the stage's helpers take it for each access. It is not
    // recursive, so no holder may call something that reads the store again.
    std::mutex lock;
    // Keyed by code alone, so equal codes in two markets would share one series.
    std::map<std::wstring, std::vector<TickRecord>> series;
    std::map<std::wstring, int> inits;

    // The store lives as long as the process, which is why the stage constructor empties it.
    static TickSeriesStore& Instance()
    {
        static TickSeriesStore store;
        return store;
    }
};

// Keeps no ticks itself: each read goes to the store under its lock, so what SetTicks puts there
// shows at the next read, even for agents that already exist. Reading an unknown code creates an
// empty series.
class FixtureTickAgent : public Veko::DataAgent {
public:
    explicit FixtureTickAgent(const Veko::DataKey& key) : DataAgent(key) {}

    void GetData(std::vector<std::uint8_t>& out) override
    {
        std::lock_guard guard(Store().lock);
        Veko::CopyRecords(Store().series[key.Stock.VKCode], out);
    }
    int GetCount() override
    {
        std::lock_guard guard(Store().lock);
        return static_cast<int>(Store().series[key.Stock.VKCode].size());
    }
    std::size_t CopyNewest(void* buf, std::size_t len, std::size_t, std::size_t& total) override
    {
        std::lock_guard guard(Store().lock);
        const auto& ticks = Store().series[key.Stock.VKCode];
        // The full length of the series, set apart from the return value, which comes from the
        // copy into a buffer of `len` bytes.
        total = ticks.size();
        return Veko::CopyNewestRecords(ticks, buf, len);
    }
    void Init() override
    {
        std::lock_guard guard(Store().lock);
        // Init loads nothing and only counts, which Inits reads back.
        ++Store().inits[key.Stock.VKCode];
    }
    bool LoadHistory() override { return false; }
    // Pushed quotes do not extend the series; a test changes it through SetTicks.
    void OnQuote(const void*) override {}
    bool OnRequestData(const Veko::DataKey&) override { return false; }
    void Reinit() override {}

private:
    static TickSeriesStore& Store() { return TickSeriesStore::Instance(); }
};

// The real service; its RequestData calls are recorded instead of sent.
class RequestRecorder : public Veko::QuoteSubscribeSvc {
public:
    struct Request {
        Veko::DataKey key;
        Json::Value options;
    };
    // Calls of every key type are kept, in call order, and 0 is answered each time; TickRequests
    // picks out the tick ones.
    std::int32_t RequestData(const Veko::DataKey& key, const Json::Value& options) override
    {
        requests.push_back({ key, options });
        return 0;
    }
    std::vector<Request> requests;
};

// Beijing time is the exchange's plus (8 - zone) hours.
class ZoneTimeSvc : public frametest::ManualTimeSvc {
public:
    // From zone 7 to zone 8, 10:00 becomes 11:00; equal zones leave the time unchanged but still
    // count as a conversion. Only the hour is altered, so fixture times need to stay within the
    // day after the shift.
    VirDate ConvertMarketTime(const Veko::STKPTR&, const VirDate& time, std::int32_t from, std::int32_t to, bool) override
    {
        ++conversions;
        VirDate shifted = time;
        shifted.Hour += to - from;
        return shifted;
    }
    int conversions { 0 };
};

class TickDetailStage : public zrfunctest::ZRFuncStage {
public:
    // Process-wide state from an earlier stage is replaced first, then markets, items and services
    // are set up, and the desktop comes last.
    explicit TickDetailStage(int dpi = 96) : ZRFuncStage(dpi)
    {
        // Has to precede SetAgentFactory, since the factory is set on the instance that this call
        // would discard.
        Veko::DataAgentMgr::Destroy();
        Veko::DataAgentMgr::Instance()->SetAgentFactory([](const Veko::DataKey& key) -> Veko::DataAgentMgr::AgentHandle {
            // Only tick keys get an agent; other series get an empty handle.
            if (!key.IsTick()) return {};
            return Veko::DataAgentMgr::AgentHandle(new FixtureTickAgent(key));
        });
        {
            // The inner block releases the lock before the setup goes on, as agents lock the same
            // mutex.
            std::lock_guard guard(TickSeriesStore::Instance().lock);
            TickSeriesStore::Instance().series.clear();
            TickSeriesStore::Instance().inits.clear();
        }
        AddMarket(2000, L"上期所", 8, 100);
        AddMarket(1000, L"上证所", 8, 0);
        // The group has to be the one AddMarket made for the market: 0 for kind 100, 1 for kind 0.
        AddItem(2000, L"rb2705", L"螺纹2705", 1, 0, 3000, 0);
        AddItem(2000, L"au2702", L"黄金2702", 100, 2, 300000, 0);
        AddItem(1000, L"600000", L"浦发银行", 100, 2, 1000, 1);
        for (const auto& service : { Handle<Veko::Kernel::ServiceInterface>(advance.get()),
                                     Handle<Veko::Kernel::ServiceInterface>(subscriptions.get()),
                                     Handle<Veko::Kernel::ServiceInterface>(time.get()),
                                     Handle<Veko::Kernel::ServiceInterface>(behaviour.get()) })
            stage.registry->RegisterAPI(service);
        // The reset comes before the assignments, because afterwards it would wipe the fixture
        // colours and fonts.
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::QuoteThemeValues& theme = zrfunc::QuoteTheme;
        theme.background = Background;
        theme.text = Text;
        theme.priceRise = Rise;
        theme.priceFall = Fall;
        theme.priceFlat = Flat;
        for (LOGFONTW* font : { &theme.commonFontDesc, &theme.numberFontDesc, &theme.headerFontDesc }) {
            *font = LOGFONTW {};
            // A negative height asks for character height in pixels: -12 at 96 DPI, -18 at 144.
            // Multiplying before dividing keeps the fraction of the DPI ratio.
            font->lfHeight = -12 * dpi / 96;
            // Copying at most LF_FACESIZE - 1 characters into the zeroed structure leaves the name
            // terminated.
            std::wcsncpy(font->lfFaceName, L"宋体", LF_FACESIZE - 1);
        }
        // These options are global, so a test that needs other values sets them after constructing
        // the stage.
        zrfunc::PriceChangeMode = 1;
        zrfunc::UseSystemTimeZone = false;
        window->SetType(L"TransactionDetail");
        window->Attach();
        // Both data units start as empty objects; SetActiveStock later writes into the persistent
        // one.
        window->SetPersistentDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
        window->SetTransientDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
        MakeDesktop().MoveWindow(0, 0, 640, 480);
        hl::PumpUntilIdle();
    }
    // The display goes first, while the window it holds, the desktop and the services still exist.
    // Services are unregistered in reverse order, and the agents and global values are dropped
    // after that.
    ~TickDetailStage() override
    {
        display.reset();
        window->Detach();
        for (const auto& service : { Handle<Veko::Kernel::ServiceInterface>(behaviour.get()),
                                     Handle<Veko::Kernel::ServiceInterface>(time.get()),
                                     Handle<Veko::Kernel::ServiceInterface>(subscriptions.get()),
                                     Handle<Veko::Kernel::ServiceInterface>(advance.get()) })
            stage.registry->UnregisterAPI(service);
        Veko::DataAgentMgr::Destroy();
        zrfunc::CMsg::GetInstance()->ResetForTesting();
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::ResetQuoteOptionsForTesting();
    }

    void AddMarket(int marketId, const std::wstring& name, int zone, int kind)
    {
        quotes.AddMarket(marketId, name);
        Veko::BaseMarketData market;
        market.MarketID = marketId;
        market.Name = name;
        market.Code = name;
        market.TimeZone = zone;
        quotes.service->SetMarketData(market);
        quotes.service->SetMarketTime(marketId, VirDate(2026, 12, 17, 10, 30, 0));
        Veko::MarketGroup group;
        group.Flag = kind;
        // Kind 0 goes to group 1 and any other kind to group 0; AddItem callers must pass the
        // matching id.
        quotes.service->SetGroup(marketId, kind == 0 ? 1 : 0, group);
    }
    void AddItem(int marketId, const std::wstring& code, const std::wstring& name, int rate, int deci, int settlement,
                 int groupId)
    {
        Veko::BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.BRCode = code;
        item.Name = name;
        item.PriceRate = rate;
        item.Deci = deci;
        item.VolShowUnit = 1;
        item.GroupID = groupId;
        Veko::DynItemData quote;
        // Last price and previous settlement start equal, so an instrument begins unchanged on the
        // day. Both are in price units: 300000 at rate 100 is 3000.00.
        quote.LastClear = settlement;
        quote.Now = settlement;
        quotes.AddItem(item, quote);
    }
    // Replaces the whole series and notifies nobody; the display learns of it only when something
    // makes it read again.
    void SetTicks(const std::wstring& code, std::vector<TickRecord> ticks)
    {
        std::lock_guard guard(TickSeriesStore::Instance().lock);
        TickSeriesStore::Instance().series[code] = std::move(ticks);
    }
    // Counts since this stage was constructed; a code never initialised gives 0.
    int Inits(const std::wstring& code)
    {
        std::lock_guard guard(TickSeriesStore::Instance().lock);
        return TickSeriesStore::Instance().inits[code];
    }
    void SetActiveStock(const std::wstring& text)
    {
        // Starts from a new object, so other values in the persistent unit are dropped.
        Json::Value data(Json::objectValue);
        data[L"ActiveStock"] = text;
        window->GetPersistentDataUnit(0)->SetData(data);
    }
    // The display over the desktop, placed at (0, 0) - (width, height), showing the
    // instrument `code` of whichever market has it.
    zrfunc::CDCTransactionDetail& Show(const std::wstring& code, int width = 600, int height = 400)
    {
        // The display is made once; on later calls `width` and `height` have no effect and only
        // the instrument changes.
        if (!display) {
            display = std::make_unique<zrfunc::CDCTransactionDetail>(Handle<Veko::Interface::ContentWindowI>(window.get()),
                                                                     desktop->GetSafeHwnd());
            display->SetRect(0, 0, width, height);
        }
        // The first market holding the code wins. If none has it, nothing fails here and the
        // display keeps its former instrument, so the code must be one that was added.
        for (const int market : quotes.service->GetMarketIDs())
            if (quotes.service->GetItemData(Veko::STKPTR(market, code))) {
                EXPECT_TRUE(display->ChangeStock(Veko::STKPTR(market, code)));
                break;
            }
        // Lets posted messages arrive before the caller looks at the display.
        hl::PumpUntilIdle();
        return *display;
    }
    // The text of strip `group`, row `row` and column `column` of the list.
    std::wstring Cell(int group, int row, int column, COLORREF* colour = nullptr)
    {
        // Show has to come first, since `display` is null until then. The colour is always fetched
        // but handed out only when asked for.
        COLORREF c {};
        const std::wstring text = display->list.CellText(group, row, column, c);
        if (colour) *colour = c;
        return text;
    }
    // Returns copies, so requests made later do not appear in a list already taken.
    std::vector<RequestRecorder::Request> TickRequests() const
    {
        std::vector<RequestRecorder::Request> found;
        for (const auto& request : subscriptions->requests)
            if (request.key.IsTick()) found.push_back(request);
        return found;
    }
    std::wstring PageText() const
    {
        const auto texts = display->TitleTexts();
        // The page text is the fifth title text; a title with fewer gives an empty string instead
        // of reading past the end.
        return texts.size() > 4 ? texts[4] : std::wstring();
    }

    zrfunctest::QuoteDataStage quotes { stage };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<RequestRecorder> subscriptions { new RequestRecorder };
    Handle<ZoneTimeSvc> time { new ZoneTimeSvc };
    Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };
    Handle<zrfunctest::RecordingContentWindow> window { new zrfunctest::RecordingContentWindow };
    // Null until the first Show, and released by the destructor before anything it depends on.
    std::unique_ptr<zrfunc::CDCTransactionDetail> display;
};

}  // namespace tickdetailstage
