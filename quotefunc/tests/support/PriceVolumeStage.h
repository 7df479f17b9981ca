// The price-volume distribution over the real quote data of the process, on the tick detail's
// stage: besides its "Tick" series, fixture agents serve a "PriceVolumeDistribution" series
// per instrument from what the test sets, and the day's ticks are put in the series cache with
// their "HisTickCount".
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "controls/CustomGrid.h"
#include "series/HisDataCache.h"
#include "support/TickDetailStage.h"
#include "ticks/DCPriceVolumeDetail.h"

namespace pricevolumestage {

using namespace tickdetailstage;
using Veko::PVEntry;

// up goes to BuyVolume and down to SellVolume, bid and ask to the value fields, which stay 0 when
// left out.
inline PVEntry Level(int price, double up, double down, double bid = 0, double ask = 0)
{
    PVEntry level;
    level.Price = price;
    level.BuyVolume = up;
    level.SellVolume = down;
    level.BidValue = bid;
    level.AskValue = ask;
    return level;
}

// The distributions the fixture agents serve, by instrument code.
struct LevelStore {
    // Held for every access to the two maps, by the agents as well as by the stage, so neither
    // sees a half-replaced series.
    std::mutex lock;
    std::map<std::wstring, std::vector<PVEntry>> series;
    std::map<std::wstring, int> inits;

    // One store for the whole process: it outlives each stage, which is why the stage's
    // constructor clears it.
    static LevelStore& Instance()
    {
        static LevelStore store;
        return store;
    }
};

// Reads the store afresh at each call and keeps no copy of its own. Levels are found by code
// alone, so the same code in two markets shares one distribution.
class FixtureLevelAgent : public Veko::DataAgent {
public:
    explicit FixtureLevelAgent(const Veko::DataKey& key) : DataAgent(key) {}

    // The resize makes out exactly as long as the levels held, whatever it contained before; a
    // code without levels gets an empty entry from operator[] and so 0 bytes.
    void GetData(std::vector<std::uint8_t>& out) override
    {
        std::lock_guard guard(Store().lock);
        const auto& levels = Store().series[key.Stock.VKCode];
        out.resize(levels.size() * PVEntry::Size);
        for (std::size_t i = 0; i < levels.size(); ++i) levels[i].Encode(out.data() + i * PVEntry::Size);
    }
    int GetCount() override
    {
        std::lock_guard guard(Store().lock);
        return static_cast<int>(Store().series[key.Stock.VKCode].size());
    }
    // total reports all levels held, even when the buffer takes fewer, so the caller can tell a
    // short copy from a full one.
    std::size_t CopyNewest(void* buf, std::size_t len, std::size_t, std::size_t& total) override
    {
        std::lock_guard guard(Store().lock);
        const auto& levels = Store().series[key.Stock.VKCode];
        total = levels.size();
        return Veko::EncodeNewestRecords(levels, buf, len);
    }
    // Loads nothing, only leaves a count for LevelInits to read.
    void Init() override
    {
        std::lock_guard guard(Store().lock);
        ++Store().inits[key.Stock.VKCode];
    }
    bool LoadHistory() override { return false; }
    void OnQuote(const void*) override {}
    bool OnRequestData(const Veko::DataKey&) override { return false; }
    void Reinit() override {}

private:
    static LevelStore& Store() { return LevelStore::Instance(); }
};

class PriceVolumeStage : public TickDetailStage {
public:
    explicit PriceVolumeStage(int dpi = 96) : TickDetailStage(dpi)
    {
        // The factory answers for the ticks too, so they keep their agent while the levels get
        // theirs; a key of another type gets an empty handle.
        Veko::DataAgentMgr::Instance()->SetAgentFactory([](const Veko::DataKey& key) -> Veko::DataAgentMgr::AgentHandle {
            if (key.IsTick()) return Veko::DataAgentMgr::AgentHandle(new FixtureTickAgent(key));
            if (key.DataType == L"PriceVolumeDistribution")
                return Veko::DataAgentMgr::AgentHandle(new FixtureLevelAgent(key));
            return {};
        });
        {
            // Drops levels and counts of an earlier test; the inner block frees the lock before
            // the rest of the constructor runs.
            std::lock_guard guard(LevelStore::Instance().lock);
            LevelStore::Instance().series.clear();
            LevelStore::Instance().inits.clear();
        }
        zrfunc::QuoteThemeValues& theme = zrfunc::QuoteTheme;
        theme.volumeAmountText = VolumeText;
        theme.volumeRatioSpeed = Largest;
        theme.divider = Divider;
        window->SetType(L"PriceVolumeDetail");
    }
    ~PriceVolumeStage() override
    {
        // The display goes before its cached ticks do. The loops then drop all 3 * 2 = 6 pairs of
        // code and market, whichever the test used; ticks cached under another code would stay in
        // the process-wide cache.
        pv.reset();
        for (const wchar_t* code : { L"rb2705", L"au2702", L"600000" })
            for (const int market : { 1000, 2000 }) Veko::HisDataCache::Instance().DropSeries(TickKey(market, code), true);
    }

