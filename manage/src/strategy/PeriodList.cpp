#include "manage/strategy/PeriodList.h"

#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Strategy {

void ReadPeriodList(const std::wstring& path, PeriodList& list)
{
    const Json::Value file = Utility::ReadJsonFile(path, {});
    if (file.isNull()) return;
    list.clear();
    const Json::Value periods = JsonGetValue(file, L"PeriodList", Json::Value());
    if (!periods.isArray()) return;
    for (const Json::Value& period : periods) {
        std::wstring type = JsonGetWString(period, L"Type", L"");
        std::wstring name = JsonGetWString(period, L"Name", L"");
        if (!type.empty() && !name.empty()) list.emplace_back(std::move(type), std::move(name));
    }
}

std::wstring PeriodNameOf(const PeriodList& list, const std::wstring& type)
{
    for (const auto& [periodType, name] : list)
        if (periodType == type) return name;
    return type;
}

std::wstring PeriodTypeOf(const PeriodList& list, const std::wstring& name)
{
    for (const auto& [type, periodName] : list)
        if (periodName == name) return type;
    return name;
}

}  // namespace Veko::Strategy
