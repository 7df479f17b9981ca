// Drawing and callback calling shared by both generations of the scroll bar.
#pragma once

#include <vector>

#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace zrctrls {

// The arrow triangle at the bar's start or end, outlined with `pen` and filled with `brush`;
// a missing pen or brush leaves that part undrawn.
void FillArrow(HDC dc, const RECT& client, bool vertical, bool next, HPEN pen, HBRUSH brush);
// The thumb as a rounded rectangle with corners of two thirds of its breadth.
void FillThumb(HDC dc, const RECT& thumb, bool vertical, HPEN pen, HBRUSH brush);

// Without multiple callbacks a record replaces the first one; with them it is appended.
template <class Record>
void StoreRecord(std::vector<Record>& records, int multi, const Record& record)
{
    if (!multi && !records.empty())
        records.front() = record;
    else
        records.push_back(record);
}

// Calls `call` with the first record, or with every record when `multi` is set, skipping
// records without owner. Works on a copy: a callback may register others.
template <class Record, class Call>
void CallRecords(const std::vector<Record>& records, int multi, Call call)
{
    const std::vector<Record> copy = multi ? records
                                           : std::vector<Record>(records.begin(),
                                                                 records.begin() + (records.empty() ? 0 : 1));
    for (const Record& r : copy)
        if (r.pOwner) call(r);
}

// The auto-hide timer runs while a bar that hides itself is shown.
void SwitchAutoHideTimer(HWND bar, int autoHide, BOOL shown);

}  // namespace zrctrls
