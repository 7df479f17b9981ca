// Records of fixed member names made for every order (position keys, details, their messages):
// each is a copy of one blank of the names, one block with every name in place, whose values are
// then set by walking it once. Built member by member, a record takes a block and a search of
// its names for each member, and grows as it goes.
//
// Threads: made once, then only read; any thread makes records from it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Account {

class RecordBlank {
public:
    explicit RecordBlank(std::initializer_list<const wchar_t*> names);

    // A record of the names: `values[i]`, moved in, is the value of the i-th name given.
    Json::Value Make(Json::Value* values) const;
    std::size_t size() const { return m_places.size(); }

private:
    Json::Value m_blank;
    std::vector<unsigned char> m_places;  // member by member, the index of its name as given
};

}  // namespace Veko::Account
