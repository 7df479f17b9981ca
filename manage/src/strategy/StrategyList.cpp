#include "manage/strategy/StrategyList.h"

#include <algorithm>

#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Strategy {

namespace {

StrategyItem ItemFromJson(const Json::Value& member, const std::wstring& group)
{
    StrategyItem item;
    item.GroupName = group;
    item.Name = JsonGetWString(member, L"Name", L"");
    item.FileName = JsonGetWString(member, L"FileName", L"");
    item.Type = JsonGetInt(member, L"Type", 0);
    item.FileType = JsonGetInt(member, L"FileType", 0);
    item.id = JsonGetInt(member, L"Index", 0) + StrategyList::ItemIdBase;
    item.Desc = JsonGetValue(member, L"Desc", Json::Value());
    return item;
}

}  // namespace

bool StrategyList::Load(const std::wstring& path)
{
    const Json::Value file = Utility::ReadJsonFile(path, {});
    if (file.isNull()) return false;
    const Json::Value groups = JsonGetValue(file, L"StgyGroupList", Json::Value());
    if (!groups.isArray()) return true;
    for (const Json::Value& group : groups) {
        const std::wstring name = JsonGetWString(group, L"GroupName", L"");
        const Json::Value items = JsonGetValue(group, L"StgyItems", Json::Value());
        if (!items.isArray()) continue;
        for (const Json::Value& item : items)
            AddItem(ItemFromJson(item, name));
    }
    return true;
}

void StrategyList::AddItem(const StrategyItem& item)
{
    std::lock_guard lock(m_lock);
    const bool listed = std::any_of(m_items.begin(), m_items.end(), [&](const StrategyItem& kept) { return kept.Name == item.Name; });
    if (!listed) m_items.push_back(item);
}

bool StrategyList::FindItem(const std::wstring& name, StrategyItem& item)
{
    std::lock_guard lock(m_lock);
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const StrategyItem& kept) { return kept.Name == name; });
    if (found == m_items.end()) return false;
    item = *found;
    return true;
}

void StrategyList::GetGroupNames(std::vector<std::wstring>& names, bool includeBuiltin)
{
    names.clear();
    std::lock_guard lock(m_lock);
    for (const StrategyItem& item : m_items) {
        if (!includeBuiltin && item.GroupName == BuiltinStrategyGroup) continue;
        if (std::find(names.begin(), names.end(), item.GroupName) == names.end()) names.push_back(item.GroupName);
    }
}

void StrategyList::GetItemsOfGroup(const std::wstring& group, std::vector<StrategyItem>& items)
{
    items.clear();
    std::lock_guard lock(m_lock);
    std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(items),
                 [&](const StrategyItem& item) { return item.GroupName == group; });
}

void StrategyList::GetItemsOfType(std::int32_t type, std::vector<StrategyItem>& items)
{
    items.clear();
    std::lock_guard lock(m_lock);
    std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(items),
                 [&](const StrategyItem& item) { return item.Type == type; });
}

std::int32_t StrategyList::GetItemId(const std::wstring& name)
{
    std::lock_guard lock(m_lock);
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const StrategyItem& kept) { return kept.Name == name; });
    return found == m_items.end() ? 0 : found->id;
}

std::wstring StrategyList::GetItemName(std::int32_t id)
{
    std::lock_guard lock(m_lock);
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const StrategyItem& kept) { return kept.id == id; });
    return found == m_items.end() ? std::wstring() : found->Name;
}

}  // namespace Veko::Strategy
