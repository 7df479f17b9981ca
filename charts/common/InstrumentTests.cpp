/*
 * Answers questions about an instrument from the flag of its market group, and filters raw quote
 * values through the advance data service. The group tests go from the instrument's key to its
 * quote item, then to the group's flag, which is looked up in a fixed list. Services are fetched
 * on each call, and a missing quote service makes the instrument tests answer false.
 */
#include "charts/common/InstrumentTests.h"

#include <algorithm>
#include <initializer_list>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VStockMgrSvc2I.h"

namespace {

using Veko::Interface::AdvanceDataSvcI;
using Veko::Interface::BaseQuoteDataSvcI;

bool IsGroupTypeIn(std::int32_t value, std::initializer_list<std::int32_t> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

// The type of the instrument's market group; false when the service or the item is missing.
bool GroupTypeOf(BaseQuoteDataSvcI& quotes, const Veko::STKPTR& key, std::int32_t& type)
{
    const auto item = quotes.GetItemData(key);
    if (!item) return false;
    // The group is identified by market and group together, both taken from the item.
    type = quotes.GetGroup(item->MarketID, item->GroupID).Flag;
    return true;
}

}  // namespace

bool HasOpenInterest(const Veko::STKPTR& key)
{
    const auto quotes = Veko::Kernel::GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    std::int32_t type = 0;
    if (!quotes || !GroupTypeOf(*quotes, key, type)) return false;
    return IsGroupTypeIn(type, { 100, 101, 102, 110, 111, 112 });
}

bool IsStockLikeGroup(int groupType) { return IsGroupTypeIn(groupType, { 10, 20, 30, 31, 32, 33, 40, 50, 120, 200 }); }

// The tests run from cheap to costly, and each can only rule the line out.
bool HasAveragePriceLine(const Veko::STKPTR& key)
{
    const auto quotes = Veko::Kernel::GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    std::int32_t type = 0;
    if (!quotes || !GroupTypeOf(*quotes, key, type)) return false;
    if (key.VKCode.find(L'&') != std::wstring::npos) return false;
    // For these group types only leading index instruments keep the line.
    if (IsGroupTypeIn(type, { 10, 40, 120, 205 }) && !quotes->IsLeadingIndexStock(key)) return false;
    const auto virtuals = Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
    // Without this service no contract counts as virtual.
    return !(virtuals && virtuals->IsVirtualContract(key));
}

std::int32_t ValidValueOf(std::int32_t value)
{
    const auto advance = Veko::Kernel::GetNamedService<AdvanceDataSvcI, L"AdvanceDataSvc">();
    // Without the service the value passes through unfiltered.
    return advance ? advance->PickValidValue(value, 0) : value;
}

std::int32_t ValidValueAt(const std::int32_t* value) { return value ? ValidValueOf(*value) : 0; }

// True says that a nonzero value was filtered in place, not that the result is nonzero.
bool ValidateValueInPlace(std::int32_t* value)
{
    if (!value || *value == 0) return false;
    *value = ValidValueOf(*value);
    return true;
}
