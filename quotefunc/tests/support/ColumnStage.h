// The columns over the real quote data of the process: the base quote data service over the
// process's market table, the advanced data service over it, an options data fake with a few
// answers, the column service and the application object with a column configuration of the
// test's own, and a user data folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "ShellStage.h"
#include "advance/AdvanceDataSvc.h"
#include "boards/ColumnConfig.h"
#include "boards/ColumnSvc.h"
#include "boards/QuoteItem.h"
#include "platform/codec.h"
#include "shell/ZRFuncApp.h"
#include "../../quotedata/bonds/BondRecord.h"
#include "support/NullOptionsData.h"
#include "support/QuoteDataStage.h"
#include "tables/MarketTable.h"

namespace zrfunctest {

using frametest::Handle;

// Option figures, bond records and treasury futures by code; everything else answers nothing.
// The bond yield at a price is a thousandth of the price.
class ColumnOptionsData : public logintest::NullOptionsDataSvc {
public:
    std::map<std::wstring, double> impliedVolatility;
    std::map<std::wstring, int> exerciseStyle;
    std::map<std::wstring, double> figures;  // every double read-out of an option
    std::map<std::wstring, Veko::STKPTR> subjects;
    std::map<std::wstring, Veko::Utility::VirDate> expiryDates;  // also the exercise dates
    std::map<std::wstring, double> accruedInterest;  // the bonds, by code
    std::map<std::wstring, Veko::STKPTR> treasuryFutures;  // product + month
    double netBasis { 0 };
    double impliedRepo { 0 };

