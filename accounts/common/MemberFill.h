// Records made often on the order's road are copies of a blank record with every member in place
// (one block, no name looked up); their values are then set member after member in key order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "sdk/json/value.h"

namespace Veko::Account {

// A blank record: the names as members holding null.
inline Json::Value BlankRecord(std::initializer_list<const wchar_t*> names)
{
    Json::Value record(Json::objectValue);
    for (const wchar_t* name : names) record[name] = Json::Value();
    return record;
}

// Walks a copy of a blank record. Each name asked must be the next member's in key order; a name
// that is not (the blank changed) is found by name instead, so a slip costs speed, never a value.
class MemberFill {
public:
    explicit MemberFill(Json::Value& record) : m_record(record), m_at(record.begin()), m_end(record.end()) {}

    Json::Value& operator[](std::wstring_view name)
    {
        if (m_at == m_end || m_at.nameView() != name) {
            // A member added may move the others: no step in place after it.
            m_at = m_end;
            return m_record[std::wstring(name)];
        }
        Json::Value& member = *m_at;
        ++m_at;
        return member;
    }

private:
    Json::Value& m_record;
    Json::Value::iterator m_at, m_end;
};

}  // namespace Veko::Account
