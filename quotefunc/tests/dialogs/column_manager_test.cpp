// The column manager played by a user on the headless screen, over the real column service
// and user folder: the lists it opens with, the limits of the width and fixed-count edits and
// their arrows, the checks of "确定", adding, removing and moving columns, the alternative
// titles of kind "8", "恢复默认", and what "确定" and "取消" leave in the column set and files.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessEnvironment.h"
#include "boards/UserReportColInfo.h"
#include "dialogs/DlgColManager.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/files/JsonFile.h"
#include "support/ColumnStage.h"
#include "support/ModalScript.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace columnmanagertest {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using logintest::Do;
using logintest::ModalStep;
using zrfunc::CDlgColManager;

// Plays whole dialog sessions against this configuration, from opening to "确定" or "取消". A script
// of steps clicks and types, the dialog edits its store, and "确定" carries the result into the
// column set and the user files. Each listed kind pairs an identifier with the label shown for it.
// The empty object among them has neither and must not become a row, so four entries give three
// kinds.
constexpr const char* ManagerConfig = R"({
    "RowHeight": 1.5,
    "defaultColWidth": [{"ColName": "最新", "Width": 8}, {"ColName": "开盘", "Width": 7}],
    "VekoReportTitleID": [{"报价": "报价列表"}, {"8": "期货"}, {}, {"T型报价": "T型"}],
    "DefaultColCfg": [
        {"TitleID": "报价", "FixCols": 2, "Columns": [
            {"ColumnID": 0, "Width": 4},
            {"ColumnID": 1, "Width": 12, "UseName": true, "Name": "合约名"},
            {"ColumnID": 2, "Width": 6}]},
        {"TitleID": "8", "FixCols": 1, "Columns": [{"ColumnID": 0, "Width": 4}, {"ColumnID": 4, "Width": 9}]},
        {"TitleID": "T型报价", "FixCols": 1, "Columns": [{"ColumnID": 2, "Width": 6}]}
    ]})";

// Reads the items from top to bottom, so comparisons cover the order as well as the texts.
std::vector<std::wstring> Texts(CListBox& list)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        texts.push_back(text.GetString());
    }
    return texts;
}

// The column number travels as the item's data. Narrowing through a signed type keeps -1 as -1,
// which the last test needs.
std::vector<int> ItemIds(CListBox& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.GetCount(); ++i) ids.push_back(static_cast<int>(static_cast<std::intptr_t>(list.GetItemData(i))));
    return ids;
}

std::vector<int> RecordIds(const std::vector<zrfunc::UserColumnEntry>& records)
{
    std::vector<int> ids;
    for (const auto& record : records) ids.push_back(record.id);
    return ids;
}

// Asks for the whole text, because a prefix search could stop at a longer title. The result is -1
// when the item is missing.
int IndexOf(CListBox& list, const std::wstring& text) { return list.FindStringExact(-1, text.c_str()); }

// The headless mouse works in screen coordinates, while item and client rectangles are relative to
// their window.
POINT ScreenPointOf(HWND window, int x, int y)
{
    POINT p { x, y };
    ::ClientToScreen(window, &p);
    return p;
}

// Sets up one column set on kind "报价" and one dialog for it. Tests that write a user file
// afterwards must call set.Load() again, since the constructor has already loaded the defaults.
class ColumnManagerTest : public testing::Test {
protected:
    ColumnManagerTest()
    {
        // Must precede the load below, which takes the layout from this configuration.
        columns.UseConfig(ManagerConfig);
        set.titleId = L"报价";
        set.Load();
        // Answers left over from another test in the same process would otherwise be used up by
        // this one's message boxes.
        platform::ClearDialogAnswers();
        // The test plays the user; nobody else answers.
        hl::SetUnattended(false);
    }
    ~ColumnManagerTest() override
    {
        platform::ClearDialogAnswers();
        // Gives the shared headless screen back in its unattended state for the tests that follow.
        hl::SetUnattended(true);
    }

    // Hands over the column set, puts a wait for the visible window before the given steps and
    // runs the dialog modally. The result is the button that closed it. The limit of 30 seconds
    // ends a script that gets stuck.
    INT_PTR Run(std::deque<ModalStep> steps)
    {
        dialog.SetColumnSet(&set);
        // Input reaches the dialog once it is on the screen.
        steps.push_front(logintest::WaitFor([this] { return ::IsWindowVisible(dialog.GetSafeHwnd()) != FALSE; }));
        return logintest::RunModalScript(dialog, std::move(steps), std::chrono::seconds(30));
    }

    // Works only while the dialog's window exists, so steps must call it when they run and not
    // when the script is put together.
    HWND Item(int id) { return dialog.GetDlgItem(id)->GetSafeHwnd(); }
    std::wstring EditText(int id)
    {
        wchar_t text[64] {};
        ::GetWindowTextW(Item(id), text, 64);
        return text;
    }

    // Real input: each step's clicks and keys reach the controls before the next step runs.
    ModalStep Click(int id)
    {
        return [this, id] {
            // Looked up inside the step: the script is built before the dialog opens, when there
            // is no control to measure.
            const POINT p = logintest::CentreOf(Item(id));
            hl::Click(p.x, p.y);
            return true;
        };
    }
    // Takes the list by reference and finds the item by its text at run time, since earlier steps
    // move items and change their indexes.
    ModalStep ClickItem(CListBox& list, std::wstring text, bool twice = false)
    {
        return [&list, text, twice] {
            const int index = IndexOf(list, text);
            EXPECT_GE(index, 0) << "no item " << platform::WideToUtf8(text);
            // The failure is already recorded. Returning true counts the step as done, so the
            // script goes on to its closing click instead of hanging on a missing item.
            if (index < 0) return true;
            // Scrolls the item into view first; with over a hundred available columns its
            // rectangle could otherwise lie outside the list, and the click would miss.
            list.SetTopIndex(index);
            RECT r {};
            list.GetItemRect(index, &r);
            const POINT p = ScreenPointOf(list.GetSafeHwnd(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            if (twice) hl::DoubleClick(p.x, p.y);
            else hl::Click(p.x, p.y);
            return true;
        };
    }
    // Empties the field before typing, or the keys would be added to the old text: "800" after "4"
    // would not read 800. The focus has to be set before the keys, which go to the focused window.
    ModalStep TypeInto(int id, std::wstring text)
    {
        return [this, id, text] {
            ::SetWindowTextW(Item(id), L"");
            ::SetFocus(Item(id));
            hl::TypeText(text);
            return true;
        };
    }
    // The upper or the lower arrow of an up-down control.
    ModalStep Arrow(int id, bool up)
    {
        return [this, id, up] {
            RECT r {};
            ::GetClientRect(Item(id), &r);
            // Aims at the middle of one half: in a control 20 high, at 5 for the upper arrow and
            // at 15 for the lower.
            const int y = up ? r.bottom / 4 : r.bottom * 3 / 4;
            const POINT p = ScreenPointOf(Item(id), r.right / 2, y);
            hl::Click(p.x, p.y);
            return true;
        };
    }

    fs::path LayoutFile(const std::string& kind) const
    {
        return columns.userFolder.Path() / "UICfg" / "UserColInfo" / ("UserReportColInfo" + kind + ".json");
    }
    Json::Value ReadLayout(const std::string& kind) const
    {
        return Veko::Utility::ReadJsonFile(platform::Utf8ToWide(LayoutFile(kind).string()), {});
    }
    void WriteLayout(const std::string& kind, const std::string& text) const
    {
        columns.userFolder.Write(fs::path("UICfg") / "UserColInfo" / ("UserReportColInfo" + kind + ".json"), text);
    }

    zrfunctest::ColumnStage columns;
    zrfunc::UserReportColInfo set;
    // Declared last and so destroyed first, because it is given a pointer to the column set above.
    CDlgColManager dialog;
};

TEST_F(ColumnManagerTest, OpensOnTheReportKindAndCancelKeepsEverything)
{
    // A copy, because the script below removes a column, adds another and changes a width before
    // it cancels.
    const std::vector<zrfunc::UserColumnEntry> before = set.entries;
    const INT_PTR result = Run({
        Do([&] {
            CString caption;
            dialog.GetWindowText(caption);
            EXPECT_STREQ(caption.GetString(), L"编辑表头栏目");
            // Three rows from four configured entries: the empty object is skipped. The
            // identifiers checked next run in the same order as the labels.
            EXPECT_EQ(Texts(dialog.KindList()), (std::vector<std::wstring> { L"报价列表", L"期货", L"T型" }));
            EXPECT_EQ(dialog.KindIds(), (std::vector<std::wstring> { L"报价", L"8", L"T型报价" }));
            EXPECT_EQ(dialog.KindList().GetCurSel(), 0);
            EXPECT_EQ(EditText(CDlgColManager::IdCaptionLine), L"报价列表表头栏目设置");
            // The built-in titles, not the layout's own names.
            EXPECT_EQ(Texts(dialog.ShownList()), (std::vector<std::wstring> { L"序", L"名称", L"代码" }));
            EXPECT_EQ(ItemIds(dialog.ShownList()), (std::vector<int> { 0, 1, 2 }));
            EXPECT_EQ(dialog.ShownList().GetCurSel(), 0);
            // The first column is picked on opening, so the field shows column 0's width.
            EXPECT_EQ(EditText(CDlgColManager::IdWidth), L"4");
            EXPECT_EQ(EditText(CDlgColManager::IdFixedCount), L"2");
            const std::vector<int> available = ItemIds(dialog.AvailableList());
            // 123 columns less the nine option columns and the three already shown leave 111.
            ASSERT_EQ(available.size(), 123u - 9u - 3u);
            // Columns 0 to 2 are in the other list, so 3 comes first.
            EXPECT_EQ(available.front(), 3);
            EXPECT_EQ(std::count_if(available.begin(), available.end(), [](int id) { return id >= 98 && id <= 106; }), 0);
            const HWND label = hl::FindWindowByText(L"编辑栏目", nullptr, dialog.GetSafeHwnd());
            ASSERT_TRUE(label);
            // The label exists but is hidden, so it has to be found by its text before its
            // visibility can be checked.
            EXPECT_FALSE(::IsWindowVisible(label));
            // Every item is the dialog font's height and 3.
            HDC dc = ::GetDC(dialog.GetSafeHwnd());
            const HFONT font(static_cast<std::uint32_t>(dialog.SendMessage(WM_GETFONT, 0, 0)));
            // The metrics are those of the font selected into the device context, so the dialog's
            // font goes in first and the old one is put back before the release.
            const HGDIOBJ old = ::SelectObject(dc, font);
            TEXTMETRICW metrics {};
            ::GetTextMetricsW(dc, &metrics);
            ::SelectObject(dc, old);
            ::ReleaseDC(dialog.GetSafeHwnd(), dc);
            EXPECT_GT(metrics.tmHeight, 0);
            EXPECT_EQ(dialog.ShownList().GetItemHeight(0), metrics.tmHeight + 3);
            EXPECT_EQ(dialog.AvailableList().GetItemHeight(5), metrics.tmHeight + 3);
            EXPECT_EQ(dialog.KindList().GetItemHeight(2), metrics.tmHeight + 3);
        }),
        ClickItem(dialog.ShownList(), L"名称"),
        Do([&] { EXPECT_EQ(EditText(CDlgColManager::IdWidth), L"12"); }),
        ClickItem(dialog.ShownList(), L"名称", true),
        ClickItem(dialog.AvailableList(), L"最新", true),
        TypeInto(CDlgColManager::IdWidth, L"77"),
        Do([&] { EXPECT_EQ(Texts(dialog.ShownList()), (std::vector<std::wstring> { L"序", L"代码", L"最新" })); }),
        Click(IDCANCEL),
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(fs::exists(LayoutFile("报价")));
    // Stricter than the check before it: cancelling does not even create the folder.
    EXPECT_FALSE(fs::exists(columns.userFolder.Path() / "UICfg"));
    EXPECT_EQ(RecordIds(set.entries), RecordIds(before));
}

TEST_F(ColumnManagerTest, WidthAndFixedCountKeepTheirLimits)
{
    const INT_PTR result = Run({
        TypeInto(CDlgColManager::IdWidth, L"800"),
        Do([&] {
            // The limit is 500, and the field itself is corrected, not just the stored value.
            EXPECT_EQ(EditText(CDlgColManager::IdWidth), L"500");
            // The store follows the typing at once, without a press of "确定". The width goes to
            // column 0, which is the one picked.
            EXPECT_EQ(dialog.Store().GetWidth(0, L"报价"), 500);
        }),
        Arrow(CDlgColManager::IdWidthSpin, true),
        Do([&] { EXPECT_EQ(EditText(CDlgColManager::IdWidth), L"500"); }),
        Arrow(CDlgColManager::IdWidthSpin, false),
        Do([&] {
            EXPECT_EQ(EditText(CDlgColManager::IdWidth), L"499");
            EXPECT_EQ(dialog.Store().GetWidth(0, L"报价"), 499);
        }),
        TypeInto(CDlgColManager::IdWidth, L"1"),
        Arrow(CDlgColManager::IdWidthSpin, false),
        Do([&] { EXPECT_EQ(EditText(CDlgColManager::IdWidth), L"1"); }),
        Arrow(CDlgColManager::IdWidthSpin, true),
        Do([&] {
            // The arrow stopped at 1 going down and works again going up, so the limits for the
            // width are 1 and 500.
            EXPECT_EQ(EditText(CDlgColManager::IdWidth), L"2");
            EXPECT_EQ(dialog.Store().GetWidth(0, L"报价"), 2);
        }),
        TypeInto(CDlgColManager::IdFixedCount, L"7"),
        Do([&] {
            // The fixed count ends at 5 whatever the number of columns, as this layout shows
            // three.
            EXPECT_EQ(EditText(CDlgColManager::IdFixedCount), L"5");
            EXPECT_EQ(dialog.Store().GetFixedCount(L"报价"), 5);
            // Both fields have an arrow pair of their own, and correcting this one must leave the
            // width at 2.
            EXPECT_EQ(EditText(CDlgColManager::IdWidth), L"2");
        }),
        Arrow(CDlgColManager::IdFixedCountSpin, true),
        Do([&] { EXPECT_EQ(EditText(CDlgColManager::IdFixedCount), L"5"); }),
        Arrow(CDlgColManager::IdFixedCountSpin, false),
        Do([&] {
            EXPECT_EQ(EditText(CDlgColManager::IdFixedCount), L"4");
            EXPECT_EQ(dialog.Store().GetFixedCount(L"报价"), 4);
        }),
        TypeInto(CDlgColManager::IdFixedCount, L"1"),
        Arrow(CDlgColManager::IdFixedCountSpin, false),
        Do([&] {
            // The lower limit is 1 as well: the arrow down from 1 changes nothing in the field or
            // the store.
            EXPECT_EQ(EditText(CDlgColManager::IdFixedCount), L"1");
            EXPECT_EQ(dialog.Store().GetFixedCount(L"报价"), 1);
        }),
        Click(IDCANCEL),
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ColumnManagerTest, OkWantsAWidthAboveZero)
{
    // One answer for each refusal expected. The third press of "确定" has a valid width and must
    // show no box.
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    const INT_PTR result = Run({
        Do([&] { ::SetWindowTextW(Item(CDlgColManager::IdWidth), L""); }),
        Click(IDOK),
        logintest::WaitFor([] { return platform::ShownMessageBoxes().size() == 1; }),
        Do([&] {
            // A refused "确定" leaves the dialog open and returns the focus to the width, ready for
            // the next try.
            EXPECT_TRUE(::IsWindowVisible(dialog.GetSafeHwnd()));
            EXPECT_EQ(::GetFocus(), Item(CDlgColManager::IdWidth));
        }),
        TypeInto(CDlgColManager::IdWidth, L"0"),
        Click(IDOK),
        logintest::WaitFor([] { return platform::ShownMessageBoxes().size() == 2; }),
        Do([&] {
            EXPECT_TRUE(::IsWindowVisible(dialog.GetSafeHwnd()));
            // The check comes before the saving, so a refusal leaves no file.
            EXPECT_FALSE(fs::exists(LayoutFile("报价")));
        }),
        TypeInto(CDlgColManager::IdWidth, L"6"),
        Click(IDOK),
    });
    EXPECT_EQ(result, IDOK);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // An empty field and a zero are told apart by their messages.
    EXPECT_EQ(boxes[0].text, L"请输入栏目列宽值！");
    EXPECT_EQ(boxes[1].text, L"栏目列宽值不正确，请重新输入！");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, L"提示");
        // The type also holds the buttons' bits, so it is masked down to the icon.
        EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONINFORMATION);
    }
    EXPECT_TRUE(fs::exists(LayoutFile("报价")));
}

TEST_F(ColumnManagerTest, OkRebuildsTheColumnSetAndSavesTheLoadedKinds)
{
    // The user's own layout of the report kind, with a column under its own name.
    WriteLayout("报价", R"({"TitleID": "报价", "FixCols": 1, "Columns": [
        {"ID": 0, "Width": 5, "UseName": 0, "Name": "", "RowHeight": 1.5},
        {"ID": 1, "Width": 20, "UseName": 1, "Name": "品种", "RowHeight": 1.5},
        {"ID": 3, "Width": 9, "UseName": 0, "Name": "", "RowHeight": 1.5}]})");
    // Needed because the constructor loaded the set before this file existed.
    set.Load();
    const INT_PTR result = Run({
        Do([&] { EXPECT_EQ(Texts(dialog.ShownList()), (std::vector<std::wstring> { L"序", L"名称", L"开盘" })); }),
        // Away and back: the column had width 9, so it comes back with 10.
        ClickItem(dialog.ShownList(), L"开盘"),
        Click(CDlgColManager::IdRemove),
        ClickItem(dialog.AvailableList(), L"开盘"),
        Click(CDlgColManager::IdAdd),
        // New to the kind: its default width.
        ClickItem(dialog.AvailableList(), L"最新", true),
        // The renamed column goes down one place and loses its name.
        ClickItem(dialog.ShownList(), L"名称"),
        Click(CDlgColManager::IdMoveDown),
        ClickItem(dialog.ShownList(), L"序"),
        Click(CDlgColManager::IdMoveUp),
        Do([&] {
            // Traced: 0, 1, 3 at first; column 3 leaves and returns at the end; 4 is appended,
            // giving 0, 1, 3, 4; moving 1 down makes 0, 3, 1, 4. Moving the first column up
            // changes nothing.
            EXPECT_EQ(Texts(dialog.ShownList()), (std::vector<std::wstring> { L"序", L"开盘", L"名称", L"最新" }));
            EXPECT_EQ(ItemIds(dialog.ShownList()), (std::vector<int> { 0, 3, 1, 4 }));
            // Column 3 has a configured default of 7, but the kind already had a width for it, so
            // it returns with 10. Column 4 is new here and gets its default of 8.
            EXPECT_EQ(dialog.Store().GetWidth(3, L"报价"), 10);
            EXPECT_EQ(dialog.Store().GetWidth(4, L"报价"), 8);
            // Adding takes the column out of the available list, so it cannot be picked twice.
            EXPECT_EQ(IndexOf(dialog.AvailableList(), L"开盘"), -1);
        }),
        // Another kind, looked at and so loaded, is saved too.
        ClickItem(dialog.KindList(), L"期货"),
        ClickItem(dialog.KindList(), L"报价列表"),
        Do([&] { EXPECT_EQ(EditText(CDlgColManager::IdFixedCount), L"1"); }),
        TypeInto(CDlgColManager::IdFixedCount, L"3"),
        ClickItem(dialog.ShownList(), L"序"),
        Click(IDOK),
    });
    ASSERT_EQ(result, IDOK);

    // The column set in memory now has the edited order, without being loaded again from the file.
    EXPECT_EQ(RecordIds(set.entries), (std::vector<int> { 0, 3, 1, 4 }));
    EXPECT_DOUBLE_EQ(set.entries[1].width, 10);
    // The 20 from the user's file survives the move; the move costs the column its own name, not
    // its width.
    EXPECT_DOUBLE_EQ(set.entries[2].width, 20);
    EXPECT_DOUBLE_EQ(set.entries[3].width, 8);
    EXPECT_EQ(set.entries[2].useName, 0);
    EXPECT_EQ(set.GetFixCols(L"报价"), 3);

    const Json::Value saved = ReadLayout("报价");
    EXPECT_EQ(saved[L"FixCols"].asInt(), 3);
    ASSERT_EQ(saved[L"Columns"].size(), 4u);
    // Index 2 is the place column 1 was moved to, so this one record shows the new order, the lost
    // name and the kept width together.
    const Json::Value& moved = saved[L"Columns"][2];
    EXPECT_EQ(moved[L"ID"].asInt(), 1);
    EXPECT_EQ(moved[L"UseName"].asInt(), 0);
    EXPECT_EQ(moved[L"Name"].asString(), L"");
    EXPECT_EQ(moved[L"Width"].asInt(), 20);
    EXPECT_NEAR(moved[L"RowHeight"].asDouble(), 1.5, 1e-6);
    EXPECT_TRUE(fs::exists(LayoutFile("8")));
    // This kind was listed but not opened, so it was not loaded and gets no file.
    EXPECT_FALSE(fs::exists(LayoutFile("T型报价")));
}

TEST_F(ColumnManagerTest, KindEightShowsTheAlternativeTitlesInBothLists)
{
    const INT_PTR result = Run({
        ClickItem(dialog.KindList(), L"期货"),
        Do([&] {
            EXPECT_EQ(EditText(CDlgColManager::IdCaptionLine), L"期货表头栏目设置");
            // Column 4 appears as "现价" here, where kind "报价" calls it "最新".
            EXPECT_EQ(Texts(dialog.ShownList()), (std::vector<std::wstring> { L"序", L"现价" }));
            // No column is picked for this kind.
            EXPECT_EQ(dialog.ShownList().GetCurSel(), -1);
            EXPECT_EQ(EditText(CDlgColManager::IdFixedCount), L"1");
            EXPECT_GE(IndexOf(dialog.AvailableList(), L"前均"), 0);
            EXPECT_EQ(IndexOf(dialog.AvailableList(), L"昨结"), -1);
        }),
        ClickItem(dialog.ShownList(), L"现价", true),
        Do([&] {
            const int index = IndexOf(dialog.AvailableList(), L"现价");
            ASSERT_GE(index, 0);
            // The column comes back under the alternative title but keeps number 4, so the change
            // of title does not touch its identity.
            EXPECT_EQ(static_cast<int>(dialog.AvailableList().GetItemData(index)), 4);
            EXPECT_EQ(IndexOf(dialog.AvailableList(), L"最新"), -1);
        }),
        ClickItem(dialog.AvailableList(), L"前均", true),
        Do([&] {
            // The list on screen and the store's records must stay in step through both double
            // clicks: column 4 is gone and 20 has come in.
            EXPECT_EQ(ItemIds(dialog.ShownList()), (std::vector<int> { 0, 20 }));
            EXPECT_EQ(RecordIds(dialog.Store().GetLayoutColumns(L"8")), (std::vector<int> { 0, 20 }));
        }),
        Click(IDCANCEL),
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ColumnManagerTest, RestoreDefaultsThenOkWritesEveryListedKind)
{
    // Both user files differ from the defaults in columns, fixed count and row height, so a value
    // that survives the restore would show up in the results.
    WriteLayout("报价", R"({"FixCols": 4, "Columns": [{"ID": 30, "Width": 11, "RowHeight": 2.5}]})");
    WriteLayout("8", R"({"FixCols": 3, "Columns": [{"ID": 31, "Width": 11, "RowHeight": 2.5}]})");
    set.Load();
    const INT_PTR result = Run({
        Do([&] { EXPECT_EQ(Texts(dialog.ShownList()), (std::vector<std::wstring> { L"成交金额" })); }),
        Click(CDlgColManager::IdRestore),
        Do([&] { EXPECT_EQ(Texts(dialog.ShownList()), (std::vector<std::wstring> { L"序", L"名称", L"代码" })); }),
        Click(IDOK),
    });
    ASSERT_EQ(result, IDOK);
    struct Expected {
        const char* kind;
        int fixed;
        std::vector<int> ids;
    };
    // The third kind had no user file and was not opened, yet it is written: restoring loads the
    // whole list of kinds. Its configured column 2 is saved as 107, as in any load of that kind.
    for (const Expected& e : { Expected { "报价", 2, { 0, 1, 2 } }, Expected { "8", 1, { 0, 4 } },
                               Expected { "T型报价", 1, { 107 } } }) {
        SCOPED_TRACE(e.kind);
        const Json::Value saved = ReadLayout(e.kind);
        EXPECT_EQ(saved[L"FixCols"].asInt(), e.fixed);
        std::vector<int> ids;
        for (const Json::Value& element : saved[L"Columns"]) {
            ids.push_back(element[L"ID"].asInt());
            // The row height goes back to the configuration's 1.5 as well, replacing the 2.5 of
            // the user files.
            EXPECT_NEAR(element[L"RowHeight"].asDouble(), 1.5, 1e-6);
        }
        EXPECT_EQ(ids, e.ids);
    }
    EXPECT_EQ(RecordIds(set.entries), (std::vector<int> { 0, 1, 2 }));
    // The restored names are the defaults': the column set takes its columns' own records.
    EXPECT_EQ(ReadLayout("报价")[L"Columns"][1][L"UseName"].asInt(), 1);
}

TEST_F(ColumnManagerTest, WithoutKindsNothingIsShownAndEveryColumnIsAvailable)
{
    // An empty list, no list, and an object where the list should be must all come out as no
    // kinds.
    for (const char* kinds : { R"("VekoReportTitleID": [],)", "", R"("VekoReportTitleID": {"报价": "x"},)" }) {
        SCOPED_TRACE(kinds);
        // The fragments bring their own trailing comma, so the empty one still leaves valid JSON.
        columns.UseConfig(std::string("{") + kinds + R"("DefaultColCfg": [])" + "}");
        CDlgColManager alone;
        alone.SetColumnSet(&set);
        // Calls the script runner directly, as Run is tied to the fixture's dialog. The single
        // step sends no mouse or keys, so it has no wait for the window, and it closes the dialog
        // itself.
        const INT_PTR result = logintest::RunModalScript(alone, {
            Do([&] {
                EXPECT_EQ(alone.KindList().GetCount(), 0);
                // With no kind to pick, "-1" stands as the current one, and the store has no
                // layout under it.
                EXPECT_EQ(alone.Store().currentKind, L"-1");
                EXPECT_EQ(alone.ShownList().GetCount(), 0);
                EXPECT_EQ(alone.AvailableList().GetCount(), 123 - 9);
                // Without a success flag the function returns 0 for an empty field as well as for
                // a zero, so both pass.
                EXPECT_EQ(::GetDlgItemInt(alone.GetSafeHwnd(), CDlgColManager::IdFixedCount, nullptr, FALSE), 0u);
                alone.EndDialog(IDCANCEL);
            }),
        });
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST_F(ColumnManagerTest, ATitleWithoutAnIdMovesAsMinusOne)
{
    // The item put into the list has a title that belongs to no column, and no number is set as
    // its data.
    const INT_PTR result = Run({
        Do([&] { dialog.AvailableList().InsertString(0, L"外来栏目"); }),
        ClickItem(dialog.AvailableList(), L"外来栏目"),
        Click(CDlgColManager::IdAdd),
        Do([&] {
            // An item's data starts at 0, which would mean a real column. The -1 shows that the
            // number was looked up from the title.
            EXPECT_EQ(ItemIds(dialog.ShownList()).back(), -1);
            EXPECT_EQ(RecordIds(dialog.Store().GetLayoutColumns(L"报价")), (std::vector<int> { 0, 1, 2, -1 }));
            // The stray column is handled like others: it gets a record at the end of the layout
            // and a width of 10.
            EXPECT_EQ(dialog.Store().GetWidth(-1, L"报价"), 10);
        }),
        Click(IDCANCEL),
    });
    EXPECT_EQ(result, IDCANCEL);
}

}  // namespace columnmanagertest
