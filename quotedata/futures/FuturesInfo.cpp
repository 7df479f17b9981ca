#include "futures/FuturesInfo.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>

#include "extdata/ExtFileNames.h"
#include "extdata/LazyInstance.h"
#include "platform/paths.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"
#include "tables/MarketTable.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

const Utility::JsonFileOptions FuturesInfoPlainJson;

LazyInstance<FuturesInfo> g_futuresInfoInstance;

void SetFuturesSharedValue(const wchar_t* address, const Json::Value& value)
{
    const auto container = GetContainer();
    if (container) container->SetJPathValue(address, value);
}

std::wstring CfgFilePath(const std::wstring& name) { return platform::GetCfgFolder() + L"/" + name; }

bool CfgFileExists(const std::wstring& name)
{
    std::error_code error;
    return std::filesystem::is_regular_file(platform::ToFileSystemPath(CfgFilePath(name)), error);
}

// The elements of an array or the member values of an object; nothing for other values.
template <class Visit>
void ForEachDescription(const Json::Value& document, Visit&& visit)
{
    if (!document.isArray() && !document.isObject()) return;
    for (auto element = document.begin(); element != document.end(); ++element) visit(*element);
}

std::wstring TextMember(const Json::Value& description, const wchar_t* name)
{
    return JsonGetWString(description, name, L"");
}

// The index's list: an array of names, or null when the index or the member is missing or
// of another kind. Names that would leave the folder are dropped here.
Json::Value ReadGroupList()
{
    const Json::Value index = Utility::ReadJsonFile(CfgFilePath(FuturesInfo::IndexFileName), FuturesInfoPlainJson);
    const Json::Value listed = JsonGetValue(index, L"GroupInfo2List", Json::Value());
    Json::Value names;
    if (!listed.isArray()) return names;
    names = Json::Value(Json::arrayValue);
    for (const Json::Value& name : listed) {
        if (name.isString() && IsPlainFileName(name.asString())) names.append(name);
    }
    return names;
}

}  // namespace

FuturesInfo::FuturesInfo(MarketTable& table) : m_table(table) {}

FuturesInfo& FuturesInfo::Instance()
{
    return g_futuresInfoInstance.Get([] { return std::make_unique<FuturesInfo>(MarketTable::Instance()); });
}

void FuturesInfo::DestroyInstance() { g_futuresInfoInstance.Reset(); }

void FuturesInfo::Load()
{
    Json::Value list = ReadGroupList();
    std::set<std::wstring> listed;
    for (const Json::Value& name : list) listed.insert(name.asString());
    // The named files fill their maps whether or not the index lists them; the combined
    // array holds each once.
    for (const wchar_t* named : { CNFileName, CMEFileName }) {
        if (!CfgFileExists(named)) continue;
        if (!listed.contains(named)) list.append(Json::Value(named));
        StoreFuturesFile(Utility::ReadJsonFile(CfgFilePath(named), FuturesInfoPlainJson), named);
    }

    Json::Value combined;
    for (const Json::Value& name : list) {
        ForEachDescription(Utility::ReadJsonFile(CfgFilePath(name.asString()), FuturesInfoPlainJson),
                           [&](const Json::Value& description) { combined.append(description); });
    }
    if (combined.isNull()) return;
    // Readers that see the flag must find the data it stands for.
    SetFuturesSharedValue(DataAddress, combined);
    BuildGroupInfo(combined);
}

FuturesInfo::DescriptionMap* FuturesInfo::NamedMap(const std::wstring& name)
{
    if (name == CNFileName) return &m_cnFuturesInfo;
    if (name == CMEFileName) return &m_cmeFuturesInfo;
    return nullptr;
}

const FuturesInfo::DescriptionMap* FuturesInfo::NamedMap(const std::wstring& name) const
{
    return const_cast<FuturesInfo*>(this)->NamedMap(name);
}

void FuturesInfo::StoreFuturesFile(const Json::Value& document, const std::wstring& name)
{
    Guard guard(m_infoLock);
    DescriptionMap* map = NamedMap(name);
    if (!map) return;
    map->clear();
    ForEachDescription(document, [&](const Json::Value& description) {
        (*map)[TextMember(description, L"2004")] = description;
    });
}

void FuturesInfo::BuildGroupInfo(const Json::Value& descriptions)
{
    Guard guard(m_infoLock);
    m_groupsByMarketVariety.clear();
    ForEachDescription(descriptions, [&](const Json::Value& description) {
        const std::wstring exchange = TextMember(description, L"12");
        const std::wstring variety = TextMember(description, L"2004");
        Guard table(m_table.TableLock);
        const MarketRecord* market = m_table.FindMarketWithCode(exchange);
        if (!market) return;
        Guard record(market->RecordLock);
        m_groupsByMarketVariety[std::to_wstring(market->Base.MarketID) + L"." + UpperCode(variety)] = description;
    });
    SetFuturesSharedValue(InitFlagAddress, Json::Value(true));
}

Json::Value FuturesInfo::GetGroupInfo(int marketId, const std::wstring& variety) const
{
    Guard guard(m_infoLock);
    const auto found = m_groupsByMarketVariety.find(std::to_wstring(marketId) + L"." + UpperCode(variety));
    return found == m_groupsByMarketVariety.end() ? Json::Value() : found->second;
}

Json::Value FuturesInfo::GetFuturesInfo(const std::wstring& fileName, const std::wstring& variety) const
{
    Guard guard(m_infoLock);
    const DescriptionMap* map = NamedMap(fileName);
    if (!map) return {};
    const auto found = map->find(variety);
    return found == map->end() ? Json::Value() : found->second;
}

}  // namespace Veko
