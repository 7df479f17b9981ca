// The information-window page and the name tables it shows: the stored field lists in both
// their forms, the rows' order and checks, the font enlargement stored while typing, the quote
// depth of one edition, and what a save stores and posts.
#include "support/SettingsStage.h"
#include "settings/pages/DlgSettingInfoWin.h"
#include "settings/pages/NameTables.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;
using zrconfig::CDlgSettingInfoWin;
using Entry = CDlgSettingInfoWin::FieldEntry;

// Opens the dialog on main tab 1, sub tab 4; the container is asked for the matching page below.
const InstructParams InfoPage { { L"MainTab", L"1" }, { L"SubTab", L"4" } };

class InfoWindowPageTest : public testing::Test {
protected:
    static CDlgSettingInfoWin& Page(CDlgMain& dialog) { return dialog.FunctionContainer().InfoWinPageObject(); }

    // The texts of the first column from top to bottom, so comparing two results compares the
    // order of the rows as well.
    static std::vector<std::wstring> Rows(CDlgSettingInfoWin& page, bool checkedOnly = false)
    {
        std::vector<std::wstring> rows;
        CListCtrl& list = page.FieldListControl();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            // A list control keeps the check as a state image number in bits 12 to 15 of the item
            // state: 1 is unchecked, 2 is checked. A checked row has 0x2000 there, and shifting it
            // by 12 gives 2.
            const bool checked = ((list.GetItemState(row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12) == 2;
            if (!checkedOnly || checked) rows.push_back(list.GetItemText(row, 0).GetString());
        }
        return rows;
    }
    static bool RowChecked(CDlgSettingInfoWin& page, int row)
    {
        return ((page.FieldListControl().GetItemState(row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12) == 2;
    }
    static void SetRowChecked(CDlgSettingInfoWin& page, int row, bool checked)
    {
        // The reverse of the reading: 2 shifted by 12 is 0x2000. The mask limits the change to the
        // check bits, so the selection of the row is not touched.
        page.FieldListControl().SetItemState(row, (checked ? 2u : 1u) << 12, LVIS_STATEIMAGEMASK);
    }
    static void SelectRow(CDlgSettingInfoWin& page, int row)
    {
        // The buttons that move a row work on the selected one, so a test selects before it
        // clicks.
        page.FieldListControl().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static void ShowCategory(CDlgSettingInfoWin& page, int index)
    {
        page.SendDlgItemMessage(CDlgSettingInfoWin::CategoryListId, LB_SETCURSEL, static_cast<WPARAM>(index));
        // LB_SETCURSEL does not notify the parent. Without this message the list box would show
        // the new category while the page kept the rows of the old one.
        Notify(page, CDlgSettingInfoWin::CategoryListId, LBN_SELCHANGE);
    }
    // Falls back to a null value when the section is missing, so a test can look up a key in it
    // and find null.
    Json::Value StoredQuote() const { return stage.UserFile().get(L"行情配置", Json::Value()); }

    SettingsStage stage { "info_window_page" };
};

TEST(NameTables, KeepTheirIdsAsTheChartsReadThem)
{
    std::map<int, int> ids;
    for (const auto& row : zrconfig::QuoteFieldTable()) ++ids[row.id];
    EXPECT_EQ(zrconfig::QuoteFieldTable().size(), 99u);
    // Looked up with count, because the subscript operator of a map would insert the missing id.
    EXPECT_EQ(ids.count(65), 0u);
    EXPECT_EQ(ids.count(72), 0u);
    // Id 56 stands in two rows, so an id does not identify a single row of the table.
    EXPECT_EQ(ids[56], 2);
    EXPECT_EQ(zrconfig::QuoteFieldTable()[21].id, 38) << "结算 right after 最新";
    std::vector<int> types;
    for (const auto& row : zrconfig::CategoryTable()) types.push_back(row.type);
    // The order is that of the category list on the page and is not sorted: index 0 is type 2,
    // index 2 is type 1. Code that picks a category by index depends on it.
    EXPECT_EQ(types, (std::vector<int> { 2, 4, 1, 10, 5, 9, 3, 6, 7, 8, 11, 12, 13, 14, 16, 17 }));
    EXPECT_EQ(zrconfig::CycleTable().size(), 16u);
    EXPECT_EQ(zrconfig::CycleLabel(L"KLine_Day"), L"日线");
    // This choice has no separate key: label and stored text are the same. The other two checks
    // show a key turned into its label and a label turned into its key.
    EXPECT_EQ(zrconfig::CycleKey(L"最近使用周期"), L"最近使用周期");
    EXPECT_EQ(zrconfig::CycleKey(L"季线"), L"KLine_Season");
}

TEST(StoredFieldLists, AreReadByTheRulesOfBothForms)
{
    const auto read = [](const std::string& text) { return CDlgSettingInfoWin::ReadFieldLists(ParseJson(text)); };
    // The older form: the default list, the listed ids shown.
    auto lists = read(R"([{"Type": 2, "SelectIDs": [22, 23, 23.0, "24", 9999]}])");
    ASSERT_EQ(lists.count(2), 1u);
    // An older record lists only the ids to show, so the rows and their order come from the
    // default list of the type.
    ASSERT_EQ(lists[2].size(), CDlgSettingInfoWin::DefaultList(2).size());
    std::vector<int> shown;
    for (const Entry& entry : lists[2])
        if (entry.show) shown.push_back(entry.id);
    // 23 and 23.0 are the same id and count once. The text "24" is no number and 9999 is not in
    // the default list, so neither adds an entry.
    EXPECT_EQ(shown, (std::vector<int> { 22, 23 }));
    // The current form, with what it cannot read: -1 and not shown.
    lists = read(R"([{"Type": 3, "Version": 2, "SelectIDs": [{"field": 22, "show": true}, {"field": "23", "show": 1}, 7,
                     {"show": true}]},
                     {"Type": 3, "Version": 2, "SelectIDs": []}, {"Type": "5", "SelectIDs": [1]}, "x", [1, 2],
                     {"Type": 4.0, "Version": 2.0, "SelectIDs": {"a": {"field": 6, "show": true}}},
                     {"Type": 6, "Version": 2.5, "SelectIDs": [{"field": 22, "show": true}]}])");
    // Entry by entry: 22 is read as it stands; "23" is a text and 1 is no boolean, giving -1 and
    // not shown; a bare 7 gives the same; the last has no field but a valid show. The second
    // record of type 3 is empty and does not replace the first.
    EXPECT_EQ(lists[3], (std::vector<Entry> { { 22, true }, { -1, false }, { -1, false }, { -1, true } })) << "the first wins";
    EXPECT_EQ(lists.count(5), 0u);
    EXPECT_TRUE(lists.count(-1)) << "records that are no objects, or with a type that is a text";
    EXPECT_EQ(lists[4], (std::vector<Entry> { { 6, true } })) << "integral reals count; an object's members are taken";
    ASSERT_EQ(lists[6].size(), CDlgSettingInfoWin::DefaultList(6).size()) << "a version 2.5 is none: the older form";
    // Read as the older form, the record would need plain numbers. Its one element is an object,
    // so no id is marked as shown.
    for (const Entry& entry : lists[6]) EXPECT_FALSE(entry.show);
    EXPECT_TRUE(read("null").empty());
    // An object in place of the array has its members taken as records. The member 1 is no object
    // and so is filed under -1.
    EXPECT_TRUE(read(R"({"a": 1})").count(-1));
    // With no list to store the value is null, which is what the tests find under the key after a
    // save of pure defaults.
    EXPECT_TRUE(CDlgSettingInfoWin::FieldListsValue({}).isNull());

    // Ten thousand ids and nested arrays: read without a fault.
    std::string many = R"([{"Type": 2, "Version": 2, "SelectIDs": [)";
    // The ids run far past those in the name table. Reading keeps them all; ids without a name are
    // left out later, when the rows are filled.
    for (int i = 0; i < 10000; ++i) many += (i ? "," : "") + std::string(R"({"field": )") + std::to_string(i) + R"(, "show": true})";
    many += R"(]}, {"Type": 1, "SelectIDs": [[22], [[23]]]}])";
    lists = read(many);
    EXPECT_EQ(lists[2].size(), 10000u);
    // The elements are arrays where the older form expects numbers, so they select nothing.
    for (const Entry& entry : lists[1]) EXPECT_FALSE(entry.show);
}

TEST_F(InfoWindowPageTest, AnOlderRecordShowsTheDefaultListWithItsIdsCheckedAndSavesTheCurrentForm)
{
    // The record has no version, which makes it the older form: the ids 22 and 23 are those to be
    // checked.
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.信息窗口.显示字段信息": [{"Type": 2, "SelectIDs": [22, 23]}]}})");
    std::vector<std::wstring> all, checked;
    ASSERT_TRUE(RunSettings(InfoPage, { [&](CDlgMain& d) {
        all = Rows(Page(d));
        checked = Rows(Page(d), true);
        PressButton(d, IDOK);
    } }));
    EXPECT_EQ(all.size(), 26u);
    EXPECT_EQ(all.front(), L"卖五");
    EXPECT_EQ(checked, (std::vector<std::wstring> { L"最新", L"涨跌" }));
    const Json::Value stored = StoredQuote()[L"内容窗口.信息窗口.显示字段信息"];
    ASSERT_TRUE(stored.isArray());
    // Only the category that differs from its default is stored, though the page offers many more.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0u][L"Type"], Json::Value(2));
    EXPECT_EQ(stored[0u][L"Version"], Json::Value(2));
    // The current form stores the unchecked rows too, because it has to keep the order of the
    // whole list.
    EXPECT_EQ(stored[0u][L"SelectIDs"].size(), 26u);
    // The position follows the rows: 卖五 with id 6 is the first, and 最新 with id 22 is the eleventh,
    // at index 10.
    EXPECT_EQ(stored[0u][L"SelectIDs"][10u], ParseJson(R"({"field": 22, "show": true})"));
    EXPECT_EQ(stored[0u][L"SelectIDs"][0u], ParseJson(R"({"field": 6, "show": false})"));
    // Both flags are always written; the quote depth is posted.
    EXPECT_EQ(StoredQuote()[L"内容窗口.系统.信息窗口显示红蓝条"], Json::Value(true));
    EXPECT_EQ(StoredQuote()[L"内容窗口.信息窗口左侧显示"], Json::Value(false));
    EXPECT_TRUE(zrconfig::ConfigApp().SettingsChanged);
    ASSERT_EQ(stage.Posted(zrconfig::MsgQuoteLevelChanged).size(), 1u);
    // No depth is stored in this file, and the message then carries 0.
    EXPECT_EQ(stage.Posted(zrconfig::MsgQuoteLevelChanged)[0], ParseJson(R"({"QuoteLevel": 0})"));
}

