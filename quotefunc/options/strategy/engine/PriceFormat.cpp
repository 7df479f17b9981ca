/*
 * Writes the item's decimals into a printf format: the doubled percent sign leaves FormatW as a
 * single one, so 2 decimals give "%.2lf".
 */
#include "options/strategy/engine/PriceFormat.h"

#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace zrfunc::stgy {

std::wstring PriceFormatOf(const ContractKey& key)
{
    int decimals = 4;
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        if (const auto item = quotes->GetItemData(key.ToStock())) decimals = item->Deci;
    return platform::FormatW(L"%%.%dlf", decimals);
}

}  // namespace zrfunc::stgy
