// The options data service of the quote data component, "Veko.Platform.Service.OptionsDataSvc":
// option chains, option records and measures, bond records, treasury-futures deliverable lists
// and bond calculations. The service holds nothing itself; each call reaches the data centre or
// calculator that does the work, and answers its "missing" value (false, 0, an empty text or
// list, a null pointer, a default record) when that object cannot be had.
//
// Operations that fill an output argument leave it untouched when they answer false. The slot
// order is shared by every library: never reorder. Any thread may call any operation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

namespace Veko {
// The 308-byte option record and the 208-byte bond record; defined by the data component.
class OptionInfo;
class BondRecord;

// One strike of an option T-quote: the call and the put of one scaled strike. A side without
// an option keeps the empty key.
struct OptionTQuoteRow {
    STKPTR Call;
    STKPTR Put;
    std::int32_t Key { 0 };
};
}  // namespace Veko

namespace Veko::Interface {

class OptionsDataSvcI : public virtual ServiceInterfaceI {
public:
    // Data centres.
    virtual void ResetDataCenters() = 0;
    virtual void RecreateDataCenter(std::int32_t type) = 0;

    // Option reference data.
    virtual std::vector<std::wstring> GetGroupsOfKind(std::int32_t kind) = 0;
    virtual std::vector<std::wstring> GetAllGroups() = 0;
    // The groups of each kind in turn, concatenated.
    virtual std::vector<std::wstring> GetGroupsOfKinds(const std::vector<std::int32_t>& kinds) = 0;
    virtual std::vector<std::wstring> GetGroupMonths(const std::wstring& group) = 0;
    virtual std::vector<STKPTR> GetSeriesOptionsOf(const std::wstring& group, const std::wstring& month) = 0;
    // A series key is the group, "|" and the month.
    virtual std::vector<STKPTR> GetSeriesOptions(const std::wstring& seriesKey) = 0;
    virtual std::vector<STKPTR> GetSubjects() = 0;
    virtual std::vector<STKPTR> GetOptionsOfSubject(const STKPTR& subject) = 0;
    // Null without the options centre; the empty key when the centre knows nothing.
    virtual std::shared_ptr<STKPTR> GetSubjectStock(const STKPTR& option) = 0;
    virtual std::shared_ptr<STKPTR> FindSeriesSubjectOf(const std::wstring& group, const std::wstring& month) = 0;
    virtual std::shared_ptr<STKPTR> FindSeriesSubject(const std::wstring& seriesKey) = 0;
    virtual std::wstring GetSeriesKeyOfOption(const STKPTR& option) = 0;
    // A default record when the option has none.
    virtual OptionInfo GetOptionInfo(const STKPTR& option) = 0;
    // Writes `length` bytes at byte position `offset` of the option's record.
    virtual void SetOptionData(const STKPTR& option, const void* data, std::int32_t offset, std::int32_t length) = 0;
    virtual void SetExpiryDates(const STKPTR& option, const Utility::VirDate& date) = 0;
    virtual bool IsOption(const STKPTR& stock) = 0;
    virtual bool IsOptionSubject(const STKPTR& stock) = 0;

    // Option read-outs and measures.
    // -1 call, 1 put, 0 without a record.
    virtual std::int32_t GetCallPut(const STKPTR& option) = 0;
    // The strike in units of 1 / price rate.
    virtual std::int32_t GetStrikeValue(const STKPTR& option) = 0;
    virtual double GetStrikePrice(const STKPTR& option) = 0;
    virtual bool GetExpiryDate(const STKPTR& option, Utility::VirDate& out) = 0;
    virtual bool GetExerciseStartDate(const STKPTR& option, Utility::VirDate& out) = 0;
    virtual bool GetExerciseEndDate(const STKPTR& option, Utility::VirDate& out) = 0;
    virtual bool GetExerciseStyle(const STKPTR& option, std::int32_t& out) = 0;
    virtual bool GetPriceDivisor(const STKPTR& option, std::int32_t& out) = 0;
    // +1 in the money, 0 at the money, -1 out of the money.
    virtual bool GetMoneyness(const STKPTR& option, std::int32_t& out) = 0;
    virtual std::int32_t GetSubjectMarket(const STKPTR& option) = 0;
    // Negative when out of the money.
    virtual bool GetIntrinsicValue(const STKPTR& option, double& out) = 0;
    virtual bool GetNonNegativeIntrinsicValue(const STKPTR& option, double& out) = 0;
    virtual bool GetTimeValue(const STKPTR& option, double& out) = 0;
    virtual bool GetLeverage(const STKPTR& option, double& out) = 0;
    virtual bool GetMoneynessPercent(const STKPTR& option, double& out) = 0;
    virtual bool GetPremiumPercent(const STKPTR& option, double& out) = 0;
    virtual bool GetBaseVolatility(const STKPTR& option, double& out) = 0;
    virtual bool GetImpliedVolatility(const STKPTR& option, double& out) = 0;
    virtual bool GetPreCloseImpliedVolatility(const STKPTR& option, double& out) = 0;
    virtual bool GetDelta(const STKPTR& option, double& out) = 0;
    // Leverage times delta.
    virtual bool GetEffectiveLeverage(const STKPTR& option, double& out) = 0;
    virtual bool GetGamma(const STKPTR& option, double& out) = 0;
    virtual bool GetRho(const STKPTR& option, double& out) = 0;
    virtual bool GetTheta(const STKPTR& option, double& out) = 0;
    virtual bool GetVega(const STKPTR& option, double& out) = 0;
    virtual std::wstring GetOptionShortName(const STKPTR& option) = 0;
    virtual std::wstring GetSeriesKey(const STKPTR& option) = 0;
    virtual bool GetSeriesExpiryDate(const std::wstring& group, const std::wstring& month, Utility::VirDate& out) = 0;
    virtual bool IsOptionMarket(std::int32_t marketId) = 0;
    virtual bool IsExerciseDate(const STKPTR& option, const Utility::VirDate& date) = 0;

