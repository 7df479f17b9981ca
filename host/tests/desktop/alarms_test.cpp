// Price alarms on a desktop, by X input only, with the cloud simulator beside the quote and
// trade simulators and a cloud user the terminal remembers (it logs in by token at the start):
// the report's "加入预警" on rb2705 opens "添加预警条件" with its live last price; a 价格上限
// typed (letters dropped) and 确定 give "预警单已添加" and one running order on the server;
// fired there, 工具 → 预警记录 lists it, and 工具 → 预警设置 lists every alarm with its icon, adds
// through the contract picker and deletes. On the 期权 page an option row's "加入预警" opens the
// editor for that option.
#include <X11/keysym.h>

#include "cloud_user_desktop.h"
#include "option_ladder.h"
#include "sdk/util/JsonConvert.h"

namespace desktopalarms {

using namespace desktoptrading;

// 工具's 预警设置 and 预警记录.
constexpr int SettingsTool = 9;
constexpr int RecordsTool = 8;

class AlarmsOnTheDesktop : public desktopcloud::CloudUserDesktop {
protected:
    // A list window's first row, under the list's header, holds text: dark pixels on its white
    // (`down` rows of 30 pixels further down, another row).
    bool FirstRowShown(const XTopLevel& list, int left = 20, int down = 0) const
    {
        const RECT row { list.rect.left + left, list.rect.top + 76 + 30 * down, list.rect.left + 400,
                         list.rect.top + 94 + 30 * down };
        const std::vector<std::uint32_t> pixels = m_x->Pixels(row);
        std::size_t ink = 0, white = 0;
        for (const std::uint32_t p : pixels) {
            const int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            ink += sum < 3 * 128 ? 1 : 0;
            white += (p & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
        }
        return white * 2 > pixels.size() && ink > 30;
    }

    // 工具's item `index`, the window it opens titled `title` once settled.
    std::optional<XTopLevel> OpenTool(int index, const std::string& title)
    {
        if (!ChooseTool(index)) return std::nullopt;
        const auto window = WaitFor([&](const XTopLevel& w) { return w.title == title && w.viewable; }, ShowLimit);
        return window ? Settled(window->xid) : window;
    }

    // Red pixels in the settings' status cell of the first row: the fired icon.
    std::size_t FiredRed(const XTopLevel& settings) const
    {
        const RECT cell { settings.rect.left + 12, settings.rect.top + 70, settings.rect.left + 60, settings.rect.top + 100 };
        std::size_t red = 0;
        for (const std::uint32_t p : m_x->Pixels(cell))
            red += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 110 && (p & 0xFF) < 110 ? 1 : 0;
        return red;
    }

    // A 价格上限 20 above the market, set in the middle of the day's limits, added from the
    // report; then 工具 → 预警设置, shown with its row.
    void AddAnAlarmAndListIt(std::optional<XTopLevel>& settings, int& limit)
    {
        const int lower = std::atoi(m_lower.c_str()), upper = std::atoi(m_upper.c_str());
        const int middle = lower + (upper - lower) / 2;
        limit = middle + 20;
        ASSERT_TRUE(Tell("price rb2705 " + std::to_string(middle)));
        const auto editor = AddAlarmFromTheReport();
        ASSERT_TRUE(editor) << DescribeWindows() << ProgramOutput();
        ASSERT_TRUE(SetUpperLimit(*editor, std::to_string(limit))) << DescribeWindows() << ProgramOutput();
        Json::Value alarms;
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return (alarms = CloudAlarms()).size() == 1; }, ShowLimit));
        EXPECT_EQ(alarms[0u][L"status"].asString(), L"22");
        // The window shows what the terminal holds when it opens: opened again until the added
        // order has come back from the server.
        bool listed = false;
        for (int attempt = 0; attempt < 10 && !listed; ++attempt) {
            settings = OpenTool(SettingsTool, "预警设置");
            ASSERT_TRUE(settings) << DescribeWindows();
            listed = desktoptest::WaitUntil([&] { return FirstRowShown(*settings, 70); }, 3s);
        }
        ASSERT_TRUE(listed) << "the settings list no alarm";
    }

    // The server's condition orders of type "3".
    Json::Value CloudAlarms()
    {
        std::string printed;
        if (!Tell("cloud dump", &printed)) return {};
        const std::size_t json = printed.rfind("\n{");
        const Json::Value dump = ParseJsonText(Utf8ToWide(printed.substr(json == std::string::npos ? 0 : json + 1)));
        Json::Value alarms(Json::arrayValue);
        for (const Json::Value& order : dump[L"conditions"])
            if (order[L"type"].asString() == L"3") alarms.append(order);
        return alarms;
    }

    // 价格上限 ticked, `typed` typed into its input, 确定: true once the editor answered with its
    // "提示" box and that was closed.
    bool SetUpperLimit(const XTopLevel& editor, const std::string& typed)
    {
        m_x->Click(InDialog(editor, 199, 184, 14, 45));
        m_x->Click(InDialog(editor, 199, 184, 120, 45));
        m_x->Type(typed);
        WaitStill(RECT { editor.rect.left, editor.rect.top, editor.rect.right, editor.rect.bottom }, ShowLimit);
        KeepScreen("alarm-edit.png");
        m_x->Click(InDialog(editor, 199, 184, 129, 171));
        const auto added = WaitFor(Titled("提示"), ShowLimit);
        if (!added || !KeepsKeyboard(*Settled(added->xid))) return false;
        m_x->Tap(XK_Return);
        return WaitGone(Titled("添加预警条件"));
    }

    // A right click on rb2705's report row and its menu's 加入预警 (the ninth item, under two
    // rules): the editor once it keeps the keyboard.
    std::optional<XTopLevel> AddAlarmFromTheReport()
    {
        const auto before = Windows();
        m_x->Click(ReportRow(Rb2705Row), 3);
        const auto shown = WaitNew(before);
        const auto menu = shown ? Settled(shown->xid) : shown;
        if (!menu) return std::nullopt;
        m_x->Click(POINT { menu->rect.left + 40, menu->rect.top + 187 });
        const auto editor = WaitFor(Titled("添加预警条件"), ShowLimit);
        const auto settled = editor ? Settled(editor->xid) : editor;
        if (!settled || !KeepsKeyboard(*settled)) return std::nullopt;
        return settled;
    }
};

