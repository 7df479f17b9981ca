// The options data service, "Veko.Platform.Service.OptionsDataSvc". It keeps nothing of its own:
// each call takes the options or bonds data centre from the data-centre registry, or the
// options or bonds calculator from the calculator registry, afresh, and forwards; without that
// object it answers the operation's "missing" value.
//
// Threads: any thread may call any operation; the centres and registries lock for themselves.
#pragma once

#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/core/Handle.h"

namespace Veko {

// Forward declarations are enough, as this header uses these classes only through pointers,
// references and undefined handle return types. A source file that calls into one must include its
// full header.
class BondsCalculator;
class BondsDataCenter;
class CalculatorRegistry;
class DataCenterRegistry;
class OptionsCalculator;
class OptionsDataCenter;

// One object serves both the options and the bonds operations. Because it holds no data, two calls
// in a row may be answered by different centres or by different states of one; a caller that needs
// a consistent picture across several calls must allow for that.
class OptionsDataSvc : public Kernel::ServiceInterface, public Interface::OptionsDataSvcI {
public:
    // The constructor passes this to the ServiceInterface base as the service's name.
    static constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.OptionsDataSvc";

    // Reaches the process-wide registries, and lets options centres made without a calculator
    // of their own find theirs in the calculator registry.
    OptionsDataSvc();
    // Takes the registries from the caller, which lets the service run on sets other than the
    // process-wide ones. They are not copied and must live longer than the service.
    OptionsDataSvc(DataCenterRegistry& centres, CalculatorRegistry& calculators);