TEST_F(InfoWindowPageTest, RowsKeepOneCheckAndMoveWithinTheList)
{
    ASSERT_TRUE(RunSettings(InfoPage, { [&](CDlgMain& d) {
        CDlgSettingInfoWin& p = Page(d);
        const int count = p.FieldListControl().GetItemCount();
        // 不选 leaves the last row checked; unchecking it checks it again.
        Click(p, 12076);
        EXPECT_EQ(Rows(p, true).size(), 1u);
        const int last = count - 1;
        EXPECT_TRUE(RowChecked(p, last));
        // Clearing the last check makes the list send a change notification, and the page answers
        // by setting the check again. That keeps at least one row checked.
        SetRowChecked(p, last, false);
        EXPECT_TRUE(RowChecked(p, last));
        Click(p, 12075);
        EXPECT_EQ(Rows(p, true).size(), static_cast<std::size_t>(count));

        // 后移 on the last row does nothing, 置底 takes another row to the end and it stays selected.
        const auto before = Rows(p);
        SelectRow(p, last);
        Click(p, 12074);
        EXPECT_EQ(Rows(p), before);
        SelectRow(p, 0);
        Click(p, 12078);
        auto moved = before;
        // The expected order: the first row goes to the end and the others move up by one, so a,
        // b, c becomes b, c, a.
        std::rotate(moved.begin(), moved.begin() + 1, moved.end());
        EXPECT_EQ(Rows(p), moved);
        // The selection has to travel with the row, as the next clicks move whichever row is
        // selected.
        EXPECT_EQ(p.FieldListControl().GetNextItem(-1, LVNI_SELECTED), last);
        // 前移 and 后移 step it, 置顶 takes it to the top.
        Click(p, 12073);
        EXPECT_EQ(Rows(p)[static_cast<std::size_t>(last - 1)], before[0]);
        Click(p, 12077);
        EXPECT_EQ(Rows(p), before) << "back where it was";
        Click(p, 12073);
        EXPECT_EQ(Rows(p), before) << "the top row goes no higher";
        PressButton(d, IDOK);
    } }));
    // All rows were checked and the order is the original one, which equals the default list, so
    // the save has no category left to store.
    EXPECT_TRUE(StoredQuote()[L"内容窗口.信息窗口.显示字段信息"].isNull()) << "back to the default list";
}

