// The K-line chart's cycle pieces: the cycle menu and its mark, the custom cycles' submenu from
// the options, the countdown's lengths, times and texts, the countdown box on the timer, and
// applying the current cycle again.
#include "klineindex_world.h"

#include "RecordingServices.h"
#include "charts/kline/KLineCycles.h"
#include "charts/kline/KLineMenuBuilders.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonConvert.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_cycles_test {

using namespace klineindex_world;
using List = std::vector<std::wstring>;

// A market in session at a settable time and minute index.
class SessionTimeSvc : public frametest::ManualTimeSvc {
public:
    // The contract and, below, the moment passed in are ignored: every query answers from the four
    // fields, so a test moves the market by writing a field between two calls on the chart.
    Veko::Utility::VirDate GetMarketTime(const Veko::STKPTR&) override { return now; }
    bool IsInSession(const Veko::STKPTR&, const Veko::Utility::VirDate&, bool) override { return inSession; }
    std::int32_t GetMinuteIndex(const Veko::Utility::VirDate&, const Veko::STKPTR&) override { return minuteIndex; }
    std::int32_t GetTradingMinutes(const Veko::STKPTR&) override { return tradingMinutes; }

    // These defaults fit a five-minute bar: minute 63 and second 20 make 3800 seconds of trading,
    // 200 into the current 300-second bar, so 100 seconds are left, the same figures as the first
    // minute row of the countdown table.
    Veko::Utility::VirDate now { 2026, 12, 30, 10, 3, 20 };
    bool inSession { true };
    int minuteIndex { 63 };
    int tradingMinutes { 225 };
};

class KLineCyclesTest : public ChartFixture {};

TEST_F(KLineCyclesTest, CountdownLengthsTimesAndTexts)
{
    struct Length {
        const wchar_t* cycle;
        const wchar_t* interval;
        int seconds;
    };
    // A fixed cycle carries its own length and an any-cycle multiplies its unit by the interval,
    // so 7 minutes give 420 and KLine_4Hour gives 4 * 3600 = 14400. Zero means there is no
    // countdown: day cycles have none, and an interval that is no positive number must end there
    // too instead of giving a negative or arbitrary length.
    const Length lengths[] = {
        { L"KLine_5Second", L"1", 5 },    { L"KLine_AnySecond", L"45", 45 }, { L"KLine_Min", L"1", 60 },
        { L"KLine_20Min", L"1", 1200 },   { L"KLine_AnyMin", L"7", 420 },    { L"KLine_4Hour", L"1", 14400 },
        { L"KLine_Day", L"1", 0 },        { L"KLine_AnyDay", L"2", 0 },      { L"KLine_AnyMin", L"abc", 0 },
        { L"KLine_AnyMin", L"-5", 0 },
    };
    for (const Length& l : lengths) EXPECT_EQ(KLineCycleSeconds(l.cycle, l.interval), l.seconds) << l.cycle << l.interval;

    struct Left {
        int length;
        bool seconds;
        int second;
        int elapsed;
        int trading;
        int left;
    };
    // Second cycles count from the second of the minute alone: 50 is 5 into a 45-second bar, which
    // leaves 40. Minute cycles count from the traded minutes: 224:20 is 13460 seconds, 260 into
    // its bar, which leaves 40. Exactly on a boundary, as at 65:00, the whole next bar is left,
    // not 0. Past the last trading minute the session's end counts, so 225:20 gives -20.
    const Left lefts[] = {
        { 15, true, 50, 0, 0, 10 },     { 15, true, 0, 0, 0, 15 },      { 45, true, 50, 0, 0, 40 },
        { 300, false, 20, 63, 225, 100 }, { 300, false, 0, 65, 225, 300 }, { 300, false, 20, 224, 225, 40 },
        { 300, false, 20, 225, 225, -20 },
    };
    for (const Left& l : lefts)
        EXPECT_EQ(KLineCountdownSecondsLeft(l.length, l.seconds, l.second, l.elapsed, l.trading), l.left)
            << l.length << " at " << l.elapsed << ":" << l.second;

    struct Text {
        int left;
        int length;
        const wchar_t* text;
    };
    // Larger units appear only when their limit is exceeded: exactly 60 seconds stay "60秒" and
    // exactly 3600 stay "60分00秒", while 3725 turns into hours, minutes and seconds. Nothing left,
    // or less than nothing, shows the bar's full length, so 0 of 300 reads five minutes and -20 of
    // 15 reads 15 seconds.
    const Text texts[] = {
        { 75, 300, L"01分15秒" }, { 3725, 14400, L"01时02分05秒" }, { 60, 300, L"60秒" }, { 0, 60, L"60秒" },
        { 0, 300, L"05分00秒" },  { -20, 15, L"15秒" },            { 7, 15, L"07秒" },  { 3600, 7200, L"60分00秒" },
    };
    for (const Text& t : texts) EXPECT_EQ(KLineCountdownText(t.left, t.length), t.text) << t.left;
}

