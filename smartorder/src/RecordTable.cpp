/*
 * Lists the ids of a table's units, skipping those that aren't text; an answer that is no array
 * gives an empty list.
 */
#include "smartorder/RecordTable.h"

namespace Veko::AutoOrder {

std::vector<std::wstring> RecordTable::Ids()
{
    const Json::Value ids = m_db->GetIds(Json::Value());
    std::vector<std::wstring> names;
    for (Json::ArrayIndex i = 0; ids.isArray() && i < ids.size(); ++i)
        if (ids[i].isString()) names.push_back(ids[i].asString());
    return names;
}

}  // namespace Veko::AutoOrder
