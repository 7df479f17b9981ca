#include "frame/main/OpenPageList.h"

namespace {

bool SamePage(const Json::Value& a, const Json::Value& b)
{
    return a[L"ID"] == b[L"ID"] && a[L"Name"] == b[L"Name"] && a[L"IsFrame"] == b[L"IsFrame"];
}

bool IsFirst(const Json::Value& record)
{
    const Json::Value& first = record[L"IsFirst"];
    return first.isBool() && first.asBool();
}

}  // namespace

void OpenPageList::AddOpenPage(int id, bool isScreen, const std::wstring& name)
{
    Json::Value record(Json::objectValue);
    record[L"ID"] = id;
    record[L"Name"] = name;
    record[L"IsFrame"] = isScreen;
    if (m_records.empty()) record[L"IsFirst"] = true;
    RemoveOpenPage(record);
    m_records.push_front(std::move(record));
}

void OpenPageList::RemoveOpenPage(Json::Value& record)
{
    if (!record.isObject()) return;
    for (auto at = m_records.begin(); at != m_records.end(); ++at) {
        if (!SamePage(*at, record)) continue;
        if (IsFirst(*at)) record[L"IsFirst"] = true;
        m_records.erase(at);
        return;
    }
}

Json::Value OpenPageList::GetOpenPagesJson() const
{
    Json::Value pages(Json::arrayValue);
    for (const Json::Value& record : m_records) pages.append(record);
    return pages;
}

OpenPageList& GetOpenPageList()
{
    static OpenPageList* const list = new OpenPageList;
    return *list;
}