TEST_F(KLineCyclesTest, TheCountdownBoxChangesOnlyItsOwnPixels)
{
    // The test keeps its own handle after registering the service, because it switches the session
    // on and off while the chart is already drawn.
    Handle<SessionTimeSvc> time(new SessionTimeSvc);
    stage.registry->RegisterAPI(time);
    GetUIPropertyMgr()->settings.minuteCountdown = true;
    // The property manager is reached through a global getter and outlives this chart, so the
    // colour is put back at the end. The text needs a colour that stands out from the background,
    // or the count of changed pixels inside the box would stay 0.
    const COLORREF savedColour = GetUIPropertyMgr()->colors.countdownText;
    GetUIPropertyMgr()->colors.countdownText = RGB(250, 20, 20);
    CKLineWindowSingleGraph& chart = Make();
    chart.SetVisible(true);
    chart.m_itemData = std::make_shared<Veko::BaseItemData>();
    chart.m_cycle = L"KLine_5Min";
    // The cycle is written straight into the field here, not through ApplyCycle, so the flag that
    // depends on it is worked out by hand before the first drawing.
    chart.m_showCountdown = chart.IsCountdownShown();
    ASSERT_TRUE(chart.m_showCountdown);
    chart.Render(0);
    ASSERT_TRUE(chart.IsDrawn());
    // A copy taken after Render, when the rectangle has been laid out. The later timer calls are
    // measured against this area even if the chart's own member changes.
    const RECT box = chart.m_countdownRect;
    ASSERT_GT(box.right - box.left, 0);

    // The host window's own surface, where the chart's box lands.
    const auto snapshot = [&chart] {
        // Pixels are stored row by row over 400 by 300, so the pixel at x, y has the index y * 400
        // + x; the comparison below relies on this order.
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) pixels.push_back(GetPixel(chart.GetHostDC(), x, y));
        return pixels;
    };
    // The box as it stands without the text, then the timer's countdown.
    time->inSession = false;
    // Render may already have drawn a time, so the picture to compare with is taken only after a
    // timer tick out of session has put the bare box back.
    chart.OnTimer(KLineCountdownTimer);
    const std::vector<COLORREF> before = snapshot();
    time->inSession = true;
    chart.OnTimer(KLineCountdownTimer);
    const std::vector<COLORREF> after = snapshot();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            if (before[y * 400 + x] == after[y * 400 + x]) continue;
            const POINT p { x, y };
            // PtInRect counts the left and top edges as inside and the right and bottom edges as
            // outside, so a pixel drawn at box.right is already an error.
            if (PtInRect(&box, p)) ++inside;
            else ++outside;
        }
    EXPECT_GT(inside, 0) << "the time left is drawn";
    EXPECT_EQ(outside, 0) << "nothing outside the box";

    // Out of session, a day cycle or no time service: the box is only restored.
    time->inSession = false;
    chart.OnTimer(KLineCountdownTimer);
    // The whole picture must equal the first one, so a leftover of the old digits fails the test,
    // inside the box or out of it.
    EXPECT_EQ(snapshot(), before);
    GetUIPropertyMgr()->colors.countdownText = savedColour;
}

