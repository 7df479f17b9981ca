// The option code parse rules of the option calculator.
#include "options/OptionsCalculator.h"

#include <algorithm>
#include <mutex>

#include "options/OptionKinds.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/JPath.h"

namespace Veko {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;
using BaseQuoteHandle = Utility::Handle<Interface::BaseQuoteDataSvcI>;

// The leading characters of a trade code that name the underlying. FindUnderlying searches for
// exactly these six, so 777001C2403M02500 is looked up as 777001.
constexpr std::size_t PrefixLength = 6;
// Trade codes longer than this are looked up under the fixed-position rule first.
constexpr std::size_t LetterFormMaxLength = 17;
// 6 for the underlying, 1 call/put letter, 4 for the month, 1 adjustment letter and 6 strike
// digits make 18. SplitByRule6 tests this length once, which keeps its fixed cuts in range.
constexpr std::size_t FixedFormLength = 18;
// The month text is compared as a number: 2403 passes, anything that reads below 1000 is refused.
constexpr std::int32_t MinFixedMonth = 1000;

// Looked up anew for each call instead of being held; callers test the handle before using it.
BaseQuoteHandle BaseQuoteService() { return Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }

// Accepts both cases, and the splits store the letter as it was written, so a part may hold c or
// C.
bool IsCallPutLetter(wchar_t c) { return c == L'C' || c == L'c' || c == L'P' || c == L'p'; }

// Underlyings of these group kinds are never option subjects.
bool IsRefusedUnderlyingKind(std::int32_t kind) { return kind == 10 || kind == 40 || kind == 120; }

bool Contains(const OptionsCalculator::MarketList& markets, std::int32_t marketId)
{
    return std::find(markets.begin(), markets.end(), marketId) != markets.end();
}

// An instrument the service does not hold gives an empty code, which the length and position tests
// of the callers then reject.
std::wstring TradeCodeOf(Interface::BaseQuoteDataSvcI& base, const STKPTR& option)
{
    const auto item = base.GetItemData(option);
    return item ? item->BRCode : std::wstring();
}

// The first position i in [2, length - 3] with a digit before it, a matching letter at it and a
// digit after it; npos without one.
template <class IsLetterAt>
std::size_t FindLetterBetweenDigits(const std::wstring& text, IsLetterAt isLetter)
{
    // Written as i + 3 <= size because size - 3 would wrap around for texts shorter than three
    // characters. In 777001C2403M02500 the first hit is i = 6, with 1 before the C and 2 after it.
    for (std::size_t i = 2; i + 3 <= text.size(); ++i) {
        if (OptionKinds::IsDigit(text[i - 1]) && isLetter(text[i]) && OptionKinds::IsDigit(text[i + 1])) return i;
    }
    return std::wstring::npos;
}

// The text after the last non-digit that a digit follows: the strike digits at the end of a
// trade code. False when there is no such position.
bool TrailingDigits(const std::wstring& code, std::wstring& out)
{
    // The index is tested before it is decremented, so the unsigned count ends cleanly after
    // position 0. In 777001C2403M02500 the scan from the end stops at the M and gives 02500.
    for (std::size_t i = code.size(); i-- > 0;) {
        if (!OptionKinds::IsDigit(code[i]) && i + 1 < code.size() && OptionKinds::IsDigit(code[i + 1])) {
            out = code.substr(i + 1);
            return true;
        }
    }
    return false;
}

// Elements that are not integers are skipped, and for an object its member values are read. A
// value of another type gives an empty list.
OptionsCalculator::MarketList IntegerElements(const Json::Value& value)
{
    OptionsCalculator::MarketList markets;
    if (!value.isArray() && !value.isObject()) return markets;
    for (const Json::Value& element : value) {
        if (element.isInt()) markets.push_back(element.asInt());
    }
    return markets;
}

}  // namespace

OptionsCalculator::OptionsCalculator() { LoadConfiguration(); }