TEST_F(InfoWindowPageTest, ACategoryBackToItsDefaultDropsOutAndUnnamedIdsGo)
{
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.信息窗口.显示字段信息": [
        {"Type": 1, "Version": 2, "SelectIDs": [{"field": 65, "show": true}, {"field": 22, "show": true}]},
        {"Type": 2, "Version": 2, "SelectIDs": [{"field": 22, "show": true}]}]}})");
    ASSERT_TRUE(RunSettings(InfoPage, { [&](CDlgMain& d) {
        CDlgSettingInfoWin& p = Page(d);
        // Type 2 comes first in the category table and is therefore the one shown on opening,
        // although the file lists type 1 first.
        EXPECT_EQ(Rows(p), (std::vector<std::wstring> { L"最新" })) << "期货 first";
        // 股票: the unnamed id 65 is not shown.
        ShowCategory(p, 2);
        EXPECT_EQ(Rows(p), (std::vector<std::wstring> { L"最新" }));
        // The rows on screen are read back into the lists when another category is chosen;
        // otherwise changes made to them would be lost.
        EXPECT_EQ(p.FieldLists().at(2), (std::vector<Entry> { { 22, true } })) << "collected on leaving";
        PressButton(d, IDOK);
    } }));
    const Json::Value stored = StoredQuote()[L"内容窗口.信息窗口.显示字段信息"];
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0u][L"Type"], Json::Value(1));
    // Rows exist only for ids that have a name. Once the category has been on screen its list is
    // rebuilt from the rows, and 65 is not among them.
    EXPECT_EQ(stored[0u][L"SelectIDs"], ParseJson(R"([{"field": 22, "show": true}])")) << "65 dropped once shown";
    EXPECT_EQ(stored[1u][L"Type"], Json::Value(2));
}

