// The column layout of one quote list: which columns it shows in which order, how wide, under
// which titles, how many stay fixed at the left, the row height and the last sort column.
// A layout is named after the block shown; it is read from the user's file
// "UserReportColInfo" + name + ".json" in "UICfg/UserColInfo/" of the user data folder, or,
// without that file, built from the default layouts of the column configuration.
//
// Widths are kept in character units: the list multiplies them by a character cell that is
// measured in fonts already scaled for the screen, so no DPI factor enters here.
//
// Threads: the user-interface thread of the list that owns the layout.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/json/value.h"

namespace zrfunc {

struct QuoteItem;
struct ColumnServices;
struct OptionTQuoteRow;

// One column of a layout. The same record serves the column manager dialog.
struct UserColumnEntry {
    int id { 0 };
    // In units of the list's unit width.
    double width { 0 };
    // Non-zero when `name` replaces the column's title.
    int useName { 0 };
    std::wstring name;
};

// The report's column set and the column manager dialog keep the same record.
using ReportColumnRecord = UserColumnEntry;

class UserReportColInfo {
public:
    // Fills the layout for `titleId`: 1 when it came from the default layouts, else 0.
    int Load();
    // Writes the user file; always 1, also when nothing could be written.
    int Save();

    int GetFixCols(const std::wstring& layoutName) const;
    // -1 outside `entries`.
    int GetColumnID(int position) const;
    // The first position of the id; -1 when none.
    int FindColumn(int id) const;
    // 0 outside `entries`.
    float GetColumnWidth(int position) const;
    std::wstring GetColumnTitle(int position) const;
    void AddColumn(int id);
    void RemoveColumn(int position);
    // The entry at `from` goes before the one at `to`, or to the end when `to` is the count.
    void MoveColumn(int from, int to);
    void GetCellText(std::wstring& out, int rowIndex, int columnId, const QuoteItem& row) const;
    // The same with the services found once for many cells.
    void GetCellText(std::wstring& out, int rowIndex, int columnId, const QuoteItem& row,
                     const ColumnServices& services) const;
    // The number a cell's text was made from, to know the text again without writing it anew.
    struct CellTextSource {
        bool known { false };
        int columnId { -1 };
        double value { 0 };
        int decimals { 0 };
        // Bit for bit: 0 and -0 may be written apart.
        bool operator==(const CellTextSource& other) const;
    };
    // The same, noting in `source` what the text was made from; when `before` was made from the
    // same number, its text `beforeText` is taken as it is.
    void GetCellText(std::wstring& out, CellTextSource& source, int rowIndex, int columnId, const QuoteItem& row,
                     const ColumnServices& services, const CellTextSource* before, const std::wstring* beforeText) const;
    void SortRowsAtPosition(int position, const std::vector<QuoteItem>& rows, std::vector<int>& order, bool ascending);
    // Position -1 sorts `order` by the keys themselves.
    void SortPairedRowsAtPosition(int position, const std::map<int, OptionTQuoteRow>& rows, std::vector<int>& order,
                                  bool ascending, int side);
    bool IsValueKind3(int position) const;
    // The column's bitmaps; null outside `entries` or without the column.
    std::vector<HBITMAP>* GetColumnImages(int position) const;

    // The user file of the layout; empty without a user data folder or for a name that
    // would leave the folder (a separator, "..").
    std::wstring LayoutFilePath() const;

    std::wstring titleId;
    std::vector<UserColumnEntry> entries;
    int sortPosition { 0 };
    int sortAscending { 0 };
    float rowHeight { 2.0f };
    float widthRatio { 1.0f };
    std::map<std::wstring, int> fixCols;
    Json::Value document;

private:
    bool IsSafeName() const;
    bool InEntries(int position) const { return position >= 0 && position < static_cast<int>(entries.size()); }
    int LoadDefaults();
    void LoadUserFile();
};

}  // namespace zrfunc