void OptionsCalculator::LoadConfiguration()
{
    // Held over both rebuilds, so a reader on another thread does not find a table that is cleared
    // but not yet filled.
    Guard guard(m_lock);
    m_rules.clear();
    const Json::Value rules = GetJPathValue(ParseRulesAddress);
    if (rules.isObject()) {
        for (auto member = rules.begin(); member != rules.end(); ++member) {
            // The rule is stored even when its list came out empty. GetRuleMarkets then returns
            // that empty list, not the defaults.
            m_rules[member.name()] = IntegerElements(*member);
        }
    }

    m_virtualSubjects.clear();
    const Json::Value subjects = GetJPathValue(VirtualSubjectsAddress);
    if (!subjects.isObject()) return;
    for (auto member = subjects.begin(); member != subjects.end(); ++member) {
        if (!member->isObject()) continue;
        VirtualSubject entry;
        const Json::Value& product = (*member)[L"VirtualProductID"];
        if (product.isString()) entry.ProductID = product.asString();
        entry.Subject.FromJson((*member)[L"VirtualSubject"]);
        // An entry needs both a product and a subject with a MarketID of 0 or more; a product that
        // is not a string has left ProductID empty and fails here.
        if (entry.ProductID.empty() || entry.Subject.MarketID < 0) continue;
        m_virtualSubjects[member.name()] = std::move(entry);
    }
}

// Returns a copy, so callers can walk the list and call the quote service without holding m_lock.
OptionsCalculator::MarketList OptionsCalculator::GetRuleMarkets(const std::wstring& rule,
                                                                const MarketList& defaults) const
{
    Guard guard(m_lock);
    const auto found = m_rules.find(rule);
    return found == m_rules.end() ? defaults : found->second;
}

std::map<std::wstring, OptionsCalculator::VirtualSubject> OptionsCalculator::GetVirtualSubjects() const
{
    Guard guard(m_lock);
    return m_virtualSubjects;
}

// Tries two rules in turn: the length of the code picks the first, and the other is tried when
// that one gives no acceptable underlying.
OptionsCalculator::StockHandle OptionsCalculator::FindUnderlying(const STKPTR& option, std::int32_t& marketId) const
{
    const BaseQuoteHandle base = BaseQuoteService();
    if (!base) return {};
    const std::wstring code = TradeCodeOf(*base, option);
    if (code.size() < PrefixLength) return {};
    const std::wstring prefix = code.substr(0, PrefixLength);

    // 777001C2403M02500 has 17 characters and starts with the letter rule; 888002P2403M004000 has
    // 18 and starts with the fixed one.
    bool fixedForm = code.size() > LetterFormMaxLength;
    MarketList defaults { fixedForm ? FixedRuleMarket : LetterRuleMarket };
    for (int round = 0; round < 2; ++round) {
        const MarketList markets = GetRuleMarkets(fixedForm ? FixedRule : LetterRule, defaults);
        StockHandle hit;
        // The first market that knows the prefix ends the search for this rule. If that hit is
        // refused below, the rule's later markets are not tried; the next round is.
        for (const std::int32_t market : markets) {
            hit = base->FindStock(market, prefix, Json::Value());
            if (hit) break;
        }
        if (hit && base->GetMarketData(hit->MarketID)) {
            const auto item = base->GetItemData(*hit);
            // An instrument without item data gets kind -1 here and is turned away by the item
            // test that follows.
            const std::int32_t kind = item ? base->GetGroup(hit->MarketID, item->GroupID).Flag : -1;
            if (item && !IsRefusedUnderlyingKind(kind)) {
                marketId = hit->MarketID;
                return hit;
            }
        }
        fixedForm = !fixedForm;
        // The default market has to change together with the rule; otherwise the second round
        // would search the first rule's market whenever the configuration has no entry.
        defaults = { defaults == MarketList { LetterRuleMarket } ? FixedRuleMarket : LetterRuleMarket };
    }
    return {};
}

