// The futures and stock-options kinds with windows on their caches and timed tasks, for tests
// that hand them answers and pushes directly.
#pragma once

#include <utility>

#include "entity/kinds/FuturesEntityAccount.h"
#include "entity/kinds/StockOptionsEntityAccount.h"

namespace futurestest {

template <class Kind>
class KindProbe : public Kind {
public:
    enum class Cache { Order, TradeDetail, Position };

    void Fill(Cache cache, Json::Value value)
    {
        Veko::Matrix::CAutoLock guard(this->accountLock);
        Slot(cache) = std::move(value);
        if (cache == Cache::Order) this->RebuildOrderBuffer();
        if (cache == Cache::TradeDetail) this->RebuildTradeBuffer();
        if (cache == Cache::Position) ++this->positionCacheGeneration;
    }
    // A position answer as the dispatch hands it over.
    void AnswerPositions(Json::Value answer) { this->OnPositionAnswer(answer); }
    void AnswerTradeDetails(Json::Value answer) { this->OnTradeDetailAnswer(answer); }
    Json::Value Cached(Cache cache)
    {
        Veko::Matrix::CAutoLock guard(this->accountLock);
        return Slot(cache);
    }
    // The two tasks a trade push may ask for, filed without timers so that their marks show.
    void FileTasks()
    {
        Veko::Matrix::CAutoLock guard(this->accountLock);
        using Base = Veko::Account::BaseEntityAccount;
        this->timedTasks.push_back({ &Base::BackgroundRefreshTask, Json::Value(1), false });
        this->timedTasks.push_back({ &Base::QueryFundTask, Json::Value(2), false });
    }
    bool Due(Veko::Account::BaseEntityAccount::TaskRoutine task)
    {
        Veko::Matrix::CAutoLock guard(this->accountLock);
        for (const auto& entry : this->timedTasks)
            if (entry.task == task) return entry.due;
        return false;
    }
    void ClearDue()
    {
        Veko::Matrix::CAutoLock guard(this->accountLock);
        for (auto& entry : this->timedTasks) entry.due = false;
    }
    bool EmuPushByQueryFlag() const { return this->EmuPushByQuery; }
    bool ServerHasNoPushFlag() const { return this->ServerHasNoPush; }

private:
    Json::Value& Slot(Cache cache)
    {
        switch (cache) {
        case Cache::Order: return this->orderCache;
        case Cache::TradeDetail: return this->tradeDetailCache;
        case Cache::Position: return this->positionCache;
        }
        return this->positionCache;
    }
};

using FuturesProbe = KindProbe<Veko::Account::FuturesEntityAccount>;
using StockOptionsProbe = KindProbe<Veko::Account::StockOptionsEntityAccount>;

}  // namespace futurestest
