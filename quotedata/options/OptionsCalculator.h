// The option calculator (calculator type 1): the rules that find an option's underlying from its
// exchange trade code and split the code into its parts, and the per-option read-outs and
// figures over the records of the options data centre.
//
// Trade codes of options on stocks and funds come in two forms, chosen by the underlying's
// market through the rules read from the shared data tree:
//   "Rule5", letter-separated, such as 777001C2403M02500 (markets [1000] when absent);
//   "Rule6", fixed positions, at least 18 characters, such as 888002P2403M004000 ([1001]).
// A split gives [underlying code, call/put letter, strike digits, adjustment letter, month
// (yymm)], the fixed form adding the rest of the code after its 18th character; a split is
// valid only with at least 5 parts.
//
// Threads: any thread. m_lock guards the two tables, which are read once, when the calculator
// is made. The splits hold no lock of their own and call the base quote data service, which
// locks its tables; the read-outs take the options data centre's lock while they read a record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "centres/CommonCalculator.h"
#include "sdk/core/RecMutex.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

namespace Veko {

class OptionsCalculator : public CommonCalculator {
public:
    using VirDate = Utility::VirDate;
    using StockHandle = std::shared_ptr<STKPTR>;
    using CodeParts = std::vector<std::wstring>;
    using MarketList = std::vector<std::int32_t>;

    static constexpr const wchar_t* ParseRulesAddress = L"jpath://KRLP/Veko/Quote/Options/OptionParseRules";
    static constexpr const wchar_t* VirtualSubjectsAddress = L"jpath://KRLP/Veko/Quote/Options/VirtualSubjects";
    static constexpr const wchar_t* LetterRule = L"Rule5";
    static constexpr const wchar_t* FixedRule = L"Rule6";
    static constexpr std::int32_t LetterRuleMarket = 1000;
    static constexpr std::int32_t FixedRuleMarket = 1001;
    static constexpr std::size_t MinSplitParts = 5;

    // A subject that stands for a product; kept from the configuration, read by nothing yet.
    struct VirtualSubject {
        std::wstring ProductID;
        STKPTR Subject;
    };

    // Reads the configuration.
    OptionsCalculator();
    ~OptionsCalculator() override = default;

    // Code parse rules.

    // Both tables from the shared data tree; a missing object leaves its table empty.
    void LoadConfiguration();
    // The rule's markets, or `defaults` when the rule is absent.
    MarketList GetRuleMarkets(const std::wstring& rule, const MarketList& defaults) const;
    std::map<std::wstring, VirtualSubject> GetVirtualSubjects() const;
    // The underlying's key and its MarketID; null (and `marketId` untouched) when none.
    StockHandle FindUnderlying(const STKPTR& option, std::int32_t& marketId) const;
    // The parts of a letter-separated code; empty when the code does not split.
    CodeParts SplitByRule5(const STKPTR& option) const;
    // The parts of a fixed-position code into `parts`; empty when it does not split.
    void SplitByRule6(const STKPTR& option, CodeParts& parts) const;
    // The underlying, with the parts by its market's rule; null with fewer than 5 parts.
    StockHandle SplitOptionCode(const STKPTR& option, CodeParts& parts) const;

    // Read-outs of the option's record; false, 0 or "" without a record.

    // -1 call, 1 put.
    std::int32_t GetCallPut(const STKPTR& option) const;
    std::int32_t GetStrikeValue(const STKPTR& option) const;
    double GetStrikePrice(const STKPTR& option) const;
    bool HasExpiryFromData(const STKPTR& option) const;
    bool GetExpiryDate(const STKPTR& option, VirDate& out) const;
    bool GetExerciseStartDate(const STKPTR& option, VirDate& out) const;
    bool GetExerciseEndDate(const STKPTR& option, VirDate& out) const;
    bool GetExerciseStyle(const STKPTR& option, std::int32_t& out) const;
    bool GetPriceDivisor(const STKPTR& option, std::int32_t& out) const;
    bool GetBaseVolatility(const STKPTR& option, double& out) const;
    bool GetImpliedVolatility(const STKPTR& option, double& out) const;
    bool GetPreCloseImpliedVolatility(const STKPTR& option, double& out) const;
    bool GetDelta(const STKPTR& option, double& out) const;
    bool GetGamma(const STKPTR& option, double& out) const;
    bool GetRho(const STKPTR& option, double& out) const;
    bool GetTheta(const STKPTR& option, double& out) const;
    bool GetVega(const STKPTR& option, double& out) const;

    // Figures from current prices; false, leaving `out` as it was, when an input is missing.

    // +1, 0 or -1: whether the option is in the money.
    bool GetMoneyness(const STKPTR& option, std::int32_t& out) const;
    bool GetIntrinsicValue(const STKPTR& option, double& out) const;
    bool GetNonNegativeIntrinsicValue(const STKPTR& option, double& out) const;
    bool GetTimeValue(const STKPTR& option, double& out) const;
    bool GetLeverage(const STKPTR& option, double& out) const;
    bool GetEffectiveLeverage(const STKPTR& option, double& out) const;
    bool GetMoneynessPercent(const STKPTR& option, double& out) const;
    bool GetPremiumPercent(const STKPTR& option, double& out) const;

    // Names, series and tests.

    std::int32_t GetSubjectMarket(const STKPTR& option) const;
    std::wstring GetOptionShortName(const STKPTR& option) const;
    std::wstring GetSeriesKey(const STKPTR& option) const;
    bool GetSeriesExpiryDate(const std::wstring& group, const std::wstring& month, VirDate& out) const;
    // Whether one of the market's groups is of an option kind (110, 111, 112, 150, 151, 152).
    bool IsOptionMarket(std::int32_t marketId) const;
    bool IsExerciseDate(const STKPTR& option, const VirDate& date) const;
    // Whether some subject of the options data centre lies in the market.
    bool HasSubjectsInMarket(std::int32_t marketId) const;

private:
    std::map<std::wstring, MarketList> m_rules;
    std::map<std::wstring, VirtualSubject> m_virtualSubjects;
    mutable Utility::RecMutex m_lock;
};

}  // namespace Veko
