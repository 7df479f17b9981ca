// The status-bar page over the user's "UICfg/statebarCfg.json" (else the shipped one): what six
// rows show of the entries, the save of the filled rows in order with the page's members only,
// the stored kinds kept where the list was left alone, the selection dialog behind "...",
// "清除", restore, and the notice that every save posts, also when nothing could be written.
#include "support/QuoteTablesFake.h"
#include "support/SettingsStage.h"
#include "sdk/component/UserMgrSvcI.h"
#include "settings/pages/DlgSettingStatusbar.h"
#include "settings/select/DlgSelect.h"

namespace settingstest {
namespace {

using frametest::TreeNode;
using Veko::STKPTR;
using zrconfig::CDlgMain;
using zrconfig::CDlgSelect;
using zrconfig::CDlgSettingStatusbar;

const InstructParams StatusBarPage { { L"MainTab", L"0" }, { L"SubTab", L"3" } };

// Control ids of a row counted from 0; the page has six rows, so 0 to 5.
const CDlgSettingStatusbar::RowIds& Ids(int row) { return CDlgSettingStatusbar::RowControls[static_cast<std::size_t>(row)]; }

// The texts go into the JSON unescaped, so they must hold no quotes or backslashes. "lastpri" is
// "1" here so that a test can tell a value written by the page, which is empty, from one copied
// out of the file.
std::string Entry(const STKPTR& stock, const char* name, const char* kind)
{
    return "{\"code\": \"" + platform::WideToUtf8(stock.VKCode) + "\", \"marketid\": " + std::to_string(stock.MarketID) +
           ", \"markname\": \"" + name + "\", \"combosel\": \"" + kind + "\", \"lastpri\": \"1\"}";
}

// A user data path the user manager answers with, whatever it is.
class FixedUserFolder : public Veko::Kernel::ServiceInterface, public Veko::Interface::UserMgrSvcI {
public:
    // Tests take the stage's own user manager out of the registry before they register this one in
    // its place. An empty folder is a valid argument and stands for a user without one.
    explicit FixedUserFolder(std::wstring folder) : ServiceInterface(L"Veko.Platform.Service.UserMgrSvc", 1), m_folder(std::move(folder)) {}
    std::wstring GetSysUserPath() override { return m_folder; }
    std::wstring GetUserDataPathFor(const Json::Value&, const Json::Value&) override { return m_folder; }
    std::wstring GetUserDataPath() override { return m_folder; }
    std::wstring GetTradeUserPath(const Json::Value&) override { return {}; }
    bool IsUserSet(const Json::Value&) override { return false; }
    Json::Value GetUserInfo(const Json::Value&) override { return Json::Value(Json::objectValue); }
    void SetUserDataPath(const std::wstring&) override {}

private:
    std::wstring m_folder;
};

// A test writes the user's or the shipped file, runs the settings dialog on this page, and then
// reads the user's file back from disk. Run ends with OK unless told otherwise, so even a run with
// an empty step saves.
class StatusBarPageTest : public testing::Test {
protected:
    StatusBarPageTest()
    {
        tables->Name(Rb, L"螺纹2705");
        tables->Name(Au, L"黄金2702");
        tables->Name(Cu, L"沪铜2701");
        // With one block in the tree, the rows of the selection list are fixed for the tests: 0 is
        // Rb, 1 is Au, 2 is Cu.
        tables->Block(L"SHFE", { Rb, Au, Cu });
        tables->marketTree = { TreeNode(L"上海期货交易所", L"SHFE") };
        stage.registry->RegisterAPI(tables);
        stage.StartUsers();
    }

    static CDlgSettingStatusbar& Page(CDlgMain& d) { return d.SystemContainer().StatusbarPageObject(); }

    fs::path UserFile() const { return stage.User() / "UICfg" / "statebarCfg.json"; }
    fs::path ShippedFile() const { return stage.Root() / "Cfg" / "UICfg" / "statebarCfg.json"; }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the dialog opens it.
    void WriteUserFile(const std::string& json) { std::ofstream(UserFile(), std::ios::binary) << json; }
    // The text goes to a new file that is then renamed over the path. The old file is replaced,
    // not written into, so anything else linked to it keeps its contents.
    void WriteShippedFile(const std::string& json)
    {
        const fs::path temporary = ShippedFile().string() + ".new";
        std::ofstream(temporary, std::ios::binary) << json;
        fs::rename(temporary, ShippedFile());
    }
    // `more` is put in front of "IndexCfg" as it stands, so it has to end with a comma. Two
    // entries a and b without it give {"IndexCfg": [a, b]}.
    void WriteEntries(const std::vector<std::string>& entries, const std::string& more = "")
    {
        std::string json = "{" + more + "\"IndexCfg\": [";
        for (std::size_t i = 0; i < entries.size(); ++i) json += (i ? ", " : "") + entries[i];
        WriteUserFile(json + "]}");
    }
    Json::Value Saved() const { return ParseJson(ReadText(UserFile())); }
    Json::Value SavedEntries() const { return Saved()[L"IndexCfg"]; }

