// The field and option section tests' services: an options data service whose records and
// figures the test sets (a figure left unset is one the service cannot give), and a time
// service with a fixed trading day and real day counts.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "../../../login/tests/support/NullOptionsData.h"
#include "../../../quotecom/tests/support/service_stage.h"
#include "../../../quotedata/bonds/BondRecord.h"
#include "../../../quotedata/options/OptionInfo.h"
#include "SectionsKit.h"
#include "infopanels/ItemInfoDraw.h"

namespace fieldskit {

// Answers come from maps the tests fill. What is not set comes back as a null pointer, false, 0 or
// an empty record, depending on the method's return type.
class PanelOptionsData : public logintest::NullOptionsDataSvc {
public:
    using STKPTR = Veko::STKPTR;
    using OptionInfo = Veko::OptionInfo;
    using BondRecord = Veko::BondRecord;
    using SYSTEMTIME = ::SYSTEMTIME;
    using VirDate = Veko::Utility::VirDate;

    // Per option.
    std::map<STKPTR, OptionInfo> infos;
    std::map<STKPTR, STKPTR> subjects;
    std::map<STKPTR, double> strikes;
    // An option without an entry answers 0, the same as one stored with 0.
    std::map<STKPTR, std::int32_t> sides;
    std::map<STKPTR, VirDate> expiries;
    // By name: "intrinsic", "time", "leverage", "premium", "base", "iv", "previv".
    std::map<std::wstring, double> figures;
    // Keyed by market and code alone, the form GetBondRecord rebuilds before it looks.
    std::map<STKPTR, BondRecord> bonds;
    // The yield at a price is the price / 100; the duration the price, the convexity 1 or 2
    // by the notional flag. The prices asked are kept.
    std::vector<double> riskPrices;
    std::vector<double> yieldPrices;

