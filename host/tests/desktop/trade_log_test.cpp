// Trade notices on the desktop, by real X input: after the trade login a buy of rb2705 at the
// day's upper limit in "模拟交易" brings the trade tip up at the main window's bottom right, its
// "查看全部日志" shows 日志窗口, whose row opens 日志内容; today's day file holds the order report
// and one trade report per fill the simulator's book lists, under the account; 工具 → 日志显示
// shows the page's "LogUI" cell, and after a restart and a new trade login 工具 → 交易日志 lists
// the stored lines.
#include "trading_desktop.h"

#include "platform/codec.h"

namespace desktoptrading {

namespace {

// The records of the trade log's day files ("EAccount", "Log", "Time", "Type"), in stored order:
// a 32-bit count of UTF-16 units, then the units, each combined with its index plus 0x5A.
std::vector<Json::Value> DayRecords(const fs::path& folder)
{
    std::vector<Json::Value> records;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".dat") continue;
        const std::string bytes = ReadText(entry.path());
        for (std::size_t at = 0; at + 4 <= bytes.size();) {
            std::uint32_t count = 0;
            for (int i = 3; i >= 0; --i) count = count << 8 | static_cast<std::uint8_t>(bytes[at + i]);
            if (count > 1024 || at + 4 + 2 * count > bytes.size()) break;
            std::string units = bytes.substr(at + 4, 2 * count);
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint16_t key = static_cast<std::uint16_t>(i + 0x5A);
                units[2 * i] = static_cast<char>(static_cast<std::uint8_t>(units[2 * i]) ^ (key & 0xFF));
                units[2 * i + 1] = static_cast<char>(static_cast<std::uint8_t>(units[2 * i + 1]) ^ (key >> 8));
            }
            records.push_back(ParseJsonText(platform::Utf16LEToWide(units)));
            at += 4 + 2 * count;
        }
    }
    return records;
}

std::vector<std::wstring> LogsStartingWith(const std::vector<Json::Value>& records, const std::wstring& prefix)
{
    std::vector<std::wstring> found;
    for (const Json::Value& record : records)
        if (record[L"Log"].isString() && record[L"Log"].asString().starts_with(prefix)) found.push_back(record[L"Log"].asString());
    return found;
}

}  // namespace

class TradeLogOnTheDesktop : public TradingDesktop {
protected:
    // One lot of rb2705 at `price` through "模拟交易"'s order line and 买入: false when the window
    // or its fields are not there.
    bool Buy(const std::string& price)
    {
        const auto trade = Find(Titled("模拟交易"));
        std::vector<Box> boxes;
        if (!trade || !desktoptest::WaitUntil([&] { return (boxes = WhiteBoxes(*trade, 30, 12)).size() == 5; }, ShowLimit))
            return false;
        const Box code = boxes[2], priceBox = boxes[3], volume = boxes[4];
        // 合约 and 价格 stand 78 dialog units apart, the two lists 68; 买入 is 25 right of 合约
        // and 27 under the edits' tops.
        const double unitX = double(priceBox.rect.left - code.rect.left) / 78.0;
        const double unitY = double(boxes[1].rect.top - boxes[0].rect.top) / 68.0;
        const POINT buy { code.rect.left + LONG(25 * unitX), code.rect.top + LONG(27 * unitY) };
        if (!KeepsKeyboard(*trade)) return false;
        TypeInto(code, Code);
        TypeInto(priceBox, price);
        TypeInto(volume, "1");
        m_x->Click(buy);
        return true;
    }
    // The trade login, then one lot of rb2705 bought at the upper limit: the book once it lists
    // the fill.
    Json::Value LogInAndBuy()
    {
        LogInFromTheStrip();
        if (HasFatalFailure() || !Buy(m_upper)) return Json::Value();
        Json::Value book;
        desktoptest::WaitUntil([&] { return (book = Book())[L"trades"].size() == 1; }, 30s);
        return book;
    }
    // The stored reports of that kind once there are `count`, or what there is after 20 s.
    std::vector<std::wstring> StoredOnce(const std::wstring& prefix, std::size_t count)
    {
        std::vector<std::wstring> found;
        desktoptest::WaitUntil([&] { return (found = LogsStartingWith(DayRecords(DayFolder()), prefix)).size() >= count; },
                               20s);
        return found;
    }
    fs::path DayFolder() const { return Root() / "log" / "uilog"; }
    // The trade tip, titled by the kind of its line (交易日志 for order and trade reports).
    std::optional<XTopLevel> WaitTip() { return WaitFor(Titled("交易日志"), 30s); }