    // Wraps the steps to receive the page instead of the main dialog, and adds the press of the
    // `end` button as the last one.
    bool Run(const std::vector<std::function<void(CDlgSettingStatusbar&)>>& steps, int end = IDOK)
    {
        std::vector<std::function<void(CDlgMain&)>> run;
        for (const auto& step : steps) run.push_back([step](CDlgMain& d) { step(Page(d)); });
        run.push_back([end](CDlgMain& d) { PressButton(d, end); });
        return RunSettings(StatusBarPage, run);
    }

    // "..." of a row: the selection dialog, its block chosen and `pick` done in it.
    static void Choose(CDlgSettingStatusbar& page, int row, std::function<void(CDlgSelect&)> pick)
    {
        // Pressing "..." does not return until the selection dialog has closed, so a second driver
        // must be running before the press to act inside that nested loop. `pick` has to close the
        // dialog, by a choice or by Cancel.
        StepDriver inner;
        inner.Add([pick] {
            const HWND window = hl::FindWindowByText(L"添加");
            auto* dialog = window ? dynamic_cast<CDlgSelect*>(CWnd::FromHandlePermanent(window)) : nullptr;
            if (!dialog) return false;
            pick(*dialog);
            return true;
        });
        inner.Start();
        PressButton(page, Ids(row).choose);
        EXPECT_TRUE(inner.Done());
    }
    // Picks the row of `stock` in the block's list by a double click.
    static void PickFromBlock(CDlgSelect& d, int index)
    {
        // Selecting the block comes first because it fills the list that the index refers to.
        d.Tree().SelectItem(d.Tree().GetChildItem(TVI_ROOT));
        d.List().SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
        // The notification is built by hand and sent straight to the dialog, so no mouse position
        // matters. It is handled before SendMessage returns, and the dialog is not used after
        // that.
        NMITEMACTIVATE activate {};
        activate.hdr.hwndFrom = d.List().GetSafeHwnd();
        activate.hdr.idFrom = CDlgSelect::ListId;
        activate.hdr.code = NM_DBLCLK;
        activate.iItem = index;
        d.SendMessage(WM_NOTIFY, CDlgSelect::ListId, reinterpret_cast<LPARAM>(&activate));
    }