    void ResetDataCenters() override;
    // The type is the registry's data-centre type, 2 for options. It is passed on unchecked.
    void RecreateDataCenter(std::int32_t type) override;
    std::vector<std::wstring> GetGroupsOfKind(std::int32_t kind) override;
    // As with the other list queries on options, an empty result can mean an absent key, empty
    // tables during a rebuild, or no centre at all; the caller cannot tell which.
    std::vector<std::wstring> GetAllGroups() override;
    std::vector<std::wstring> GetGroupsOfKinds(const std::vector<std::int32_t>& kinds) override;
    std::vector<std::wstring> GetGroupMonths(const std::wstring& group) override;
    // Takes the two halves of a series key apart, where GetSeriesOptions takes them joined: group
    // "IO" with month text "2403" is the series "IO|2403".
    std::vector<STKPTR> GetSeriesOptionsOf(const std::wstring& group, const std::wstring& month) override;
    std::vector<STKPTR> GetSeriesOptions(const std::wstring& seriesKey) override;
    std::vector<STKPTR> GetSubjects() override;
    std::vector<STKPTR> GetOptionsOfSubject(const STKPTR& subject) override;
    // Test both the pointer and the key: null means there is no options centre, while an option
    // without a known subject gives a pointer to an empty key. The two series look-ups below
    // follow the same rule.
    std::shared_ptr<STKPTR> GetSubjectStock(const STKPTR& option) override;
    std::shared_ptr<STKPTR> FindSeriesSubjectOf(const std::wstring& group, const std::wstring& month) override;
    std::shared_ptr<STKPTR> FindSeriesSubject(const std::wstring& seriesKey) override;
    std::wstring GetSeriesKeyOfOption(const STKPTR& option) override;
    // The result is a copy, so later quote refreshes do not show in it and changing it does not
    // touch the centre. An empty UnderlyingCode marks a default record, which is how
    // BuildOptionStockMap spots a missing option.
    OptionInfo GetOptionInfo(const STKPTR& option) override;
    // The offset counts bytes within OptionInfo, so callers depend on that record's memory layout:
    // moving a field changes what they write. The buffer must hold at least `length` bytes.
    // Nothing reports a refused write.
    void SetOptionData(const STKPTR& option, const void* data, std::int32_t offset, std::int32_t length) override;
    void SetExpiryDates(const STKPTR& option, const Utility::VirDate& date) override;
    // False also when there is no options centre, so false does not prove that the instrument is
    // something else. The same holds for IsOptionSubject.
    bool IsOption(const STKPTR& stock) override;
    bool IsOptionSubject(const STKPTR& stock) override;
    std::int32_t GetCallPut(const STKPTR& option) override;
    // An integer, unlike GetStrikePrice. BuildOptionStockMap uses it as the row key, so options
    // meant to share a row must give the same value here.
    std::int32_t GetStrikeValue(const STKPTR& option) override;
    double GetStrikePrice(const STKPTR& option) override;
    bool GetExpiryDate(const STKPTR& option, Utility::VirDate& out) override;
    bool GetExerciseStartDate(const STKPTR& option, Utility::VirDate& out) override;
    bool GetExerciseEndDate(const STKPTR& option, Utility::VirDate& out) override;
    bool GetExerciseStyle(const STKPTR& option, std::int32_t& out) override;
    bool GetPriceDivisor(const STKPTR& option, std::int32_t& out) override;
    bool GetMoneyness(const STKPTR& option, std::int32_t& out) override;
    std::int32_t GetSubjectMarket(const STKPTR& option) override;
    bool GetIntrinsicValue(const STKPTR& option, double& out) override;
    bool GetNonNegativeIntrinsicValue(const STKPTR& option, double& out) override;
    bool GetTimeValue(const STKPTR& option, double& out) override;
    bool GetLeverage(const STKPTR& option, double& out) override;
    bool GetMoneynessPercent(const STKPTR& option, double& out) override;
    bool GetPremiumPercent(const STKPTR& option, double& out) override;
    bool GetBaseVolatility(const STKPTR& option, double& out) override;
    bool GetImpliedVolatility(const STKPTR& option, double& out) override;
    bool GetPreCloseImpliedVolatility(const STKPTR& option, double& out) override;
    bool GetDelta(const STKPTR& option, double& out) override;
    bool GetEffectiveLeverage(const STKPTR& option, double& out) override;
    bool GetGamma(const STKPTR& option, double& out) override;
    bool GetRho(const STKPTR& option, double& out) override;
    bool GetTheta(const STKPTR& option, double& out) override;
    bool GetVega(const STKPTR& option, double& out) override;
    std::wstring GetOptionShortName(const STKPTR& option) override;
    std::wstring GetSeriesKey(const STKPTR& option) override;
    bool GetSeriesExpiryDate(const std::wstring& group, const std::wstring& month, Utility::VirDate& out) override;
    bool IsOptionMarket(std::int32_t marketId) override;
    bool IsExerciseDate(const STKPTR& option, const Utility::VirDate& date) override;
    // In percent: 3.5 stands for 3.5 percent, so a formula that wants a fraction must divide by
    // 100. Without a centre the answer is that same initial rate, so it cannot be told apart from
    // a rate never loaded.
    double GetOptionRiskFreeRate() override;
    void BuildDeliverableBondBlocks() override;
    std::vector<STKPTR> GetBondFuturesList() override;
    std::vector<STKPTR> GetDeliverableBonds(const STKPTR& futures) override;
    std::vector<STKPTR> GetAllDeliverableBonds() override;
    std::vector<STKPTR> GetBondFutures(const STKPTR& bond) override;
    std::shared_ptr<STKPTR> FindBondFutures(const std::wstring& product, const std::wstring& month) override;
    double GetConversionFactor(const STKPTR& bond, const STKPTR& futures) override;
    std::shared_ptr<BondRecord> GetBondRecord(const STKPTR& stock) override;
    void SetBondRecordBytes(const STKPTR& stock, const void* data, std::int32_t offset, std::int32_t length) override;
    bool HasBondRecord(const STKPTR& stock) override;
    bool HasDeliverableBonds(const STKPTR& futures) override;
    // Works on the caller's own record through a non-const reference, not on one looked up by key.
    void CalcBondFields(BondRecord& record, const SYSTEMTIME& now, bool schedule) override;
    std::int32_t DaysBetweenDates(const Utility::VirDate& from, const Utility::VirDate& to) override;
    bool CalcParDuration(const BondRecord& record, double& out) override;
    bool CalcDurationConvexity(const BondRecord& record, double price, bool notional, double& duration, double& convexity) override;
    std::int32_t GetPrevCouponDate(const BondRecord& record, const Utility::VirDate& today, bool asDate) override;
    std::int32_t GetNextCouponDate(std::int32_t previous, const BondRecord& record, const Utility::VirDate& today, bool asDate) override;
    double CalcYieldToday(const BondRecord& record, double price) override;
    double CalcNotionalYield(const STKPTR& futures, double futuresPrice) override;
    double CalcYieldAt(const BondRecord& record, double price, const Utility::VirDate& date) override;
    double CalcYieldToMaturityOf(const BondRecord& record, const BondRecord& other, double price) override;
    double CalcNotionalYield2(const STKPTR& futures, double futuresPrice) override;
    double CalcNotionalPrice(double face, double coupon, double yield) override;
    double CalcPriceAtYield(double face, double couponRate, double yield, std::int32_t daysToNextCoupon, std::int32_t frequency, std::int32_t payments) override;
    double CalcNetBasis(const STKPTR& bond, const STKPTR& futures, std::int32_t price, std::int32_t price2) override;
    double CalcImpliedRepo(const STKPTR& bond, const STKPTR& futures, std::int32_t price, std::int32_t price2) override;
    bool IsBondMarket(std::int32_t marketId) override;
    // Appends to `rows` without clearing it, so a caller that reuses a vector must empty it first.
    // A null pointer makes the call do nothing.
    void BuildOptionStockMap(const std::wstring& group, const std::wstring& month, std::vector<OptionTQuoteRow>* rows) override;

private:
    // Null or empty when the registry yields nothing of that class.
    Utility::Handle<OptionsDataCenter> OptionsCentre();
    // Like OptionsCentre, the result may be empty and has to be tested before use.
    Utility::Handle<BondsDataCenter> BondsCentre();
    // A raw pointer, unlike the centres' handles: holding it does not by itself keep the
    // calculator alive, so use it within the call and do not store it.
    OptionsCalculator* OptionsCalc();
    BondsCalculator* BondsCalc();

    // References, so they are fixed at construction and the service cannot be reassigned. They are
    // the only members, which is why the service needs no lock of its own.
    DataCenterRegistry& m_centres;
    CalculatorRegistry& m_calculators;
};

}  // namespace Veko