TEST_F(KLineCyclesTest, TheCycleMenuMarksTheShownCycleAndWritesTheChoice)
{
    CKLineWindowSingleGraph& chart = Make();
    struct Case {
        const wchar_t* cycle;
        const wchar_t* interval;
        const wchar_t* marked;
    };
    // The mark depends on what the cycle amounts to, not on its name: KLine_AnyMin with 30 marks
    // the fixed 30-minute item. Seven minutes, and the named KLine_10Min, have no item in the menu
    // and leave it without a mark.
    const Case cases[] = {
        { L"KLine_AnyMin", L"30", L"30分" }, { L"KLine_AnyMin", L"7", nullptr }, { L"KLine_AnySecond", L"15", L"15秒" },
        { L"KLine_Week", L"1", L"周线" },    { L"KLine_10Min", L"1", nullptr },
    };
    for (const Case& c : cases) {
        // Each pass needs an empty record, as the size check below expects exactly one shown menu.
        platform::ClearMenuChoices();
        platform::ScriptMenuChoices({ platform::MenuDismissed });
        chart.m_cycle = c.cycle;
        chart.m_cycleParam = c.interval;
        EXPECT_EQ(chart.ShowCycleMenu(), 1);
        const auto menus = platform::ShownMenus();
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(Texts(menus[0].items), (List { L"5秒", L"15秒", L"30秒", L"1分", L"3分", L"5分", L"15分", L"30分", L"60分",
                                                L"120分", L"240分", L"日线", L"周线", L"月线", L"季线" }));
        // All checked items are gathered and compared as a list, so a second mark fails as well as
        // a wrong or missing one.
        List marked;
        for (const auto& item : menus[0].items)
            if (item.state & MFS_CHECKED) marked.push_back(item.text);
        EXPECT_EQ(marked, c.marked ? List { c.marked } : List {}) << c.cycle << c.interval;
        EXPECT_EQ(menus[0].items[0].id, 10000u);
    }
    platform::ClearMenuChoices();
    // Identifiers count up from 10000 in menu order, so 10012 is the thirteenth item, "周线". The
    // chart still holds KLine_10Min from the last case, so the choice is a real change.
    platform::ScriptMenuChoices({ 10012 });
    chart.ShowCycleMenu();
    EXPECT_EQ(JsonGetWString(Persistent(), L"CurrentCycle", std::wstring()), L"KLine_Week");
}

