// The K-line page: each control stores its key with the key's JSON type, an unchanged page
// stores nothing, the check of the count and of the indicator lists keeps the dialog on the
// page, and the presets, the strategy and the number fields behave as the page says.
#include "support/SettingsStage.h"
#include "settings/pages/DlgSettingKLine.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;
using zrconfig::CDlgSettingKLine;

// Opens the dialog on main tab 1, sub tab 1; the save observer further down reports this page as
// "1/1".
const InstructParams KLinePage { { L"MainTab", L"1" }, { L"SubTab", L"1" } };

class KLinePageTest : public testing::Test {
protected:
    static CDlgSettingKLine& Page(CDlgMain& dialog) { return dialog.FunctionContainer().KLinePageObject(); }

    // The page opened, `change` made on it, OK pressed.
    bool ChangeAndSave(const std::function<void(CDlgSettingKLine&)>& change)
    {
        // The change and the OK are separate steps of one run. The result is that of the run, so
        // callers assert it before they look at the file.
        return RunSettings(KLinePage, { [&](CDlgMain& d) { change(Page(d)); }, [](CDlgMain& d) { PressButton(d, IDOK); } });
    }

    // Null when the section is missing, so a lookup works on a file that has never been saved to.
    Json::Value StoredQuote() const { return stage.UserFile().get(L"行情配置", Json::Value()); }

    SettingsStage stage { "kline_page" };
};

TEST_F(KLinePageTest, EachControlStoresItsKeyWithItsJsonType)
{
    // One control and the key it must store. The expected value carries its JSON type as well, so
    // the way it is written in the table matters: 20 is an integer, 0.3 a real.
    struct Case {
        const char* name;
        std::function<void(CDlgSettingKLine&)> change;
        const wchar_t* key;
        Json::Value stored;
    };
    // Several cases turn a list position into another value: position 19 is width 20, position 4
    // is the ratio 0.3, and position 1 of the drawing list is stored as 2. A false after one click
    // means that the box is ticked by default.
    const Case cases[] = {
        { "空心阳K线", [](CDlgSettingKLine& p) { Click(p, 12009); }, L"内容窗口.K线.空心柱", true },
        { "分秒周期显示K线倒计时", [](CDlgSettingKLine& p) { Click(p, 12015); }, L"内容窗口.K线.分钟周期时显示倒计时", false },
        { "屏蔽小横线", [](CDlgSettingKLine& p) { Click(p, 12038); }, L"内容窗口.K线.屏蔽小横线", false },
        { "调整当前用户页面", [](CDlgSettingKLine& p) { Click(p, 12039); }, L"内容窗口.K线.调整用户页面", true },
        { "默认周期", [](CDlgSettingKLine& p) { Choose(p, 12027, 1); }, L"内容窗口.K线.默认周期", L"KLine_5Second" },
        { "最近使用周期", [](CDlgSettingKLine& p) { Choose(p, 12027, 0); }, L"内容窗口.K线.默认周期", L"最近使用周期" },
        { "K线默认宽度", [](CDlgSettingKLine& p) { Choose(p, 12028, 19); }, L"内容窗口.K线.K线宽度", 20 },
        { "间比", [](CDlgSettingKLine& p) { Choose(p, 12037, 4); }, L"内容窗口.K线.K线间比", 0.3 },
        { "高低点", [](CDlgSettingKLine& p) { Choose(p, 12034, 1); }, L"内容窗口.K线.高低点显示类型", 1 },
        { "绘制策略", [](CDlgSettingKLine& p) { Choose(p, 12041, 1); }, L"内容窗口.K线.绘制方式", 2 },
        { "右侧空余", [](CDlgSettingKLine& p) { p.SetDlgItemText(12029, L"12"); }, L"内容窗口.K线.K线右侧留白百分比", 12 },
        { "波段范围", [](CDlgSettingKLine& p) { Step(p, 12071, 1); }, L"内容窗口.K线.波段高低点显示范围", 16 },
        { "增量根数", [](CDlgSettingKLine& p) { p.SetDlgItemText(12073, L"25"); }, L"内容窗口.K线.增量刷新最近几根K线", 25 },
        { "默认主图指标", [](CDlgSettingKLine& p) { p.SetDlgItemText(12030, L"BOLL"); }, L"内容窗口.K线.默认主图指标", L"BOLL" },
        { "默认副图指标", [](CDlgSettingKLine& p) { p.SetDlgItemText(12026, L"KDJ"); }, L"内容窗口.K线.默认副图指标", L"KDJ" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty file for each case, so a key stored by the case before cannot
        // satisfy this one.
        stage.WriteUserOptions("{}");
        ASSERT_TRUE(ChangeAndSave(c.change));
        const Json::Value stored = StoredQuote();
        ASSERT_TRUE(stored.isMember(c.key)) << platform::WideToUtf8(stored.toStyledString());
        EXPECT_EQ(stored[c.key], c.stored);
        // The type is compared on its own: code reading the key expects it, and a width stored as
        // the text "20" must not pass.
        EXPECT_EQ(stored[c.key].type(), c.stored.type());
    }
}

TEST_F(KLinePageTest, AnUnchangedPageStoresNothingAndOneListAloneStoresOneKey)
{
    // A ratio that is not in the list of presets. The list has to show some entry all the same,
    // and the save must not take that entry for a choice of the user.
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.K线.K线间比": 0.33}})");
    const std::string before = ReadText(stage.UserOptionsFile());
    ASSERT_TRUE(ChangeAndSave([](CDlgSettingKLine&) {}));
    EXPECT_EQ(ReadText(stage.UserOptionsFile()), before);
    EXPECT_FALSE(zrconfig::ConfigApp().SettingsChanged);
    // With nothing different there is no write, no changed flag and no message to the rest of the
    // program.
    EXPECT_TRUE(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).empty());

    ASSERT_TRUE(ChangeAndSave([](CDlgSettingKLine& p) { p.SetDlgItemText(12032, L"KDJ,MACD"); }));
    const Json::Value stored = StoredQuote();
    // Two keys: the ratio that was there before and the indicator list just typed. None of the
    // page's other controls adds one.
    EXPECT_EQ(stored.size(), 2u) << platform::WideToUtf8(stored.toStyledString());
    EXPECT_EQ(stored[L"内容窗口.K线.常用切换指标"], Json::Value(L"KDJ,MACD"));
    EXPECT_EQ(stored[L"内容窗口.K线.K线间比"], Json::Value(0.33)) << "a ratio no preset has stays";
    EXPECT_TRUE(zrconfig::ConfigApp().SettingsChanged);
    // The first run posted nothing, so this single message belongs to the second save.
    EXPECT_EQ(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).size(), 1u);
}

TEST_F(KLinePageTest, TheCheckKeepsTheDialogOnThePageAndSavesNoFunctionPage)
{
    std::vector<std::string> saves;
    // Notes each page save as category/page. The function refers to the local vector, so it is
    // taken off again at the end of the test.
    zrconfig::SetPageSaveObserver([&](int category, int page) { saves.push_back(std::to_string(category) + "/" + std::to_string(page)); });
    struct Case {
        const char* name;
        int field;
        const wchar_t* text;
        const wchar_t* message;
    };
    // The counts 0 and 1001 lie just outside the allowed 1 to 1000. In the lists the first name is
    // valid for its field and the second is not, and the message must name the second.
    const Case cases[] = {
        { "no bar", 12073, L"0", L"增量绘制K线根数不能小于1根，请重新输入！" },
        { "too many bars", 12073, L"1001", L"增量绘制K线根数不能大于1000根，请重新输入！" },
        { "a main-chart indicator below", 12026, L"KDJ,MA", L"MA不是副图指标！" },
        { "an unknown main-chart indicator", 12033, L"BBI,ZZZ", L"ZZZ不是主图指标！" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ClearDialogAnswers();
        // Two boxes are expected in each case, so two answers are needed.
        platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
        saves.clear();
        bool stayed = false, refused = false;
        HWND focused {}, field {};
        // The steps run in order: put in the bad text, try to leave and to save, then save with a
        // valid text. The unchecked setter is needed because the count field corrects typed
        // numbers at once, and a plain 0 would become 1 before the check saw it.
        ASSERT_TRUE(RunSettings(KLinePage, {
            [&](CDlgMain& d) { Page(d).SetTextUnchecked(c.field, c.text); },
            [&](CDlgMain& d) {
                // Leaving the page is refused and "K线图" selected again.
                d.Tree().SelectItem(d.TreeItem(1, 2));
                // The page must still be the K-line page, and the tree must have its selection put
                // back; otherwise the tree would point at one page while another is shown.
                refused = d.CurrentPage() == 1 &&
                          std::wstring(d.Tree().GetItemText(d.Tree().GetSelectedItem()).GetString()) == L"K线图";
                PressButton(d, IDOK);
                stayed = ::IsWindow(d.GetSafeHwnd()) != 0;
                // The focus is read right after the refused OK, before the texts below are
                // replaced. It must be in the field that the message is about.
                focused = ::GetFocus();
                field = Page(d).GetDlgItem(c.field)->GetSafeHwnd();
                // A valid text, and OK goes through.
                Page(d).SetDlgItemText(12073, L"3");
                // The valid text depends on the field: a number for the count, MACD for a list
                // below the chart.
                Page(d).SetDlgItemText(c.field, c.field == 12073 ? L"3" : L"MACD");
                // This field takes main-chart indicators, so MACD is replaced by BBI, the name
                // that passed in its bad text.
                if (c.field == 12033) Page(d).SetDlgItemText(c.field, L"BBI");
            },
            [](CDlgMain& d) { PressButton(d, IDOK); },
        }));
        EXPECT_TRUE(refused);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(focused, field);
        const auto shown = platform::ShownMessageBoxes();
        ASSERT_EQ(shown.size(), 2u) << "one for the refused switch, one for the refused OK";
        for (const auto& box : shown) {
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.caption, L"提示");
            EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONINFORMATION);
        }
        // OK was pressed twice and a page change was tried once, but the refused attempts must end
        // before any page is saved.
        EXPECT_EQ(saves, (std::vector<std::string> { "1/1" })) << "only the OK that passed saved";
    }
    zrconfig::SetPageSaveObserver({});
}

TEST_F(KLinePageTest, PresetsStrategyAndNumberFieldsFollowTheirRules)
{
    // The starting values are chosen for the fallbacks: a ratio outside the presets, an empty text
    // for the width presets, a count of 7 that is not the default, and the right-hand axis
    // switched on.
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.K线.K线间比": 0.33, "内容窗口.K线.预设K线宽度范围": "",
                               "内容窗口.K线.增量刷新最近几根K线": 7, "内容窗口.K线.纵坐标右侧显示": true}})");
    ASSERT_TRUE(RunSettings(KLinePage, { [](CDlgMain& d) {
        CDlgSettingKLine& p = Page(d);
        EXPECT_EQ(p.SendDlgItemMessage(12037, CB_GETCURSEL), 0) << "0.33 is no preset: the first, 0.1";
        EXPECT_EQ(TextIn(p, 12037), L"0.1");
        // An empty preset text gives the full range 1 to 29 and not an empty list. Position and
        // width differ by one, so width 17 is at position 16.
        EXPECT_EQ(p.WidthPresets(), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                        20, 21, 22, 23, 24, 25, 26, 27, 28, 29 }));
        EXPECT_EQ(p.SendDlgItemMessage(12028, CB_GETCOUNT), 29);
        EXPECT_EQ(TextIn(p, 12028), L"17");
        std::vector<std::wstring> gaps;
        for (int i = 0; i < 5; ++i) {
            wchar_t text[32] {};
            // The message copies the entry into the buffer without being told its size, so the
            // buffer must be larger than the longest text; these have at most four characters.
            p.SendDlgItemMessage(12037, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            gaps.push_back(text);
        }
        EXPECT_EQ(gaps, (std::vector<std::wstring> { L"0.1", L"0.15", L"0.2", L"0.25", L"0.3" }));

        // The full redraw hides the count, the incremental one shows the page's count again.
        Choose(p, 12041, 1);
        for (const int id : { 12073, 12074, 12087 }) EXPECT_FALSE(IsShown(p, id)) << id;
        // Empties the field while it is hidden. Going back to the incremental redraw must bring
        // back 7, the number the page holds, and not the empty text.
        p.SetDlgItemText(12073, L"");
        Choose(p, 12041, 0);
        for (const int id : { 12073, 12074, 12087 }) EXPECT_TRUE(IsShown(p, id)) << id;
        EXPECT_EQ(TextIn(p, 12073), L"7");

        // Steps stop at their ends, typing is held within its limits at once.
        p.SetDlgItemText(12070, L"1");
        Step(p, 12071, -1);
        EXPECT_EQ(TextIn(p, 12070), L"1");
        p.SetDlgItemText(12073, L"1000");
        // One step above 1000 stays at 1000, as one step below 1 stayed at 1 for the swing range.
        Step(p, 12074, 1);
        EXPECT_EQ(TextIn(p, 12073), L"1000");
        p.SetDlgItemText(12073, L"0");
        // The count is held within 1 to 1000 while typing, so 0 becomes 1 and 5000 becomes 1000.
        // The margin on the right is a percentage and stops at 100.
        EXPECT_EQ(TextIn(p, 12073), L"1");
        p.SetDlgItemText(12073, L"5000");
        EXPECT_EQ(TextIn(p, 12073), L"1000");
        p.SetDlgItemText(12029, L"250");
        EXPECT_EQ(TextIn(p, 12029), L"100");
        p.SetDlgItemText(12070, L"");
        // An emptied swing range takes its lowest value, 1.
        EXPECT_EQ(TextIn(p, 12070), L"1");

        // 不显示坐标 disables 坐标右侧显示 and leaves its tick.
        Click(p, 12008);
        EXPECT_FALSE(IsEnabled(p, 12010));
        // A disabled box keeps its tick, so the setting is not lost while the axis is hidden and
        // is there again when it returns.
        EXPECT_TRUE(IsTicked(p, 12010));
        Click(p, 12008);
        EXPECT_TRUE(IsEnabled(p, 12010));

        // The swing range is for the swing highs and lows only.
        Choose(p, 12034, 0);
        // Entry 0 of the high and low list has no use for the range, entry 2 has, so the field
        // follows the selection.
        EXPECT_FALSE(IsEnabled(p, 12070));
        Choose(p, 12034, 2);
        EXPECT_TRUE(IsEnabled(p, 12070));
        PressButton(d, IDOK);
    } }));
    const Json::Value stored = stage.UserFile()[L"行情配置"];
    // The list showed 0.1 all along. The file keeps 0.33 because the save follows a choice made in
    // the list and not the entry it falls back to.
    EXPECT_EQ(stored[L"内容窗口.K线.K线间比"], Json::Value(0.33)) << "the list was not touched";
    EXPECT_EQ(stored[L"内容窗口.K线.预设K线宽度范围"], Json::Value(L"")) << "presets are never written";
}

TEST_F(KLinePageTest, PresetTextsAreReadByTheirRules)
{
    // The text is split at commas: "a" is no number and gives 0, the empty piece between the
    // commas is skipped, and -5 is kept as it is, without a range check.
    EXPECT_EQ(CDlgSettingKLine::ParseWidths(L"a,,-5"), (std::vector<int> { 0, -5 }));
    EXPECT_EQ(CDlgSettingKLine::ParseGaps(L"x"), (std::vector<double> { 0.0 }));
    // An empty text means the five standard ratios, while the unreadable "x" above gives one ratio
    // of 0.
    EXPECT_EQ(CDlgSettingKLine::ParseGaps(L""), (std::vector<double> { 0.1, 0.15, 0.2, 0.25, 0.3 }));
    // Shortest form, without trailing zeros, as the entries of the list show it.
    EXPECT_EQ(CDlgSettingKLine::GapText(0.25), L"0.25");
    EXPECT_EQ(CDlgSettingKLine::GapText(0.1), L"0.1");

    // Each value has the wrong JSON type for its key: a text for the width, a number for the flag
    // and a number for the cycle. The page must fall back to its defaults and not convert them.
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.K线.预设K线宽度范围": "a,,-5", "内容窗口.K线.预设K线间比范围": "x",
                               "内容窗口.K线.K线宽度": "9", "内容窗口.K线.空心柱": 1, "内容窗口.K线.默认周期": 5}})");
    const std::string before = ReadText(stage.UserOptionsFile());
    ASSERT_TRUE(RunSettings(KLinePage, { [](CDlgMain& d) {
        CDlgSettingKLine& p = Page(d);
        // The two numbers read from "a,,-5" make two entries, and the width 17 used below is in
        // neither of them.
        EXPECT_EQ(p.SendDlgItemMessage(12028, CB_GETCOUNT), 2);
        EXPECT_EQ(p.PageValues().width, 17) << "a text is no width";
        EXPECT_FALSE(IsTicked(p, 12009)) << "a number is no flag";
        EXPECT_EQ(TextIn(p, 12027), L"日线");
        // Cancel, so the values that could not be read stay in the file as they were.
        PressButton(d, IDCANCEL);
    } }));
    EXPECT_EQ(ReadText(stage.UserOptionsFile()), before);
}

TEST_F(KLinePageTest, RestoreTakesTheShippedValuesIntoTheControlsAlone)
{
    // Three values that differ from the shipped ones. Drawing mode 2 is the full redraw, which
    // hides the count field.
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.K线.空心柱": true, "内容窗口.K线.绘制方式": 2, "内容窗口.K线.K线宽度": 5}})");
    const std::string before = ReadText(stage.UserOptionsFile());
    ASSERT_TRUE(RunSettings(KLinePage, { [&](CDlgMain& d) {
        CDlgSettingKLine& p = Page(d);
        EXPECT_TRUE(IsTicked(p, 12009));
        EXPECT_FALSE(IsShown(p, 12073));
        PressButton(d, CDlgMain::RestoreId);
        EXPECT_FALSE(IsTicked(p, 12009));
        // The count is visible again because restore also applies what follows from the drawing
        // mode, not just its value.
        EXPECT_TRUE(IsShown(p, 12073));
        EXPECT_EQ(TextIn(p, 12028), L"17");
        EXPECT_EQ(TextIn(p, 12026), L"VOL,MACD,AMOUNT,RSI,DMA") << "the shipped list, the reader's";
        EXPECT_EQ(ReadText(stage.UserOptionsFile()), before) << "nothing is written before OK";
        PressButton(d, IDOK);
    } }));
    const Json::Value stored = stage.UserFile()[L"行情配置"];
    // The restored values equal the shipped ones but differ from the file, so they are written out
    // and the old keys are not left standing.
    EXPECT_EQ(stored[L"内容窗口.K线.空心柱"], Json::Value(false));
    EXPECT_EQ(stored[L"内容窗口.K线.绘制方式"], Json::Value(1));
    EXPECT_EQ(stored[L"内容窗口.K线.K线宽度"], Json::Value(17));
}

}  // namespace
}  // namespace settingstest
