/*
 * Maps the kind number of a quote group to a category from 1 to 17, with 0 for a kind the table
 * lacks. GetStockCategory looks up the contract's item, then its group's Flag, and passes that
 * through the table, so a missing quote service or item gives the same 0 as an unlisted kind.
 */
#include "charts/layers/StockCategory.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"

int StockCategoryOfGroupKind(int groupKind)
{
    switch (groupKind) {
    case 20:
    case 50: return 1;
    case 100:
    case 101:
    case 140: return 2;
    case 102: return 3;
    case 110:
    case 111:
    case 112: return 4;
    case 10:
    case 40: return 5;
    case 30: return 6;
    case 32:
    case 33: return 7;
    case 31: return 8;
    case 130:
    case 131: return 9;
    case 200: return 10;
    case 201: return 11;
    case 204: return 12;
    case 202: return 13;
    case 203: return 14;
    case 205: return 15;
    case 211: return 16;
    case 120: return 17;
    default: return 0;
    }
}

int GetStockCategory(const Veko::STKPTR& stock)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return 0;
    const std::shared_ptr<Veko::BaseItemData> item = quotes->GetItemData(stock);
    if (!item) return 0;
    return StockCategoryOfGroupKind(quotes->GetGroup(item->MarketID, item->GroupID).Flag);
}
