// The pages and screens opened in this run, newest first: records {"ID", "Name", "IsFrame"},
// and "IsFirst": true on the record that was added while the list was empty (it keeps the mark
// when it is added again). Created on first use, it lives until the process ends.
// User-interface thread only; no lock.
#pragma once

#include <list>
#include <string>

#include "sdk/json/value.h"

class OpenPageList {
public:
    // Removes an equal record, then puts the new one in front.
    void AddOpenPage(int id, bool isScreen, const std::wstring& name);
    // Removes the first record with the same "ID", "Name" and "IsFrame"; when that one was
    // the first, `record` takes over its "IsFirst".
    void RemoveOpenPage(Json::Value& record);
    // Copies of the records, newest first.
    Json::Value GetOpenPagesJson() const;

private:
    std::list<Json::Value> m_records;
};

OpenPageList& GetOpenPageList();