TEST_P(AlarmsOnTheDesktop, AnAlarmAddedFromTheReportRunsOnTheServerAndFiredIsListed)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    const auto editor = AddAlarmFromTheReport();
    ASSERT_TRUE(editor) << DescribeWindows() << ProgramOutput();

    // The last price follows the market: a price inside the day's limits changes it.
    const RECT last = InDialogRect(*editor, 199, 184, 77, 4, 59, 8);
    const auto before = SettledPixels(last);
    const int lower = std::atoi(m_lower.c_str()), upper = std::atoi(m_upper.c_str());
    const int middle = lower + (upper - lower) / 2;
    ASSERT_TRUE(Tell("price rb2705 " + std::to_string(middle)));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(last) != before; }, ShowLimit)) << "最新 did not change";

    // 价格上限 ticked, letters and the limit typed into its input, 确定.
    const int limit = middle + 20;
    ASSERT_TRUE(SetUpperLimit(*editor, "ab" + std::to_string(limit))) << DescribeWindows() << ProgramOutput();
    Json::Value alarms;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (alarms = CloudAlarms()).size() == 1; }, ShowLimit));
    EXPECT_EQ(alarms[0u][L"status"].asString(), L"22");
    const Json::Value value = ParseJsonText(alarms[0u][L"conditionValue"].asString());
    EXPECT_EQ(value[L"ConditionList"][0u][L"PriceUpLimit"][L"Value"].asDouble(), double(limit)) << "the letters were dropped";
    EXPECT_TRUE(value[L"ConditionList"][0u][L"PriceUpLimit"][L"Enabled"].asBool());

    // Fired on the server: 预警列表 comes up with it, and 工具 → 预警记录 lists it.
    ASSERT_TRUE(Tell("cloud fire " + std::to_string(alarms[0u][L"id"].asInt())));
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return CloudAlarms()[0u][L"status"].asString() == L"24"; }, ShowLimit));
    // The pushed firing brings 预警列表 up by itself. The list shows what the terminal holds when
    // it opens: after that it is opened again (工具 → 预警记录) until its row shows.
    const auto popped = WaitFor(Titled("预警列表"), 30s);
    EXPECT_TRUE(popped) << "the fired alarm brought no 预警列表\n" << DescribeWindows();
    bool first = popped.has_value();
    const auto openList = [&]() -> std::optional<XTopLevel> {
        if (first) {
            first = false;
            return Settled(popped->xid);
        }
        if (!ChooseTool(RecordsTool)) return std::nullopt;
        const auto window = WaitFor(Titled("预警列表"), ShowLimit);
        return window ? Settled(window->xid) : window;
    };
    const auto firstRowShown = [&](const XTopLevel& list) { return FirstRowShown(list); };
    const auto shownList = [](const XTopLevel& w) { return w.title == "预警列表" && w.viewable; };
    std::optional<XTopLevel> list;
    bool listed = false;
    for (int attempt = 0; attempt < 20 && !listed; ++attempt) {
        list = openList();
        ASSERT_TRUE(list) << DescribeWindows();
        listed = desktoptest::WaitUntil([&] { return firstRowShown(*list); }, 3s);
        if (listed) break;
        // 关闭 hides it; the next opening refreshes it.
        m_x->Click(POINT { list->rect.right - 50, list->rect.bottom - 25 });
        ASSERT_TRUE(WaitGone(shownList)) << DescribeWindows();
    }
    EXPECT_TRUE(listed) << "the list shows no fired alarm";
    KeepScreen("alarm-list.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// 工具 → 预警设置 lists the alarm added from the report; the market crossing its limit turns its
// icon to the fired one and brings 预警列表 up by itself; 添加 opens the contract picker, whose rb2710 opens the editor for that
// contract; 删除 with 是 removes the alarm from the server and the list.
TEST_P(AlarmsOnTheDesktop, TheAlarmSettingsListTheAlarmShowItFiredAndAddAndDelete)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    std::optional<XTopLevel> settings;
    int limit = 0;
    ASSERT_NO_FATAL_FAILURE(AddAnAlarmAndListIt(settings, limit));
    KeepScreen("alarm-settings.png");
    Json::Value alarms;
    EXPECT_GT(StackIndex(settings->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    EXPECT_EQ(FiredRed(*settings), 0u) << "a running alarm shows the fired icon";

    // The market at the limit: the server fires it, and the row's icon turns red.
    ASSERT_TRUE(Tell("price rb2705 " + std::to_string(limit)));
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return CloudAlarms()[0u][L"status"].asString() == L"24"; }, ShowLimit));
    bool fired = desktoptest::WaitUntil([&] { return FiredRed(*settings) > 20; }, ShowLimit);
    for (int attempt = 0; attempt < 10 && !fired; ++attempt) {
        settings = OpenTool(SettingsTool, "预警设置");
        ASSERT_TRUE(settings) << DescribeWindows();
        fired = desktoptest::WaitUntil([&] { return FiredRed(*settings) > 20; }, 3s);
    }
    EXPECT_TRUE(fired) << "the row shows no fired icon";
    KeepScreen("alarm-settings-fired.png");

    // The fire brings 预警列表 up by itself, over the settings; its 关闭 hides it again.
    const auto popped = WaitFor(Titled("预警列表"), ShowLimit);
    ASSERT_TRUE(popped) << "the fired alarm brought no 预警列表\n" << DescribeWindows();
    const auto list = Settled(popped->xid);
    ASSERT_TRUE(list) << DescribeWindows();
    KeepScreen("alarm-list-popped.png");
    m_x->Click(POINT { list->rect.right - 50, list->rect.bottom - 25 });
    ASSERT_TRUE(WaitGone(Titled("预警列表"))) << DescribeWindows();

    // 添加: the picker; the first branch opened, its first block chosen, and rb2710 (the last of
    // its eleven contracts) clicked closes it and opens the editor for rb2710.
    const RECT& r = settings->rect;
    m_x->Click(POINT { r.right - 3 - 510, r.bottom - 3 - 25 });
    // Clicked where a window manager placed it.
    const auto asked = WaitFor(Titled("添加"), ShowLimit);
    const auto picker = asked ? Settled(asked->xid) : asked;
    ASSERT_TRUE(picker) << DescribeWindows();
    const POINT branch = InDialog(*picker, 322, 214, 25, 0);
    m_x->Click(POINT { branch.x, picker->rect.top + 26 + 15 });
    m_x->Tap(XK_Right);
    m_x->Click(POINT { branch.x + 20, picker->rect.top + 26 + 15 + 21 });
    // The list's lowest row of text is rb2710's.
    const RECT rows = InDialogRect(*picker, 322, 214, 97, 4, 100, 200);
    const auto lastRow = [&] {
        const std::vector<std::uint32_t> pixels = m_x->Pixels(rows);
        const int width = rows.right - rows.left;
        for (int y = rows.bottom - rows.top - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
                if (int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF) < 3 * 100) return rows.top + y;
            }
        return -1;
    };
    int bottom = -1;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (bottom = lastRow()) > rows.top + 100; }, ShowLimit))
        << "the block lists nothing";
    KeepScreen("alarm-add-picker.png");
    m_x->Click(POINT { rows.left + 30, bottom - 5 });
    EXPECT_TRUE(WaitGone(Titled("添加"))) << DescribeWindows();
    const auto added = WaitFor(Titled("添加预警条件"), ShowLimit);
    const auto addEditor = added ? Settled(added->xid) : added;
    ASSERT_TRUE(addEditor && KeepsKeyboard(*addEditor)) << DescribeWindows();
    ASSERT_TRUE(SetUpperLimit(*addEditor, "3900")) << DescribeWindows() << ProgramOutput();
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (alarms = CloudAlarms()).size() == 2; }, ShowLimit));
    std::vector<std::wstring> codes;
    for (const Json::Value& alarm : alarms) codes.push_back(ParseJsonText(alarm[L"conditionValue"].asString())[L"Stock"][L"VKCode"].asString());
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::wstring> { L"rb2705", L"rb2710" }));

    // 删除 on the first row, 是: the server drops it, and so does the list.
    settings = OpenTool(SettingsTool, "预警设置");
    ASSERT_TRUE(settings) << DescribeWindows();
    m_x->Click(POINT { settings->rect.left + 150, settings->rect.top + 85 });
    m_x->Click(POINT { settings->rect.right - 3 - 370, settings->rect.bottom - 3 - 25 });
    const auto question = WaitFor(Titled("确认"), ShowLimit);
    ASSERT_TRUE(question && Settled(question->xid)) << DescribeWindows();
    KeepScreen("alarm-delete.png");
    m_x->Tap(XK_Left);
    m_x->Tap(XK_Return);
    EXPECT_TRUE(WaitGone(Titled("确认"))) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return CloudAlarms().size() == 1; }, ShowLimit)) << "the server still holds both";
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return !FirstRowShown(*settings, 70, 1); }, ShowLimit)) << "the list still holds both";
    EXPECT_TRUE(FirstRowShown(*settings, 70));
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The demo's case: the alarm added from the report and listed in 预警设置 (alarms.png), else
// what showed (alarms-unready.png).
TEST_P(AlarmsOnTheDesktop, Demo)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    std::optional<XTopLevel> settings;
    int limit = 0;
    AddAnAlarmAndListIt(settings, limit);
    KeepScreen(HasFailure() ? "alarms-unready.png" : "alarms.png");
}

