// Fakes for the quote and series answer parsers: a data service with quote and extension blocks
// per stock that records series information, merges and extended data, a subscription service
// that keeps copies of the pushed blocks and records, and a log service that records the
// order-latency trace. Bodies are written by the simulator's template writer from the shipped
// template file.
#pragma once

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/base_data_service.h"
#include "../support/service_stage.h"
#include "../support/shipped_templates.h"
#include "../support/subscribe_service.h"
#include "quotecom/dyn_package_parser.h"
#include "quotecom/template_parser.h"
#include "sdk/json/writer.h"
#include "simcodec/template_body_writer.h"

namespace quotetest {

using Bytes = std::vector<std::uint8_t>;
using Veko::DynItemData;
using Veko::Sim::FieldValues;

// Adds the real-time blocks to the base fake: kind 0 (the quote block) and kind 2 (the
// 48-byte extension block); kind 1 stays with the base.
class QuoteTableFake : public DataServiceFake {
public:
    using ExtBlock = std::array<std::uint8_t, 48>;
    using Key = std::pair<int, std::wstring>;

    std::map<Key, DynItemData> quotes;
    std::map<Key, ExtBlock> extBlocks;
    std::map<int, int> blockLocks;  // by kind, 3 for LockQuote
    std::map<int, int> blockUnlocks;
    std::vector<std::pair<Veko::DataKey, std::wstring>> seriesInfos;
    std::vector<std::pair<Veko::DataKey, Json::Value>> extRecords;
    std::vector<bool> extSaves;
    bool refuseBlocks { false };

    Veko::STKPTR& AddQuoteStock(int market, const std::wstring& code)
    {
        Veko::STKPTR& stock = AddStock(market, code);
        quotes[{ market, code }] = DynItemData();
        ExtBlock ext {};
        const std::int32_t size = 48;
        std::memcpy(ext.data(), &size, 4);
        extBlocks[{ market, code }] = ext;
        return stock;
    }

    DynItemData& Quote(int market, const std::wstring& code) { return quotes[{ market, code }]; }

    std::int32_t CopyQuote(const Veko::STKPTR& key, void* dst, std::uint32_t len) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        const auto it = quotes.find({ key.MarketID, key.VKCode });
        if (it == quotes.end() || len < sizeof(DynItemData)) return 0;
        std::memcpy(dst, static_cast<const void*>(&it->second), sizeof(DynItemData));
        return static_cast<std::int32_t>(sizeof(DynItemData));
    }
    DynItemData* LockQuote(const Veko::STKPTR& key) override
    {
        return static_cast<DynItemData*>(Lock(3, key));
    }
    void UnlockQuote(const Veko::STKPTR& key) override { Unlock(3, key); }
    void* LockItemBlock(std::int32_t kind, const Veko::STKPTR& key) override
    {
        return kind == 1 ? DataServiceFake::LockItemBlock(kind, key) : Lock(kind, key);
    }
    void UnlockItemBlock(std::int32_t kind, const Veko::STKPTR& key) override
    {
        if (kind == 1)
            DataServiceFake::UnlockItemBlock(kind, key);
        else
            Unlock(kind, key);
    }
    bool SetSeriesInfo(const Veko::DataKey& key, const std::wstring& info) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        seriesInfos.emplace_back(key, info);
        return true;
    }
    void SetExtDataRecord(const Veko::DataKey& key, Json::Value data, bool save) override
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        extRecords.emplace_back(key, data);
        extSaves.push_back(save);
    }

    // Every lock was released, kind by kind.
    bool Balanced() const
    {
        std::map<int, int> open;
        for (const auto& [kind, n] : blockLocks) open[kind] += n;
        for (const auto& [kind, n] : blockUnlocks) open[kind] -= n;
        for (const auto& [kind, n] : open)
            if (n != 0) return false;
        return true;
    }

private:
    void* Lock(int kind, const Veko::STKPTR& key)
    {
        lock.lock();
        const Key k { key.MarketID, key.VKCode };
        void* block = nullptr;
        if (!refuseBlocks && kind == 2 && extBlocks.count(k)) block = extBlocks[k].data();
        if (!refuseBlocks && (kind == 0 || kind == 3) && quotes.count(k)) block = &quotes[k];
        if (!block) {
            lock.unlock();
            return nullptr;
        }
        ++blockLocks[kind];
        return block;
    }
    void Unlock(int kind, const Veko::STKPTR&)
    {
        ++blockUnlocks[kind];
        lock.unlock();
    }
};

// Keeps a copy of each pushed block and each pushed record.
class QuotePushRecorder : public RecordingSubscribeSvc {
public:
    std::vector<DynItemData> blocks;
    std::vector<Veko::STKPTR> records;

    void PushQuote(const Veko::STKPTR& stock, const Json::Value& flags, const DynItemData* quote) override
    {
        RecordingSubscribeSvc::PushQuote(stock, flags, quote);
        std::lock_guard<std::mutex> guard(lock);
        blocks.push_back(quote ? *quote : DynItemData());
    }
    void PushRecord(const Veko::STKPTR& stock, const Json::Value&) override
    {
        std::lock_guard<std::mutex> guard(lock);
        records.push_back(stock);
    }
};

class TraceLog : public RecordingLog {
public:
    std::vector<std::array<int, 3>> nodes;
    std::vector<std::pair<int, Veko::Interface::OrderTraceInfo>> traceRecords;

    void AddOrderTraceNode(int kind, int newRound, int node) override { nodes.push_back({ kind, newRound, node }); }
    void AddOrderTraceRecord(int kind, const Veko::Interface::OrderTraceInfo& info) override
    {
        traceRecords.emplace_back(kind, info);
    }
};

inline std::int64_t I(long long v) { return v; }

// A parser with the shipped template of its id.
template <class Parser>
std::unique_ptr<Parser> Ready()
{
    auto parser = std::make_unique<Parser>();
    const Veko::QuoteCom::PacketTemplate* found = ShippedTemplates().Find(parser->GetTemplateID());
    EXPECT_TRUE(found);
    if (found) parser->SetTemplate(*found);
    parser->BuildTables();
    return parser;
}

// A body of the shipped template `templateId` with these scalars and the records of `arrayName`.
inline Bytes Body(int templateId, const FieldValues& scalars, const std::wstring& arrayName = {},
                  const std::vector<FieldValues>& records = {})
{
    Veko::Sim::TemplateBodyWriter writer(*ShippedTemplates().Find(templateId));
    for (const auto& [id, value] : scalars) writer.Set(id, value);
    for (const FieldValues& r : records) writer.AddRecord(arrayName, r);
    return writer.Build();
}

template <class Parser>
int Parse(Parser& parser, const Bytes& body)
{
    return parser.Parse(body.data(), static_cast<int>(body.size()));
}

// The stage every answer test runs on: log, subscription and data services, one stock.
class AnswerStage {
public:
    AnswerStage()
    {
        stage.Add(log);
        stage.Add(subscribe);
        stage.Add(data);
        data->AddQuoteStock(2000, L"rb2405");
    }

    ServiceStage stage;
    Handle<TraceLog> log { new TraceLog };
    Handle<QuotePushRecorder> subscribe { new QuotePushRecorder };
    Handle<QuoteTableFake> data { new QuoteTableFake };
};

}  // namespace quotetest
