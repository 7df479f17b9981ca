// An options data service that answers every operation with nothing; fakes override the few
// operations their tests look at.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../../quotedata/options/OptionInfo.h"
#include "sdk/component/OptionsDataSvcI.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace logintest {

using Veko::BondRecord;
using Veko::OptionInfo;
using Veko::OptionTQuoteRow;
using Veko::STKPTR;
namespace Utility = Veko::Utility;

class NullOptionsDataSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::OptionsDataSvcI {
public:
    NullOptionsDataSvc() : ServiceInterface(L"Veko.Platform.Service.OptionsDataSvc", 1) {}

    void ResetDataCenters() override {}
    bool IsOptionMarket(std::int32_t marketId) override { return false; }
    bool IsBondMarket(std::int32_t marketId) override { return false; }
    void RecreateDataCenter(std::int32_t type) override { }
    std::vector<std::wstring> GetGroupsOfKind(std::int32_t kind) override { return {}; }
    std::vector<std::wstring> GetAllGroups() override { return {}; }
    std::vector<std::wstring> GetGroupsOfKinds(const std::vector<std::int32_t>& kinds) override { return {}; }
    std::vector<std::wstring> GetGroupMonths(const std::wstring& group) override { return {}; }
    std::vector<STKPTR> GetSeriesOptionsOf(const std::wstring& group, const std::wstring& month) override { return {}; }
    std::vector<STKPTR> GetSeriesOptions(const std::wstring& seriesKey) override { return {}; }
    std::vector<STKPTR> GetSubjects() override { return {}; }
    std::vector<STKPTR> GetOptionsOfSubject(const STKPTR& subject) override { return {}; }
    std::shared_ptr<STKPTR> GetSubjectStock(const STKPTR& option) override { return {}; }
    std::shared_ptr<STKPTR> FindSeriesSubjectOf(const std::wstring& group, const std::wstring& month) override { return {}; }
    std::shared_ptr<STKPTR> FindSeriesSubject(const std::wstring& seriesKey) override { return {}; }
    std::wstring GetSeriesKeyOfOption(const STKPTR& option) override { return {}; }
    OptionInfo GetOptionInfo(const STKPTR& option) override { return OptionInfo(); }
    void SetOptionData(const STKPTR& option, const void* data, std::int32_t offset, std::int32_t length) override { }
    void SetExpiryDates(const STKPTR& option, const Utility::VirDate& date) override { }
    bool IsOption(const STKPTR& stock) override { return false; }
    bool IsOptionSubject(const STKPTR& stock) override { return false; }
    std::int32_t GetCallPut(const STKPTR& option) override { return 0; }
    std::int32_t GetStrikeValue(const STKPTR& option) override { return 0; }
    double GetStrikePrice(const STKPTR& option) override { return 0; }
    bool GetExpiryDate(const STKPTR& option, Utility::VirDate& out) override { return false; }
    bool GetExerciseStartDate(const STKPTR& option, Utility::VirDate& out) override { return false; }
    bool GetExerciseEndDate(const STKPTR& option, Utility::VirDate& out) override { return false; }
    bool GetExerciseStyle(const STKPTR& option, std::int32_t& out) override { return false; }
    bool GetPriceDivisor(const STKPTR& option, std::int32_t& out) override { return false; }
    bool GetMoneyness(const STKPTR& option, std::int32_t& out) override { return false; }
    std::int32_t GetSubjectMarket(const STKPTR& option) override { return 0; }
    bool GetIntrinsicValue(const STKPTR& option, double& out) override { return false; }
    bool GetNonNegativeIntrinsicValue(const STKPTR& option, double& out) override { return false; }
    bool GetTimeValue(const STKPTR& option, double& out) override { return false; }
    bool GetLeverage(const STKPTR& option, double& out) override { return false; }
    bool GetMoneynessPercent(const STKPTR& option, double& out) override { return false; }
    bool GetPremiumPercent(const STKPTR& option, double& out) override { return false; }
    bool GetBaseVolatility(const STKPTR& option, double& out) override { return false; }
    bool GetImpliedVolatility(const STKPTR& option, double& out) override { return false; }
    bool GetPreCloseImpliedVolatility(const STKPTR& option, double& out) override { return false; }
    bool GetDelta(const STKPTR& option, double& out) override { return false; }
    bool GetEffectiveLeverage(const STKPTR& option, double& out) override { return false; }
    bool GetGamma(const STKPTR& option, double& out) override { return false; }
    bool GetRho(const STKPTR& option, double& out) override { return false; }
    bool GetTheta(const STKPTR& option, double& out) override { return false; }
    bool GetVega(const STKPTR& option, double& out) override { return false; }
    std::wstring GetOptionShortName(const STKPTR& option) override { return {}; }
    std::wstring GetSeriesKey(const STKPTR& option) override { return {}; }
    bool GetSeriesExpiryDate(const std::wstring& group, const std::wstring& month, Utility::VirDate& out) override { return false; }
    bool IsExerciseDate(const STKPTR& option, const Utility::VirDate& date) override { return false; }
    double GetOptionRiskFreeRate() override { return 0; }
    void BuildDeliverableBondBlocks() override { }
    std::vector<STKPTR> GetBondFuturesList() override { return {}; }
    std::vector<STKPTR> GetDeliverableBonds(const STKPTR& futures) override { return {}; }
    std::vector<STKPTR> GetAllDeliverableBonds() override { return {}; }
    std::vector<STKPTR> GetBondFutures(const STKPTR& bond) override { return {}; }
    std::shared_ptr<STKPTR> FindBondFutures(const std::wstring& product, const std::wstring& month) override { return {}; }
    double GetConversionFactor(const STKPTR& bond, const STKPTR& futures) override { return 0; }
    std::shared_ptr<BondRecord> GetBondRecord(const STKPTR& stock) override { return {}; }
    void SetBondRecordBytes(const STKPTR& stock, const void* data, std::int32_t offset, std::int32_t length) override { }
    bool HasBondRecord(const STKPTR& stock) override { return false; }
    bool HasDeliverableBonds(const STKPTR& futures) override { return false; }
    void CalcBondFields(BondRecord& record, const SYSTEMTIME& now, bool schedule) override { }
    std::int32_t DaysBetweenDates(const Utility::VirDate& from, const Utility::VirDate& to) override { return 0; }
    bool CalcParDuration(const BondRecord& record, double& out) override { return false; }
    bool CalcDurationConvexity(const BondRecord& record, double price, bool notional, double& duration, double& convexity) override { return false; }
    std::int32_t GetPrevCouponDate(const BondRecord& record, const Utility::VirDate& today, bool asDate) override { return 0; }
    std::int32_t GetNextCouponDate(std::int32_t previous, const BondRecord& record, const Utility::VirDate& today, bool asDate) override { return 0; }
    double CalcYieldToday(const BondRecord& record, double price) override { return 0; }
    double CalcNotionalYield(const STKPTR& futures, double futuresPrice) override { return 0; }
    double CalcYieldAt(const BondRecord& record, double price, const Utility::VirDate& date) override { return 0; }
    double CalcYieldToMaturityOf(const BondRecord& record, const BondRecord& other, double price) override { return 0; }
    double CalcNotionalYield2(const STKPTR& futures, double futuresPrice) override { return 0; }
    double CalcNotionalPrice(double face, double coupon, double yield) override { return 0; }
    double CalcPriceAtYield(double face, double couponRate, double yield, std::int32_t daysToNextCoupon, std::int32_t frequency, std::int32_t payments) override { return 0; }
    double CalcNetBasis(const STKPTR& bond, const STKPTR& futures, std::int32_t price, std::int32_t price2) override { return 0; }
    double CalcImpliedRepo(const STKPTR& bond, const STKPTR& futures, std::int32_t price, std::int32_t price2) override { return 0; }
    void BuildOptionStockMap(const std::wstring& group, const std::wstring& month, std::vector<OptionTQuoteRow>* rows) override { }
};

}  // namespace logintest

#pragma GCC diagnostic pop
