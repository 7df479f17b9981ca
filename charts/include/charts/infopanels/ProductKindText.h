// The product kind of a contract by the kind of its market group, as the info panels name it:
// "证券", "期货", "个股期权", "外盘", "黄金" for market 3000 otherwise, else empty.
#pragma once

#include <string>

namespace Veko {
class STKPTR;
}

std::wstring GetProductKindText(const Veko::STKPTR& contract);
// The same for a group kind and a market, without the quote tables.
std::wstring ProductKindOfGroupKind(int groupKind, int marketId);