    // Hands out a new copy on each call, so a caller that changes it does not change the map; null
    // when the option has no subject.
    std::shared_ptr<STKPTR> GetSubjectStock(const STKPTR& option) override
    {
        const auto found = subjects.find(option);
        return found == subjects.end() ? nullptr : std::make_shared<STKPTR>(found->second);
    }
    // An option without a record gives a default OptionInfo, with no other sign that it was not
    // found.
    OptionInfo GetOptionInfo(const STKPTR& option) override
    {
        const auto found = infos.find(option);
        return found == infos.end() ? OptionInfo() : found->second;
    }
    std::int32_t GetCallPut(const STKPTR& option) override
    {
        const auto found = sides.find(option);
        return found == sides.end() ? 0 : found->second;
    }
    double GetStrikePrice(const STKPTR& option) override
    {
        const auto found = strikes.find(option);
        return found == strikes.end() ? 0 : found->second;
    }
    // When it returns false, `out` keeps what the caller had in it.
    bool GetExpiryDate(const STKPTR& option, VirDate& out) override
    {
        const auto found = expiries.find(option);
        if (found == expiries.end()) return false;
        out = found->second;
        return true;
    }
    // Looks up by name alone: a figure holds for whichever option is asked about. An unset name
    // returns false and leaves `out` untouched, while a figure set to 0 succeeds.
    bool Figure(const wchar_t* name, double& out)
    {
        const auto found = figures.find(name);
        if (found == figures.end()) return false;
        out = found->second;
        return true;
    }
    // Reads a key of its own, "signed". Setting "intrinsic" serves the non-negative value below
    // and leaves this one failing.
    bool GetIntrinsicValue(const STKPTR&, double& out) override { return Figure(L"signed", out); }
    bool GetNonNegativeIntrinsicValue(const STKPTR&, double& out) override { return Figure(L"intrinsic", out); }
    bool GetTimeValue(const STKPTR&, double& out) override { return Figure(L"time", out); }
    bool GetLeverage(const STKPTR&, double& out) override { return Figure(L"leverage", out); }
    bool GetPremiumPercent(const STKPTR&, double& out) override { return Figure(L"premium", out); }
    bool GetBaseVolatility(const STKPTR&, double& out) override { return Figure(L"base", out); }
    bool GetImpliedVolatility(const STKPTR&, double& out) override { return Figure(L"iv", out); }
    bool GetPreCloseImpliedVolatility(const STKPTR&, double& out) override { return Figure(L"previv", out); }
    std::shared_ptr<BondRecord> GetBondRecord(const STKPTR& stock) override
    {
        // The key is rebuilt from market and code, so whatever else the caller's key carries does
        // not affect the match.
        const auto found = bonds.find(STKPTR(stock.MarketID, stock.VKCode));
        return found == bonds.end() ? nullptr : std::make_shared<BondRecord>(found->second);
    }
    // Counts from `from` to `to`, negative when `to` is earlier: 30 January to 2 February gives 3.
    // Year, month and day enter the count, and no time of day.
    std::int32_t DaysBetweenDates(const VirDate& from, const VirDate& to) override
    {
        return static_cast<std::int32_t>(VirDate::DaysFromCivil(to.Year, to.Month, to.Day) -
                                         VirDate::DaysFromCivil(from.Year, from.Month, from.Day));
    }
    // Succeeds for any bond and price. At 98.5 with the notional flag it gives duration 98.5 and
    // convexity 2, so a shown figure tells which price and flag were passed.
    bool CalcDurationConvexity(const BondRecord&, double price, bool notional, double& duration, double& convexity) override
    {
        riskPrices.push_back(price);
        duration = price;
        convexity = notional ? 2 : 1;
        return true;
    }
    // A price of 98.5 gives 0.985, whatever the bond.
    double CalcYieldToday(const BondRecord&, double price) override
    {
        yieldPrices.push_back(price);
        return price / 100;
    }

};

// A trading day of `tradingMinutes`, `elapsed` of them passed at any time; day counts by the
// calendar.
class PanelTime : public quotetest::RecordingTimeService {
public:
    std::int32_t GetTradingMinutes(const STKPTR&) override { return tradingMinutes; }
    // Keeps the time asked about but does not use it: the answer is `elapsed` for any time and
    // instrument.
    std::int32_t GetMinuteIndex(const VirDate& at, const STKPTR&) override
    {
        asked.push_back(at);
        return elapsed;
    }
    std::int32_t DaysBetweenDates(const VirDate& from, const VirDate& to) override
    {
        return static_cast<std::int32_t>(VirDate::DaysFromCivil(to.Year, to.Month, to.Day) -
                                         VirDate::DaysFromCivil(from.Year, from.Month, from.Day));
    }
    std::int32_t tradingMinutes { 240 };
    // One short of half of 240: a caller that scales by elapsed + 1 gets exactly 120 of 240, one
    // that uses 119 as it stands does not.
    std::int32_t elapsed { 119 };
    std::vector<VirDate> asked;
};

// The stage's quote service with extension records ("StockBaseData") and extension blocks
// (CopyItemDataByKind kind 2: the phase character after the size).
class FieldQuotes : public infopaneltest::PanelQuotes {
public:
    // Answers for "StockBaseData" with a record stored under the key's text; otherwise it returns
    // false and leaves `out` alone.
    bool GetExtDataValue(const Veko::DataKey& key, Json::Value& out, bool) override
    {
        const auto found = baseData.find(key.Stock.ToText());
        if (key.DataType != L"StockBaseData" || found == baseData.end()) return false;
        out = found->second;
        return true;
    }
    // The buffer works both ways: the caller puts a size in its first four bytes, and the phase
    // comes back in the byte after them. Another kind, an instrument without a phase or a buffer
    // under 48 bytes gives 0 with nothing written or recorded.
    std::int32_t CopyItemDataByKind(std::int32_t kind, const Veko::STKPTR& key, void* dst, std::uint32_t len) override
    {
        const auto found = phases.find(key);
        if (kind != 2 || found == phases.end() || len < 48) return 0;
        std::int32_t size = 0;
        // The size is kept for the tests to check, not compared with `len`. Copying it out avoids
        // any alignment demand on the untyped buffer.
        std::memcpy(&size, dst, sizeof(size));
        sizesSeen.push_back(size);
        // Nothing else is written, so the other bytes keep the caller's values although 48 is
        // reported.
        static_cast<char*>(dst)[4] = found->second;
        return 48;
    }
    std::map<std::wstring, Json::Value> baseData;
    std::map<Veko::STKPTR, char> phases;
    std::vector<std::int32_t> sizesSeen;
};

// Reads the same `refs` map as the base's GetRefPriceByKind, so one entry serves both calls; this
// one adds nothing to `refKinds`.
class FieldAdvance : public infopaneltest::PanelAdvance {
public:
    std::int32_t GetRefPriceInt(const Veko::STKPTR& key) override
    {
        const auto found = refs.find(key);
        return found == refs.end() ? 0 : found->second;
    }
};

// The info-panel stage with the services above in place of the plain ones, and one panel
// (mode 1, 300 × 400) over `stock`, whose record is set by the tests.
class FieldsStage {
public:
    FieldsStage()
    {
        // PanelStage has registered its plain quote and advanced-data services by now. They are
        // taken out first so that a look-up finds the ones below, and all of this comes before the
        // panel is made.
        stage.registry->UnregisterAPI(stage.quotes);
        stage.registry->UnregisterAPI(stage.advance);
        stage.registry->RegisterAPI(quotes);
        stage.registry->RegisterAPI(advance);
        stage.registry->RegisterAPI(options);
        stage.registry->RegisterAPI(time);
        panel = std::make_unique<CItemInfoGraph>(&stage.host.record, 1, L"");
        panel->SetPos(0, 0, 300, 400);
        panel->Initialize();
        // Set after Initialize, so these are the values a test starts from.
        panel->stock = stock;
        panel->item.MarketID = stock.MarketID;
        panel->item.VKCode = stock.VKCode;
        panel->item.PriceRate = 10;
        panel->item.Deci = 1;
        panel->item.VolShowUnit = 1;
        // One decimal, in step with Deci above: 3512.54 prints as 3512.5.
        panel->priceFormat = L"%.1f";
        // Round figures for checking positions: 20 rows fill the height of 400, and a label of 40
        // leaves 260 of the width.
        panel->rowHeight = 20;
        panel->labelWidth = 40;
    }
    // The panel is torn down and the queued messages run while the panel object and the services
    // still exist; the members go afterwards.
    ~FieldsStage()
    {
        panel->OnDestroyElement();
        platform::headless::PumpUntilIdle();
    }
    // Lets a test see the panel without one of its services. The member handle still holds the
    // object, so what it recorded stays readable.
    void Remove(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> service) { stage.registry->UnregisterAPI(service); }

    // Declared first and so destroyed last: the panel is built on this stage's host record and
    // must go before it.
    infopaneltest::PanelStage stage;
    sectionskit::PinnedTheme theme;
    Veko::Utility::Handle<FieldQuotes> quotes { new FieldQuotes };
    Veko::Utility::Handle<FieldAdvance> advance { new FieldAdvance };
    Veko::Utility::Handle<PanelOptionsData> options { new PanelOptionsData };
    Veko::Utility::Handle<PanelTime> time { new PanelTime };
    Veko::STKPTR stock { 2000, L"rb2701" };
    std::unique_ptr<CItemInfoGraph> panel;
};

}  // namespace fieldskit
