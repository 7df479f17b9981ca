// The quote-list page: an empty tree's values and save, the preference keys and notices every
// save writes and posts, each control with its key, the typing rules and arrow steps, the tab
// types of the default file, the check of the interval and restore.
#include "support/SettingsStage.h"
#include "settings/pages/DlgSettingReport.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;
using zrconfig::CDlgSettingReport;

const InstructParams ReportPage { { L"MainTab", L"1" }, { L"SubTab", L"5" } };

constexpr int Font = CDlgSettingReport::FontField;
constexpr int FontArrows = CDlgSettingReport::FontUpDown;
constexpr int Interval = CDlgSettingReport::IntervalField;
constexpr int IntervalArrows = CDlgSettingReport::IntervalUpDown;
// The control id of the list. The static function CDlgSettingReport::TabTypes, tested further
// down, has the same name but turns the default file's text into pairs of name and number.
constexpr int TabTypes = CDlgSettingReport::TabTypeList;

// Builds the body expected in a posted notice, for example {"State": "Close"}. Whole bodies are
// compared, so an extra member in a notice also fails.
Json::Value State(const wchar_t* state)
{
    Json::Value body(Json::objectValue);
    body[L"State"] = state;
    return body;
}

// Reads the items through combo box messages, so the result is what the control really holds, in
// list order.
std::vector<std::wstring> ListTexts(CWnd& page, int id)
{
    std::vector<std::wstring> texts;
    const int count = static_cast<int>(page.SendDlgItemMessage(id, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        const auto length = page.SendDlgItemMessage(id, CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
        // CB_GETLBTEXTLEN does not count the terminating null, but CB_GETLBTEXT writes it. For
        // L"传统" the buffer has three characters and is cut back to two, as a kept null would make
        // the string comparison fail.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        page.SendDlgItemMessage(id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        texts.push_back(text);
    }
    return texts;
}

class ReportPageTest : public testing::Test {
protected:
    static CDlgSettingReport& Page(CDlgMain& dialog) { return dialog.FunctionContainer().ReportPageObject(); }

    bool Run(const std::function<void(CDlgSettingReport&)>& step, int end = IDOK)
    {
        return RunSettings(ReportPage, { [&](CDlgMain& d) { step(Page(d)); }, [end](CDlgMain& d) { PressButton(d, end); } });
    }

    Json::Value StoredQuote() const { return stage.UserFile().get(L"行情配置", Json::Value()); }
    // Forgets the notices recorded so far, so that the next check counts those of one save only.
    void ClearPosts() { stage.normal->calls.clear(); }

    SettingsStage stage { "report_page" };
};

TEST_F(ReportPageTest, AnEmptyTreeStoresThePreferredViewAndTheIntervalAndTellsTheLists)
{
    stage.WriteUserOptions("{}");
    ASSERT_TRUE(Run([](CDlgSettingReport& p) {
        EXPECT_FALSE(IsTicked(p, 12039));
        EXPECT_TRUE(IsTicked(p, 12034));
        EXPECT_TRUE(IsTicked(p, 12035));
        EXPECT_EQ(TextIn(p, 12032), L"滚动一行");
        EXPECT_EQ(TextIn(p, Font), L"0");
        EXPECT_EQ(TextIn(p, 12038), L"走势图");
        EXPECT_EQ(TextIn(p, 12075), L"选中行带下划线");
        EXPECT_EQ(TextIn(p, Interval), L"10");
        EXPECT_EQ(p.SendDlgItemMessage(TabTypes, CB_GETCURSEL), 0);
        EXPECT_EQ(ListTexts(p, TabTypes), (std::vector<std::wstring> { L"传统", L"常规", L"层级" }));
        EXPECT_FALSE(IsShown(p, 12077));
        EXPECT_FALSE(IsShown(p, 12078));
    }));
    // Four keys are written although nothing was changed: the three view flags, with exactly one
    // true, and the interval. The other controls stand at their defaults and leave no key.
    EXPECT_EQ(StoredQuote(), ParseJson(R"({"内容窗口.走势优先": true, "内容窗口.闪电图优先": false,
                                          "内容窗口.K线图优先": false, "热点排名.刷新时间": 10})"));
    EXPECT_TRUE(zrconfig::ConfigApp().SettingsChanged);
    EXPECT_EQ(stage.Posted(zrconfig::MsgReportGridLines), (std::vector<Json::Value> { State(L"Close") }));
    EXPECT_EQ(stage.Posted(zrconfig::MsgReportPreferredView), (std::vector<Json::Value> { State(L"Trend") }));
    EXPECT_EQ(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).size(), 1u);

    // Saved again unchanged: the tree is written all the same, the notices posted again.
    const Json::Value first = StoredQuote();
    // The first save has set this flag, so it is reset here; otherwise the check after the second
    // run would hold even if that run saved nothing.
    zrconfig::ConfigApp().SettingsChanged = false;
    ClearPosts();
    ASSERT_TRUE(Run([](CDlgSettingReport&) {}));
    EXPECT_EQ(StoredQuote(), first);
    EXPECT_TRUE(zrconfig::ConfigApp().SettingsChanged);
    EXPECT_EQ(stage.Posted(zrconfig::MsgReportGridLines).size(), 1u);
    EXPECT_EQ(stage.Posted(zrconfig::MsgReportPreferredView).size(), 1u);
}

TEST_F(ReportPageTest, EachControlStoresItsKeyAndTheViewsNotice)
{
    struct Case {
        const char* name;
        std::function<void(CDlgSettingReport&)> change;
        const char* written;  // what the section holds besides the interval
        const wchar_t* gridState;
        // The candlestick view is the odd one: its notice has an empty object as body, while the
        // other two views name themselves in State.
        Json::Value view;
    };
    // What a list stores depends on the list. The wheel and the selected-row lists store the
    // position (1 and 3), while the tab types store the number tied to the name, so position 2,
    // "层级", is saved as 3.
    const Case cases[] = {
        { "K线图", [](CDlgSettingReport& p) { Choose(p, 12038, 2); },
          R"({"内容窗口.走势优先": false, "内容窗口.闪电图优先": false, "内容窗口.K线图优先": true})", L"Close",
          Json::Value(Json::objectValue) },
        { "闪电图", [](CDlgSettingReport& p) { Choose(p, 12038, 1); },
          R"({"内容窗口.走势优先": false, "内容窗口.闪电图优先": true, "内容窗口.K线图优先": false})", L"Close", State(L"Flash") },
        { "显示网格线", [](CDlgSettingReport& p) { Click(p, 12039); },
          R"({"内容窗口.报价.显示网格线": true})", L"Open", State(L"Trend") },
        { "价格成交量变化时", [](CDlgSettingReport& p) { Click(p, 12035); },
          R"({"内容窗口.报价.价格成交量变化时，背景高亮，数字反显": false})", L"Close", State(L"Trend") },
        { "涨跌停时高亮显示", [](CDlgSettingReport& p) { Click(p, 12034); },
          R"({"内容窗口.报价.涨跌停时高亮显示": false})", L"Close", State(L"Trend") },
        { "滚动一页", [](CDlgSettingReport& p) { Choose(p, 12032, 1); },
          R"({"内容窗口.报价.鼠标滚轮滚动时操作": 1})", L"Close", State(L"Trend") },
        { "选中行带底色和边框", [](CDlgSettingReport& p) { Choose(p, 12075, 3); },
          R"({"内容窗口.报价.选中行选择": 3})", L"Close", State(L"Trend") },
        { "层级", [](CDlgSettingReport& p) { Choose(p, TabTypes, 2); },
          R"({"内容窗口.报价.上次选中页签类型": 3})", L"Close", State(L"Trend") },
        { "字体放大", [](CDlgSettingReport& p) { Step(p, FontArrows, 1); },
          R"({"内容窗口.报价.选中行买一卖一字体放大": 1})", L"Close", State(L"Trend") },
        { "刷新间隔", [](CDlgSettingReport& p) { p.SetDlgItemText(Interval, L"125"); }, "{}", L"Close", State(L"Trend") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This key must come through each save unchanged, which is why it is part of the expected
        // section below.
        stage.WriteUserOptions(R"({"行情配置": {"内容窗口.报价.合约名称显示短名称*": true}})");
        ClearPosts();
        ASSERT_TRUE(Run(c.change));
        Json::Value expected = ParseJson(R"({"内容窗口.走势优先": true, "内容窗口.闪电图优先": false,
                                            "内容窗口.K线图优先": false, "热点排名.刷新时间": 10,
                                            "内容窗口.报价.合约名称显示短名称*": true})");
        const Json::Value written = ParseJson(c.written);
        // The case's keys replace or extend the base that each save writes. For the candlestick
        // case the flag for the trend turns false and its own turns true, while the interval stays
        // 10.
        for (auto it = written.begin(); it != written.end(); ++it) expected[it.name()] = *it;
        if (std::string(c.name) == "刷新间隔") expected[L"热点排名.刷新时间"] = 125;
        EXPECT_EQ(StoredQuote(), expected) << platform::WideToUtf8(StoredQuote().toStyledString());
        EXPECT_EQ(stage.Posted(zrconfig::MsgReportGridLines), (std::vector<Json::Value> { State(c.gridState) }));
        EXPECT_EQ(stage.Posted(zrconfig::MsgReportPreferredView), (std::vector<Json::Value> { c.view }));
    }
}

TEST_F(ReportPageTest, FieldsKeepTheirBoundsWhileTypedAndStepped)
{
    // The stored 4 is below the lower bound of 5, so the field opens with 5, and that corrected
    // value is what OK saves at the end.
    stage.WriteUserOptions(R"({"行情配置": {"热点排名.刷新时间": 4}})");
    ASSERT_TRUE(Run([](CDlgSettingReport& p) {
        EXPECT_EQ(TextIn(p, Interval), L"5") << "the typing rule holds at once";
        // Ticked but not yet saved. If the correction of typed text reloaded the page from the
        // tree, this tick would be lost, and the check after the typing would show it.
        Click(p, 12039);
        p.SetDlgItemText(Font, L"25");
        EXPECT_EQ(TextIn(p, Font), L"10");
        EXPECT_TRUE(IsTicked(p, 12039)) << "typing keeps the other controls";
        Step(p, FontArrows, 1);
        EXPECT_EQ(TextIn(p, Font), L"10");
        p.SetDlgItemText(Font, L"0");
        Step(p, FontArrows, -1);
        EXPECT_EQ(TextIn(p, Font), L"0");
        p.SetDlgItemText(Font, L"x");
        EXPECT_EQ(TextIn(p, Font), L"x") << "no digits read as 0, within the bounds";

        // Empty text reads as 0, which is below 5, so the field is corrected. The same reading
        // leaves "x" alone in the font field, where 0 is allowed.
        p.SetDlgItemText(Interval, L"");
        EXPECT_EQ(TextIn(p, Interval), L"5");
        p.SetDlgItemText(Interval, L"3601");
        EXPECT_EQ(TextIn(p, Interval), L"3600");
        Step(p, IntervalArrows, 1);
        EXPECT_EQ(TextIn(p, Interval), L"3600");
        Step(p, IntervalArrows, -1);
        EXPECT_EQ(TextIn(p, Interval), L"3599");
        p.SetDlgItemText(Interval, L"5");
        Step(p, IntervalArrows, -1);
        EXPECT_EQ(TextIn(p, Interval), L"5");
    }));
    EXPECT_EQ(StoredQuote()[L"热点排名.刷新时间"], Json::Value(5));
    EXPECT_EQ(StoredQuote()[L"内容窗口.报价.显示网格线"], Json::Value(true));

    // Stored values that are no interval.
    for (const char* stored : { "-1", "\"abc\"", "99999" }) {
        SCOPED_TRACE(stored);
        stage.WriteUserOptions(std::string(R"({"行情配置": {"热点排名.刷新时间": )") + stored + "}}");
        std::wstring shown;
        ASSERT_TRUE(Run([&](CDlgSettingReport& p) { shown = TextIn(p, Interval); }));
        EXPECT_EQ(shown, std::string(stored) == "-1" ? L"5" : std::string(stored) == "99999" ? L"3600" : L"10");
    }
}

TEST_F(ReportPageTest, TabTypesComeFromTheDefaultFile)
{
    EXPECT_EQ(CDlgSettingReport::TabTypes(Json::Value()),
              (std::vector<std::pair<std::wstring, int>> { { L"传统", 1 }, { L"常规", 2 }, { L"层级", 3 } }));
    Json::Value many(Json::objectValue);
    std::wstring text;
    // Builds "0,1,2" and so on up to 999, with a comma before each item but the first. All 1000
    // must come back, so the parser may not stop at a fixed count.
    for (int i = 0; i < 1000; ++i) text += (i ? L"," : L"") + std::to_wstring(i);
    many[L"内容窗口.报价.页签类型"] = text;
    EXPECT_EQ(CDlgSettingReport::TabTypes(many).size(), 1000u);
    many[L"内容窗口.报价.页签类型"] = 3;
    EXPECT_EQ(CDlgSettingReport::TabTypes(many).size(), 3u) << "a number is no list";

    // The list leaves out "传统", whose number 1 is the stored last type, and adds the name "自选",
    // which has no number of its own.
    stage.WriteDefaultOptions(R"({"行情配置": {"内容窗口.报价.页签类型": "常规,层级,自选"}})");
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.报价.上次选中页签类型": 1}})");
    ASSERT_TRUE(Run([](CDlgSettingReport& p) {
        EXPECT_EQ(ListTexts(p, TabTypes), (std::vector<std::wstring> { L"常规", L"层级", L"自选" }));
        std::vector<DWORD_PTR> values;
        for (int i = 0; i < 3; ++i) values.push_back(static_cast<DWORD_PTR>(p.SendDlgItemMessage(TabTypes, CB_GETITEMDATA, i)));
        // Numbers follow the names, not the positions: "常规" keeps 2 though it now comes first, and
        // the unknown name gets 0. As the stored 1 matches no item, the first is selected and its
        // 2 is saved.
        EXPECT_EQ(values, (std::vector<DWORD_PTR> { 2, 3, 0 }));
        EXPECT_EQ(p.SendDlgItemMessage(TabTypes, CB_GETCURSEL), 0);
    }));
    EXPECT_EQ(StoredQuote()[L"内容窗口.报价.上次选中页签类型"], Json::Value(2));
}

TEST_F(ReportPageTest, AnIntervalOutOfBoundsKeepsTheDialogOnThePageAndSavesNoFunctionPage)
{
    std::vector<int> saves;
    // The observer writes into the local vector, so it has to be removed before the test ends.
    // Each saved page is recorded as category times ten plus page.
    zrconfig::SetPageSaveObserver([&](int category, int page) { saves.push_back(category * 10 + page); });
    struct Case {
        const wchar_t* text;
        const wchar_t* message;
    };
    for (const Case c : { Case { L"4", L"热点排名定时刷新间隔不能小于5秒，请重新输入！" },
                          Case { L"3601", L"热点排名定时刷新间隔不能大于3600秒，请重新输入！" } }) {
        SCOPED_TRACE(platform::WideToUtf8(c.text));
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        saves.clear();
        stage.WriteUserOptions("{}");
        bool stayed = false;
        HWND focused {}, field {};
        ASSERT_TRUE(RunSettings(ReportPage, {
            [&](CDlgMain& d) {
                // SetDlgItemText would be corrected while typing, turning 4 into 5 before OK. The
                // unchecked setter lets the bad value reach the check made on OK.
                Page(d).SetTextUnchecked(Interval, c.text);
                PressButton(d, IDOK);
                // Read in the same step, directly after OK, while a refused save must have left
                // the dialog open. The second step then closes it with Cancel.
                stayed = ::IsWindow(d.GetSafeHwnd()) != 0;
                focused = ::GetFocus();
                field = Page(d).GetDlgItem(Interval)->GetSafeHwnd();
            },
            [](CDlgMain& d) { PressButton(d, IDCANCEL); },
        }));
        EXPECT_TRUE(stayed);
        EXPECT_EQ(focused, field);
        const auto shown = platform::ShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].caption, L"提示");
        // The mask picks out the icon bits, so the buttons of the box are not part of this check.
        EXPECT_EQ(shown[0].type & MB_ICONMASK, MB_ICONINFORMATION);
        EXPECT_TRUE(saves.empty()) << "no function page saved";
        // An accepted save of this page writes the section even without a change, so its absence
        // shows that the refused OK stored nothing.
        EXPECT_FALSE(stage.UserFile().isMember(L"行情配置"));
    }
    zrconfig::SetPageSaveObserver({});
}

TEST_F(ReportPageTest, RestoreTakesEachKeyFromTheDefaultFile)
{
    // Each value here differs from what the page shows before restore, apart from the short-name
    // key, which is only checked in the saved file. A control left out by restore would therefore
    // keep its old state and fail.
    stage.WriteDefaultOptions(R"({"行情配置": {"内容窗口.报价.价格成交量变化时，背景高亮，数字反显": false,
        "内容窗口.报价.涨跌停时高亮显示": true, "内容窗口.报价.合约名称显示短名称*": true, "内容窗口.闪电图优先": true,
        "内容窗口.走势优先": false, "热点排名.刷新时间": 30}})");
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.报价.涨跌停时高亮显示": false, "热点排名.刷新时间": 60}})");
    ASSERT_TRUE(Run([](CDlgSettingReport& p) {
        EXPECT_TRUE(IsTicked(p, 12035));
        EXPECT_FALSE(IsTicked(p, 12034));
        PressButton(*p.GetParent()->GetParent(), CDlgMain::RestoreId);
        EXPECT_FALSE(IsTicked(p, 12035)) << "the highlight takes its own key";
        EXPECT_TRUE(IsTicked(p, 12034));
        EXPECT_EQ(TextIn(p, 12038), L"闪电图");
        EXPECT_EQ(TextIn(p, Interval), L"30");
    }));
    const Json::Value quote = StoredQuote();
    EXPECT_EQ(quote[L"内容窗口.报价.价格成交量变化时，背景高亮，数字反显"], Json::Value(false));
    EXPECT_EQ(quote[L"内容窗口.报价.涨跌停时高亮显示"], Json::Value(true));
    EXPECT_EQ(quote[L"内容窗口.报价.合约名称显示短名称*"], Json::Value(true)) << "carried from the default file";
    EXPECT_EQ(quote[L"内容窗口.闪电图优先"], Json::Value(true));
    EXPECT_EQ(quote[L"热点排名.刷新时间"], Json::Value(30));
}

}  // namespace
}  // namespace settingstest