    // The risk-free rate in percent.
    virtual double GetOptionRiskFreeRate() = 0;

    // Bond data.
    virtual void BuildDeliverableBondBlocks() = 0;
    virtual std::vector<STKPTR> GetBondFuturesList() = 0;
    virtual std::vector<STKPTR> GetDeliverableBonds(const STKPTR& futures) = 0;
    virtual std::vector<STKPTR> GetAllDeliverableBonds() = 0;
    virtual std::vector<STKPTR> GetBondFutures(const STKPTR& bond) = 0;
    virtual std::shared_ptr<STKPTR> FindBondFutures(const std::wstring& product, const std::wstring& month) = 0;
    virtual double GetConversionFactor(const STKPTR& bond, const STKPTR& futures) = 0;
    // A copy of the stored record, so a later rebuild never pulls it away; null when none.
    virtual std::shared_ptr<BondRecord> GetBondRecord(const STKPTR& stock) = 0;
    virtual void SetBondRecordBytes(const STKPTR& stock, const void* data, std::int32_t offset,
                                    std::int32_t length) = 0;
    virtual bool HasBondRecord(const STKPTR& stock) = 0;
    virtual bool HasDeliverableBonds(const STKPTR& futures) = 0;

    // Bond calculations.
    virtual void CalcBondFields(BondRecord& record, const SYSTEMTIME& now, bool schedule) = 0;
    virtual std::int32_t DaysBetweenDates(const Utility::VirDate& from, const Utility::VirDate& to) = 0;
    virtual bool CalcParDuration(const BondRecord& record, double& out) = 0;
    virtual bool CalcDurationConvexity(const BondRecord& record, double price, bool notional, double& duration,
                                       double& convexity) = 0;
    virtual std::int32_t GetPrevCouponDate(const BondRecord& record, const Utility::VirDate& today, bool asDate) = 0;
    virtual std::int32_t GetNextCouponDate(std::int32_t previous, const BondRecord& record,
                                           const Utility::VirDate& today, bool asDate) = 0;
    virtual double CalcYieldToday(const BondRecord& record, double price) = 0;
    virtual double CalcNotionalYield(const STKPTR& futures, double futuresPrice) = 0;
    virtual double CalcYieldAt(const BondRecord& record, double price, const Utility::VirDate& date) = 0;
    virtual double CalcYieldToMaturityOf(const BondRecord& record, const BondRecord& other, double price) = 0;
    virtual double CalcNotionalYield2(const STKPTR& futures, double futuresPrice) = 0;
    virtual double CalcNotionalPrice(double face, double coupon, double yield) = 0;
    virtual double CalcPriceAtYield(double face, double couponRate, double yield, std::int32_t daysToNextCoupon,
                                    std::int32_t frequency, std::int32_t payments) = 0;
    virtual double CalcNetBasis(const STKPTR& bond, const STKPTR& futures, std::int32_t price,
                                std::int32_t price2) = 0;
    virtual double CalcImpliedRepo(const STKPTR& bond, const STKPTR& futures, std::int32_t price,
                                   std::int32_t price2) = 0;
    virtual bool IsBondMarket(std::int32_t marketId) = 0;

    // Appends one row per strike of the series, in ascending strike order; null rows do nothing.
    virtual void BuildOptionStockMap(const std::wstring& group, const std::wstring& month,
                                     std::vector<OptionTQuoteRow>* rows) = 0;
};

}  // namespace Veko::Interface
