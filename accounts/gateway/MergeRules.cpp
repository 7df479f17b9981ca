#include "gateway/MergeRules.h"

#include <cassert>
#include <array>
#include <sstream>

#include "sdk/json/value_hash.h"

namespace Veko::Account {

namespace {

// A second request of these numbers is dropped, whatever its fields, while one is waiting.
constexpr std::array<int, 55> DropList { 4005, 4006, 4007, 4008, 4009, 4010, 5000, 6026, 6032, 6040, 6076,
                                         6077, 6083, 6091, 6098, 6099, 6103, 6111, 6117, 7004, 7005, 7006,
                                         7009, 7105, 7106, 7109, 7111, 9001, 9004, 9005, 9007, 9009, 9010,
                                         9015, 9016, 9017, 9018, 9026, 9106, 9111, 9112, 9114, 9116, 9118,
                                         9129, 9301, 9305, 9310, 9311, 9315, 9320, 9325, 9327, 9401, 9606 };

// The fund query has a rule of its own.
constexpr int FundQuery = 6012;

// One row: the function numbers, the mergeable key fields, the other key fields and the
// mergeable fields' wildcard, each list blank-separated.
struct KeyRow {
    const wchar_t* functions;
    const wchar_t* mergeable;
    const wchar_t* others;
    const wchar_t* wildcard;
};

constexpr KeyRow KeyRows[] {
    { L"6013", L"54 65 66", L"", L"" },
    { L"6014 6072 6073 6074 6109 6118 7000 7001 9313", L"54 63", L"", L"" },
    { L"6016 6020", L"", L"7011 7014 7012", L"" },
    { L"6018", L"689", L"", L"" },
    { L"6019", L"65", L"", L"" },
    { L"6027", L"54", L"", L"" },
    { L"6054", L"174", L"171 172", L"1" },
    { L"6078", L"54 63", L"436", L"" },
    { L"6079", L"54 63", L"119", L"" },
    { L"6096", L"56", L"392", L"" },
    { L"6102", L"", L"63 54 52 161", L"" },
    { L"6106", L"54 63 52", L"265", L"" },
    { L"6107", L"54 63 52", L"", L"" },
    { L"6108", L"54 63 52", L"171 172", L"" },
    { L"7007", L"56", L"171 172", L"" },
    { L"7107", L"", L"54 512 52 161 626", L"" },
    { L"9306", L"399", L"", L"" },
    { L"9312", L"", L"65", L"" },
    { L"9321", L"715", L"", L"" },
    { L"9328", L"", L"52 161", L"" },
    { L"9023", L"", L"171 172 56", L"" },
    { L"9003", L"", L"54", L"" },
    { L"9125", L"", L"832", L"" },
    { L"9605", L"", L"834", L"" },
    { L"9609", L"", L"50", L"" },
    { L"4012 4013 6052 6053 6055 6056 6057 6058 6059 6112 9002 9008 9011 9019 9113 9115 9123 9303 9308 9326 "
      L"9329 9330 9331 9602 9603",
      L"", L"171 172", L"" },
    { L"9332 9333 9334", L"", L"248", L"" },
    { L"9102 9105", L"", L"54 63 52 556 129 161", L"" },
};

std::vector<std::wstring> Words(const wchar_t* list)
{
    std::wistringstream in(list);
    std::vector<std::wstring> words;
    for (std::wstring word; in >> word;) words.push_back(word);
    return words;
}

// Every listed function number is below this: one slot each, looked up on every refresh.
constexpr int FunctionSlots = 10000;

class RuleTable {
public:
    RuleTable() : m_slots(FunctionSlots)
    {
        m_rules.reserve(std::size(KeyRows));
        for (const KeyRow& row : KeyRows) {
            KeyMergeRule rule;
            for (auto& field : Words(row.mergeable)) {
                rule.keys.push_back(field);
                rule.mergeable.push_back(true);
                rule.wildcards.emplace_back(row.wildcard);
            }
            for (auto& field : Words(row.others)) {
                rule.keys.push_back(field);
                rule.mergeable.push_back(false);
                rule.wildcards.emplace_back();
            }
            for (const auto& wildcard : rule.wildcards) {
                const Json::Value& value = rule.wildcardValues.emplace_back(wildcard);
                rule.wildcardHashes.push_back(Json::hashOf(value));
            }
            assert(rule.keys.size() <= KeyMergeRule::MostKeys);
            for (std::size_t i = 0; i < rule.keys.size(); ++i)
                if (rule.mergeable[i]) rule.mergeableBits |= 1u << i;
            m_rules.push_back(std::move(rule));
            for (const auto& function : Words(row.functions))
                m_slots[std::size_t(std::stoi(function))] = { MergeRule::Kind::Keys, &m_rules.back() };
        }
        for (const int function : DropList) m_slots[std::size_t(function)] = { MergeRule::Kind::Drop };
        m_slots[FundQuery] = { MergeRule::Kind::Fund };
    }

    MergeRule Find(int functionNo) const
    {
        return functionNo >= 0 && functionNo < FunctionSlots ? m_slots[std::size_t(functionNo)] : MergeRule {};
    }

private:
    std::vector<KeyMergeRule> m_rules;
    std::vector<MergeRule> m_slots;
};

}  // namespace

MergeRule MergeRuleOf(int functionNo)
{
    static const RuleTable table;
    return table.Find(functionNo);
}

}  // namespace Veko::Account