    static constexpr COLORREF VolumeText = RGB(220, 220, 0);
    static constexpr COLORREF Largest = RGB(255, 0, 255);
    static constexpr COLORREF Divider = RGB(90, 90, 90);

    static Veko::DataKey TickKey(int market, const std::wstring& code)
    {
        Veko::DataKey key;
        key.Stock = Veko::STKPTR(market, code);
        key.DataType = L"Tick";
        return key;
    }
    // Replaces the code's whole distribution. Nothing is sent from here: the new levels are met
    // when an agent is next read.
    void SetLevels(const std::wstring& code, std::vector<PVEntry> levels)
    {
        std::lock_guard guard(LevelStore::Instance().lock);
        LevelStore::Instance().series[code] = std::move(levels);
    }
    int LevelInits(const std::wstring& code)
    {
        std::lock_guard guard(LevelStore::Instance().lock);
        return LevelStore::Instance().inits[code];
    }
    // The day's ticks in the cache, of a day of `dayTicks` ticks.
    void SetCachedTicks(int market, const std::wstring& code, const std::vector<TickRecord>& ticks, int dayTicks)
    {
        // dayTicks is stored apart from the ticks themselves: 3 cached ticks with a dayTicks of 10
        // make a day that is only partly in the cache.
        const Veko::DataKey key = TickKey(market, code);
        Veko::HisDataCache::Instance().ReplaceSeries(key, Veko::EncodeRecords(ticks));
        Json::Value info(Json::objectValue);
        info[L"HisTickCount"] = dayTicks;
        Veko::HisDataCache::Instance().SetSeriesInfo(key, info);
    }
    void SetStartAmount(int market, const std::wstring& code, double amount)
    {
        // A null quote is skipped, and the unlock belongs only to a lock that gave one.
        if (Veko::DynItemData* quote = quotes.service->LockQuote(Veko::STKPTR(market, code))) {
            quote->LastAmount = amount;
            quotes.service->UnlockQuote(Veko::STKPTR(market, code));
        }
    }
    // The display over the desktop at (0, 0) - (width, height), showing `code` of `market`.
    zrfunc::CDCPriceVolumeDetail& ShowLevels(int market, const std::wstring& code, int width = 600, int height = 400)
    {
        // The size counts at the first call alone; later ones keep the display and its rectangle
        // and just change the instrument.
        if (!pv) {
            pv = std::make_unique<zrfunc::CDCPriceVolumeDetail>(Handle<Veko::Interface::ContentWindowI>(window.get()),
                                                                desktop->GetSafeHwnd());
            pv->SetRect(0, 0, width, height);
        }
        EXPECT_TRUE(pv->ChangeStock(Veko::STKPTR(market, code)));
        hl::PumpUntilIdle();
        return *pv;
    }
    // The 11026 code blocks that reached the content window.
    std::vector<std::vector<std::int32_t>> Notices() const
    {
        std::vector<std::vector<std::int32_t>> found;
        for (const auto& got : window->received)
            if (got.message == zrfunc::DetailNoticeMsg) found.push_back(got.words);
        return found;
    }

    std::unique_ptr<zrfunc::CDCPriceVolumeDetail> pv;
};

}  // namespace pricevolumestage
