// Small reads and writes of a page's controls by id, as every settings page makes them: check
// boxes, number fields (the leading decimal digits, none reading as 0), texts, drop-down lists
// with item data, and showing or enabling a control. A missing control reads as empty, unticked
// or 0 and takes no write.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/afxwin.h"
#include "sdk/json/value.h"
#include "sdk/util/JsonGetters.h"

namespace zrconfig {

bool Checked(CWnd& page, int id);
void SetChecked(CWnd& page, int id, bool checked);

std::wstring FieldText(CWnd& page, int id);
void SetFieldText(CWnd& page, int id, const std::wstring& text);
// The field's leading decimal digits as a number, 0 without one; past the range of int, INT_MAX.
int FieldNumber(CWnd& page, int id);
int LeadingDigits(const std::wstring& text);
void LimitField(CWnd& page, int id, int characters);

void ShowControl(CWnd& page, int id, bool shown);
void EnableControl(CWnd& page, int id, bool enabled);

// A drop-down list refilled with texts and their item data.
void FillList(CWnd& page, int id, const std::vector<std::pair<std::wstring, DWORD_PTR>>& items);
int ListSelection(CWnd& page, int id);
void SelectListItem(CWnd& page, int id, int index);
DWORD_PTR ListItemData(CWnd& page, int id, int index);
std::wstring ListItemText(CWnd& page, int id, int index);

// The range of an up-down control.
void SetUpDownRange(CWnd& page, int id, int lower, int upper);

// A page's check box, the option key it edits and the member of the page's values holding it.
template <class Values>
struct CheckOption {
    int id;
    const wchar_t* key;
    bool Values::*field;
};

// The values into the boxes, and back.
template <class Values, std::size_t N>
void PushChecks(CWnd& page, const CheckOption<Values> (&boxes)[N], const Values& values)
{
    for (const CheckOption<Values>& box : boxes) SetChecked(page, box.id, values.*box.field);
}
template <class Values, std::size_t N>
void TakeChecks(CWnd& page, const CheckOption<Values> (&boxes)[N], Values& values)
{
    for (const CheckOption<Values>& box : boxes) values.*box.field = Checked(page, box.id);
}

// The boxes' keys of an option section into the values (a missing key or one of another JSON
// type keeps the value's default), and the values that differ from `stored` back into it as
// JSON booleans; true when one was written.
template <class Values, std::size_t N>
void ReadChecks(const Json::Value& section, const CheckOption<Values> (&boxes)[N], Values& values)
{
    for (const CheckOption<Values>& box : boxes) values.*box.field = JsonGetBool(section, box.key, values.*box.field);
}
template <class Values, std::size_t N>
bool WriteChangedChecks(Json::Value& section, const CheckOption<Values> (&boxes)[N], const Values& values,
                        const Values& stored)
{
    bool written = false;
    for (const CheckOption<Values>& box : boxes) {
        if (values.*box.field == stored.*box.field) continue;
        section[box.key] = values.*box.field;
        written = true;
    }
    return written;
}

}  // namespace zrconfig