TEST_F(InfoWindowPageTest, TheFontEnlargementIsStoredWhileTyping)
{
    stage.WriteUserOptions(R"({"行情配置": {"买一卖一字体放大": 4}})");
    ASSERT_TRUE(RunSettings(InfoPage, { [&](CDlgMain& d) {
        CDlgSettingInfoWin& p = Page(d);
        EXPECT_EQ(TextIn(p, CDlgSettingInfoWin::FontFieldId), L"4");
        p.SetDlgItemText(CDlgSettingInfoWin::FontFieldId, L"25");
        // The text is corrected while typing: 25 is above the limit and becomes 10.
        EXPECT_EQ(TextIn(p, CDlgSettingInfoWin::FontFieldId), L"10");
        EXPECT_EQ(stage.UserFile()[L"行情配置"][L"买一卖一字体放大"], Json::Value(10)) << "stored at once";
        p.SetDlgItemText(CDlgSettingInfoWin::FontFieldId, L"");
        // Clearing the field is a normal state between two entries, so the page's number stays 10
        // and does not fall to zero.
        EXPECT_EQ(p.FontEnlargement(), 10) << "an empty field keeps the last value";
        PressButton(d, IDCANCEL);
    } }));
    // The value was written at the moment of typing and not by OK, so Cancel has nothing to take
    // back.
    EXPECT_EQ(stage.UserFile()[L"行情配置"][L"买一卖一字体放大"], Json::Value(10)) << "and kept after Cancel";
    EXPECT_TRUE(zrconfig::ConfigApp().SettingsChanged);
}