    // The tip's "查看全部日志": 60 x 14 dialog units left of 关闭 (50 wide) at the bottom right
    // of its 431 x 54 units.
    static POINT AllLogButton(const XTopLevel& tip)
    {
        const double unit = double(tip.rect.right - tip.rect.left) / 431.0;
        return POINT { tip.rect.right - 3 - LONG(80 * unit), tip.rect.bottom - 3 - LONG(7 * unit * 1.6) };
    }
    void BuyAndKeep();
};

void TradeLogOnTheDesktop::BuyAndKeep()
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const Json::Value book = LogInAndBuy();
    ASSERT_EQ(book[L"trades"].size(), 1u) << BookText(book) << "\n" << DescribeWindows();
    const auto tip = WaitTip();
    KeepScreen(tip ? "trade-log-tip.png" : "trade-log-unready.png");
    ASSERT_TRUE(tip) << "no trade tip\n" << DescribeWindows() << ProgramOutput();
    // At the main window's bottom right (a window manager's frame may stand around either).
    EXPECT_NEAR(tip->rect.right, m_frame.rect.right, 12) << DescribeWindows();
    EXPECT_NEAR(tip->rect.bottom, m_frame.rect.bottom, 40) << DescribeWindows();

    const auto allLog = [&] {
        std::optional<XTopLevel> shown;
        desktoptest::WaitUntil([&] {
            if (const auto current = Find(Titled("交易日志"))) m_x->Click(AllLogButton(*current));
            return (shown = WaitFor(Titled("日志窗口"), 3s)).has_value();
        }, 30s);
        return shown ? Settled(shown->xid) : shown;
    }();
    KeepScreen(allLog ? "trade-log.png" : "trade-log-unready.png");
    ASSERT_TRUE(allLog) << "查看全部日志 showed no 日志窗口\n" << DescribeWindows();
}

TEST_P(TradeLogOnTheDesktop, ABuyIsReportedInTheTipTheAllLogWindowAndTheDayFileOnce)
{
    ASSERT_NO_FATAL_FAILURE(BuyAndKeep());
    const Json::Value book = Book();

    // The day file: the order's report first, then one trade report per fill, under the account.
    std::vector<Json::Value> records;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        records = DayRecords(DayFolder());
        return LogsStartingWith(records, L"成交回报：").size() >= book[L"trades"].size();
    }, 20s)) << records.size() << " records\n" << BookText(book);
    const auto trades = LogsStartingWith(records, L"成交回报：");
    EXPECT_EQ(trades.size(), book[L"trades"].size()) << "none twice\n" << BookText(book);
    ASSERT_FALSE(trades.empty());
    const Json::Value& traded = *std::find_if(records.begin(), records.end(), [](const Json::Value& record) {
        return record[L"Log"].asString().starts_with(L"成交回报：");
    });
    const std::wstring account = traded[L"EAccount"][L"249"].asString();
    EXPECT_FALSE(account.empty()) << WideToUtf8(JsonToFastText(traded));
    EXPECT_TRUE(trades[0].starts_with(L"成交回报：" + account + L"，rb2705，买入，开仓，1手，")) << WideToUtf8(trades[0]);
    const auto orders = LogsStartingWith(records, L"委托回报：");
    ASSERT_FALSE(orders.empty()) << "the order's report";
    EXPECT_TRUE(orders[0].starts_with(L"委托回报：" + account + L"，rb2705，买入，开仓，1手，")) << WideToUtf8(orders[0]);
    EXPECT_EQ(traded[L"Type"].asInt(), 1);

    // A row of 日志窗口 opens 日志内容.
    const auto allLog = Find(Titled("日志窗口"));
    ASSERT_TRUE(allLog);
    std::vector<Box> lists;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return !(lists = WhiteBoxes(*allLog, 200, 60)).empty(); }, ShowLimit))
        << DescribeWindows();
    std::vector<RECT> lines;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return !(lines = ListLines(lists[0])).empty(); }, ShowLimit))
        << "no rows in 日志窗口";
    // The rows' lines join their marks into one band: a point in its last row.
    ASSERT_TRUE(DoubleClick(POINT { lines.back().left + 200, lines.back().bottom - 8 }));
    EXPECT_TRUE(WaitFor(Titled("日志内容"), 20s)) << DescribeWindows();
    KeepScreen("trade-log-content.png");

    // 工具 → 日志显示 shows the page's "LogUI" cell above the status bar.
    const int height = m_frame.rect.bottom - m_frame.rect.top;
    const int width = m_frame.rect.right - m_frame.rect.left;
    const RECT cell = Frame(100, height - 150, width - 20, height - 40);
    m_x->Tap(XK_Escape);
    const auto before = SettledPixels(cell);
    ASSERT_TRUE(ChooseTool(7)) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(cell) != before; }, 20s)) << "no LogUI cell";
    KeepScreen("trade-log-cell.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();

    // Closed and started again, with a new trade login: 工具 → 交易日志 shows today's lines.
    ASSERT_NO_FATAL_FAILURE(RestartProgram());
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    ASSERT_TRUE(ChooseTool(6)) << DescribeWindows();
    const auto shown = WaitFor(Titled("日志窗口"), 20s);
    auto again = shown ? Settled(shown->xid) : shown;
    ASSERT_TRUE(again) << DescribeWindows();
    // Made by the instruction it is not centred: without a window manager its caption lies above
    // the screen. Its part on the screen is read.
    again->rect.left = std::max(again->rect.left, decltype(again->rect.left)(0));
    again->rect.top = std::max(again->rect.top, decltype(again->rect.top)(0));
    std::vector<Box> listed;
    std::vector<RECT> rows;
    EXPECT_TRUE(desktoptest::WaitUntil([&] {
        listed = WhiteBoxes(*again, 200, 60);
        return !listed.empty() && !(rows = ListLines(listed[0])).empty() && rows.back().bottom - rows.front().top >= 40;
    }, ShowLimit)) << "日志窗口 lists no stored lines after the restart";
    KeepScreen("trade-log-restart.png");
    EXPECT_TRUE(ProgramRuns());
}

