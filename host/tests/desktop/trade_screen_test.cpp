// The trade screen on the desktop, by real X input only: after the typed trade login, rb2705's
// combined window buys a lot from its item panel's "委" sheet, and the page "交易" (a K-line
// beside the fast mouse ladder) places an order from the ladder, moves its line on the chart
// and cancels it from its tag. Every order is checked against the simulator's book and its
// request log.
#include <cmath>

#include "trading_desktop.h"

namespace desktoptradescreen {

using namespace desktoptrading;

class TradeScreenOnTheDesktop : public TradingDesktop {
protected:
    void SetUp() override
    {
        TradingDesktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_GT(m_middle, 0) << "no ticks in the half hour before the demo's start";
        // A K-line first in the combined window, and the page "交易".
        std::ofstream(Root() / "Cfg" / "UICfg" / "GlobalOptions.json") << "{\"行情配置\": {\"内容窗口.走势优先\": false}}";
        ASSERT_TRUE(AddTheTradePage());
        // The book stands still.
        ASSERT_TRUE(Tell("price " + std::string(Code) + " " + PriceText(m_middle, m_rate)));
    }

    // The page "交易" opened before the trade login: its ladder's cell holds the login line, whose
    // link (the rightmost text) opens "交易登录", where the user logs in.
    void LogInThroughTheLaddersCell(const RECT& cell, POINT tradePage)
    {
        m_x->Click(tradePage);
        // The login line: text on the cell's ground, across its middle rows.
        const RECT band { cell.left, (cell.top + cell.bottom) / 2 - 60, cell.right, (cell.top + cell.bottom) / 2 + 60 };
        std::optional<POINT> link;
        ASSERT_TRUE(desktoptest::WaitUntil([&] {
            const std::vector<std::uint32_t> pixels = m_x->Pixels(band);
            const int width = band.right - band.left;
            if (pixels.empty() || width <= 0) return false;
            const std::uint32_t ground = pixels[0] & 0xFFFFFF;
            link.reset();
            // The link ends the line: the rightmost pixel off the ground.
            for (int i = 0; i < int(pixels.size()); ++i)
                if ((pixels[std::size_t(i)] & 0xFFFFFF) != ground && (!link || i % width > link->x - band.left))
                    link = POINT { band.left + i % width, band.top + i / width };
            return link && link->x - band.left > 20;
        }, 60s)) << "the ladder's cell shows no login line\n" << DescribeWindows();
        EXPECT_EQ(FindLadder().pitch, 0) << "a ladder before the login";
        KeepScreen("ladder-before-login.png");
        const auto login = ClickUntilShown(POINT { link->x - 6, link->y }, "交易登录");
        ASSERT_TRUE(login) << "the link opened no login\n" << DescribeWindows();
        ASSERT_TRUE(LogInThere(*login)) << DescribeWindows() << ProgramOutput();
    }

    // "模拟交易" (which the trade login opens and whose close logs out) moved down to the
    // screen's lower edge, its title bar showing, off the page.
    bool TradeWindowDown()
    {
        const auto trade = Find(Titled("模拟交易"));
        if (!trade) return false;
        const SIZE screen = m_x->ScreenSize();
        m_x->MoveWindow(trade->xid, 0, screen.cy - 36);
        return desktoptest::WaitUntil([&] {
            const auto moved = Find(Titled("模拟交易"));
            return moved && moved->rect.top >= screen.cy - 60;
        }, ShowLimit);
    }

    std::string Price(int units) const { return PriceText(units, m_rate); }

    void TradeOnTheScreen();

    // The item panel's "委", the second sheet of its bottom strip.
    POINT OrderSheetTab() const { return At(1410, 866); }

    // The page "交易"'s price pane, left of its price axis.
    RECT PageChart() const { return Frame(70, 95, 1060, 595); }

