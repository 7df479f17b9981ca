#include "QueryItemName.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"

std::wstring QueryItemName(const Veko::STKPTR& key)
{
    const auto data = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!data) return std::wstring();
    const auto item = data->GetItemData(key);
    return item ? item->Name : std::wstring();
}