    SettingsStage stage { "statusbar_page" };
    Handle<QuoteTablesFake> tables { new QuoteTablesFake };
};

TEST_F(StatusBarPageTest, EightEntriesShowSixAndTheSaveWritesThemWithThePagesMembersOnly)
{
    std::vector<std::string> entries;
    // Only entry 1 is known to the tables; the others are "x0", "x2" and so on to "x7". Six rows
    // take "x0" to "x5", so "x6" and "x7" are gone after the save.
    for (int i = 0; i < 8; ++i) entries.push_back(Entry(i == 1 ? Au : STKPTR(2000, L"x" + std::to_wstring(i)), "短名", "成交量"));
    WriteEntries(entries, R"("LayoutCfg": [{"Item": "Logo", "Visible": false}], "isSupportRightMenuCfg": false, )");
    ASSERT_TRUE(Run({ [](CDlgSettingStatusbar& p) {
        EXPECT_EQ(TextIn(p, Ids(0).code), L"x0") << "unknown to the tables: the bare code";
        EXPECT_EQ(TextIn(p, Ids(1).code), L"黄金2702(au2702)");
        EXPECT_EQ(TextIn(p, Ids(5).code), L"x5");
        EXPECT_EQ(TextIn(p, Ids(1).shortName), L"短名");
        EXPECT_EQ(TextIn(p, Ids(1).kind), L"成交量");
        EXPECT_EQ(p.SendDlgItemMessage(Ids(0).kind, CB_GETCOUNT), 3);
    } }));
    const Json::Value saved = Saved();
    ASSERT_EQ(saved[L"IndexCfg"].size(), 6u) << platform::WideToUtf8(saved.toStyledString());
    // "lastpri" came in as "1" and goes out empty, and "options" was not in the file at all: the
    // page writes its own set of members instead of passing the entry through.
    EXPECT_EQ(saved[L"IndexCfg"][1u], ParseJson(R"({"code": "au2702", "marketid": 2000, "markname": "短名",
        "combosel": "成交量", "lastoptval": "", "lastpri": "", "lastrise": "", "options": "成交量/持仓量/成交金额"})"));
    EXPECT_EQ(saved[L"LayoutCfg"], ParseJson(R"([{"Item": "Logo", "Visible": false}])"));
    EXPECT_EQ(saved[L"isSupportRightMenuCfg"], Json::Value(false));
    // Exactly one notice, with a null value as its content.
    EXPECT_EQ(stage.Posted(zrconfig::MsgStatusBarConfigChanged), (std::vector<Json::Value> { Json::Value() }));
    EXPECT_FALSE(zrconfig::ConfigApp().SettingsChanged) << "no global option";
}

TEST_F(StatusBarPageTest, KindsAreChosenByTheirTextAndKeptWhereTheListWasLeftAlone)
{
    // Row 0 has a kind of the list, row 1 none, row 2 one the list lacks, and row 3 a text that is
    // only the beginning of two listed kinds. Rows 1 to 3 show the first kind, yet showing it must
    // not overwrite what is stored.
    WriteEntries({ Entry(Rb, "a", "持仓量"), Entry(Au, "b", ""), Entry(Cu, "c", "幅度"), Entry(Rb, "d", "成交"),
                   Entry(Au, "e", "持仓量") });
    std::vector<std::wstring> shown;
    ASSERT_TRUE(Run({ [&](CDlgSettingStatusbar& p) {
        for (int row = 0; row < 5; ++row) shown.push_back(TextIn(p, Ids(row).kind));
        Choose(p, 4, [](CDlgSelect& d) { PickFromBlock(d, 0); });  // a new instrument, the kind left alone
        Choose(p, 1, [](CDlgSelect& d) { PickFromBlock(d, 2); });
        // Qualified because the fixture's own Choose hides the helper that selects in a combo box.
        // The list runs 成交金额, 成交量, 持仓量, so index 1 is 成交量; the "options" text has another order.
        settingstest::Choose(p, Ids(1).kind, 1);
    } }));
    EXPECT_EQ(shown, (std::vector<std::wstring> { L"持仓量", L"成交金额", L"成交金额", L"成交金额", L"持仓量" }));
    const Json::Value entries = SavedEntries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0u][L"combosel"], Json::Value(L"持仓量"));
    EXPECT_EQ(entries[1u][L"combosel"], Json::Value(L"成交量")) << "picked in the list";
    EXPECT_EQ(entries[1u][L"code"], Json::Value(L"cu2701"));
    EXPECT_EQ(entries[1u][L"markname"], Json::Value(L"沪铜2701")) << "the picked instrument's name";
    EXPECT_EQ(entries[2u][L"combosel"], Json::Value(L"幅度")) << "a kind the list lacks is kept";
    EXPECT_EQ(entries[3u][L"combosel"], Json::Value(L"成交"));
    // The pick replaced Au by Rb in this row, but its kind was not touched and stays.
    EXPECT_EQ(entries[4u][L"combosel"], Json::Value(L"持仓量"));
    EXPECT_EQ(entries[4u][L"code"], Json::Value(L"rb2705"));
}

TEST_F(StatusBarPageTest, FilledRowsSaveInOrderWithoutGapsAndShortNamesWithoutSpaces)
{
    // A readable file without "IndexCfg" gives six empty rows. With no user file the shipped
    // entries would fill them.
    WriteUserFile(R"({"LayoutCfg": []})");
    ASSERT_TRUE(Run({ [](CDlgSettingStatusbar& p) {
        // Rows 1 and 4 are filled while 0, 2 and 3 stay empty, so the save has to close the gaps:
        // they become entries 0 and 1.
        Choose(p, 1, [](CDlgSelect& d) { PickFromBlock(d, 0); });
        EXPECT_EQ(TextIn(p, Ids(1).code), L"螺纹2705(rb2705)");
        EXPECT_EQ(TextIn(p, Ids(1).shortName), L"螺纹2705");
        Choose(p, 4, [](CDlgSelect& d) { PickFromBlock(d, 1); });
        p.SetDlgItemText(Ids(4).shortName, L"A B C");
        settingstest::Choose(p, Ids(4).kind, 2);
    } }));
    // Row 1 never had its kind chosen and saves the first of the list; "A B C" is saved as "ABC".
    EXPECT_EQ(SavedEntries(), ParseJson(R"([
        {"code": "rb2705", "marketid": 2000, "markname": "螺纹2705", "combosel": "成交金额", "lastoptval": "", "lastpri": "",
         "lastrise": "", "options": "成交量/持仓量/成交金额"},
        {"code": "au2702", "marketid": 2000, "markname": "ABC", "combosel": "持仓量", "lastoptval": "", "lastpri": "",
         "lastrise": "", "options": "成交量/持仓量/成交金额"}])"));
    EXPECT_EQ(Saved()[L"LayoutCfg"], Json::Value(Json::arrayValue));
}