    bool Figure(const Veko::STKPTR& option, double& out)
    {
        const auto found = figures.find(option.VKCode);
        if (found == figures.end()) return false;
        out = found->second;
        return true;
    }
    bool GetIntrinsicValue(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    bool GetTimeValue(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    bool GetPremiumPercent(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    bool GetBaseVolatility(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    bool GetVega(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    bool GetLeverage(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    bool GetDelta(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    bool GetEffectiveLeverage(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    bool GetGamma(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    bool GetRho(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    bool GetTheta(const Veko::STKPTR& o, double& out) override { return Figure(o, out); }
    // The instruments with figures are the options.
    bool IsOption(const Veko::STKPTR& stock) override { return figures.count(stock.VKCode) > 0; }
    bool Date(const Veko::STKPTR& option, Veko::Utility::VirDate& out)
    {
        const auto found = expiryDates.find(option.VKCode);
        if (found == expiryDates.end()) return false;
        out = found->second;
        return true;
    }
    bool GetExpiryDate(const Veko::STKPTR& o, Veko::Utility::VirDate& out) override { return Date(o, out); }
    bool GetExerciseStartDate(const Veko::STKPTR& o, Veko::Utility::VirDate& out) override { return Date(o, out); }
    bool GetExerciseEndDate(const Veko::STKPTR& o, Veko::Utility::VirDate& out) override { return Date(o, out); }
    double GetStrikePrice(const Veko::STKPTR& o) override
    {
        double value = 0;
        return Figure(o, value) ? value : 0;
    }
    std::shared_ptr<Veko::STKPTR> GetSubjectStock(const Veko::STKPTR& option) override
    {
        const auto found = subjects.find(option.VKCode);
        return found == subjects.end() ? nullptr : std::make_shared<Veko::STKPTR>(found->second);
    }
    std::shared_ptr<Veko::BondRecord> GetBondRecord(const Veko::STKPTR& stock) override
    {
        const auto found = accruedInterest.find(stock.VKCode);
        if (found == accruedInterest.end()) return nullptr;
        auto record = std::make_shared<Veko::BondRecord>();
        record->SetAccruedInterest(found->second);
        return record;
    }
    bool HasBondRecord(const Veko::STKPTR& stock) override { return accruedInterest.count(stock.VKCode) > 0; }
    double CalcYieldToday(const Veko::BondRecord&, double price) override { return price / 1000; }
    std::shared_ptr<Veko::STKPTR> FindBondFutures(const std::wstring& product, const std::wstring& month) override
    {
        const auto found = treasuryFutures.find(product + month);
        return found == treasuryFutures.end() ? nullptr : std::make_shared<Veko::STKPTR>(found->second);
    }
    double CalcNetBasis(const Veko::STKPTR&, const Veko::STKPTR&, std::int32_t, std::int32_t) override { return netBasis; }
    double CalcImpliedRepo(const Veko::STKPTR&, const Veko::STKPTR&, std::int32_t, std::int32_t) override
    {
        return impliedRepo;
    }

    bool GetImpliedVolatility(const Veko::STKPTR& option, double& out) override
    {
        const auto found = impliedVolatility.find(option.VKCode);
        if (found == impliedVolatility.end()) return false;
        out = found->second;
        return true;
    }
    bool GetExerciseStyle(const Veko::STKPTR& option, std::int32_t& out) override
    {
        const auto found = exerciseStyle.find(option.VKCode);
        if (found == exerciseStyle.end()) return false;
        out = found->second;
        return true;
    }
};

class ColumnStage {
public:
    ColumnStage()
    {
        stage.registry->RegisterAPI(advance);
        stage.registry->RegisterAPI(options);
        stage.registry->RegisterAPI(users);
        users->dataFolder = platform::Utf8ToWide(userFolder.Path().string());
        UseConfig("{}");
    }
    ~ColumnStage()
    {
        if (columns) stage.registry->UnregisterAPI(columns);
        stage.registry->UnregisterAPI(users);
        stage.registry->UnregisterAPI(options);
        stage.registry->UnregisterAPI(advance);
    }

    // `text` as the column configuration, read as the start reads it; a new column service.
    void UseConfig(const std::string& text)
    {
        configFolder.Write("ColumnManager.json", text);
        ReloadConfig((configFolder.Path() / "ColumnManager.json").wstring());
    }
    void ReloadConfig(const std::wstring& path)
    {
        zrfunc::LoadColumnConfig(app, path);
        if (columns) stage.registry->UnregisterAPI(columns);
        columns = Handle<zrfunc::ColumnSvc>(new zrfunc::ColumnSvc);
        stage.registry->RegisterAPI(columns);
    }

    // An instrument of the store with price rate 100, 2 decimals and volume unit 1, and its row.
    zrfunc::QuoteItem Row(int marketId, const std::wstring& code, const Veko::DynItemData& quote,
                          const std::wstring& name = L"")
    {
        Veko::BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.Name = name.empty() ? code : name;
        item.PriceRate = 100;
        item.Deci = 2;
        item.VolShowUnit = 1;
        {
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            if (!Veko::MarketTable::Instance().FindMarket(marketId)) {
                Veko::MarketRecord record;
                record.Base.MarketID = marketId;
                record.Base.Code = std::to_wstring(marketId);
                Veko::MarketTable::Instance().AddMarket(std::move(record));
            }
            Veko::MarketTable::Instance().FindMarket(marketId)->AddItem(item, quote);
        }
        zrfunc::QuoteItem row;
        row.key = Veko::STKPTR(marketId, code);
        row.item = item;
        row.quote = quote;
        return row;
    }

    // The item's extension block: the five-minute change and the five-day average volume.
    void SetExtension(const Veko::STKPTR& key, float fiveMinuteChange, double fiveDayVolume)
    {
        auto* block = static_cast<std::uint8_t*>(quotes.service->LockItemBlock(2, key));
        ASSERT_TRUE(block);
        std::memcpy(block + 16, &fiveMinuteChange, sizeof(fiveMinuteChange));
        std::memcpy(block + 24, &fiveDayVolume, sizeof(fiveDayVolume));
        quotes.service->UnlockItemBlock(2, key);
    }

    frametest::ShellStage stage;
    QuoteDataStage quotes { stage };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<ColumnOptionsData> options { new ColumnOptionsData };
    Handle<frametest::FakeUserMgrSvc> users { new frametest::FakeUserMgrSvc };
    zrfunc::CZRFuncApp app;
    Handle<zrfunc::ColumnSvc> columns;
    // A folder of each stage's own: the SDK's file cache keeps files open by path for the
    // life of the process, so a removed file would still be read under the same path.
    frametest::ScratchFolder configFolder { "column_config_" + std::to_string(NextStageNumber()) };
    frametest::ScratchFolder userFolder { "column_user_" + std::to_string(NextStageNumber()) };

private:
    static int NextStageNumber()
    {
        static int number = 0;
        return ++number;
    }
};

}  // namespace zrfunctest