TEST_F(KLineCyclesTest, CustomCyclesComeFromTheOptionsMenuList)
{
    Json::Value menu(Json::arrayValue);
    const auto entry = [](const wchar_t* name, int num, const wchar_t* type) {
        Json::Value e(Json::objectValue);
        e[L"Name"] = name;
        e[L"Param"] = Json::Value(Json::objectValue);
        e[L"Param"][L"num"] = num;
        e[L"Param"][L"cycleType"] = type;
        return e;
    };
    // The expectations below show how the type codes map: 143 becomes KLine_AnyMin, 150
    // KLine_AnySecond and 9 KLine_AnyDay. The two unusable entries stand between the good ones, so
    // skipping them must not leave gaps in the identifiers.
    menu.append(entry(L"7分钟", 7, L"143"));
    Json::Value bare(Json::objectValue);
    bare[L"Name"] = L"无参数";
    menu.append(bare);
    menu.append(entry(L"45秒", 45, L"150"));
    // Here Param exists but is a string instead of an object; it has to be dropped like the entry
    // that has none.
    Json::Value textParam = bare;
    textParam[L"Param"] = L"7";
    menu.append(textParam);
    menu.append(entry(L"2天", 2, L"9"));
    // The option tree may hold the list as an array or as an object with named members. Both must
    // give the same menu; JsonCpp iterates object members in key order, so a, b, c keep the
    // sequence.
    for (const bool asObject : { false, true }) {
        if (asObject) {
            Json::Value object(Json::objectValue);
            object[L"a"] = menu[0];
            object[L"b"] = menu[2];
            object[L"c"] = menu[4];
            stage.options->tree[L"Menu"] = object;
        } else {
            stage.options->tree[L"Menu"] = menu;
        }
        std::vector<MenuAttributes> attrs;
        MenuAttributes attr { { L"Kept", L"yes" } };
        MENUITEMINFOW item;
        HMENU parent = CreatePopupMenu();
        BuildCustomCycleMenu(attr, &item, 100, attrs, parent);
        platform::ClearMenuChoices();
        platform::ScriptMenuChoices({ platform::MenuDismissed });
        // Tracking the menu is what makes the headless platform record it, so it comes before
        // DestroyMenu, which also destroys the submenu.
        TrackPopupMenuEx(parent, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, host.hwnd, nullptr);
        DestroyMenu(parent);
        const auto menus = platform::ShownMenus();
        ASSERT_EQ(menus.size(), 1u);
        ASSERT_EQ(Texts(menus[0].items), (List { L"自定义周期" }));
        EXPECT_EQ(Texts(menus[0].items[0].children), (List { L"7分钟", L"45秒", L"2天" })) << "entries without a Param go";
        // Three cycles and the submenu's own item, which is added last. An identifier minus the
        // start value 100 is the index into attrs: the cycles take 100 to 102 and the parent 103,
        // so attributes and identifiers must grow together.
        ASSERT_EQ(attrs.size(), 4u);
        EXPECT_EQ(menus[0].items[0].children[0].id, 100u);
        EXPECT_EQ(menus[0].items[0].id, 103u);
        EXPECT_EQ(attrs[0].at(L"Type"), L"SelfCycleList");
        EXPECT_EQ(attrs[0].at(L"Identity"), L"7分钟");
        const Json::Value data = ParseJsonText(attrs[0].at(L"Data"));
        EXPECT_EQ(JsonGetWString(data, L"Cycle", std::wstring()), L"KLine_AnyMin");
        EXPECT_EQ(JsonGetWString(data, L"Interval", std::wstring()), L"7");
        EXPECT_EQ(JsonGetInt(data, L"num", 0), 7) << "the Param's own members stay";
        EXPECT_EQ(JsonGetWString(ParseJsonText(attrs[1].at(L"Data")), L"Cycle", std::wstring()), L"KLine_AnySecond");
        EXPECT_EQ(JsonGetWString(ParseJsonText(attrs[2].at(L"Data")), L"Cycle", std::wstring()), L"KLine_AnyDay");
        // The parent starts from the template, so "Kept" survives, but its Type and Data are
        // emptied: it carries no cycle of its own.
        EXPECT_EQ(attrs[3], (MenuAttributes { { L"Kept", L"yes" }, { L"Type", L"" }, { L"Data", L"" }, { L"Identity", L"自定义周期" } }));
    }
}

TEST_F(KLineCyclesTest, ApplyingTheShownCycleAgainTellsNobody)
{
    CKLineWindowSingleGraph& chart = Make();
    // Counts the messages with this identifier that reached the normal service since the test
    // began, so an unchanged total means the last call sent none.
    const auto changes = [this] {
        int count = 0;
        for (const auto& call : stage.normal->calls) count += call.msgId == 10000867 ? 1 : 0;
        return count;
    };
    chart.ApplyCycle(0, L"KLine_Week", L"1");
    EXPECT_EQ(chart.m_cycle, L"KLine_Week");
    EXPECT_EQ(changes(), 1);
    chart.ApplyCycle(0, L"KLine_Week", L"1");
    EXPECT_EQ(changes(), 1);
    chart.ApplyCycle(0, L"KLine_AnyMin", L"");
    EXPECT_EQ(chart.m_cycle, L"KLine_Week") << "an any-cycle without interval is not applied";
    EXPECT_EQ(changes(), 1);
}