TEST_F(StatusBarPageTest, CancellingTheChoiceOrClearingARowDropsIt)
{
    WriteEntries({ Entry(Rb, "螺纹", "成交量"), Entry(Au, "黄金", "持仓量"), Entry(Cu, "沪铜", "持仓量") });
    ASSERT_TRUE(Run({ [](CDlgSettingStatusbar& p) {
        // Cancel gives back the instrument with market -1, and the row takes it over. Its texts
        // remain, but the save goes by the instrument and skips the row.
        Choose(p, 0, [](CDlgSelect& d) { d.SendMessage(WM_COMMAND, IDCANCEL); });
        EXPECT_EQ(TextIn(p, Ids(0).code), L"螺纹2705(rb2705)") << "the texts stay on screen";
        EXPECT_EQ(p.RowStock(0).MarketID, -1);
        Click(p, Ids(1).clear);
        EXPECT_EQ(TextIn(p, Ids(1).code), L"");
        EXPECT_EQ(TextIn(p, Ids(1).shortName), L"");
        EXPECT_EQ(TextIn(p, Ids(1).kind), L"成交金额");
    } }));
    // Rows 0 and 1 no longer hold an instrument, so the third row's Cu becomes the only entry.
    const Json::Value entries = SavedEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0u][L"code"], Json::Value(L"cu2701"));
}

TEST_F(StatusBarPageTest, RestoreRefillsTheRowsOfTheShippedEntriesAndLeavesTheOthers)
{
    // Two shipped entries against four of the user's: rows 0 and 1 are refilled, while rows 2 and
    // 3 keep instrument and short name.
    WriteShippedFile("{\"IndexCfg\": [" + Entry(Cu, "沪铜", "持仓量") + ", " + Entry(Rb, "螺纹", "成交量") + "]}");
    WriteEntries({ Entry(Au, "a", "持仓量"), Entry(Au, "b", "持仓量"), Entry(Au, "c", "持仓量"), Entry(Au, "d", "持仓量") });
    const std::string before = ReadText(UserFile());
    ASSERT_TRUE(Run({ [&](CDlgSettingStatusbar& p) {
        // The restore button belongs to the main dialog, two parents above the page.
        PressButton(*p.GetParent()->GetParent(), CDlgMain::RestoreId);
        EXPECT_EQ(TextIn(p, Ids(0).code), L"沪铜2701(cu2701)");
        EXPECT_EQ(TextIn(p, Ids(1).shortName), L"螺纹");
        EXPECT_EQ(TextIn(p, Ids(2).shortName), L"c") << "beyond the shipped entries: as it was";
        EXPECT_EQ(TextIn(p, Ids(2).kind), L"成交金额") << "its list back at the first kind";
        EXPECT_EQ(ReadText(UserFile()), before) << "nothing written before OK";
    } }));
    const Json::Value entries = SavedEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0u][L"code"], Json::Value(L"cu2701"));
    EXPECT_EQ(entries[1u][L"combosel"], Json::Value(L"成交量"));
    // The user's file held 持仓量 for this row, but restore set its list back to the first kind, and
    // that is what OK saves.
    EXPECT_EQ(entries[3u][L"combosel"], Json::Value(L"成交金额"));
}