TEST_F(InfoWindowPageTest, TheQuoteDepthIsOfOneEditionOnly)
{
    stage.WriteUserOptions(R"({"行情配置": {"行情档位": 2}})");
    for (const int software : { 0, zrconfig::LevelEditionSoftwareId }) {
        SCOPED_TRACE(software);
        stage.container->SetStoredJPath(L"jpath://KRLP/Veko/Product/Info/SoftwareID", software);
        // Both rounds use one stage. The recorded calls are cleared so that the count of one
        // posted message holds for the second round too.
        stage.normal->calls.clear();
        bool shown = false;
        ASSERT_TRUE(RunSettings(InfoPage, { [&](CDlgMain& d) {
            CDlgSettingInfoWin& p = Page(d);
            shown = IsShown(p, CDlgSettingInfoWin::LevelListId);
            EXPECT_EQ(IsShown(p, 12089), shown);
            if (shown) {
                EXPECT_EQ(TextIn(p, CDlgSettingInfoWin::LevelListId), L"五档");
                // Stored depth 2 is shown as 五档. The entry at index 2 is the next one and is
                // stored as 3.
                Choose(p, CDlgSettingInfoWin::LevelListId, 2);
            }
            PressButton(d, IDOK);
        } }));
        EXPECT_EQ(shown, software != 0);
        // Where the list is hidden, the stored 2 is still posted and kept; where it is shown, the
        // choice made above replaces it.
        const int level = software ? 3 : 2;
        ASSERT_EQ(stage.Posted(zrconfig::MsgQuoteLevelChanged).size(), 1u);
        EXPECT_EQ(stage.Posted(zrconfig::MsgQuoteLevelChanged)[0][L"QuoteLevel"], Json::Value(level));
        EXPECT_EQ(StoredQuote()[L"行情档位"], Json::Value(level));
    }
}

TEST_F(InfoWindowPageTest, RestoreTakesTheShippedFlagsAndDefaultLists)
{
    // Both values differ from the shipped ones, so the checks after the restore cannot pass by
    // themselves.
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.信息窗口左侧显示": true, "内容窗口.信息窗口.显示字段信息": [
        {"Type": 2, "Version": 2, "SelectIDs": [{"field": 22, "show": true}]}]}})");
    ASSERT_TRUE(RunSettings(InfoPage, { [&](CDlgMain& d) {
        CDlgSettingInfoWin& p = Page(d);
        EXPECT_TRUE(IsTicked(p, 12020));
        PressButton(d, CDlgMain::RestoreId);
        EXPECT_FALSE(IsTicked(p, 12020));
        EXPECT_EQ(Rows(p).size(), 26u);
        PressButton(d, IDOK);
    } }));
    // The flag is written out as false, while the field lists return to null because they equal
    // their defaults.
    EXPECT_EQ(StoredQuote()[L"内容窗口.信息窗口左侧显示"], Json::Value(false));
    EXPECT_TRUE(StoredQuote()[L"内容窗口.信息窗口.显示字段信息"].isNull());
}

}  // namespace
}  // namespace settingstest