// Reduces the labels to left edge and text, so that a whole row can be compared in one
// expectation.
std::vector<std::pair<int, std::wstring>> Labels(const std::vector<KLineTimeLabel>& labels)
{
    std::vector<std::pair<int, std::wstring>> out;
    for (const KLineTimeLabel& label : labels) out.push_back({ label.left, label.text });
    return out;
}

TEST_F(KLineCyclesTest, TimeLabelsStandWhereTheMonthOrDayChangesAndKeepTheirDistance)
{
    // 8 pixels a character; bars 5 wide with a gap of 1; the axis from 60 to 440.
    const auto measure = [](const std::wstring& text) { return static_cast<int>(text.size()) * 8; };
    using Date = Veko::Utility::VirDate;
    std::vector<Date> days;
    for (int i = 0; i < 30; ++i) days.push_back(Date(2025, 12, 1 + i % 28));
    for (int i = 0; i < 30; ++i) days.push_back(Date(2026, 1, 1 + i % 28));
    for (int i = 0; i < 30; ++i) days.push_back(Date(2026, 2, 1 + i % 28));
    // Bars advance by 5 + 1 = 6 pixels and a label is centred 3 pixels into its bar. January
    // starts at bar 30: 60 + 180 + 3 = 243, less half of 48 pixels of text, gives 219. February at
    // bar 60 gives 423 - 8 = 415. December is the first in view and gets no label, as nothing
    // changed before it.
    EXPECT_EQ(Labels(KLineTimeAxisLabels(days, 0, 90, true, 5, 1, 60, 440, measure)),
              (std::vector<std::pair<int, std::wstring>> { { 219, L"202601" }, { 415, L"02" } }))
        << "a new year shows it, the same year the month alone";
    // The February label runs from 415 to 431, which fits before 440 but not before 420.
    EXPECT_TRUE(KLineTimeAxisLabels(days, 0, 90, true, 5, 1, 60, 420, measure).size() == 1u)
        << "a label that would end past the axis is left out";
    // Bars 80 onward all lie in February, and 500 reaches far beyond the 90 dates, so the range
    // has to be cut to the data.
    EXPECT_TRUE(KLineTimeAxisLabels(days, 80, 500, true, 5, 1, 60, 440, measure).empty()) << "no change in view";
    EXPECT_TRUE(KLineTimeAxisLabels(days, 0, 0, true, 5, 1, 60, 440, measure).empty());

    // Minute bars, ten a day: the day alone within the month, month and day after it changed;
    // too close to the previous label, a change gets none.
    std::vector<Date> minutes;
    const int dates[][2] = { { 12, 29 }, { 12, 30 }, { 12, 31 }, { 1, 2 }, { 1, 3 }, { 1, 4 } };
    for (const auto& d : dates)
        for (int i = 0; i < 10; ++i) minutes.push_back(Date(2026, d[0], d[1], 9, i, 0));
    // The distance runs between left edges: "0102" would start at 227, only 52 after "31" at 175,
    // and is dropped, while "04" at 355 is 68 after 287 and stays. The month is compared with the
    // last label drawn, not the last change, so "0103" still shows it after the dropped one.
    EXPECT_EQ(Labels(KLineTimeAxisLabels(minutes, 0, 60, false, 5, 1, 60, 440, measure)),
              (std::vector<std::pair<int, std::wstring>> { { 175, L"31" }, { 287, L"0103" }, { 355, L"04" } }));
}

