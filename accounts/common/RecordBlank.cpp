/*
 * Builds records of one fixed shape by copying a blank and filling it in a single walk, guided by
 * an index table made at construction.
 */
#include "common/RecordBlank.h"

namespace Veko::Account {

RecordBlank::RecordBlank(std::initializer_list<const wchar_t*> names) : m_blank(Json::objectValue)
{
    for (const wchar_t* name : names) m_blank[name] = Json::Value();
    // The blank holds its members in its own order, not the order given.
    for (auto member = m_blank.begin(); member != m_blank.end(); ++member) {
        unsigned char index = 0;
        for (const wchar_t* name : names) {
            if (member.nameView() == name) break;
            ++index;
        }
        // If names given as B, A are held as A, B, the places are 1, 0: Make moves values[1] into
        // the first member.
        m_places.push_back(index);
    }
}

Json::Value RecordBlank::Make(Json::Value* values) const
{
    Json::Value record = m_blank;
    auto place = m_places.begin();
    for (auto member = record.begin(); member != record.end(); ++member, ++place) *member = std::move(values[*place]);
    return record;
}

}  // namespace Veko::Account