    // The first row of `area` that a line of `colour` crosses: 300 pixels of it in one run
    // (solid), or in all (dashed), as a line across a chart makes and no candle, label or text.
    std::optional<int> LineRow(const RECT& area, std::uint32_t colour, bool dashed = false) const
    {
        for (const RowCount& row : Runs(area, colour))
            if ((dashed ? row.count : row.run) >= 300) return row.y;
        return std::nullopt;
    }

    // Per row of `area`: the pixels of `colour`, and their longest run.
    struct RowCount {
        int y { 0 }, run { 0 }, count { 0 };
    };
    std::vector<RowCount> Runs(const RECT& area, std::uint32_t colour) const
    {
        const std::vector<std::uint32_t> pixels = m_x->Pixels(area);
        const int width = area.right - area.left, height = area.bottom - area.top;
        std::vector<RowCount> rows;
        if (pixels.size() != std::size_t(width) * std::size_t(height)) return rows;
        for (int y = 0; y < height; ++y) {
            RowCount row { int(area.top) + y, 0, 0 };
            for (int x = 0, run = 0; x < width; ++x) {
                const bool match = (pixels[std::size_t(y) * width + x] & 0xFFFFFF) == colour;
                run = match ? run + 1 : 0;
                row.count += match ? 1 : 0;
                row.run = std::max(row.run, run);
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::optional<int> OrderLineRow() const { return LineRow(PageChart(), ThemeColour("买入委托线画笔"), true); }
    std::optional<int> PositionLineRow(const RECT& chart) const { return LineRow(chart, ThemeColour("买入持仓线画笔")); }

    // The position line's label near its row, framed in the colour of its profit: true for 盈
    // ("价格涨颜色"), false for 亏 ("价格跌颜色"), nothing when no label frame shows.
    std::optional<bool> ProfitLabel(const RECT& chart, int line) const
    {
        const RECT band { chart.left, std::max(chart.top, LONG(line - 30)), chart.right, std::min(chart.bottom, LONG(line + 30)) };
        for (const bool gain : { false, true })
            for (const RowCount& row : Runs(band, ThemeColour(gain ? "价格涨颜色" : "价格跌颜色")))
                if (std::abs(row.y - line) > 1 && row.run >= 60 && row.run < 300) return gain;
        return std::nullopt;
    }

    // The ladder of the page "交易" as it shows: the rows' pitch, measured on the prices' texts,
    // and the row of the first bid, the topmost volume of its 普买 column (a tick under the last
    // price, which stands still). Measured with the pointer off the ladder, whose hover shows a
    // preview in the cell under it.
    struct Ladder {
        int bid { 0 };
        double pitch { 0 };
        int RowOf(int price, int firstBid, int tick) const
        {
            return bid + int(std::lround(double(firstBid - price) / tick * pitch));
        }
    };

    // The centres of the runs of rows holding text (dark pixels on the light ground).
    std::vector<double> TextRows(const RECT& column) const
    {
        const int width = column.right - column.left, height = column.bottom - column.top;
        const std::vector<std::uint32_t> pixels = m_x->Pixels(column);
        std::vector<double> centres;
        if (pixels.size() != std::size_t(width) * std::size_t(height)) return centres;
        for (int y = 0, start = -1; y <= height; ++y) {
            bool marked = false;
            for (int x = 0; y < height && x < width && !marked; ++x) {
                const std::uint32_t p = pixels[std::size_t(y) * width + x];
                marked = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3 < 170;
            }
            if (marked && start < 0) start = y;
            if (!marked && start >= 0) {
                if (y - start >= 5 && y - start <= 20) centres.push_back(column.top + (start + y - 1) / 2.0);
                start = -1;
            }
        }
        return centres;
    }

    Ladder FindLadder() const
    {
        // Under the summary row.
        constexpr int top = 112, bottom = 880;
        Ladder found;
        const std::vector<double> prices = TextRows(Frame(1254, top, 1304, bottom));
        std::vector<double> steps;
        for (std::size_t i = 1; i < prices.size(); ++i)
            if (prices[i] - prices[i - 1] < 40) steps.push_back(prices[i] - prices[i - 1]);
        const std::vector<double> bids = TextRows(Frame(1314, top, 1362, bottom));
        if (steps.size() < 10 || bids.empty()) return found;
        std::sort(steps.begin(), steps.end());
        found.pitch = steps[steps.size() / 2];
        found.bid = int(std::lround(bids.front()));
        return found;
    }

    // A tag in a buy tags' cell: its volume's text and its icon, dark on the cell's white (or on
    // the light band of the selected row).
    bool TagShown(const RECT& cell) const
    {
        std::size_t dark = 0;
        for (const std::uint32_t p : m_x->Pixels(RECT { cell.left + 2, cell.top + 1, cell.right - 1, cell.bottom - 1 }))
            dark += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3 < 170 ? 1 : 0;
        return dark > 8;
    }

    // The ladder's 普买 column, and the buy tags' cell of a price (its cancel icon at the right).
    int PlainBuyColumn() const { return At(1337, 0).x; }
    RECT TagCell(const Ladder& ladder, int price) const
    {
        const int row = ladder.RowOf(price, m_middle - m_tick, m_tick), half = int(ladder.pitch / 2);
        return RECT { At(1367, 0).x, row - half + 1, At(1418, 0).x, row + half - 1 };
    }

};

// The whole screen's trading, each step checked on the screen and against the simulator: the
// pictures trade-panel.png (the filled buy's position line) and trade-lines.png (the moved
// order line) are kept, or NAME-unready.png when what they show never came.
void TradeScreenOnTheDesktop::TradeOnTheScreen()
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());

    // 1. "交易" and the typed trade login; "模拟交易" goes down out of the way.
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    ASSERT_TRUE(TradeWindowDown()) << DescribeWindows();

    // 2. rb2705's combined window, its K-line first.
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();

    // 3. The item panel's "委" sheet; its 卖一 clicked gives the sheet the price; 买, 是.
    bool sheet = false;
    for (int attempt = 0; attempt < 3 && !sheet; ++attempt) {
        m_x->Click(OrderSheetTab());
        sheet = desktoptest::WaitUntil([&] { return Pixels(Frame(1360, 285, 1590, 330), 0xFFFFFF) > 3000; }, ShowLimit);
    }
    ASSERT_TRUE(sheet) << "委 shows no order panel\n" << DescribeWindows();
    // 卖二, then 卖一: each gives the sheet its price (the sheet may open on the first ask).
    const RECT priceField = Frame(1400, 308, 1540, 325);
    const std::string ask = Price(m_middle + m_tick);
    for (const int level : { 154, 175 }) {
        const auto shown = SettledPixels(priceField);
        m_x->Click(At(1453, level));
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(priceField) != shown; }, ShowLimit))
            << (level == 175 ? "卖一" : "卖二") << " gave the sheet no price\n" << DescribeWindows();
    }
    EXPECT_FALSE(Find(Titled("期货下单"))) << "with 委 open, a level opened the order window\n" << DescribeWindows();
    EXPECT_TRUE(Book()[L"orders"].empty()) << "a level click placed an order";
    const std::size_t before = RequestsOfType(6021);
    m_x->Click(At(1385, 383));
    Json::Value book;
    ASSERT_TRUE(AnswerYes()) << "买 asked nothing\n" << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        book = Book();
        return book[L"trades"].size() == 1 && book[L"positions"].size() == 1;
    }, 30s)) << BookText(book);
    EXPECT_EQ(RequestsOfType(6021), before + 1) << ReadText(Requests());
    ASSERT_EQ(book[L"orders"].size(), 1u) << BookText(book);
    EXPECT_EQ(book[L"orders"][0u][L"129"], Json::Value(Utf8ToWide(ask))) << BookText(book);
    EXPECT_EQ(book[L"orders"][0u][L"130"], Json::Value(L"1")) << BookText(book);
    EXPECT_EQ(book[L"positions"][0u][L"135"], Json::Value(L"1")) << BookText(book);
    EXPECT_EQ(book[L"positions"][0u][L"112"], Json::Value(L"0")) << BookText(book);
    // The position line over the K-line, its label framed in the colour of its profit or loss.
    const RECT combinedChart = Frame(70, 95, 1240, 590);
    std::optional<int> position;
    std::optional<bool> gain;
    const bool drawn = desktoptest::WaitUntil([&] {
        position = PositionLineRow(combinedChart);
        gain = position ? ProfitLabel(combinedChart, *position) : std::nullopt;
        return gain.has_value();
    }, 30s);
    KeepScreen(drawn ? "trade-panel.png" : "trade-panel-unready.png");
    ASSERT_TRUE(position) << "no position line on the K-line\n" << DescribeWindows();
    ASSERT_TRUE(gain) << "the position line's label shows neither 盈 nor 亏";
    // Filled at the ask over a last price a tick lower: a loss.
    EXPECT_FALSE(*gain) << "盈 where the fill at the ask loses a tick";

    // 4. The page "交易": a minute K-line beside the ladder; a double click on 普买 five ticks
    // under the bid.
    ASSERT_TRUE(Tell("hold on"));
    m_x->Click(At(22, 77 + 28 * m_tradeEntry));
    Ladder ladder;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (ladder = FindLadder()).pitch > 0; }, 60s))
        << "the page shows no ladder round " << Price(m_middle) << "\n" << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return PositionLineRow(PageChart()).has_value(); }, 30s))
        << "no position line on the page's K-line\n" << DescribeWindows();
    const int resting = m_middle - 6 * m_tick;
    const RECT tag = TagCell(ladder, resting);
    EXPECT_FALSE(TagShown(tag)) << "a buy tag before the order";
    const std::size_t placedBefore = RequestsOfType(6021);
    // A press the window manager loses makes no double click and sends nothing: only then,
    // with no question shown and no order request logged, is it made again.
    bool asked = false;
    for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
        const POINT cell { PlainBuyColumn(), ladder.RowOf(resting, m_middle - m_tick, m_tick) };
        m_x->Click(cell);
        m_x->Click(cell);
        asked = AnswerYes();
        // Nothing asked: made again only while no question came late and no request went.
        if (!asked && (Find(Titled("提示")) || RequestsOfType(6021) != placedBefore)) break;
    }
    ASSERT_TRUE(asked) << "the double click on 普买 asked nothing\n" << DescribeWindows();
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        book = Book();
        return book[L"orders"].size() == 2;
    }, 30s)) << BookText(book);
    EXPECT_EQ(RequestsOfType(6021), placedBefore + 1) << ReadText(Requests());
    const Json::Value order = book[L"orders"][1u];
    EXPECT_EQ(order[L"129"], Json::Value(Utf8ToWide(Price(resting)))) << BookText(book);
    EXPECT_EQ(order[L"112"], Json::Value(L"0")) << BookText(book);
    EXPECT_NE(order[L"156"], Json::Value(L"3")) << BookText(book);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return TagShown(tag); }, ShowLimit))
        << "no buy tag at " << Price(resting) << "\n" << DescribeWindows();
    std::optional<int> orderRow, positionRow;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        orderRow = OrderLineRow();
        positionRow = PositionLineRow(PageChart());
        return orderRow && positionRow && *orderRow > *positionRow;
    }, 30s)) << "no order line under the position line\n" << DescribeWindows();

    // 5. The order line picked up, the pointer two ticks up, dropped there, OK.
    const double rowsPerTick = double(*orderRow - *positionRow) / ((m_middle + m_tick - resting) / m_tick);
    ASSERT_GE(rowsPerTick, 2.0) << "ticks too close to move by two";
    const int x = At(520, 0).x;
    const int target = *orderRow - int(std::lround(2 * rowsPerTick));
    const std::size_t cancelsBefore = RequestsOfType(6022);
    // The drop's press comes a while after the pick-up's (the candles left of the line held
    // still for a second): a window manager that takes each press loses the second of a quick
    // pair. A lost press sends nothing: pressed again only while no question came and no
    // cancel went. Under openbox the question's 确定 now and then closes it as 取消 (the
    // modification is declined, nothing sent, the line back on its row): the drag is then made
    // again, only while the request log holds no cancel of it.
    const auto drag = [&] {
        m_x->Move(x, *orderRow);
        m_x->Click(POINT { x, *orderRow });
        m_x->Move(x, target - 3);
        m_x->Move(x, target);
        WaitStill(Frame(70, 95, 600, 300), 10s);
        for (int attempt = 0; attempt < 2; ++attempt) {
            m_x->Click(POINT { x, target });
            if (AnswerYes()) return true;
            if (Find(Titled("提示")) || RequestsOfType(6022) != cancelsBefore) break;
        }
        return false;
    };
    bool cancelled = false;
    for (int attempt = 0; attempt < 3 && !cancelled; ++attempt) {
        ASSERT_TRUE(drag()) << "the drop asked nothing\n" << DescribeWindows();
        cancelled = desktoptest::WaitUntil([&] { return RequestsOfType(6022) != cancelsBefore; }, 10s);
        if (!cancelled) {
            ASSERT_TRUE(desktoptest::WaitUntil([&] {
                const auto row = OrderLineRow();
                return row && std::abs(*row - *orderRow) <= 2 && Book()[L"orders"][1u][L"156"] != Json::Value(L"5");
            }, ShowLimit)) << "a declined drop left the line off its row\n" << DescribeWindows();
        }
    }
    ASSERT_TRUE(cancelled) << "the confirmed drop sent no cancel\n" << ReadText(Requests());
    Json::Value moved;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        book = Book();
        if (book[L"orders"].size() != 3) return false;
        moved = book[L"orders"][2u];
        return book[L"orders"][1u][L"156"] == Json::Value(L"5");
    }, 30s)) << BookText(book);
    EXPECT_EQ(RequestsOfType(6022), cancelsBefore + 1) << ReadText(Requests());
    EXPECT_EQ(RequestsOfType(6021), placedBefore + 2) << ReadText(Requests());
    const double droppedPrice = std::stod(WideToUtf8(moved[L"129"].asString()));
    const int droppedUnits = int(std::lround(droppedPrice * m_rate));
    EXPECT_GT(droppedUnits, resting) << BookText(book);
    EXPECT_EQ(droppedUnits % m_tick, 0) << "off the tick: " << BookText(book);
    EXPECT_LE(std::abs(droppedUnits - (resting + 2 * m_tick)), m_tick) << BookText(book);
    EXPECT_NE(moved[L"156"], Json::Value(L"5")) << BookText(book);
    std::optional<int> movedRow;
    const int expectedRow = *orderRow - int(std::lround((droppedUnits - resting) / m_tick * rowsPerTick));
    const bool followed = desktoptest::WaitUntil([&] {
        movedRow = OrderLineRow();
        return movedRow && std::abs(*movedRow - expectedRow) <= 2;
    }, 30s);
    if (followed) WaitStill(PageChart(), 10s);
    KeepScreen(followed ? "trade-lines.png" : "trade-lines-unready.png");
    ASSERT_TRUE(followed) << "the order line is not at " << droppedPrice << " (row " << expectedRow << ", found "
                          << (movedRow ? std::to_string(*movedRow) : "none") << ")\n" << DescribeWindows();

    // 6. The ladder's buy tag at the new price: its cancel icon.
    m_x->Move(At(520, 700).x, At(520, 700).y);
    ladder = FindLadder();
    ASSERT_GT(ladder.pitch, 0) << DescribeWindows();
    const RECT movedTag = TagCell(ladder, droppedUnits);
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return TagShown(movedTag); }, ShowLimit))
        << "no buy tag at " << droppedPrice << "\n" << DescribeWindows();
    // The cancel of the orders at one price asks nothing (the trade password aside); a question
    // that came would be answered 是.
    m_x->Click(POINT { movedTag.right - 8, ladder.RowOf(droppedUnits, m_middle - m_tick, m_tick) - 1 });
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        if (Find(Titled("提示"))) AnswerYes();
        book = Book();
        return book[L"orders"].size() == 3 && book[L"orders"][2u][L"156"] == Json::Value(L"5");
    }, 30s)) << "the tag's cancel icon cancelled nothing: " << BookText(book) << "\n" << DescribeWindows();
    EXPECT_EQ(RequestsOfType(6022), cancelsBefore + 2) << ReadText(Requests());
    EXPECT_EQ(RequestsOfType(6021), placedBefore + 2) << ReadText(Requests());
    // No working order: each filled or cancelled.
    for (const Json::Value& o : book[L"orders"])
        EXPECT_TRUE(o[L"156"] == Json::Value(L"3") || o[L"156"] == Json::Value(L"5")) << BookText(book);
    EXPECT_TRUE(desktoptest::WaitUntil([&] {
        return !OrderLineRow() && !TagShown(movedTag);
    }, 30s)) << "the cancelled order's line or tag stayed\n" << DescribeWindows();

    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
    ExpectNoPasswordWritten();
    EXPECT_EQ(ReadText(Requests()).find(Password), std::string::npos);
}

