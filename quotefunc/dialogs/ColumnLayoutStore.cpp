/*
 * Turns the JSON of one report kind into in-memory maps keyed by the kind, and writes those maps
 * back as JSON. LoadLayout picks the source, the user's file or the configured defaults, and fills
 * the column records, the widths table and the fixed count side by side; the other methods edit
 * these maps without touching the disk, until SaveLayouts writes them out. Widths live apart from
 * the records, and the widths table is what gets saved. The setters that take no kind act on
 * currentKind, so it must be set first. The title lookups need BuildColumnTitleTables to have run.
 */
#include "dialogs/ColumnLayoutStore.h"

#include <climits>
#include <cmath>

#include "boards/ColumnConfig.h"
#include "boards/ColumnI.h"
#include "boards/ColumnSvc.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"
#include "shell/ZRFuncApp.h"

namespace zrfunc {
namespace {

// Created empty on first use and filled by BuildColumnTitleTables. A rebuild clears the map in
// place, so a reference to the map stays valid while references to its entries do not.
std::map<int, ColumnTitleEntry>& LayoutStoreTitlesById()
{
    static std::map<int, ColumnTitleEntry> table;
    return table;
}

std::map<std::wstring, int>& LayoutStoreIdsByTitle()
{
    static std::map<std::wstring, int> table;
    return table;
}

int LayoutStoreDefaultWidth(int id, int fallback)
{
    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ColumnSvcI, L"ColumnSvc">();
    if (!service) return fallback;
    const auto column = service->GetColumn(id);
    return column ? column->GetWidth() : fallback;
}

// A width of characters as an integer; values beyond the integers (or not a number) cannot
// be truncated and end at the nearest limit or 0.
int LayoutStoreTruncate(double width)
{
    // NaN must be tested first: it fails both comparisons below and would reach the cast, which is
    // undefined for it. Otherwise 8.9 gives 8, -8.9 gives -8 and 1e12 gives INT_MAX.
    if (std::isnan(width)) return 0;
    if (width >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (width <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(width);
}

// An integer, or a real without fraction inside the 32-bit range; anything else 0.
int LayoutStoreInt(const Json::Value& element, const wchar_t* name)
{
    if (!element.isObject()) return 0;
    const Json::Value& value = element[name];
    return value.isInt() ? value.asInt() : 0;
}

double LayoutStoreNumber(const Json::Value& element, const wchar_t* name)
{
    if (!element.isObject()) return 0;
    const Json::Value& value = element[name];
    return value.isIntegral() || value.isDouble() ? value.asDouble() : 0;
}

// Tells a stored 0 from a missing or non-numeric member, which LayoutStoreNumber both reports as
// 0.
bool LayoutStoreHasNumber(const Json::Value& element, const wchar_t* name)
{
    if (!element.isObject()) return false;
    const Json::Value& value = element[name];
    return value.isIntegral() || value.isDouble();
}

std::wstring LayoutStoreText(const Json::Value& element, const wchar_t* name)
{
    if (!element.isObject()) return {};
    const Json::Value& value = element[name];
    return value.isString() ? value.asString() : std::wstring();
}

Json::Value LayoutStoreReadUserFile(const std::wstring& kind)
{
    const std::wstring path = ColumnLayoutStore::LayoutFile(kind);
    if (path.empty()) return Json::Value();
    return Veko::Utility::ReadJsonFile(path, {});
}

}  // namespace

void BuildColumnTitleTables()
{
    auto& byId = LayoutStoreTitlesById();
    auto& byTitle = LayoutStoreIdsByTitle();
    byId.clear();
    byTitle.clear();
    for (int id = 0; id <= 122; ++id) {
        // The option T-quote's own columns never appear in the dialog.
        if (id >= 98 && id <= 106) continue;
        const std::wstring title = ColumnTitle(id);
        byId[id] = { title, id };
        // emplace keeps the first id when two columns share a title, so the lowest id wins here
        // just as in ColumnIdByTitle; the table by id keeps both.
        byTitle.emplace(title, id);
    }
}

const std::map<int, ColumnTitleEntry>& ColumnTitlesById() { return LayoutStoreTitlesById(); }

const std::map<std::wstring, int>& ColumnIdsByTitle() { return LayoutStoreIdsByTitle(); }

// Ordinary titles are searched before the alternative ones, so a text that is both resolves to the
// ordinary column. The alternatives are needed because the dialog's list can show them in place of
// the titles.
int ColumnIdByTitle(const std::wstring& title)
{
    for (const auto& [id, entry] : LayoutStoreTitlesById()) {
        if (entry.title == title) return id;
    }
    if (const CZRFuncApp* app = GetZRFuncApp()) {
        for (const auto& [id, alternative] : app->alternativeTitles) {
            if (alternative == title) return id;
        }
    }
    return -1;
}

std::wstring ColumnLayoutStore::LayoutFile(const std::wstring& kind)
{
    // The layout knows the user folder and which names are safe to become a file name.
    UserReportColInfo layout;
    layout.titleId = kind;
    return layout.LayoutFilePath();
}

void ColumnLayoutStore::LoadLayout(bool restore, const std::wstring& kind)
{
    // The key alone marks a kind as loaded, even with an empty column list. This is what keeps
    // unsaved edits when the user switches between kinds.
    if (!restore && layouts.count(kind)) return;
    Json::Value user;
    // On a restore the file is not read: `user` stays null and the defaults are taken below.
    if (!restore) user = LayoutStoreReadUserFile(kind);

    std::vector<ReportColumnRecord> columns;
    std::map<int, int> kindWidths;
    // A layout file is one object; anything else (an array, a number) is damaged.
    if (restore || !user.isObject() || user.size() == 0) {
        // There is one factor for all kinds, so loading a further kind can replace the value an
        // earlier one brought.
        rowHeightFactor = static_cast<float>(JsonGetDouble(ColumnConfigDocument(), L"RowHeight", 1.4));
        const Json::Value& defaults = DefaultColumnLayouts();
        if (defaults.isArray() || defaults.isObject()) {
            for (const Json::Value& entry : defaults) {
                if (LayoutStoreText(entry, L"TitleID") != kind) continue;
                fixedCounts[kind] = LayoutStoreInt(entry, L"FixCols");
                if (!entry.isObject() || !entry[L"Columns"].isArray()) continue;
                const Json::Value& list = entry[L"Columns"];
                for (const Json::Value& element : list) {
                    ReportColumnRecord record;
                    // The defaults name the id "ColumnID", while the user files written by
                    // SaveLayouts name it "ID"; the two branches cannot share one reader as they
                    // stand.
                    record.id = LayoutStoreInt(element, L"ColumnID");
                    // The option T-quote shows the option's own code where others show the code.
                    if (kind == L"T型报价" && record.id == 2) record.id = 107;
                    record.width = LayoutStoreNumber(element, L"Width");
                    record.useName = element.isObject() && element[L"UseName"].isBool() && element[L"UseName"].asBool();
                    record.name = LayoutStoreText(element, L"Name");
                    columns.push_back(record);
                    // The widths table holds whole characters, so a Width of 8.7 is kept as 8. If
                    // an id occurs twice, both records stay and the later width wins.
                    kindWidths[record.id] = LayoutStoreTruncate(record.width);
                }
            }
        }
    } else {
        fixedCounts[kind] = LayoutStoreInt(user, L"FixCols");
        const Json::Value& list = user[L"Columns"];
        if (list.isArray()) {
            for (const Json::Value& element : list) {
                ReportColumnRecord record;
                record.id = LayoutStoreInt(element, L"ID");
                record.width = static_cast<float>(LayoutStoreNumber(element, L"Width"));
                const Json::Value useName = element.isObject() ? element[L"UseName"] : Json::Value();
                // SaveLayouts writes this flag as 1 or 0, so numbers count as well as booleans.
                // The type is tested before asBool, and text or a missing member gives false.
                record.useName = (useName.isBool() || useName.isIntegral() || useName.isDouble()) && useName.asBool();
                record.name = LayoutStoreText(element, L"Name");
                // An element without a row height keeps the last one: 0 would hide the rows.
                if (LayoutStoreHasNumber(element, L"RowHeight")) {
                    // SaveLayouts repeats the factor in each column element; on reading, the last
                    // element with a number decides.
                    rowHeightFactor = static_cast<float>(LayoutStoreNumber(element, L"RowHeight"));
                }
                columns.push_back(record);
                kindWidths[record.id] = LayoutStoreTruncate(record.width);
            }
        }
    }

    // A kind without any column has no widths table, so that its widths cannot be set.
    if (!kindWidths.empty()) widths[kind] = std::move(kindWidths);
    else if (restore) widths.erase(kind);
    // Stored even when no column was found, so that the kind counts as loaded and the next call
    // without `restore` returns early.
    layouts[kind] = std::move(columns);
}

void ColumnLayoutStore::SaveLayouts() const
{
    for (const auto& [kind, columns] : layouts) {
        Json::Value file(Json::objectValue);
        file[L"TitleID"] = kind;
        file[L"FixCols"] = GetFixedCount(kind);
        Json::Value list(Json::arrayValue);
        for (const ReportColumnRecord& record : columns) {
            Json::Value element(Json::objectValue);
            element[L"ID"] = record.id;
            element[L"UseName"] = record.useName ? 1 : 0;
            element[L"Name"] = record.name;
            element[L"RowHeight"] = static_cast<double>(rowHeightFactor);
            // Taken from the widths table, not from record.width: the dialog rebuilds its records
            // with default widths, and the user's edits are only in the table.
            element[L"Width"] = GetWidth(record.id, kind);
            list.append(element);
        }
        file[L"Columns"] = list;
        const std::wstring path = LayoutFile(kind);
        // A kind without a path, or whose folder cannot be created, is skipped silently; the
        // remaining kinds are still written.
        if (path.empty()) continue;
        if (!CreateDirectoryPath(GetParentFolder(path))) continue;
        Veko::Utility::WriteJsonFile(path, file, {});
    }
}

// The file acts as a filter only; its order and widths are not used. With columns 1, 2, 3 and a
// file listing 3, 1, the result is 1, 3. True can also come with an empty result, when the file
// lists none of the ids.
bool ColumnLayoutStore::ApplyUserColumnFile(const std::wstring& kind, std::vector<ReportColumnRecord>& columns) const
{
    if (!Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">()) return false;
    const Json::Value user = LayoutStoreReadUserFile(kind);
    if (user.isNull() || !user.isObject()) return false;
    const Json::Value& list = user[L"Columns"];
    if (!list.isArray()) return false;
    std::vector<ReportColumnRecord> kept;
    for (const ReportColumnRecord& record : columns) {
        for (const Json::Value& element : list) {
            if (element.isObject() && element[L"ID"].isInt() && element[L"ID"].asInt() == record.id) {
                kept.push_back(record);
                // Stops at the first match, so an id listed twice in the file does not double the
                // record.
                break;
            }
        }
    }
    columns = std::move(kept);
    return true;
}

void ColumnLayoutStore::MakeColumnRecord(int id, std::vector<ReportColumnRecord>& out)
{
    ReportColumnRecord record;
    record.id = id;
    record.width = LayoutStoreDefaultWidth(id, 10);
    out.push_back(record);
}

std::vector<ReportColumnRecord> ColumnLayoutStore::GetLayoutColumns(const std::wstring& kind) const
{
    const auto found = layouts.find(kind);
    return found == layouts.end() ? std::vector<ReportColumnRecord>() : found->second;
}

// Also marks the kind as loaded. Widths and the fixed count stay as they are, so a removed column
// leaves its width behind in the table.
void ColumnLayoutStore::SetLayoutColumns(const std::wstring& kind, std::vector<ReportColumnRecord> columns)
{
    layouts[kind] = std::move(columns);
}

int ColumnLayoutStore::GetWidth(int id, const std::wstring& kind) const
{
    const auto table = widths.find(kind);
    if (table == widths.end()) return 0;
    const auto found = table->second.find(id);
    return found == table->second.end() ? 0 : found->second;
}

bool ColumnLayoutStore::HasWidth(int id, const std::wstring& kind) const
{
    const auto table = widths.find(kind);
    return table != widths.end() && table->second.count(id) > 0;
}

void ColumnLayoutStore::SetWidth(int id, int width)
{
    // Uses find because operator[] would create a table for a kind without columns, and HasWidths
    // would then report true for it.
    const auto table = widths.find(currentKind);
    if (table != widths.end()) table->second[id] = width;
}

int ColumnLayoutStore::GetFixedCount(const std::wstring& kind) const
{
    const auto found = fixedCounts.find(kind);
    return found == fixedCounts.end() ? 0 : found->second;
}

void ColumnLayoutStore::SetFixedCount(int count)
{
    const auto found = fixedCounts.find(currentKind);
    if (found != fixedCounts.end()) found->second = count;
}

void ColumnLayoutStore::InitAddedWidth(int id)
{
    const auto table = widths.find(currentKind);
    if (table == widths.end()) return;
    // Since C++17 the right side of an assignment is evaluated first, so count(id) sees the table
    // before operator[] inserts the id.
    table->second[id] = table->second.count(id) ? 10 : LayoutStoreDefaultWidth(id, 10);
}

}  // namespace zrfunc
