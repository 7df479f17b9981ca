#include "charts/infopanels/ProductKindText.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"

std::wstring ProductKindOfGroupKind(int groupKind, int marketId)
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

std::wstring GetProductKindText(const Veko::STKPTR& contract)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto item = quotes ? quotes->GetItemData(contract) : nullptr;
    // Without the record or its group only the gold market has a name.
    if (!item) return ProductKindOfGroupKind(0, contract.MarketID);
    return ProductKindOfGroupKind(quotes->GetGroup(contract.MarketID, item->GroupID).Flag, contract.MarketID);
}
