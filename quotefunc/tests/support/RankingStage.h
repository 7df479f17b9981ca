// The hot rankings over the real quote data of the process: the base quote data and advanced
// data services over fixture markets and instruments, a recording quote subscription service
// that answers every field request with a fresh key ("K1", "K2", ...), a time service whose
// trading day the test sets, and a content window on a page desktop that records the notices
// posted to it. The process-wide scope cache starts and ends empty.
#pragma once

#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "advance/AdvanceDataSvc.h"
#include "rankings/HotRankingEngine.h"
#include "rankings/RankingScopeCache.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/QuoteExtBlock.h"
#include "shell/QuoteOptions.h"
#include "support/QuoteDataStage.h"
#include "support/ZRFuncStage.h"
#include "testing/RecordingQuoteSubscribeSvc.h"

namespace rankingstage {

using zrfunctest::Handle;
using Veko::Utility::VirDate;
namespace hl = platform::headless;

struct FieldRequest {
    std::set<Veko::STKPTR> stocks;
    std::wstring block;
    std::vector<std::wstring> fields;
    std::wstring key;
};

class KeyedSubscribeSvc : public chartstest::RecordingQuoteSubscribeSvc {
public:
    std::wstring GetQuoteFields(const std::set<Veko::STKPTR>& stocks, const FieldNames& fields,
                                const Json::Value&) override
    {
        return Record({ stocks, {}, fields, {} });
    }
    std::wstring QueryStocksInfo(const std::wstring& block, const FieldNames& fields, const Json::Value&) override
    {
        return Record({ {}, block, fields, {} });
    }
    std::vector<FieldRequest> FieldRequests()
    {
        std::lock_guard guard(m_fieldLock);
        return m_fieldRequests;
    }

private:
    std::wstring Record(FieldRequest request)
    {
        std::lock_guard guard(m_fieldLock);
        request.key = L"K" + std::to_wstring(m_fieldRequests.size() + 1);
        m_fieldRequests.push_back(request);
        return request.key;
    }
    std::mutex m_fieldLock;
    std::vector<FieldRequest> m_fieldRequests;
};

// A trading day of `tradingMinutes`, at minute `minuteIndex` of it, or before its first period.
// With `night` its sessions run from 21:00 of the day before to 15:00 (39:00 in trading-day
// time), so the market time of 10:00 lies in them only once turned into trading-day time.
class DayTimeSvc : public frametest::ManualTimeSvc {
public:
    std::int32_t GetTradingMinutes(const Veko::STKPTR&) override { return tradingMinutes; }
    VirDate GetMarketTime(const Veko::STKPTR&) override { return VirDate(2026, 12, 17, 10, 0, 0); }
    bool CrossesMidnight(const Veko::STKPTR&) override { return night; }
    std::int32_t GetFridayExtension(const Veko::STKPTR&) override { return night ? 21 * 60 : -1; }
    std::int32_t GetMarketEndMinutes(const Veko::STKPTR&) override { return night ? 39 * 60 : 0; }
    bool IsBeforeOpen(const Veko::STKPTR&, const VirDate& time) override
    {
        return beforeOpen || (night && time.Hour < 21);
    }
    std::int32_t GetMinuteIndex(const VirDate&, const Veko::STKPTR&) override { return minuteIndex; }

    int tradingMinutes { 240 };
    int minuteIndex { 59 };
    bool beforeOpen { false };
    bool night { false };
};

class RankingStage : public zrfunctest::ZRFuncStage {
public:
    explicit RankingStage(int dpi = 96) : ZRFuncStage(dpi)
    {
        zrfunc::ClearScopeCache();
        for (const auto& service : { Handle<Veko::Kernel::ServiceInterface>(advance.get()),
                                     Handle<Veko::Kernel::ServiceInterface>(subscriptions.get()),
                                     Handle<Veko::Kernel::ServiceInterface>(time.get()) })
            stage.registry->RegisterAPI(service);
        zrfunc::PriceChangeMode = 1;
        window->SetType(L"HotSortWindow");
        window->Attach();
        MakeDesktop().MoveWindow(0, 0, 640, 480);
        hl::PumpUntilIdle();
    }
    ~RankingStage() override
    {
        window->Detach();
        for (const auto& service : { Handle<Veko::Kernel::ServiceInterface>(time.get()),
                                     Handle<Veko::Kernel::ServiceInterface>(subscriptions.get()),
                                     Handle<Veko::Kernel::ServiceInterface>(advance.get()) })
            stage.registry->UnregisterAPI(service);
        zrfunc::ClearScopeCache();
        zrfunc::ResetQuoteOptionsForTesting();
    }

