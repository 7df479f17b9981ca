// The column manager's working store over the real column service and user folder: the
// defaults and the user files as they read, what a second load keeps, what the save writes,
// where nothing may be written, and the title tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/ColumnLayoutStore.h"
#include "sdk/files/JsonFile.h"
#include "support/ColumnStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace columnlayoutstoretest {

namespace fs = std::filesystem;
using zrfunc::ColumnLayoutStore;
using zrfunc::ReportColumnRecord;

// Drives the working store through loading, editing, saving and restoring against one small
// configuration. Two of its kinds are well formed, and the third holds values of wrong type or
// range. The tests write user files beside it and look at the store's records, its separate widths
// table and the files it saves. A load has to come first, because edits and saves act on the kinds
// already loaded.
constexpr const char* StoreConfig = R"({
    "RowHeight": 1.8,
    "defaultColWidth": [{"ColName": "最新", "Width": 8}],
    "DefaultColCfg": [
        {"TitleID": "报价", "FixCols": 2, "Columns": [
            {"ColumnID": 0, "Width": 4.7},
            {"ColumnID": 1, "Width": 8, "UseName": true, "Name": "合约名"},
            {"ColumnID": 2, "Width": 6}]},
        {"TitleID": "T型报价", "FixCols": 1, "Columns": [{"ColumnID": 2, "Width": 6}, {"ColumnID": 4, "Width": 6}]},
        {"TitleID": "坏值", "Columns": [{"ColumnID": 5.0, "Width": "6"}, {"ColumnID": 5.5, "Width": 3},
                                       {"ColumnID": 1e12, "Width": 1e308, "UseName": 1, "Name": 7}, 9]}
    ]})";

// The members are built before the constructor's body, so the store already exists when the
// configuration is put in place. The tests therefore rely on the store reading the configuration
// at a load and not at its own construction.
class ColumnLayoutStoreTest : public testing::Test {
protected:
    ColumnLayoutStoreTest() { columns.UseConfig(StoreConfig); }

    // The kind goes into the file name as it is, in UTF-8. This path must match the one in
    // WriteLayout, or the tests would look for the files in the wrong place.
    fs::path LayoutFile(const std::string& kind) const
    {
        return columns.userFolder.Path() / "UICfg" / "UserColInfo" / ("UserReportColInfo" + kind + ".json");
    }
    void WriteLayout(const std::string& kind, const std::string& text) const
    {
        columns.userFolder.Write(fs::path("UICfg") / "UserColInfo" / ("UserReportColInfo" + kind + ".json"), text);
    }
    Json::Value ReadLayout(const std::string& kind) const
    {
        return Veko::Utility::ReadJsonFile(platform::Utf8ToWide(LayoutFile(kind).string()), {});
    }
    // Keeps order and duplicates, so a comparison also notices a column that moved or was read
    // twice.
    static std::vector<int> Ids(const std::vector<ReportColumnRecord>& records)
    {
        std::vector<int> ids;
        for (const ReportColumnRecord& record : records) ids.push_back(record.id);
        return ids;
    }

    // Declared before the store, so the services and the user folder outlive it.
    zrfunctest::ColumnStage columns;
    ColumnLayoutStore store;
};