// For 777001C2403M02500 the first letter is at 6, giving 777001 and C with 2403M02500 left over.
// In that rest the M is at 4, giving month 2403, adjustment letter M and strike 02500.
OptionsCalculator::CodeParts OptionsCalculator::SplitByRule5(const STKPTR& option) const
{
    const BaseQuoteHandle base = BaseQuoteService();
    if (!base) return {};
    const std::wstring code = TradeCodeOf(*base, option);
    const std::size_t at = FindLetterBetweenDigits(code, IsCallPutLetter);
    if (at == std::wstring::npos) return {};

    CodeParts parts(MinSplitParts);
    parts[0] = code.substr(0, at);
    parts[1] = code.substr(at, 1);
    parts[2] = code.substr(at + 1);
    const std::wstring rest = parts[2];
    const std::size_t letter = FindLetterBetweenDigits(rest, OptionKinds::IsLetter);
    // Without a second letter, parts 3 and 4 stay empty, but the list still has five entries and
    // counts as a split.
    if (letter != std::wstring::npos) {
        parts[4] = rest.substr(0, letter);
        parts[3] = rest.substr(letter, 1);
        parts[2] = rest.substr(letter + 1);
    }

    // The shape alone is not enough: the leading part must also be an instrument in one of the
    // letter rule's markets.
    bool known = false;
    for (const std::int32_t market : GetRuleMarkets(LetterRule, { LetterRuleMarket })) {
        if (base->FindStock(market, parts[0], Json::Value())) {
            known = true;
            break;
        }
    }
    // The strike is taken again from the end of the whole code and replaces the one cut above; in
    // the example both are 02500.
    if (!known || !TrailingDigits(code, parts[2])) return {};
    return parts;
}

// For 888002P2403M004000 the cuts are 888002, P at 6, month 2403 from 7, M at 11 and strike 004000
// from 12.
void OptionsCalculator::SplitByRule6(const STKPTR& option, CodeParts& parts) const
{
    parts.clear();
    const BaseQuoteHandle base = BaseQuoteService();
    if (!base) return;
    const std::wstring code = TradeCodeOf(*base, option);
    // The length test comes first, since it makes code[6] and the cuts below valid.
    if (code.size() < FixedFormLength || !IsCallPutLetter(code[6])) return;
    const std::wstring month = code.substr(7, 4);
    if (OptionKinds::LeadingNumber(month) < MinFixedMonth) return;

    // Strike, adjustment letter and month are listed in the same order as in SplitByRule5, not in
    // the order of the code, so callers can index both forms alike.
    CodeParts split { code.substr(0, 6), code.substr(6, 1), code.substr(12, 6), code.substr(11, 1), month };
    if (code.size() > FixedFormLength) split.push_back(code.substr(FixedFormLength));
    if (!TrailingDigits(code, split[2])) return;
    // The parts are built aside and handed over only now, so a refused code leaves the caller's
    // list empty.
    parts = std::move(split);
}

OptionsCalculator::StockHandle OptionsCalculator::SplitOptionCode(const STKPTR& option, CodeParts& parts) const
{
    parts.clear();
    std::int32_t marketId = -1;
    StockHandle underlying = FindUnderlying(option, marketId);
    if (!underlying) return {};
    // The market where the underlying was found chooses the split, not the length of the code. A
    // market listed under both rules is split by the letter rule.
    if (Contains(GetRuleMarkets(LetterRule, { LetterRuleMarket }), marketId)) {
        parts = SplitByRule5(option);
    } else if (Contains(GetRuleMarkets(FixedRule, { FixedRuleMarket }), marketId)) {
        SplitByRule6(option, parts);
    }
    // Catches a failed split as well as a market that neither rule lists; the parts are empty in
    // both cases.
    if (parts.size() < MinSplitParts) return {};
    return underlying;
}

}  // namespace Veko