TEST_P(TradeScreenOnTheDesktop, ThePanelTheLadderAndTheOrderLineEachSendOnceWhatTheSimulatorBooks) { TradeOnTheScreen(); }

// The page "交易" opened before the trade login: the ladder's cell holds the login line, whose
// link opens "交易登录"; once logged in the ladder shows in its place without another click, and
// it is drawn again (not a black cell) when its page comes back after another page. Pictures:
// ladder-before-login.png, ladder-after-login.png, ladder-page-again.png.
TEST_P(TradeScreenOnTheDesktop, ALadderOpenedBeforeTheLoginFollowsItAndIsDrawnAgainOnItsPage)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const RECT cell = Frame(1254, 112, 1590, 880);
    const POINT tradePage = At(22, 77 + 28 * m_tradeEntry);
    ASSERT_NO_FATAL_FAILURE(LogInThroughTheLaddersCell(cell, tradePage));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return FindLadder().pitch > 0; }, 60s))
        << "the ladder did not follow the login\n" << DescribeWindows();
    KeepScreen("ladder-after-login.png");

    // Another page, then "交易" again.
    m_x->Click(At(22, 77));
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return FindLadder().pitch == 0; }, 30s)) << DescribeWindows();
    m_x->Click(tradePage);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return FindLadder().pitch > 0; }, 30s))
        << "the ladder was not drawn again\n" << DescribeWindows();
    const std::size_t area = std::size_t(cell.right - cell.left) * std::size_t(cell.bottom - cell.top);
    EXPECT_LT(Pixels(cell, 0x000000), area / 4) << "a black cell\n" << DescribeWindows();
    KeepScreen("ladder-page-again.png");
    EXPECT_TRUE(ProgramRuns());
}

// A slow broker, whose answers come 1.5 s late: the account's contract list reaches the ladder
// opened before the login only after the new account's notice. The ladder shows its rows all the
// same, not its header alone. Picture: ladder-after-slow-login.png.
TEST_P(TradeScreenOnTheDesktop, ALadderOpenedBeforeASlowBrokersLoginShowsItsRowsOnceTheContractsCome)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(Tell("delay 1500"));
    ASSERT_NO_FATAL_FAILURE(LogInThroughTheLaddersCell(Frame(1254, 112, 1590, 880), At(22, 77 + 28 * m_tradeEntry)));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return FindLadder().pitch > 0; }, 60s))
        << "the ladder kept its header alone\n" << DescribeWindows();
    KeepScreen("ladder-after-slow-login.png");
    EXPECT_TRUE(ProgramRuns());
}

// scripts/demo's pictures of the trade screen: trade-panel.png and trade-lines.png.
TEST_P(TradeScreenOnTheDesktop, Demo) { TradeOnTheScreen(); }

INSTANTIATE_TEST_SUITE_P(Desktop, TradeScreenOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktoptradescreen
