// The working copy of the column layouts that the column manager edits: per report kind the
// columns in display order, their widths in characters and the number of fixed columns, plus
// the row height factor. A kind is loaded from the user's file of the kind
// ("UserReportColInfo" + kind + ".json" in "UICfg/UserColInfo/" of the user data folder) or
// from the default layouts of the column configuration; everything loaded is saved back
// together. Also the title tables that turn column titles into column ids.
//
// Threads: the user-interface thread of the dialog that owns the store.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "boards/UserReportColInfo.h"

namespace zrfunc {

struct ColumnTitleEntry {
    std::wstring title;
    int id { 0 };
};

// The ids 0 to 122 without 98 to 106, with their titles; process-wide, rebuilt with each
// column manager.
void BuildColumnTitleTables();
const std::map<int, ColumnTitleEntry>& ColumnTitlesById();
const std::map<std::wstring, int>& ColumnIdsByTitle();
// The first id (in id order) of that exact title, else the column of that alternative
// title, else -1.
int ColumnIdByTitle(const std::wstring& title);

class ColumnLayoutStore {
public:
    // Without `restore`, a kind already loaded keeps its edits; a new kind comes from its
    // user file, or from the defaults when that has no content. With `restore`, the defaults.
    void LoadLayout(bool restore, const std::wstring& kind);
    // Every loaded kind into its user file.
    void SaveLayouts() const;
    // Keeps, in their order, the records whose id the kind's user file lists; false (and
    // `columns` unchanged) without a readable file that lists columns.
    bool ApplyUserColumnFile(const std::wstring& kind, std::vector<ReportColumnRecord>& columns) const;
    // Appends the column with its default width (10 without the column service or the column).
    static void MakeColumnRecord(int id, std::vector<ReportColumnRecord>& out);

    // Empty when the kind is not loaded.
    std::vector<ReportColumnRecord> GetLayoutColumns(const std::wstring& kind) const;
    void SetLayoutColumns(const std::wstring& kind, std::vector<ReportColumnRecord> columns);
    // 0 when the kind or the id has no width.
    int GetWidth(int id, const std::wstring& kind) const;
    bool HasWidths(const std::wstring& kind) const { return widths.count(kind) > 0; }
    bool HasWidth(int id, const std::wstring& kind) const;
    // Of the current kind, only when it has a widths table.
    void SetWidth(int id, int width);
    int GetFixedCount(const std::wstring& kind) const;
    // Of the current kind, only when it has an entry.
    void SetFixedCount(int count);
    // A column added to the current kind: 10 when the kind had it before, else its default width.
    void InitAddedWidth(int id);

    // The user file of a kind; empty without a user data folder or for a kind that would
    // leave the folder.
    static std::wstring LayoutFile(const std::wstring& kind);

    std::map<std::wstring, std::vector<ReportColumnRecord>> layouts;
    std::map<std::wstring, std::map<int, int>> widths;
    std::map<std::wstring, int> fixedCounts;
    float rowHeightFactor { 1.4f };
    std::wstring currentKind;
};

}  // namespace zrfunc
