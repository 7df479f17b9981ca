// The option strategy module's records: the compact instrument key, a generated combination,
// a strategy row, a template and its compiled condition element.
//
// The fixed-layout records (ContractKey, ResultLeg, OptionCombinationResultV1, exper) are plain
// bytes that EArray copies; their texts are zero-terminated arrays, filled through the cutting
// helpers below, which stop at a whole character. Templates and strategy rows hold wide texts
// of their own. Plain values; the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/quote/STKPTR.h"

namespace zrfunc::stgy {

// Copies at most size - 1 characters of `text` into `field` and terminates it.
void CopyCut(wchar_t* field, std::size_t size, std::wstring_view text);
template <std::size_t N>
void CopyCut(wchar_t (&field)[N], std::wstring_view text)
{
    CopyCut(field, N, text);
}
// At most `limit` characters of `text`.
std::wstring CutText(std::wstring_view text, std::size_t limit);

struct ContractKey {
    std::int16_t MarketID { 0 };
    wchar_t Code[32] {};

    ContractKey() = default;
    ContractKey(std::int32_t marketId, std::wstring_view code);
    // The key with Market and Serial -1.
    Veko::STKPTR ToStock() const;
    bool operator==(const ContractKey& other) const;
};

struct ResultLeg {
    ContractKey Key;
    std::uint16_t GroupID { 0 };
    // With MarketID, tells two instruments apart: the item's place in the quote tables.
    std::uint16_t ItemNo { 0 };
};

inline constexpr int MaxResultLegs = 4;

// One generated strategy; entries past LegCount mean nothing.
struct OptionCombinationResultV1 {
    ResultLeg Legs[MaxResultLegs] {};
    std::int32_t Volume[MaxResultLegs] {};
    char BS[MaxResultLegs] {};  // '0' buy, '1' sell
    std::int32_t LegCount { 0 };
    std::uint8_t Unused[16] {};
    std::int32_t BDFlag[MaxResultLegs] {};
    wchar_t Name[64] {};
};

inline constexpr int MaxStrategyLegs = 32;
// A strategy row's name filled from a template holds this many characters at most.
inline constexpr std::size_t StrategyRecordNameFromResult = 14;

// One row of a strategy list; also the form custom strategies are saved and ordered in.
struct StrategyRecord {
    ContractKey Legs[MaxStrategyLegs] {};
    std::int32_t Volume[MaxStrategyLegs] {};
    char BS[MaxStrategyLegs] {};
    std::int32_t LegCount { 0 };
    std::int32_t BDFlag[MaxStrategyLegs] {};
    std::wstring GroupID;  // saved under "szGroupID"
    // What the strategy analysis fills: theoretical value, net price difference, premium ...
    double Computed[7] {};
    wchar_t Name[16] {};
};
static_assert(sizeof(StrategyRecord::Computed) == 56);

// Makes `count` new records in the raw storage at `first`.
void ConstructStrategyRecords(StrategyRecord* first, std::size_t count);

// One element of a compiled condition, in postfix order.
struct exper {
    char Text[512] {};  // the operand, or the operator's code
    std::int32_t Type { 0 };  // 1 operand, 2 operator
    std::int32_t Priority { -1 };
    std::int8_t Depth { 0 };
};

inline constexpr std::int32_t ExperOperand = 1;
inline constexpr std::int32_t ExperOperator = 2;

struct TemplateLeg {
    std::wstring Kind;  // "期权", "期权标的" or a comma word; at most 31 characters
    char BS { '0' };
    std::int32_t Volume { 0 };
    char CallPut { 0 };  // 'C', 'P' or 0
    std::int32_t BDFlag { 0 };
};

struct StrategyTemplate {
    std::wstring Category;  // at most 31 characters
    std::wstring Name;      // at most 31 characters
    std::map<char, TemplateLeg> Legs;  // by the leg letter
    std::set<char> MonthLegs;          // letters bound to the requested month
    std::vector<exper> Condition;      // postfix; empty when none compiled
    std::int32_t Icon { 0 };
    std::wstring Description;  // at most 512 characters
};

}  // namespace zrfunc::stgy
