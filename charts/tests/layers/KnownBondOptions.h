// An options data service that knows one bond record and one option record, answering the
// "missing" value for everything else.
#pragma once

#include <map>
#include <memory>

#include "../../../quotedata/bonds/BondRecord.h"
#include "../../../quotedata/options/OptionInfo.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceInterface.h"

namespace layerstest {

class KnownBondOptions : public Veko::Kernel::ServiceInterface, public Veko::Interface::OptionsDataSvcI {
public:
    using STKPTR = Veko::STKPTR;
    using OptionInfo = Veko::OptionInfo;
    using BondRecord = Veko::BondRecord;
    using SYSTEMTIME = ::SYSTEMTIME;

    KnownBondOptions() : ServiceInterface(L"Veko.Platform.Service.OptionsDataSvc", 1) {}

    std::map<STKPTR, BondRecord> bonds;
    OptionInfo info;
    bool isOption { false };

    std::shared_ptr<BondRecord> GetBondRecord(const STKPTR& stock) override
    {
        const auto found = bonds.find(stock);
        return found == bonds.end() ? nullptr : std::make_shared<BondRecord>(found->second);
    }
    void ResetDataCenters() override {}
    void RecreateDataCenter(std::int32_t) override {}
    std::vector<std::wstring> GetGroupsOfKind(std::int32_t) override { return {}; }
    std::vector<std::wstring> GetAllGroups() override { return {}; }
    std::vector<std::wstring> GetGroupsOfKinds(const std::vector<std::int32_t>&) override { return {}; }
    std::vector<std::wstring> GetGroupMonths(const std::wstring&) override { return {}; }
    std::vector<STKPTR> GetSeriesOptionsOf(const std::wstring&, const std::wstring&) override { return {}; }
    std::vector<STKPTR> GetSeriesOptions(const std::wstring&) override { return {}; }
    std::vector<STKPTR> GetSubjects() override { return {}; }
    std::vector<STKPTR> GetOptionsOfSubject(const STKPTR&) override { return {}; }
    std::shared_ptr<STKPTR> GetSubjectStock(const STKPTR&) override { return {}; }
    std::shared_ptr<STKPTR> FindSeriesSubjectOf(const std::wstring&, const std::wstring&) override { return {}; }
    std::shared_ptr<STKPTR> FindSeriesSubject(const std::wstring&) override { return {}; }
    std::wstring GetSeriesKeyOfOption(const STKPTR&) override { return {}; }
    OptionInfo GetOptionInfo(const STKPTR&) override { return info; }
    void SetOptionData(const STKPTR&, const void*, std::int32_t, std::int32_t) override {}
    void SetExpiryDates(const STKPTR&, const Veko::Utility::VirDate&) override {}
    bool IsOption(const STKPTR&) override { return isOption; }
    bool IsOptionSubject(const STKPTR&) override { return {}; }
    std::int32_t GetCallPut(const STKPTR&) override { return {}; }
    std::int32_t GetStrikeValue(const STKPTR&) override { return {}; }
    double GetStrikePrice(const STKPTR&) override { return {}; }
    bool GetExpiryDate(const STKPTR&, Veko::Utility::VirDate&) override { return {}; }
    bool GetExerciseStartDate(const STKPTR&, Veko::Utility::VirDate&) override { return {}; }
    bool GetExerciseEndDate(const STKPTR&, Veko::Utility::VirDate&) override { return {}; }
    bool GetExerciseStyle(const STKPTR&, std::int32_t&) override { return {}; }
    bool GetPriceDivisor(const STKPTR&, std::int32_t&) override { return {}; }
    bool GetMoneyness(const STKPTR&, std::int32_t&) override { return {}; }
    std::int32_t GetSubjectMarket(const STKPTR&) override { return {}; }
    bool GetIntrinsicValue(const STKPTR&, double&) override { return {}; }
    bool GetNonNegativeIntrinsicValue(const STKPTR&, double&) override { return {}; }
    bool GetTimeValue(const STKPTR&, double&) override { return {}; }
    bool GetLeverage(const STKPTR&, double&) override { return {}; }
    bool GetMoneynessPercent(const STKPTR&, double&) override { return {}; }
    bool GetPremiumPercent(const STKPTR&, double&) override { return {}; }
    bool GetBaseVolatility(const STKPTR&, double&) override { return {}; }
    bool GetImpliedVolatility(const STKPTR&, double&) override { return {}; }
    bool GetPreCloseImpliedVolatility(const STKPTR&, double&) override { return {}; }
    bool GetDelta(const STKPTR&, double&) override { return {}; }
    bool GetEffectiveLeverage(const STKPTR&, double&) override { return {}; }
    bool GetGamma(const STKPTR&, double&) override { return {}; }
    bool GetRho(const STKPTR&, double&) override { return {}; }
    bool GetTheta(const STKPTR&, double&) override { return {}; }
    bool GetVega(const STKPTR&, double&) override { return {}; }
    std::wstring GetOptionShortName(const STKPTR&) override { return {}; }
    std::wstring GetSeriesKey(const STKPTR&) override { return {}; }
    bool GetSeriesExpiryDate(const std::wstring&, const std::wstring&, Veko::Utility::VirDate&) override { return {}; }
    bool IsOptionMarket(std::int32_t) override { return {}; }
    bool IsExerciseDate(const STKPTR&, const Veko::Utility::VirDate&) override { return {}; }
    double GetOptionRiskFreeRate() override { return 2.5; }
    void BuildDeliverableBondBlocks() override {}
    std::vector<STKPTR> GetBondFuturesList() override { return {}; }
    std::vector<STKPTR> GetDeliverableBonds(const STKPTR&) override { return {}; }
    std::vector<STKPTR> GetAllDeliverableBonds() override { return {}; }
    std::vector<STKPTR> GetBondFutures(const STKPTR&) override { return {}; }
    std::shared_ptr<STKPTR> FindBondFutures(const std::wstring& product, const std::wstring& month) override
    {
        return product == L"TF" && month == L"06" ? std::make_shared<STKPTR>(2300, L"TF2706") : nullptr;
    }
    double GetConversionFactor(const STKPTR&, const STKPTR& futures) override { return futures.VKCode == L"TF2706" ? 0.97 : 0; }
    void SetBondRecordBytes(const STKPTR&, const void*, std::int32_t, std::int32_t) override {}
    bool HasBondRecord(const STKPTR&) override { return {}; }
    bool HasDeliverableBonds(const STKPTR&) override { return {}; }
    void CalcBondFields(BondRecord&, const SYSTEMTIME&, bool) override {}
    std::int32_t DaysBetweenDates(const Veko::Utility::VirDate& from, const Veko::Utility::VirDate& to) override
    {
        return static_cast<std::int32_t>(Veko::Utility::VirDate::DaysFromCivil(to.Year, to.Month, to.Day) -
                                         Veko::Utility::VirDate::DaysFromCivil(from.Year, from.Month, from.Day));
    }
    bool CalcParDuration(const BondRecord&, double&) override { return {}; }
    // Duration the price, convexity 1 or 2 by the flag.
    bool CalcDurationConvexity(const BondRecord&, double price, bool notional, double& duration, double& convexity) override
    {
        duration = price;
        convexity = notional ? 2 : 1;
        return true;
    }
    std::int32_t GetPrevCouponDate(const BondRecord&, const Veko::Utility::VirDate&, bool) override { return {}; }
    std::int32_t GetNextCouponDate(std::int32_t, const BondRecord&, const Veko::Utility::VirDate&, bool) override { return {}; }
    double CalcYieldToday(const BondRecord&, double) override { return {}; }
    double CalcNotionalYield(const STKPTR&, double) override { return {}; }
    double CalcYieldAt(const BondRecord&, double, const Veko::Utility::VirDate&) override { return {}; }
    double CalcYieldToMaturityOf(const BondRecord&, const BondRecord&, double) override { return {}; }
    double CalcNotionalYield2(const STKPTR&, double) override { return {}; }
    double CalcNotionalPrice(double, double, double) override { return {}; }
    double CalcPriceAtYield(double, double, double, std::int32_t, std::int32_t, std::int32_t) override { return {}; }
    double CalcNetBasis(const STKPTR&, const STKPTR&, std::int32_t, std::int32_t) override { return {}; }
    double CalcImpliedRepo(const STKPTR&, const STKPTR&, std::int32_t, std::int32_t) override { return {}; }
    bool IsBondMarket(std::int32_t) override { return {}; }
    void BuildOptionStockMap(const std::wstring&, const std::wstring&, std::vector<Veko::OptionTQuoteRow>*) override {}
};

}  // namespace layerstest