    void SetJPath(const std::wstring& name, const Json::Value& value)
    {
        stage.kit.container->SetJPathValue(L"jpath://KRLP/Veko/Quote/Common/MarketCollections/" + name, value);
    }
    void AddMarket(int marketId, int status = 1)
    {
        quotes.AddMarket(marketId, L"M" + std::to_wstring(marketId));
        Veko::BaseMarketData market;
        market.MarketID = marketId;
        market.Name = market.Code = L"M" + std::to_wstring(marketId);
        market.Status = status;
        quotes.service->SetMarketData(market);
    }
    // An instrument with its price rate and decimals; `quote` as it is stored.
    Veko::STKPTR AddItem(int marketId, const std::wstring& code, const std::wstring& name, const Veko::DynItemData& quote,
                         int rate = 1, int deci = 0)
    {
        Veko::BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.BRCode = code;
        item.Name = name;
        item.PriceRate = rate;
        item.Deci = deci;
        quotes.AddItem(item, quote);
        return Veko::STKPTR(marketId, code);
    }
    void SetExtBlock(const Veko::STKPTR& stock, float fiveMinUp, double avg5Volume)
    {
        Veko::QuoteExtBlock ext;
        ext.FiveMinUp = fiveMinUp;
        ext.Avg5Volume = avg5Volume;
        void* block = quotes.service->LockItemBlock(2, stock);
        ASSERT_NE(block, nullptr);
        std::memcpy(block, &ext, sizeof(ext));
        quotes.service->UnlockItemBlock(2, stock);
    }
    void SetBlock(const std::wstring& id, const std::vector<Veko::STKPTR>& stocks)
    {
        quotes.service->GetOrCreateBlock(id)->SetStocks(stocks);
    }
    // An entry as a built list holds it: the stored quote block and item record.
    zrfunc::HotRankEntry EntryOf(const Veko::STKPTR& stock)
    {
        zrfunc::HotRankEntry entry;
        entry.Stock = stock;
        entry.Item = quotes.service->GetItemData(stock);
        quotes.service->CopyQuote(stock, &entry.Quote, sizeof(entry.Quote));
        return entry;
    }
    std::unique_ptr<zrfunc::HotRankingEngine> MakeEngine()
    {
        auto engine = std::make_unique<zrfunc::HotRankingEngine>();
        engine->SetNotifyTarget(desktop->GetSafeHwnd(), Handle<Veko::Interface::ContentWindowI>(window.get()));
        return engine;
    }
    // The notices that reached the content window since the last call, as {code, data}.
    std::vector<std::pair<int, int>> Notices()
    {
        hl::PumpUntilIdle();
        std::vector<std::pair<int, int>> notices;
        for (const zrfunctest::ReceivedMsg& got : window->received)
            if (got.message == zrfunc::HotRankingNoticeMsg && got.words.size() == 3)
                notices.emplace_back(got.words[0], got.words[1]);
        window->received.clear();
        return notices;
    }
    static std::vector<std::wstring> Codes(const std::vector<zrfunc::HotRankEntry>& entries)
    {
        std::vector<std::wstring> codes;
        for (const zrfunc::HotRankEntry& entry : entries) codes.push_back(entry.Stock.VKCode);
        return codes;
    }

    zrfunctest::QuoteDataStage quotes { stage };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<KeyedSubscribeSvc> subscriptions { new KeyedSubscribeSvc };
    Handle<DayTimeSvc> time { new DayTimeSvc };
    Handle<zrfunctest::RecordingContentWindow> window { new zrfunctest::RecordingContentWindow };
};

// A quote block with the given day figures.
inline Veko::DynItemData Quote(int now, double volume = 0, double amount = 0)
{
    Veko::DynItemData quote;
    quote.Now = now;
    quote.LastClose = quote.LastClear = now;
    quote.Volume = volume;
    quote.Amount = amount;
    return quote;
}

}  // namespace rankingstage