TEST_F(StatusBarPageTest, WithoutAUserFolderTheShippedFileShowsAndNothingIsWrittenButTheNoticeGoes)
{
    // A shipped file with Cu first tells this source apart from the staged one, whose first entry
    // is Rb.
    WriteShippedFile("{\"IndexCfg\": [" + Entry(Cu, "沪铜", "持仓量") + "]}");
    // Over 255 characters in folders of 50.
    fs::path deep = stage.Root();
    // Six names of 50 with their separators add 306 characters to the root, so the path is beyond
    // 255 whatever the root's length.
    for (int i = 0; i < 6; ++i) deep /= std::string(50, 'a');
    for (const std::wstring& folder : { std::wstring(), platform::Utf8ToWide(deep.string()) }) {
        SCOPED_TRACE(folder.size());
        // Cleared in each round, so that the single notice expected below is the one of this run.
        stage.normal->calls.clear();
        Handle<FixedUserFolder> users(new FixedUserFolder(folder));
        stage.registry->UnregisterAPI(stage.users);
        stage.registry->RegisterAPI(users);
        std::wstring shown;
        ASSERT_TRUE(Run({ [&](CDlgSettingStatusbar& p) { shown = TextIn(p, Ids(0).code); } }));
        EXPECT_EQ(shown, L"沪铜2701(cu2701)");
        EXPECT_EQ(stage.Posted(zrconfig::MsgStatusBarConfigChanged).size(), 1u);
        stage.registry->UnregisterAPI(users);
    }
    EXPECT_FALSE(fs::exists(UserFile()));
    // Looks for the outermost of the six folders: were any of them created, this one would exist.
    EXPECT_FALSE(fs::exists(stage.Root() / std::string(50, 'a'))) << "the long folder was made";
}

TEST_F(StatusBarPageTest, FilesOfOtherShapesShowWhatTheyCanAndLoseNothingTheyHold)
{
    // `firstRow` is the expected code text of row 0, null where it is not compared; `saved` is the
    // number of entries in the user's file after OK.
    struct Case {
        const char* name;
        std::string file;
        const wchar_t* firstRow;
        std::size_t saved;
    };
    std::vector<std::string> fifty;
    for (int i = 0; i < 50; ++i) fifty.push_back(Entry(Rb, "r", "成交量"));
    std::string many = "{\"IndexCfg\": [";
    for (std::size_t i = 0; i < fifty.size(); ++i) many += (i ? ", " : "") + fifty[i];
    many += "]}";
    // 10 * 1024 is 10240 characters.
    const std::string longCode(10 * 1024, 'q');
    // A market given as text reads as 0, so the tables do not know the instrument and the bare
    // code shows; the row still counts as filled, since only -1 means none. An array is valid JSON
    // and leaves the rows empty, whereas broken JSON falls back to the shipped file, whose five
    // entries OK then writes to the user's file.
    const Case cases[] = {
        { "50 entries", many, L"螺纹2705(rb2705)", 6 },
        { "no IndexCfg", R"({"LayoutCfg": []})", L"", 0 },
        { "a text market", R"({"IndexCfg": [{"code": "rb2705", "marketid": "2000", "combosel": 7}]})", L"rb2705", 1 },
        { "a long code", "{\"IndexCfg\": [{\"code\": \"" + longCode + "\", \"marketid\": 2000}]}", nullptr, 1 },
        { "an array", "[1, 2]", L"", 0 },
        { "no JSON: the shipped file", "{\"IndexCfg\": [", L"螺纹2705(rb2705)", 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, because the run before has saved over it.
        WriteUserFile(c.file);
        std::wstring shown;
        ASSERT_TRUE(Run({ [&](CDlgSettingStatusbar& p) { shown = TextIn(p, Ids(0).code); } }));
        if (c.firstRow) {
            EXPECT_EQ(shown, c.firstRow);
        }
        EXPECT_EQ(SavedEntries().size(), c.saved) << ReadText(UserFile()).substr(0, 300);
    }
    // The text market reads as market 0; the long code goes back as it came.
    WriteUserFile(R"({"IndexCfg": [{"code": "rb2705", "marketid": "2000"}]})");
    // The empty step changes nothing, so what is read back is purely the result of loading and
    // saving.
    ASSERT_TRUE(Run({ [](CDlgSettingStatusbar&) {} }));
    EXPECT_EQ(SavedEntries()[0u][L"marketid"], Json::Value(0));
    WriteUserFile("{\"IndexCfg\": [{\"code\": \"" + longCode + "\", \"marketid\": 2000}]}");
    ASSERT_TRUE(Run({ [](CDlgSettingStatusbar&) {} }));
    EXPECT_EQ(SavedEntries()[0u][L"code"].asString().size(), longCode.size());
}

}  // namespace
}  // namespace settingstest