TEST_F(ColumnLayoutStoreTest, DefaultsTakeTheConfigurationAsItStands)
{
    // False asks for an ordinary load: the user's file if there is a usable one, else the
    // configuration. No user file exists here.
    store.LoadLayout(false, L"报价");
    const auto quote = store.GetLayoutColumns(L"报价");
    ASSERT_EQ(Ids(quote), (std::vector<int> { 0, 1, 2 }));
    EXPECT_DOUBLE_EQ(quote[0].width, 4.7);
    // The record keeps the fraction, while the widths table holds whole numbers and cuts 4.7 down
    // to 4.
    EXPECT_EQ(store.GetWidth(0, L"报价"), 4);
    EXPECT_EQ(quote[1].useName, 1);
    EXPECT_EQ(quote[1].name, L"合约名");
    EXPECT_EQ(store.GetFixedCount(L"报价"), 2);
    EXPECT_FLOAT_EQ(store.rowHeightFactor, 1.8f);

    // Only the option T-quote turns the code into the option code.
    store.LoadLayout(false, L"T型报价");
    // Column 2 becomes 107 and its width 6 is filed under 107 too, while column 4 keeps its
    // number.
    EXPECT_EQ(Ids(store.GetLayoutColumns(L"T型报价")), (std::vector<int> { 107, 4 }));
    EXPECT_EQ(store.GetWidth(107, L"T型报价"), 6);
    // The same column 2 in a kind loaded earlier is left alone, so the change belongs to the one
    // kind.
    EXPECT_EQ(store.GetLayoutColumns(L"报价")[2].id, 2);

    // 5.0 is an integer, 5.5 and one beyond 32 bits are not; a width as text is none; a
    // width beyond the integers ends at the limit; an element that is no object reads empty.
    store.LoadLayout(false, L"坏值");
    const auto bad = store.GetLayoutColumns(L"坏值");
    // From the four elements: 5.0 gives 5, and 5.5, 1e12 and the bare 9 each give 0. A bad element
    // still takes its place in the list.
    ASSERT_EQ(Ids(bad), (std::vector<int> { 5, 0, 0, 0 }));
    EXPECT_DOUBLE_EQ(bad[0].width, 0);
    // The configuration wants a boolean here: the number 1 does not count as true, unlike in the
    // user's file, where UseName is a number.
    EXPECT_EQ(bad[2].useName, 0);
    EXPECT_EQ(bad[2].name, L"");
    EXPECT_EQ(store.GetWidth(5, L"坏值"), 0);
    EXPECT_EQ(store.GetFixedCount(L"坏值"), 0);

    // A kind nobody configured: an empty layout without widths or fixed count.
    store.LoadLayout(false, L"没有");
    EXPECT_TRUE(store.GetLayoutColumns(L"没有").empty());
    EXPECT_FALSE(store.HasWidths(L"没有"));
    // SetWidth and SetFixedCount take no kind; they edit the one named here. As this kind has no
    // widths and no fixed count, both edits are dropped instead of creating an entry.
    store.currentKind = L"没有";
    store.SetWidth(4, 9);
    store.SetFixedCount(3);
    EXPECT_EQ(store.GetWidth(4, L"没有"), 0);
    EXPECT_EQ(store.GetFixedCount(L"没有"), 0);
    // Asking for a kind that was never loaded gives an empty list and needs no load first.
    EXPECT_TRUE(store.GetLayoutColumns(L"从未载入").empty());
}

TEST_F(ColumnLayoutStoreTest, UserFileRecordsWithTheLastRowHeight)
{
    // The user's file names the column "ID", where the configuration has "ColumnID", and carries
    // the row height in the columns. The second column has its numbers as text and no row height.
    WriteLayout("报价", R"({"TitleID": "报价", "FixCols": 3, "Columns": [
        {"ID": 4, "Width": 7.9, "UseName": 1, "Name": "现", "RowHeight": 1.2},
        {"ID": "5", "Width": "9", "UseName": "1", "Name": 3},
        {"ID": 6, "Width": 12, "UseName": 0, "Name": "", "RowHeight": 1.6}]})");
    store.LoadLayout(false, L"报价");
    const auto records = store.GetLayoutColumns(L"报价");
    // The text "5" is not taken as a number, so the second record reads as column 0 but stays
    // between its neighbours.
    ASSERT_EQ(Ids(records), (std::vector<int> { 4, 0, 6 }));
    // The width passes through a float on its way in, so the exact comparison must use 7.9f
    // widened to double; plain 7.9 would differ.
    EXPECT_DOUBLE_EQ(records[0].width, static_cast<double>(7.9f));
    EXPECT_EQ(records[0].useName, 1);
    EXPECT_EQ(records[0].name, L"现");
    EXPECT_EQ(records[1].useName, 0);
    EXPECT_EQ(records[1].name, L"");
    EXPECT_DOUBLE_EQ(records[1].width, 0);
    EXPECT_EQ(store.GetWidth(4, L"报价"), 7);
    EXPECT_EQ(store.GetWidth(6, L"报价"), 12);
    EXPECT_EQ(store.GetFixedCount(L"报价"), 3);
    // The heights read are 1.2, then none, then 1.6. The last one given wins, also over the
    // configuration's 1.8.
    EXPECT_FLOAT_EQ(store.rowHeightFactor, 1.6f);
}

