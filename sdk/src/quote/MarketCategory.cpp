/*
 * Turns an instrument into a market category name by finding its quote item, then the flag of that
 * item's group, and mapping the flag through a fixed table.
 */
#include "sdk/quote/MarketCategory.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {

std::wstring MarketCategoryOfGroupKind(int groupKind, int marketId)
{
    switch (groupKind) {
    case 20: case 30: case 31: case 32: case 33: case 50: case 202: case 203: case 205:
        return L"证券";
    case 100: case 101: case 102: case 110: case 112: case 211:
        return L"期货";
    case 111:
        return L"个股期权";
    case 130: case 131: case 150: case 151: case 152:
        return L"外盘";
    default:
        return marketId == 3000 ? L"黄金" : L"";
    }
}

std::wstring GetMarketCategoryName(const STKPTR& contract)
{
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto item = quotes ? quotes->GetItemData(contract) : nullptr;
    // Kind 0 matches no case, so without the service or the item the market number alone decides.
    if (!item) return MarketCategoryOfGroupKind(0, contract.MarketID);
    return MarketCategoryOfGroupKind(quotes->GetGroup(contract.MarketID, item->GroupID).Flag, contract.MarketID);
}

}  // namespace Veko