class OptionAlarmsOnTheDesktop : public desktopoptions::OptionLadder<AlarmsOnTheDesktop> {};

TEST_P(OptionAlarmsOnTheDesktop, AnOptionRowsAddAlarmOpensTheEditorForThatOption)
{
    ASSERT_TRUE(OpenTheOptionTQuote()) << ShownStrikes() << " strikes shown\n" << DescribeWindows();
    const std::vector<int> bands = StrikeBands();
    ASSERT_EQ(bands.size(), 8u);
    // A right click on a call's cell of the strike 600's row; 加入预警 is the menu's last item
    // but one.
    const auto before = Windows();
    m_x->Click(POINT { At(300, 0).x, bands[4] }, 3);
    const auto popped = WaitNew(before);
    const auto menu = popped ? Settled(popped->xid) : popped;
    ASSERT_TRUE(menu) << DescribeWindows();
    m_x->Click(POINT { menu->rect.left + 40, menu->rect.bottom - 31 });
    const auto shown = WaitFor(Titled("添加预警条件"), ShowLimit);
    const auto editor = shown ? Settled(shown->xid) : shown;
    ASSERT_TRUE(editor && KeepsKeyboard(*editor)) << DescribeWindows() << ProgramOutput();
    // Far above the option's price: an alarm that fired at once would bring 预警列表 up over 提示.
    ASSERT_TRUE(SetUpperLimit(*editor, "999")) << DescribeWindows() << ProgramOutput();
    Json::Value alarms;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (alarms = CloudAlarms()).size() == 1; }, ShowLimit));
    const std::wstring code =
        ParseJsonText(alarms[0u][L"conditionValue"].asString())[L"Stock"][L"VKCode"].asString();
    EXPECT_EQ(code.rfind(L"au2704", 0), 0u) << WideToUtf8(code);
    EXPECT_GT(code.size(), 6u) << "an option of au2704, not the future: " << WideToUtf8(code);
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, AlarmsOnTheDesktop, testing::Values(true), ManagerName);
INSTANTIATE_TEST_SUITE_P(Desktop, OptionAlarmsOnTheDesktop, testing::Values(true), ManagerName);

}  // namespace desktopalarms