// A push the broker sends twice stores no second record, and a buy the broker refuses none.
TEST_P(TradeLogOnTheDesktop, ARepeatedPushAndARefusedBuyStoreNoRecordOfTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    ASSERT_TRUE(Tell("repeat-push"));
    ASSERT_TRUE(Buy(m_upper)) << DescribeWindows();
    Json::Value book;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (book = Book())[L"trades"].size() == 1; }, 30s)) << BookText(book);
    const auto trades = StoredOnce(L"成交回报：", 1);
    const auto orders = StoredOnce(L"委托回报：", 1);
    ASSERT_EQ(trades.size(), 1u);
    // Given time to come, a doubled record would show by now.
    EXPECT_FALSE(desktoptest::WaitUntil([&] { return LogsStartingWith(DayRecords(DayFolder()), L"成交回报：").size() > 1; },
                                        3s)) << "the repeated push was stored again";

    ASSERT_TRUE(Tell("reject 1"));
    const std::size_t ordersBefore = LogsStartingWith(DayRecords(DayFolder()), L"委托回报：").size();
    // The tip stays while the pointer rests on its place (买入 lies over it) and goes two seconds
    // after the pointer left; a click on "模拟交易"'s caption gives it the keyboard back.
    m_x->Move(300, 300);
    EXPECT_TRUE(WaitGone(Titled("交易日志"), 20s)) << DescribeWindows();
    const auto trade = Find(Titled("模拟交易"));
    ASSERT_TRUE(trade) << DescribeWindows();
    m_x->Click(POINT { trade->rect.left + 120, trade->rect.top + 10 });
    const auto requests = [&] {
        const std::string text = ReadText(Requests());
        return std::count(text.begin(), text.end(), '\n');
    };
    const auto requestsBefore = requests();
    ASSERT_TRUE(Buy(m_upper)) << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return requests() > requestsBefore; }, 20s)) << "the buy reached no broker";
    EXPECT_FALSE(desktoptest::WaitUntil([&] {
        return LogsStartingWith(DayRecords(DayFolder()), L"委托回报：").size() > ordersBefore;
    }, 5s)) << "a refused order has no report";
    EXPECT_EQ(Book()[L"trades"].size(), 1u);
    EXPECT_EQ(LogsStartingWith(DayRecords(DayFolder()), L"成交回报：").size(), 1u);
    EXPECT_GE(orders.size(), 1u);
    EXPECT_TRUE(ProgramRuns());
}

TEST_P(TradeLogOnTheDesktop, Demo) { BuyAndKeep(); }

INSTANTIATE_TEST_SUITE_P(Desktop, TradeLogOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktoptrading
