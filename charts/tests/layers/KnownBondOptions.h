// An options data service that knows one bond record and one option record, answering the
// "missing" value for everything else.
#pragma once

#include <map>
#include <memory>

#include "../../../login/tests/support/NullOptionsData.h"
#include "../../../quotedata/bonds/BondRecord.h"
#include "../../../quotedata/options/OptionInfo.h"

namespace layerstest {

// Serves canned answers from public fields that the test fills before the code under test asks.
// Bonds are looked up by stock, whereas `info` and `isOption` answer for whatever stock is given.
// Calls not overridden here fall through to the base class.
class KnownBondOptions : public logintest::NullOptionsDataSvc {
public:
    using STKPTR = Veko::STKPTR;
    using OptionInfo = Veko::OptionInfo;
    using BondRecord = Veko::BondRecord;
    using SYSTEMTIME = ::SYSTEMTIME;

    std::map<STKPTR, BondRecord> bonds;
    OptionInfo info;
    bool isOption { false };

    std::shared_ptr<BondRecord> GetBondRecord(const STKPTR& stock) override
    {
        const auto found = bonds.find(stock);
        // Each call makes a new copy, so a caller's changes do not reach the map, and a record
        // already handed out does not follow later changes to it.
        return found == bonds.end() ? nullptr : std::make_shared<BondRecord>(found->second);
    }
    OptionInfo GetOptionInfo(const STKPTR&) override { return info; }
    bool IsOption(const STKPTR&) override { return isOption; }
    double GetOptionRiskFreeRate() override { return 2.5; }
    std::shared_ptr<STKPTR> FindBondFutures(const std::wstring& product, const std::wstring& month) override
    {
        return product == L"TF" && month == L"06" ? std::make_shared<STKPTR>(2300, L"TF2706") : nullptr;
    }
    // Decided by the futures code alone; the bond and the market are not looked at.
    double GetConversionFactor(const STKPTR&, const STKPTR& futures) override { return futures.VKCode == L"TF2706" ? 0.97 : 0; }
    std::int32_t DaysBetweenDates(const Veko::Utility::VirDate& from, const Veko::Utility::VirDate& to) override
    {
        // Signed and by calendar date, with the time of day left out: 2 March 23:00 to 3 March
        // 01:00 is 1, and the reverse is -1.
        return static_cast<std::int32_t>(Veko::Utility::VirDate::DaysFromCivil(to.Year, to.Month, to.Day) -
                                         Veko::Utility::VirDate::DaysFromCivil(from.Year, from.Month, from.Day));
    }
    // Duration the price, convexity 1 or 2 by the flag.
    bool CalcDurationConvexity(const BondRecord&, double price, bool notional, double& duration, double& convexity) override
    {
        duration = price;
        convexity = notional ? 2 : 1;
        return true;
    }
};

}  // namespace layerstest
