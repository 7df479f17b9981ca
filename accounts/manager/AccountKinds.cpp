#include "manager/AccountKinds.h"

#include <array>
#include <new>
#include <utility>

#include "entity/kinds/ContractListEntityAccount.h"
#include "entity/kinds/ForFurEntityAccount.h"
#include "entity/kinds/FuturesEntityAccount.h"
#include "entity/kinds/GoldEntityAccount.h"
#include "entity/kinds/StockEntityAccount.h"
#include "entity/kinds/StockOptionsEntityAccount.h"
#include "platform/crt.h"
#include "sdk/util/JsonConvert.h"

namespace Veko::Account {

namespace {

constexpr std::array<std::pair<const wchar_t*, const wchar_t*>, 7> TradeApiDllTable { {
    { L"100", L"VKTradeAPI_KVXN.dll" },
    { L"201", L"VKTradeAPI_CTP.dll" },
    { L"202", L"VKTradeAPI_JSD.dll" },
    { L"203", L"VKTradeAPI_UFX.dll" },
    { L"204", L"VKTradeAPI_BRM.dll" },
    { L"401", L"VKTradeAPI_WP.dll" },
    { L"402", L"VKTradeAPI_Esunny.dll" },
} };

template <class Kind>
Utility::Handle<BaseEntityAccount> MakeKind()
{
    return Utility::Handle<BaseEntityAccount>(new (std::nothrow) Kind);
}

}  // namespace

std::wstring AccountKindText(const Json::Value& field67)
{
    return JsonValueText(field67);
}

int AccountKindNumber(const Json::Value& field67)
{
    return _wtoi(AccountKindText(field67).c_str());
}

Utility::Handle<BaseEntityAccount> MakeEntityAccountOfKind(int kind)
{
    switch (kind) {
    case 0:
    case 5: return MakeKind<StockEntityAccount>();
    case 6: return MakeKind<StockOptionsEntityAccount>();
    case 7: return MakeKind<GoldEntityAccount>();
    case 8: return MakeKind<FuturesEntityAccount>();
    case 9: return MakeKind<ForFurEntityAccount>();
    default: return MakeKind<ContractListEntityAccount>();
    }
}

bool FindBuiltInTradeApiDll(const std::wstring& type, std::wstring& library)
{
    for (const auto& [key, file] : TradeApiDllTable) {
        if (type != key) continue;
        library = file;
        return true;
    }
    return false;
}

}  // namespace Veko::Account
