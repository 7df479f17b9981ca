// The display category (0 to 17) of a contract, by the kind of its market group: the charts
// and panels choose their time grids and layouts by it.
#pragma once

namespace Veko {
class STKPTR;
}

// 0 without the base quote data service, for a contract it does not know and for a group
// kind without a category.
int GetStockCategory(const Veko::STKPTR& stock);
int StockCategoryOfGroupKind(int groupKind);