TEST_F(ColumnLayoutStoreTest, DamagedUserFilesGiveTheDefaults)
{
    for (const char* text : { "不是 JSON", "[1, 2]", "7", "{}", "" }) {
        SCOPED_TRACE(text);
        WriteLayout("报价", text);
        // A new store for each text, because a store that has loaded the kind once would keep that
        // layout and not read the next file.
        ColumnLayoutStore fresh;
        fresh.LoadLayout(false, L"报价");
        EXPECT_EQ(Ids(fresh.GetLayoutColumns(L"报价")), (std::vector<int> { 0, 1, 2 }));
        EXPECT_EQ(fresh.GetFixedCount(L"报价"), 2);
    }
    // Members of other types read as nothing.
    WriteLayout("报价", R"({"FixCols": "2", "Columns": {"ID": 3}})");
    // This file is a JSON object with members, so it is accepted and the defaults do not step in.
    // Its "Columns" is no array and its "FixCols" is text, which leaves no columns and a count of
    // 0.
    store.LoadLayout(false, L"报价");
    EXPECT_TRUE(store.GetLayoutColumns(L"报价").empty());
    EXPECT_EQ(store.GetFixedCount(L"报价"), 0);
}

TEST_F(ColumnLayoutStoreTest, ASecondLoadKeepsTheEditsAndARestoreDropsThem)
{
    store.LoadLayout(false, L"报价");
    store.currentKind = L"报价";
    store.SetWidth(1, 33);
    store.SetFixedCount(4);
    // Replaces the records but not the widths table, which is why the width of column 1 can still
    // be asked for below although the layout now holds column 7 alone.
    store.SetLayoutColumns(L"报价", { { 7, 5, 0, L"" } });
    WriteLayout("报价", R"({"FixCols": 1, "Columns": [{"ID": 9, "Width": 2}]})");

    // The file written after the first load would give column 9 and a fixed count of 1. Neither
    // appears, so a loaded kind is not read again.
    store.LoadLayout(false, L"报价");
    EXPECT_EQ(Ids(store.GetLayoutColumns(L"报价")), (std::vector<int> { 7 }));
    EXPECT_EQ(store.GetWidth(1, L"报价"), 33);
    EXPECT_EQ(store.GetFixedCount(L"报价"), 4);

    // True drops the edits and goes to the configuration, passing over the user's file: the
    // columns are 0, 1, 2 and not 9, and width 33 returns to 8.
    store.LoadLayout(true, L"报价");
    EXPECT_EQ(Ids(store.GetLayoutColumns(L"报价")), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(store.GetWidth(1, L"报价"), 8);
    EXPECT_EQ(store.GetFixedCount(L"报价"), 2);
}

TEST_F(ColumnLayoutStoreTest, SaveWritesEveryLoadedKind)
{
    store.LoadLayout(false, L"报价");
    store.LoadLayout(false, L"T型报价");
    store.currentKind = L"报价";
    // A column the widths table does not know.
    store.SetLayoutColumns(L"报价", { { 1, 8, 1, L"合约名" }, { 30, 5, 0, L"" } });
    // Takes no kind: both kinds loaded above get a file of their own.
    store.SaveLayouts();

    const Json::Value quote = ReadLayout("报价");
    EXPECT_EQ(quote[L"TitleID"].asString(), L"报价");
    EXPECT_EQ(quote[L"FixCols"].asInt(), 2);
    ASSERT_EQ(quote[L"Columns"].size(), 2u);
    const Json::Value& first = quote[L"Columns"][0];
    // The file is written in the user's format, with "ID" and a numeric UseName, so that a later
    // load can read it.
    EXPECT_EQ(first[L"ID"].asInt(), 1);
    EXPECT_EQ(first[L"UseName"].asInt(), 1);
    EXPECT_EQ(first[L"Name"].asString(), L"合约名");
    EXPECT_EQ(first[L"Width"].asInt(), 8);
    // The factor is held as a float, so 1.8 comes back slightly off and needs the tolerance.
    EXPECT_NEAR(first[L"RowHeight"].asDouble(), 1.8, 1e-6);
    // The saved width comes from the widths table and not from the record. Column 30 has 5 in its
    // record but no entry in the table, so 0 is written.
    EXPECT_EQ(quote[L"Columns"][1][L"Width"].asInt(), 0);
    const Json::Value option = ReadLayout("T型报价");
    ASSERT_EQ(option[L"Columns"].size(), 2u);
    // The option code is saved under its changed number 107, not under the configured 2.
    EXPECT_EQ(option[L"Columns"][0][L"ID"].asInt(), 107);

    // The written file reads back as the same layout.
    ColumnLayoutStore again;
    again.LoadLayout(false, L"报价");
    EXPECT_EQ(Ids(again.GetLayoutColumns(L"报价")), (std::vector<int> { 1, 30 }));
    EXPECT_EQ(again.GetFixedCount(L"报价"), 2);
}

TEST_F(ColumnLayoutStoreTest, NothingIsWrittenOutsideTheUserFolder)
{
    const fs::path current = fs::current_path();
    // Looks for the bare file name in the current folder, where a path built on an empty user
    // folder could end up.
    const auto inCurrent = [&](const std::string& kind) {
        return fs::exists(current / ("UserReportColInfo" + kind + ".json"));
    };
    // Kinds that would leave the folder, with a user folder.
    for (const std::wstring kind : { L"../越界", L"子/目录", L"子\\目录", L".." }) {
        // The kinds hold a parent step, both sorts of separator and a bare "..". Each gets its own
        // store, so one refused kind cannot hide what another does.
        ColumnLayoutStore unsafe;
        unsafe.LoadLayout(false, kind);
        unsafe.SaveLayouts();
    }
    // Not a file or folder made anywhere in the user's folder.
    EXPECT_FALSE(fs::exists(columns.userFolder.Path() / "UICfg"));

    // An empty user folder: no file, not even in the current folder.
    columns.users->dataFolder.clear();
    // Clearing the folder leaves the user service registered, so this is a different case from the
    // missing service further down.
    store.LoadLayout(false, L"报价无目录");
    store.SaveLayouts();
    EXPECT_FALSE(inCurrent("报价无目录"));

    // A folder path too long to make.
    const std::string part(50, 'x');
    fs::path deep = columns.userFolder.Path();
    // Six parts of 50 characters and their separators add 306 characters, more than the 260 of
    // MAX_PATH even before the user folder's own path.
    for (int i = 0; i < 6; ++i) deep /= part;
    columns.users->dataFolder = platform::Utf8ToWide(deep.string());
    ColumnLayoutStore tooLong;
    tooLong.LoadLayout(false, L"报价");
    tooLong.SaveLayouts();
    // Checks the topmost of the six levels, since making the path step by step could leave the
    // first folders behind before failing.
    EXPECT_FALSE(fs::exists(columns.userFolder.Path() / part));

    // Without the user service the defaults still load, and nothing is saved.
    columns.stage.registry->UnregisterAPI(columns.users);
    ColumnLayoutStore alone;
    alone.LoadLayout(false, L"报价");
    EXPECT_EQ(alone.GetLayoutColumns(L"报价").size(), 3u);
    alone.SaveLayouts();
    EXPECT_FALSE(inCurrent("报价"));
    // Puts the service back, so the stage is torn down in the state it was set up in.
    columns.stage.registry->RegisterAPI(columns.users);
}

TEST_F(ColumnLayoutStoreTest, UserFileFiltersTheGivenRecords)
{
    const std::vector<ReportColumnRecord> given { { 4, 1, 0, L"" }, { 5, 1, 0, L"" }, { 6, 1, 0, L"" } };
    struct Case {
        const char* file;  // null: no file
        bool applied;
        std::vector<int> kept;
    };
    // The file only filters. With 6, 4 and 9 listed, the given 4 and 6 stay in their given order,
    // 5 goes, and 9 is not added. An empty array counts as applied and removes all, while a
    // missing or null "Columns" leaves the records alone.
    const Case cases[] = {
        { nullptr, false, { 4, 5, 6 } },
        { R"({"Columns": [{"ID": 6}, {"ID": 4}, {"ID": 9}]})", true, { 4, 6 } },
        { R"({"Columns": []})", true, {} },
        { R"({"FixCols": 1})", false, { 4, 5, 6 } },
        { R"({"Columns": null})", false, { 4, 5, 6 } },
        { "不是 JSON", false, { 4, 5, 6 } },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // A kind of its own for each case, "过滤1" to "过滤6", so no case reads the file of the one
        // before.
        const std::string kind = "过滤" + std::to_string(++number);
        if (c.file) WriteLayout(kind, c.file);
        // The call changes the vector in place, so each case starts from a copy.
        std::vector<ReportColumnRecord> records = given;
        EXPECT_EQ(store.ApplyUserColumnFile(platform::Utf8ToWide(kind), records), c.applied);
        EXPECT_EQ(Ids(records), c.kept);
    }
    WriteLayout("无服务", R"({"Columns": [{"ID": 4}]})");
    // The file just written would leave column 4 alone. Without the user service it cannot be
    // found, and the three records stay.
    columns.stage.registry->UnregisterAPI(columns.users);
    std::vector<ReportColumnRecord> records = given;
    EXPECT_FALSE(store.ApplyUserColumnFile(L"无服务", records));
    EXPECT_EQ(records.size(), 3u);
    columns.stage.registry->RegisterAPI(columns.users);
}

TEST_F(ColumnLayoutStoreTest, AddedColumnsTakeTheirDefaultOrTen)
{
    std::vector<ReportColumnRecord> made;
    // Appends to the vector. Column 4 has a configured default of 8; column 3 has none in this
    // configuration and still gets 5 while the column service is there.
    ColumnLayoutStore::MakeColumnRecord(4, made);
    ColumnLayoutStore::MakeColumnRecord(3, made);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_DOUBLE_EQ(made[0].width, 8);
    EXPECT_DOUBLE_EQ(made[1].width, 5);
    EXPECT_EQ(made[0].useName, 0);

    store.LoadLayout(false, L"报价");
    store.currentKind = L"报价";
    // What counts is whether the kind has a width for the column. Column 1 had 8 and is set to 10,
    // whereas column 4 had none and takes its default of 8.
    store.InitAddedWidth(1);  // the kind had it
    store.InitAddedWidth(4);  // new to the kind
    EXPECT_EQ(store.GetWidth(1, L"报价"), 10);
    EXPECT_EQ(store.GetWidth(4, L"报价"), 8);

    // With the column service gone no default can be asked for, so both ways of adding fall back
    // to 10, even for column 4 with its configured 8.
    columns.stage.registry->UnregisterAPI(columns.columns);
    store.InitAddedWidth(5);
    EXPECT_EQ(store.GetWidth(5, L"报价"), 10);
    ColumnLayoutStore::MakeColumnRecord(4, made);
    EXPECT_DOUBLE_EQ(made.back().width, 10);
    columns.stage.registry->RegisterAPI(columns.columns);
}

TEST_F(ColumnLayoutStoreTest, TitleTablesLeaveOutTheOptionColumns)
{
    // The tables are filled by this call, so it must come before the lookups.
    zrfunc::BuildColumnTitleTables();
    const auto& byId = zrfunc::ColumnTitlesById();
    // Of 123 columns the nine numbered 98 to 106 are left out, which makes 114. The checks below
    // take both ends of that range, and 107 just past it is present.
    EXPECT_EQ(byId.size(), 123u - 9u);
    EXPECT_EQ(byId.count(98), 0u);
    EXPECT_EQ(byId.count(106), 0u);
    EXPECT_EQ(byId.at(0).title, L"序");
    EXPECT_EQ(byId.at(107).id, 107);
    EXPECT_EQ(zrfunc::ColumnIdByTitle(L"序"), 0);
    EXPECT_EQ(zrfunc::ColumnIdByTitle(L"最新"), 4);
    // Two titles lead to column 4, so a title shown in place of the usual one still finds its
    // column.
    EXPECT_EQ(zrfunc::ColumnIdByTitle(L"现价"), 4);
    EXPECT_EQ(zrfunc::ColumnIdByTitle(L"订货差"), 40);
    // Unknown and empty titles give -1 and not 0, because 0 is a real column.
    EXPECT_EQ(zrfunc::ColumnIdByTitle(L"没有这一栏"), -1);
    EXPECT_EQ(zrfunc::ColumnIdByTitle(L""), -1);
}

}  // namespace columnlayoutstoretest
