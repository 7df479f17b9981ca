/*
 * Decides which group kinds and markets count as options, the latter by asking the base quote data
 * service about each group of the market until one matches, and cuts the letters and numbers out
 * of instrument codes.
 */
#include "options/OptionKinds.h"

#include <limits>

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::OptionKinds {

bool IsOptionMarketKind(std::int32_t kind)
{
    return kind == FuturesOptions || kind == StockOptions || kind == IndexOptions || kind == 150 || kind == 151 ||
           kind == IndexOptionsToo;
}

bool IsOptionMarketId(std::int32_t marketId)
{
    const auto base = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!base || !base->GetMarketData(marketId)) return false;
    for (const std::int32_t groupId : base->GetGroupIDs(marketId)) {
        if (IsOptionMarketKind(base->GetGroup(marketId, groupId).Flag)) return true;
    }
    return false;
}

std::wstring LettersBeforeDigit(const std::wstring& text)
{
    // Without a digit the whole text is returned, and a text that starts with a digit gives an
    // empty one.
    std::size_t end = 0;
    while (end < text.size() && !IsDigit(text[end])) ++end;
    return text.substr(0, end);
}

std::int32_t LeadingNumber(const std::wstring& text, std::size_t from)
{
    std::int64_t value = 0;
    for (std::size_t i = from; i < text.size() && IsDigit(text[i]); ++i) {
        // Tested after each digit, so the 64-bit value stays far from overflowing however long the
        // text is; "2500A" gives 2500.
        value = value * 10 + (text[i] - L'0');
        if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace Veko::OptionKinds
