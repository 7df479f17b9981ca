/*
 * Keeps the column layout of a quote list and answers the list's questions about it. Load fills
 * `entries`, the fixed-column count and the row height from the user's file or the default
 * layouts; the edits change `entries` in memory, and Save writes them back. An entry holds just
 * id, width and title: texts, sorting and images come from the column service, looked up through
 * LayoutColumn at the call. Positions index `entries` while ids name columns, so the two must not
 * be mixed. `titleId` has to be set before Load, since it picks the file, the default layout and
 * the key in `fixCols`.
 */
#include "boards/UserReportColInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "boards/Column.h"
#include "boards/ColumnConfig.h"
#include "boards/ColumnValues.h"
#include "boards/ColumnI.h"
#include "boards/OptionTQuoteRow.h"
#include "boards/QuoteItem.h"
#include "platform/codec.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"
#include "shell/ZRFuncApp.h"

namespace zrfunc {
namespace {

// The cap applies to the width after scaling. With a ratio of 1.25 a stored 450 becomes 562.5, is
// held at 500, and the next Save writes 400.
constexpr double MaxLayoutWidth = 500;

// Gives an empty handle when the service is missing, so callers test the handle before they use
// it.
Veko::Utility::Handle<Veko::Interface::ColumnI> LayoutColumn(int id)
{
    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ColumnSvcI, L"ColumnSvc">();
    if (!service) return {};
    return service->GetColumn(id);
}

// A width from a file: not a number, negative or beyond any screen comes back inside 0..500.
double ClampLayoutWidth(double width)
{
    // std::clamp would hand a NaN back unchanged, because comparisons with it are false; it has to
    // be caught first. An infinite width needs no such test and ends at 500.
    if (std::isnan(width)) return 0;
    return std::clamp(width, 0.0, MaxLayoutWidth);
}

// Any non-zero number counts as true, as the writer stores 0 or 1.
bool LayoutFlag(const Json::Value& element, const wchar_t* name)
{
    // Column elements come straight from a file and may be plain numbers or strings, so the type
    // is tested before a member is looked up by name.
    if (!element.isObject()) return false;
    const Json::Value& value = element[name];
    if (value.isBool()) return value.asBool();
    if (value.isIntegral() || value.isDouble()) return value.asDouble() != 0;
    return false;
}

// A missing member or one that is not a number, such as the text "12", reads as 0.
double LayoutNumber(const Json::Value& element, const wchar_t* name)
{
    if (!element.isObject()) return 0;
    const Json::Value& value = element[name];
    return value.isIntegral() || value.isDouble() ? value.asDouble() : 0;
}

// Load takes the defaults when this is false: for a null, a bare number or text, and for an empty
// object.
bool LayoutHasMembers(const Json::Value& value) { return (value.isObject() || value.isArray()) && value.size() > 0; }

}  // namespace

// A NUL is refused as well, since a file call that takes a C string would end the path there and
// lose the ".json".
bool UserReportColInfo::IsSafeName() const
{
    // The name comes from the downloaded user market file and becomes part of a file name.
    return titleId.find_first_of(L"/\\") == std::wstring::npos && titleId.find(L"..") == std::wstring::npos &&
           titleId.find(L'\0') == std::wstring::npos;
}

// Callers must treat an empty result as "no file": Load then turns to the defaults and Save skips
// the writing.
std::wstring UserReportColInfo::LayoutFilePath() const
{
    if (!IsSafeName()) return {};
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    std::wstring folder = users->GetUserDataPathFor(users->GetUserInfo(Json::Value()), Json::Value());
    // Never the current folder: without a user folder there is no file.
    if (folder.empty()) return {};
    while (folder.size() > 1 && (folder.back() == L'/' || folder.back() == L'\\')) folder.pop_back();
    return folder + L"/UICfg/UserColInfo/UserReportColInfo" + titleId + L".json";
}

int UserReportColInfo::Load()
{
    // Cleared before the name check, so an unsafe name leaves an empty layout instead of the
    // columns of the layout loaded before.
    entries.clear();
    document = Json::Value();
    if (!IsSafeName()) return 0;
    const std::wstring path = LayoutFilePath();
    if (!path.empty()) LoadUserFile();
    if (!LayoutHasMembers(document)) return LoadDefaults();

    widthRatio = ConfigWidthRatio();
    // Counts are kept per layout name and survive a Load for another `titleId`, which is why
    // GetFixCols takes a name.
    fixCols[titleId] = JsonGetInt(document, L"FixCols", 0);
    const Json::Value columns = document.isObject() ? document.get(L"Columns", Json::Value()) : Json::Value();
    // A file that has members but no column array still counts as the user's layout: it shows no
    // columns, and the defaults are not used.
    if (!columns.isArray()) return 0;
    for (Json::ArrayIndex i = 0; i < columns.size(); ++i) {
        const Json::Value& element = columns[i];
        UserColumnEntry entry;
        entry.id = JsonGetInt(element, L"ID", 0);
        // Files hold unscaled widths and `entries` scaled ones: 10 in the file at a ratio of 1.5
        // is 15 here, and Save divides it back to 10.
        entry.width = ClampLayoutWidth(static_cast<float>(LayoutNumber(element, L"Width")) * widthRatio);
        entry.useName = LayoutFlag(element, L"UseName") ? 1 : 0;
        entry.name = JsonGetWString(element, L"Name", L"");
        entries.push_back(entry);
        // A row height of 0 would hide the rows: an element without one keeps the last.
        if (element.isObject() && (element[L"RowHeight"].isDouble() || element[L"RowHeight"].isIntegral())) {
            rowHeight = static_cast<float>(element[L"RowHeight"].asDouble());
        }
    }
    return 0;
}

void UserReportColInfo::LoadUserFile()
{
    const std::wstring path = LayoutFilePath();
    document = Veko::Utility::ReadJsonFile(path, {});
    if (!document.isArray()) return;
    // A layout file is one object; an array is a damaged file, and the defaults take over.
    document = Json::Value();
    // A failed removal is ignored, because `document` is already null and Load goes on to the
    // defaults either way.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(platform::WideToUtf8(path)), ignored);
}

int UserReportColInfo::LoadDefaults()
{
    // Set before the search, so row height and ratio follow the configuration even when no default
    // layout has this name.
    rowHeight = ConfigRowHeight();
    widthRatio = ConfigWidthRatio();
    const Json::Value& layouts = DefaultColumnLayouts();
    if (!layouts.isArray() && !layouts.isObject()) return 0;
    // Points into the configuration's own layouts, so nothing is copied until the columns are
    // read. The first layout with the matching TitleID wins.
    const Json::Value* found = nullptr;
    for (auto it = layouts.begin(); it != layouts.end(); ++it) {
        const Json::Value& layout = *it;
        if (JsonGetWString(layout, L"TitleID", L"") == titleId) {
            found = &layout;
            break;
        }
    }
    if (!found) return 0;
    entries.clear();
    fixCols[titleId] = JsonGetInt(*found, L"FixCols", 0);
    const Json::Value columns = found->isObject() ? found->get(L"Columns", Json::Value()) : Json::Value();
    if (!columns.isArray() && !columns.isObject()) return 1;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        const Json::Value& element = *it;
        UserColumnEntry entry;
        // The default layouts name the id "ColumnID", while the user file calls it "ID"; the two
        // readers cannot share this step.
        entry.id = element.isObject() && element[L"ColumnID"].isInt() ? element[L"ColumnID"].asInt() : 0;
        // The option T-quote shows the option's own code where other lists show the code.
        if (titleId == L"T型报价" && entry.id == 2) entry.id = 107;
        entry.width = ClampLayoutWidth(LayoutNumber(element, L"Width") * widthRatio);
        entry.useName = JsonGetBool(element, L"UseName", false) ? 1 : 0;
        entry.name = JsonGetWString(element, L"Name", L"");
        entries.push_back(entry);
    }
    return 1;
}

// Builds `document` anew from the fields, so members of the loaded file that are not written here
// are dropped. `document` is replaced even when no file can be written.
int UserReportColInfo::Save()
{
    document = Json::Value(Json::objectValue);
    document[L"TitleID"] = titleId;
    document[L"FixCols"] = GetFixCols(titleId);
    Json::Value columns;
    // Guards the division below: a ratio that is zero, negative, NaN or infinite counts as 1, and
    // the widths are then written as they stand.
    const double ratio = widthRatio > 0 && std::isfinite(widthRatio) ? widthRatio : 1.0;
    for (const UserColumnEntry& entry : entries) {
        Json::Value element(Json::objectValue);
        element[L"ID"] = entry.id;
        element[L"Width"] = entry.width / ratio;
        element[L"UseName"] = entry.useName ? 1 : 0;
        element[L"Name"] = entry.name;
        // The one row height of the list is repeated in each column, as Load looks for it there. A
        // layout without columns therefore stores no row height.
        element[L"RowHeight"] = static_cast<double>(rowHeight);
        columns.append(element);
    }
    document[L"Columns"] = columns;
    const std::wstring path = LayoutFilePath();
    if (path.empty()) return 1;
    // The folder must exist before the file is written; on a new user's first save it may not.
    if (!CreateDirectoryPath(GetParentFolder(path))) return 1;
    Veko::Utility::WriteJsonFile(path, document, {});
    return 1;
}

int UserReportColInfo::GetFixCols(const std::wstring& layoutName) const
{
    // Looks up without inserting, so asking about a layout that was not loaded adds no entry to
    // `fixCols`.
    const auto found = fixCols.find(layoutName);
    return found == fixCols.end() ? 0 : found->second;
}

int UserReportColInfo::GetColumnID(int position) const
{
    return InEntries(position) ? entries[static_cast<std::size_t>(position)].id : -1;
}

int UserReportColInfo::FindColumn(int id) const
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

float UserReportColInfo::GetColumnWidth(int position) const
{
    return InEntries(position) ? static_cast<float>(entries[static_cast<std::size_t>(position)].width) : 0.0f;
}

std::wstring UserReportColInfo::GetColumnTitle(int position) const
{
    if (!InEntries(position)) return {};
    const UserColumnEntry& entry = entries[static_cast<std::size_t>(position)];
    // In the layout "8" an alternative title goes before the user's own name for the column; with
    // no alternative the usual choice follows.
    if (titleId == L"8") {
        const std::wstring alternative = GetAlternativeTitle(entry.id);
        if (!alternative.empty()) return alternative;
    }
    // The flag decides, not the text: an entry with `useName` set and an empty name shows an empty
    // title.
    if (entry.useName) return entry.name;
    const auto column = LayoutColumn(entry.id);
    return column ? column->GetName() : std::wstring();
}

// Appends even when the service does not know the id, then with a width of 10 times the ratio.
// Duplicates are not refused, and FindColumn finds the first of them.
void UserReportColInfo::AddColumn(int id)
{
    const auto column = LayoutColumn(id);
    UserColumnEntry entry;
    entry.id = id;
    entry.width = (column ? column->GetWidth() : 10) * static_cast<double>(widthRatio);
    entries.push_back(entry);
}

void UserReportColInfo::RemoveColumn(int position)
{
    if (InEntries(position)) entries.erase(entries.begin() + position);
}

// `to` counts positions before the move, so `from` and `from + 1` both mean the entry's present
// place and change nothing.
void UserReportColInfo::MoveColumn(int from, int to)
{
    const int count = static_cast<int>(entries.size());
    if (count == 0 || from < 0 || to < 0 || from >= count || to > count || to == from || to == from + 1) return;
    // Inserts first, then erases the old entry, which sits one further on when the new one went in
    // before it. In A B C D, moving 1 to 3 gives A B C B D and erases position 1: A C B D. Moving
    // 3 to 1 gives A D B C D and erases position 4: A D B C.
    const UserColumnEntry moved = entries[static_cast<std::size_t>(from)];
    entries.insert(entries.begin() + to, moved);
    entries.erase(entries.begin() + (to < from ? from + 1 : from));
}

void UserReportColInfo::GetCellText(std::wstring& out, int rowIndex, int columnId, const QuoteItem& row) const
{
    out.clear();
    if (entries.empty()) return;
    const auto column = LayoutColumn(columnId);
    if (column) column->GetText(out, rowIndex, row);
}

void UserReportColInfo::GetCellText(std::wstring& out, int rowIndex, int columnId, const QuoteItem& row,
                                    const ColumnServices& services) const
{
    out.clear();
    if (entries.empty()) return;
    const auto column = LayoutColumn(columnId);
    // Just the Column class takes the ready services; another ColumnI goes through the plain
    // GetText. A cast of a null pointer is null, so an unknown column leaves the text empty.
    if (auto* known = dynamic_cast<Column*>(column.get())) out = known->TextOf(services, rowIndex, row);
    else if (column) column->GetText(out, rowIndex, row);
}

bool UserReportColInfo::CellTextSource::operator==(const CellTextSource& other) const
{
    // Two sources that are not known never match, so a text without a noted number is not reused.
    // Comparing bytes also lets identical NaNs match, which == on doubles would not.
    return known && other.known && columnId == other.columnId && decimals == other.decimals &&
        std::memcmp(&value, &other.value, sizeof(value)) == 0;
}

// `out` and `source` are reset before anything is compared, so `before` and `beforeText` must
// point to other objects than these two.
void UserReportColInfo::GetCellText(std::wstring& out, CellTextSource& source, int rowIndex, int columnId,
                                    const QuoteItem& row, const ColumnServices& services, const CellTextSource* before,
                                    const std::wstring* beforeText) const
{
    out.clear();
    source = CellTextSource();
    if (entries.empty()) return;
    const auto column = LayoutColumn(columnId);
    auto* known = dynamic_cast<Column*>(column.get());
    if (!known) {
        if (column) column->GetText(out, rowIndex, row);
        return;
    }
    // Columns that yield no number for the row fall through to TextOf, and `source` stays unknown.
    if (known->TextNumberOf(services, row, source.value, source.decimals)) {
        source.known = true;
        source.columnId = columnId;
        if (before && beforeText && source == *before) {
            out = *beforeText;
            return;
        }
        out = FormatColumnNumber(services, row, columnId, source.value);
        return;
    }
    out = known->TextOf(services, rowIndex, row);
}

// `order` must be as long as `rows`, or nothing happens. The sort column is remembered even if the
// service lacks it and `order` stays as it was.
void UserReportColInfo::SortRowsAtPosition(int position, const std::vector<QuoteItem>& rows, std::vector<int>& order,
                                           bool ascending)
{
    if (!InEntries(position) || rows.size() != order.size()) return;
    sortPosition = position;
    sortAscending = ascending ? 1 : 0;
    const auto column = LayoutColumn(entries[static_cast<std::size_t>(position)].id);
    if (column) column->SortRows(rows, order, ascending);
}

void UserReportColInfo::SortPairedRowsAtPosition(int position, const std::map<int, OptionTQuoteRow>& rows,
                                                 std::vector<int>& order, bool ascending, int side)
{
    // Empty `rows` return before the sort position and direction are stored, so the previous
    // choice stays remembered.
    if (rows.empty() || position < -1 || position >= static_cast<int>(entries.size()) || rows.size() != order.size()) {
        return;
    }
    sortPosition = position;
    sortAscending = ascending ? 1 : 0;
    if (position == -1) {
        if (ascending) std::sort(order.begin(), order.end());
        else std::sort(order.begin(), order.end(), [](int a, int b) { return a > b; });
        return;
    }
    const auto column = LayoutColumn(entries[static_cast<std::size_t>(position)].id);
    if (column) column->SortPairedRows(rows, order, ascending, side);
}

bool UserReportColInfo::IsValueKind3(int position) const
{
    if (!InEntries(position)) return false;
    const auto column = LayoutColumn(entries[static_cast<std::size_t>(position)].id);
    return column && column->GetValueKind() == 3;
}

std::vector<HBITMAP>* UserReportColInfo::GetColumnImages(int position) const
{
    if (!InEntries(position)) return nullptr;
    const auto column = LayoutColumn(entries[static_cast<std::size_t>(position)].id);
    // The service keeps the column alive, so its list outlives this handle.
    return column ? &column->GetImages() : nullptr;
}

}  // namespace zrfunc