TEST_F(KLineCyclesTest, TheTimeAxisPaintsItsStripAndTheCornerOnly)
{
    CKLineWindowSingleGraph& chart = Make();
    const RECT axis = chart.m_timeAxisRect;
    ASSERT_GT(axis.left, 0) << "the value axis stands on the left";
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen DC, not the memory DC: a new memory DC holds a one-pixel
    // monochrome bitmap, and a bitmap made from it could not store the colours that are compared.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
    ReleaseDC(HWND(), screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF marker = RGB(1, 2, 3);
    HBRUSH fill = CreateSolidBrush(marker);
    const RECT all { 0, 0, 400, 300 };
    FillRect(dc, &all, fill);
    DeleteObject(fill);
    chart.DrawTimeAxis(dc);
    int above = 0;
    int corner = 0;
    int strip = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // The marker colour stands for "not painted", so this works only while the axis itself
            // does not draw in RGB(1, 2, 3).
            if (GetPixel(dc, x, y) == marker) continue;
            if (y < axis.top) ++above;
            else if (x < axis.left) ++corner;
            else ++strip;
        }
    EXPECT_EQ(above, 0) << "nothing above the strip";
    EXPECT_GT(corner, 0) << "the corner box with its zoom marks";
    EXPECT_GT(strip, 0);
    // A bitmap must not be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(KLineCyclesTest, SavedCyclesWithIntervalsThatAreNoCountsAreNotApplied)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.ApplyCycle(0, L"KLine_Week", L"1");
    struct Case {
        const wchar_t* cycle;
        const wchar_t* interval;
        const wchar_t* shown;
        const wchar_t* param;
    };
    // The order matters, since each case starts from what the one before left. The refused
    // intervals come first and must leave KLine_Week standing; then 45 minutes are accepted.
    // KLine_Month does not use the interval, so "abc" does not block it and the parameter becomes
    // "1".
    const Case cases[] = {
        { L"KLine_AnyMin", L"abc", L"KLine_Week", L"1" }, { L"KLine_AnyMin", L"-5", L"KLine_Week", L"1" },
        { L"KLine_AnyMin", L"", L"KLine_Week", L"1" },    { L"KLine_AnyMin", L"45", L"KLine_AnyMin", L"45" },
        { L"KLine_Month", L"abc", L"KLine_Month", L"1" },
    };
    for (const Case& c : cases) {
        const auto unit = windows.back()->GetPersistentDataUnit(0);
        Json::Value* data = unit->Lock();
        (*data)[L"CurrentCycle"] = c.cycle;
        (*data)[L"Interval"] = c.interval;
        // The pointer from Lock is used only up to here; the unit is released before the chart is
        // told to read the new values.
        unit->Unlock();
        chart.ApplyCycleFromData(0, 0);
        EXPECT_EQ(chart.m_cycle, c.shown) << c.cycle << " " << c.interval;
        EXPECT_EQ(chart.m_cycleParam, c.param) << c.cycle << " " << c.interval;
    }
    // The page's parameters too keep the interval when theirs is no count.
    const auto unit = windows.back()->GetPersistentDataUnit(0);
    (*unit->Lock())[L"Interval"] = L"-5";
    unit->Unlock();
    // The last case left the interval at "1", so this value shows that "-5" was ignored.
    chart.NewParam(0, 0);
    EXPECT_EQ(chart.m_cycleParam, L"1");
}

TEST_F(KLineCyclesTest, TheParameterDialogNeedsTheCyclesPeriodCode)
{
    CKLineWindowSingleGraph& chart = Make();
    chart.m_selection.Reset();
    chart.m_selection.key = Rb;
    chart.m_selection.graphIndex = 1;
    chart.m_selection.name = L"MACD";
    // No such indicator: the engine opens nothing, the chart recalculates and redraws.
    chart.m_selection.indicator = 9999;
    // An unknown cycle, a fixed one and an any-cycle all have to return 1, meaning the command was
    // handled, even where no dialog can open.
    for (const wchar_t* cycle : { L"KLine_Foo", L"KLine_Day", L"KLine_AnyMin" }) {
        chart.m_cycle = cycle;
        EXPECT_EQ(chart.EditIndexParam(0, 0), 1) << cycle;
    }
    EXPECT_EQ(chart.EditFormula(0, 0), 1);
    EXPECT_EQ(chart.ShowIndexHelp(0, 0), 1);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty()) << "with a selection there is nothing to ask";
}

}  // namespace kline_cycles_test
