// Trading from the desktop, by real X input only: the status bar's "交易" opens the trade
// stand-in's "交易登录", the typed login lights "期货户", and "模拟交易" buys rb2705 at its
// upper limit (a fill at the ask) and at its lower limit (an order that rests) and cancels the
// resting one; every order is then checked against the trade simulator's own record.
#include "trading_desktop.h"

namespace desktoptrading {

class TradingOnTheDesktop : public TradingDesktop {};
TEST_P(TradingOnTheDesktop, ATypedTradeLoginLightsTheFuturesAccountAndItsOrdersFillRestAndCancel)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(WaitInStrip("交易", 60s)) << "the status bar shows no 交易\n" << DescribeWindows();
    ASSERT_TRUE(WaitInStrip("期货户未登录")) << "the status bar shows no unlit 期货户\n" << DescribeWindows();
    EXPECT_FALSE(FindInStrip("期货户"));

    // 交易 opens the trade login; the account and the password typed, Return.
    const POINT trade = *FindInStrip("交易");
    const auto shown = [&] {
        std::optional<XTopLevel> login;
        desktoptest::WaitUntil([&] {
            m_x->Click(trade);
            return (login = WaitFor(Titled("交易登录"), 5s)).has_value();
        }, 30s);
        return login;
    }();
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto login = Settled(shown->xid);
    ASSERT_TRUE(login) << DescribeWindows();
    std::vector<Box> fields;
    // The account field, the password field, which has the keyboard and keeps its white ground
    // all the same, and the account kind's list.
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (fields = WhiteBoxes(*login, 60, 12)).size() == 3; }, ShowLimit))
        << fields.size() << " white boxes\n" << DescribeWindows();
    // The password field 20 dialog units under the account's (14 high).
    const Box account = fields[0];
    const LONG down = LONG(20.0 * (account.Height() + 2) / 14.0);
    const Box password { RECT { account.rect.left, account.rect.top + down, account.rect.right, account.rect.bottom + down } };
    ASSERT_TRUE(KeepsKeyboard(*login)) << DescribeWindows();
    TypeInto(account, User);
    TypeInto(password, Password);
    m_x->Tap(XK_Return);

    const auto window = WaitFor(Titled("模拟交易"), 30s);
    ASSERT_TRUE(window) << DescribeWindows() << ProgramOutput();
    EXPECT_TRUE(WaitGone(Titled("交易登录"))) << DescribeWindows();
    EXPECT_TRUE(WaitInStrip("期货户")) << "期货户 did not light up after the login\n" << DescribeWindows();
    EXPECT_FALSE(FindInStrip("期货户未登录"));

    // "模拟交易": two lists (positions, orders), then the order line's edits (合约, 价格, 数量).
    const auto settled = Settled(window->xid);
    ASSERT_TRUE(settled);
    std::vector<Box> boxes;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (boxes = WhiteBoxes(*settled, 30, 12)).size() == 5; }, ShowLimit))
        << boxes.size() << " white boxes in 模拟交易\n" << DescribeWindows();
    const Box orders = boxes[1], code = boxes[2], price = boxes[3], volume = boxes[4];
    // The dialog units of the window's table, measured on it: 合约 and 价格 stand 78 apart, the
    // two lists 68; the buttons' row is 27 under the edits' tops, 买入 25 and 撤单 137 right of 合约.
    const double unitX = double(price.rect.left - code.rect.left) / 78.0;
    const double unitY = double(orders.rect.top - boxes[0].rect.top) / 68.0;
    const auto button = [&](double right) {
        return POINT { code.rect.left + LONG(right * unitX), code.rect.top + LONG(27 * unitY) };
    };
    const POINT buy = button(25), cancel = button(137);

    ASSERT_TRUE(KeepsKeyboard(*settled)) << DescribeWindows();
    TypeInto(code, Code);
    TypeInto(price, m_upper);
    TypeInto(volume, "1");
    m_x->Click(buy);
    Json::Value book;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        book = Book();
        return book[L"trades"].size() == 1;
    }, 30s)) << "the buy at " << m_upper << " did not fill: " << BookText(book) << "\n" << DescribeWindows();
    // The filled order's line, as the list shows it unselected.
    std::vector<RECT> lines;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (lines = ListLines(orders)).size() == 1; }, ShowLimit))
        << lines.size() << " lines in the orders list";
    const auto filledLine = SettledPixels(lines[0]);

    TypeInto(price, m_lower);
    m_x->Click(buy);
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        book = Book();
        const Json::Value resting = OrderAt(book, m_lower);
        return book[L"orders"].size() == 2 && resting.isObject() && resting[L"156"].isString() &&
               resting[L"156"].asString() != L"3";
    }, 30s)) << BookText(book);

    // The resting order's line (the one that is not the filled one's) selected, then 撤单. The
    // list is filled again as the orders change, and may put the lines in another order: the
    // selection is made again until the cancel took.
    // The lines: the resting one first, then the filled one.
    const auto identified = [&]() -> std::optional<std::pair<RECT, RECT>> {
        lines = ListLines(orders);
        if (lines.size() != 2) return std::nullopt;
        for (int i = 0; i < 2; ++i)
            if (m_x->Pixels(lines[i]) == filledLine) return std::pair { lines[1 - i], lines[i] };
        return std::nullopt;
    };
    bool cancelled = false;
    for (int attempt = 0; attempt < 5 && !cancelled; ++attempt) {
        std::optional<std::pair<RECT, RECT>> found;
        if (!desktoptest::WaitUntil([&] { return (found = identified()).has_value(); }, ShowLimit)) break;
        // Plain names, not a structured binding: the lambdas below capture them.
        const RECT resting = found->first;
        const RECT filled = found->second;
        const auto unselected = m_x->Pixels(resting);
        m_x->Click(Centre(resting));
        // Selected: its line shows the selection, the filled one's stays where it was.
        if (!desktoptest::WaitUntil([&] {
                return m_x->Pixels(resting) != unselected && m_x->Pixels(filled) == filledLine;
            }, 2s))
            continue;
        m_x->Click(cancel);
        cancelled = desktoptest::WaitUntil([&] {
            book = Book();
            return OrderAt(book, m_lower)[L"156"] == Json::Value(L"5");
        }, 10s);
    }
    ASSERT_TRUE(cancelled) << "撤单 did not cancel the resting order: " << BookText(book) << "\n" << DescribeWindows();
    EXPECT_EQ(OrderAt(book, m_upper)[L"156"], Json::Value(L"3")) << BookText(book);
    EXPECT_EQ(book[L"trades"].size(), 1u) << BookText(book);
    KeepScreen("trading.png");

    // Closing "模拟交易" logs out: 期货户 is unlit again.
    CloseTradeWindow(*settled);
    EXPECT_TRUE(WaitGone(Titled("模拟交易"))) << DescribeWindows();
    EXPECT_TRUE(WaitInStrip("期货户未登录")) << "期货户 stayed lit after 模拟交易 closed\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
    ExpectNoPasswordWritten();
}

// Two opening buys and a close of all their lots, typed and clicked as a user does: the broker
// fills them, and "模拟交易" lists no position afterwards (the account's books and "期货户" are
// held against the book, step by step, in the assembled and headless cases of the same road).
TEST_P(TradingOnTheDesktop, ACloseTypedOverTheLotsOfTwoOpensLeavesNoPosition)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    const auto window = Find(Titled("模拟交易"));
    ASSERT_TRUE(window) << DescribeWindows();
    std::vector<Box> boxes;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (boxes = WhiteBoxes(*window, 30, 12)).size() == 5; }, ShowLimit))
        << boxes.size() << " white boxes in 模拟交易\n" << DescribeWindows();
    const Box positions = boxes[0], code = boxes[2], price = boxes[3], volume = boxes[4];
    // 买入 25 and 卖出 81 right of 合约, 27 under the edits' tops; 平仓 245 right and 7 down.
    const auto at = [&](double right, double down) {
        return POINT { code.rect.left + LONG(right * m_unitX), code.rect.top + LONG(down * m_unitY) };
    };
    ASSERT_TRUE(KeepsKeyboard(*window)) << DescribeWindows();
    TypeInto(code, Code);
    TypeInto(price, m_upper);
    Json::Value book;
    for (const char* lots : { "1", "2" }) {
        TypeInto(volume, lots);
        const std::size_t trades = Book()[L"trades"].size();
        m_x->Click(at(25, 27));
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return (book = Book())[L"trades"].size() == trades + 1; }, 30s))
            << BookText(book) << "\n" << DescribeWindows();
        // The fill's trade tip comes over the order line's lower right, 买入 with it, and takes
        // the keyboard: the next lots go in once it is gone.
        ASSERT_TRUE(WaitFor(Titled("交易日志"), 30s)) << "no trade tip for the fill\n" << DescribeWindows();
        ClearTheTradeTip();
    }
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return ListLines(positions).size() == 1; }, ShowLimit));

    ClearTheTradeTip();
    m_x->Click(at(245, 7));
    TypeInto(price, m_lower);
    TypeInto(volume, "3");
    m_x->Click(at(81, 27));
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        book = Book();
        long long held = 0;
        for (const Json::Value& p : book[L"positions"]) held += std::stoll(WideToUtf8(p[L"135"].asString()));
        return book[L"trades"].size() == 3 && held == 0;
    }, 30s)) << BookText(book) << "\n" << DescribeWindows();
    EXPECT_EQ(book[L"orders"][2u][L"117"], Json::Value(L"2")) << "today's lots close as today's";
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return ListLines(positions).empty(); }, ShowLimit))
        << "模拟交易 still lists a position";
    KeepScreen("trading-closed.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The point orders' part of the trading desktop: the trade login typed into the "交易登录" a
// point order opened, and the order window's "买入" confirmed.
class PointOrdersOnTheDesktop : public TradingDesktop {
protected:
    // "买入" of the order window (126 to 164 by 98 to 114 of its 214 by 170 units), then 是:
    // the left one of the question's two buttons, side by side at its middle some 33 pixels over
    // its bottom. The book's one order once it came.
    Json::Value BuyOnceConfirmed(const XTopLevel& window)
    {
        if (!KeepsKeyboard(window)) return Json::Value();
        m_x->Click(POINT { window.rect.left + LONG(145 * m_unitX), window.rect.bottom - LONG(64 * m_unitY) });
        const auto asked = WaitFor(Titled("提示"), 10s);
        const auto box = asked ? Settled(asked->xid) : std::nullopt;
        if (!box) return Json::Value();
        m_x->Click(POINT { (box->rect.left + box->rect.right) / 2 - 30, box->rect.bottom - 33 });
        Json::Value book;
        desktoptest::WaitUntil([&] {
            book = Book();
            return book[L"orders"].size() >= 1;
        }, 30s);
        return book;
    }

    // The order window opened next to the click (not over it), whole on the screen, and above
    // the frame, also once the frame was clicked again.
    void ExpectBesideTheClickAboveTheFrame(const XTopLevel& window, POINT click)
    {
        const SIZE screen = m_x->ScreenSize();
        const RECT r = window.rect;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screen.cx && r.bottom <= screen.cy) << DescribeWindows();
        EXPECT_FALSE(click.x >= r.left && click.x < r.right && click.y >= r.top && click.y < r.bottom) << DescribeWindows();
        const LONG apartX = std::max<LONG>({ r.left - click.x, click.x - r.right, 0 });
        const LONG apartY = std::max<LONG>({ r.top - click.y, click.y - r.bottom, 0 });
        EXPECT_LE(std::max(apartX, apartY), 80) << "too far from the click\n" << DescribeWindows();
        const auto frame = MainFrame();
        ASSERT_TRUE(frame) << DescribeWindows();
        EXPECT_GT(StackIndex(window.xid), StackIndex(frame->xid)) << DescribeWindows();
        // A click on the frame's empty status strip, left of its items.
        m_x->Click(POINT { frame->rect.left + 6, frame->rect.bottom - 10 });
        // The click took effect once the frame holds the keyboard.
        EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->HasKeyboard(*frame); }, 5s))
            << DescribeWindows();
        EXPECT_TRUE(desktoptest::WaitUntil([&] { return StackIndex(window.xid) > StackIndex(frame->xid); }, 5s))
            << DescribeWindows();
        // Back to the window: a click on its code label (8 to 68 by 6 to 16 units).
        m_x->Click(POINT { r.left + LONG(30 * m_unitX), r.bottom - LONG(160 * m_unitY) });
        EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->HasKeyboard(window); }, 5s)) << DescribeWindows();
    }

    // A click on a price before the trade login: "交易登录", typed into, goes on to the order
    // window by itself (no second click, no "模拟交易"). The window, settled.
    std::optional<XTopLevel> ClickedOrderWindow(POINT price)
    {
        const auto login = ClickUntilShown(price, "交易登录");
        if (!login) return std::nullopt;
        EXPECT_FALSE(Find(Titled("期货下单"))) << DescribeWindows();
        if (!LogInThere(*login, false)) {
            ADD_FAILURE() << "the login did not go\n" << DescribeWindows() << ProgramOutput();
            return std::nullopt;
        }
        const auto opened = WaitFor(Titled("期货下单"), 30s);
        if (!opened) return std::nullopt;
        EXPECT_FALSE(Find(Titled("模拟交易"))) << DescribeWindows();
        return Settled(opened->xid);
    }

    // One buy of a lot of rb2705, opening, at a price of the day.
    void ExpectOneBuy(const Json::Value& book)
    {
        ASSERT_EQ(book[L"orders"].size(), 1u) << BookText(book) << "\n" << DescribeWindows();
        const Json::Value placed = book[L"orders"][0u];
        EXPECT_EQ(placed[L"63"], Json::Value(L"rb2705")) << BookText(book);
        EXPECT_EQ(placed[L"112"], Json::Value(L"0")) << BookText(book);
        EXPECT_EQ(placed[L"130"], Json::Value(L"1")) << BookText(book);
        const double price = std::stod(WideToUtf8(placed[L"129"].asString()));
        EXPECT_GE(price, std::stod(m_lower));
        EXPECT_LE(price, std::stod(m_upper));
    }
};

// The futures report's ask of rb2705 clicked on its text: before the trade login it opens
// "交易登录", whose login goes on to "期货下单" (one click, no "模拟交易"); its confirmed "买入"
// places one order.
TEST_P(PointOrdersOnTheDesktop, TheReportsAskPromptsTheLoginThenBuysOnceThroughTheFuturesOrderWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    // The right end of the ask's text in rb2705's row (卖价, right-aligned, the eighth column).
    const POINT ask { At(798, ReportRow(Rb2705Row).y - m_frame.rect.top) };
    const auto window = ClickedOrderWindow(ask);
    ASSERT_TRUE(window) << DescribeWindows();
    EXPECT_TRUE(Book()[L"orders"].empty());
    KeepScreen("order-window.png");
    ASSERT_NO_FATAL_FAILURE(ExpectBesideTheClickAboveTheFrame(*window, ask));
    KeepScreen("order-window-after-frame-click.png");
    ASSERT_NO_FATAL_FAILURE(ExpectOneBuy(BuyOnceConfirmed(*window)));
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The item panel of rb2705's combined window: its 卖一 price, clicked, opens "交易登录", whose
// login goes on to "期货下单".
TEST_P(PointOrdersOnTheDesktop, TheItemPanelsFirstAskPromptsTheLoginThenBuysOnceThroughTheFuturesOrderWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    // 卖一's price in the panel right of the chart.
    const POINT firstAsk = At(1453, 175);
    const auto window = ClickedOrderWindow(firstAsk);
    ASSERT_TRUE(window) << DescribeWindows();
    EXPECT_TRUE(Book()[L"orders"].empty());
    KeepScreen("item-order-window.png");
    ASSERT_NO_FATAL_FAILURE(ExpectOneBuy(BuyOnceConfirmed(*window)));
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The draw-line order from rb2705's K-line: the chart's context menu opens "画线下单" over the
// chart, its "委买" arms a direct buy whose label then follows the pointer over the chart, and
// Escape disarms it. Nothing is clicked on the chart, so no order may reach the simulator.
class DrawLineOrdersOnTheDesktop : public PointOrdersOnTheDesktop {};

TEST_P(DrawLineOrdersOnTheDesktop, TheKLineMenusDrawLineOrderArmsADirectBuyWhoseLabelFollowsThePointerUntilEscape)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();

    // The chart's own menu, away from its lines: 画线下单 is its eleventh item, after five of
    // the page's and five of the chart's, at about two fifths of the menu's height.
    auto before = Windows();
    m_x->Click(At(500, 150), 3);
    const auto shown = WaitNew(before);
    ASSERT_TRUE(shown) << DescribeWindows();
    const auto menu = Settled(shown->xid);
    ASSERT_TRUE(menu) << DescribeWindows();
    KeepScreen("draw-line-menu.png");
    m_x->Click(POINT { Centre(menu->rect).x, menu->rect.top + (menu->rect.bottom - menu->rect.top) * 41 / 100 });
    const auto opened = WaitFor(Titled("画线下单"));
    ASSERT_TRUE(opened) << DescribeWindows();
    const auto dialog = Settled(opened->xid);
    ASSERT_TRUE(dialog) << DescribeWindows();
    EXPECT_FALSE(Find(Titled("提示"))) << "the dialog was refused\n" << DescribeWindows();
    EXPECT_GT(StackIndex(dialog->xid), StackIndex(m_frame.xid)) << DescribeWindows();
    EXPECT_LT(BlackShare(dialog->rect), 0.5) << DescribeWindows();
    const RECT chart = Frame(300, 90, 1300, 600);
    EXPECT_TRUE(Inside(chart, RECT { Centre(dialog->rect).x, Centre(dialog->rect).y, Centre(dialog->rect).x + 1,
                                     Centre(dialog->rect).y + 1 }))
        << "the dialog is not centred over the chart\n" << DescribeWindows();

    // 委买: the one button drawn in its red (229,0,0).
    RECT buy { INT_MAX, INT_MAX, INT_MIN, INT_MIN };
    std::size_t red = 0;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        const std::vector<std::uint32_t> pixels = m_x->Pixels(dialog->rect);
        const LONG width = dialog->rect.right - dialog->rect.left;
        red = 0;
        buy = RECT { INT_MAX, INT_MAX, INT_MIN, INT_MIN };
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if ((pixels[i] & 0xFFFFFF) != 0xE50000) continue;
            ++red;
            const LONG x = dialog->rect.left + LONG(i % width), y = dialog->rect.top + LONG(i / width);
            buy = RECT { std::min(buy.left, x), std::min(buy.top, y), std::max(buy.right, x + 1), std::max(buy.bottom, y + 1) };
        }
        return red >= 40;
    }, ShowLimit)) << red << " pixels of 委买's red\n" << DescribeWindows();
    KeepScreen("draw-line-dialog.png");

    // The label's line and frame in the buy order line's colour, in a band over the pointer's
    // row (left of the trade window in the corner).
    const std::uint32_t labelColour = ThemeColour("买入委托线画笔");
    const auto band = [&](int y) { return Frame(300, y - 30, 880, y + 4); };
    const auto labelled = [&](int y) { return Pixels(band(y), labelColour) >= 300; };
    const int upper = 200, lower = 480;
    EXPECT_FALSE(labelled(upper) || labelled(lower)) << "a label before the order is armed";

    ASSERT_TRUE(KeepsKeyboard(*dialog)) << DescribeWindows();
    m_x->Click(Centre(buy));
    // Armed: the label comes to the pointer's row over the chart, and moves with it.
    bool followed = false;
    for (int attempt = 0; attempt < 10 && !followed; ++attempt) {
        m_x->Move(At(420, upper).x, At(420, upper).y + attempt % 2);
        followed = desktoptest::WaitUntil([&] { return labelled(upper) && !labelled(lower); }, 1s);
    }
    ASSERT_TRUE(followed) << "no label at the pointer's row once 委买 was pressed\n" << DescribeWindows();
    KeepScreen("draw-line-armed-upper.png");
    m_x->Move(At(420, lower).x, At(420, lower).y);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return labelled(lower) && !labelled(upper); }, ShowLimit))
        << "the label did not follow the pointer down\n" << DescribeWindows();
    KeepScreen("draw-line-armed-lower.png");

    // Escape, the dialog holding the keyboard, disarms: the pointer moved up again draws no label.
    ASSERT_TRUE(WaitKeyboard(*dialog)) << DescribeWindows();
    m_x->Tap(XK_Escape);
    m_x->Move(At(430, upper).x, At(430, upper).y);
    SettledPixels(band(upper));
    EXPECT_FALSE(labelled(upper)) << "Escape left the order armed\n" << DescribeWindows();
    KeepScreen("draw-line-disarmed.png");

    // Nothing was confirmed: no order request reached the simulator, nor an order its book.
    const std::string requests = ReadText(Requests());
    EXPECT_EQ(requests.find("\"type\":6021,"), std::string::npos) << requests;
    EXPECT_TRUE(Book()[L"orders"].empty());
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// A resting buy's order line on rb2705's day K-line, carried with the button held: the question
// comes when the button is let go, with no other click; 取消 sends nothing and the broker keeps
// the order. Carried again and confirmed: one cancel, one new order below the old price, and
// the broker holds one working order, at the new price.
class OrderLinesOnTheDesktop : public PointOrdersOnTheDesktop {
protected:
    // "模拟交易"'s price and volume typed, 买入 clicked: the book's new resting order.
    Json::Value PlaceARestingBuy(const std::string& price)
    {
        const auto window = Find(Titled("模拟交易"));
        const auto settled = window ? Settled(window->xid) : std::nullopt;
        if (!settled) return Json::Value();
        std::vector<Box> boxes;
        if (!desktoptest::WaitUntil([&] { return (boxes = WhiteBoxes(*settled, 30, 12)).size() == 5; }, ShowLimit)) {
            ADD_FAILURE() << boxes.size() << " white boxes in 模拟交易";
            return Json::Value();
        }
        const Box code = boxes[2], priceBox = boxes[3], volume = boxes[4];
        const double unitX = double(priceBox.rect.left - code.rect.left) / 78.0;
        const double unitY = double(boxes[1].rect.top - boxes[0].rect.top) / 68.0;
        if (!KeepsKeyboard(*settled)) return Json::Value();
        TypeInto(code, Code);
        TypeInto(priceBox, price);
        TypeInto(volume, "1");
        m_x->Click(POINT { code.rect.left + LONG(25 * unitX), code.rect.top + LONG(27 * unitY) });
        Json::Value resting;
        desktoptest::WaitUntil([&] {
            resting = OrderAt(Book(), price);
            return resting.isObject() && resting[L"156"].isString() && resting[L"156"].asString() != L"5";
        }, 30s);
        return resting;
    }

    // "模拟交易"'s edits, found while its lists are empty, and its 买入.
    struct OrderEdits {
        Box code, price, volume;
        POINT buy {};
    };
    std::optional<OrderEdits> TheOrderEdits()
    {
        const auto window = Find(Titled("模拟交易"));
        const auto settled = window ? Settled(window->xid) : std::nullopt;
        if (!settled) return std::nullopt;
        std::vector<Box> boxes;
        if (!desktoptest::WaitUntil([&] { return (boxes = WhiteBoxes(*settled, 30, 12)).size() == 5; }, ShowLimit)) {
            ADD_FAILURE() << boxes.size() << " white boxes in 模拟交易";
            return std::nullopt;
        }
        if (!KeepsKeyboard(*settled)) return std::nullopt;
        OrderEdits edits { boxes[2], boxes[3], boxes[4] };
        const double unitX = double(edits.price.rect.left - edits.code.rect.left) / 78.0;
        const double unitY = double(boxes[1].rect.top - boxes[0].rect.top) / 68.0;
        edits.buy = POINT { edits.code.rect.left + LONG(25 * unitX), edits.code.rect.top + LONG(27 * unitY) };
        TypeInto(edits.code, Code);
        TypeInto(edits.volume, "1");
        return edits;
    }

    // A buy of one lot at `price` through the edits; true once the book has one more order. The
    // trade tip its answer brings stands over 买入 until it is let go.
    bool BuyThere(const OrderEdits& edits, const std::string& price)
    {
        const std::size_t orders = Book()[L"orders"].size();
        TypeInto(edits.price, price);
        m_x->Click(edits.buy);
        if (!desktoptest::WaitUntil([&] { return Book()[L"orders"].size() == orders + 1; }, 30s)) return false;
        if (WaitFor(Titled("交易日志"), 5s)) ClearTheTradeTip();
        return true;
    }

    // A line carried from `from` by `dy` with the button held, and the question its release
    // asked confirmed: false when none came or it did not go. With `tries` above one, a carry that
    // asked nothing and sent no cancel is made again a little to the right: a line whose last move
    // the program has not seen end yet takes no carry.
    bool CarryAndConfirm(POINT from, int dy, int tries = 1)
    {
        const std::size_t cancels = RequestsOfType(6022);
        std::optional<XTopLevel> asked;
        for (int attempt = 0; attempt < tries && !asked && RequestsOfType(6022) == cancels; ++attempt) {
            m_x->Drag(POINT { from.x + 40 * attempt, from.y }, 0, dy);
            asked = WaitFor(Titled("提示"), 10s);
        }
        const auto confirm = asked ? Settled(asked->xid) : std::nullopt;
        if (!confirm) {
            ADD_FAILURE() << "no question at the release\n" << DescribeWindows() << ProgramOutput();
            return false;
        }
        m_x->Click(POINT { (confirm->rect.left + confirm->rect.right) / 2 - 30, confirm->rect.bottom - 33 });
        return WaitGone([&](const XTopLevel& w) { return w.xid == confirm->xid; });
    }

    // The combined window's chart and, on the page "交易", the minute K-line.
    RECT CombinedChart() const { return Frame(300, 90, 1300, 600); }
    RECT PageChart() const { return Frame(70, 95, 1060, 595); }

    // How many pixels of the theme pen's colour each row of the chart shows.
    std::map<LONG, std::size_t> PenRows(const char* pen, std::optional<RECT> area = std::nullopt) const
    {
        const RECT chart = area ? *area : CombinedChart();
        const std::uint32_t colour = ThemeColour(pen);
        const std::vector<std::uint32_t> pixels = m_x->Pixels(chart);
        const LONG width = chart.right - chart.left;
        std::map<LONG, std::size_t> rows;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if ((pixels[i] & 0xFFFFFF) == colour) ++rows[chart.top + LONG(i / width)];
        return rows;
    }

    // The rows of the chart that show a line of the buy order line's colour, top to bottom.
    std::vector<LONG> BuyLineRows(std::optional<RECT> area = std::nullopt) const
    {
        std::vector<LONG> lines;
        for (const auto& [row, count] : PenRows("买入委托线画笔", area))
            if (count >= 300) lines.push_back(row);
        return lines;
    }

    // The chart's row that shows most of the buy order line's colour, or nothing.
    std::optional<LONG> BuyLineRow() const { return LineRow("买入委托线画笔"); }

    // The chart's row that shows most of the colour of the theme's pen, or nothing.
    std::optional<LONG> LineRow(const char* pen) const
    {
        std::optional<LONG> best;
        std::size_t most = 300;
        for (const auto& [row, count] : PenRows(pen))
            if (count >= most) best = row, most = count;
        return best;
    }

    // Logged in on the day K-line page, a buy resting a third of the way up the day's range and
    // its line on the combined window's chart.
    void RestABuyOnTheChart(std::string& price, Json::Value& resting, std::optional<LONG>& row)
    {
        ChooseTheKLinePage();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(LoggedIn());
        ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
        const int lower = std::stoi(m_lower), upper = std::stoi(m_upper);
        price = std::to_string(lower + (upper - lower) * 35 / 100);
        resting = PlaceARestingBuy(price);
        ASSERT_TRUE(resting.isObject()) << BookText(Book()) << "\n" << DescribeWindows();
        ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return (row = BuyLineRow()).has_value(); }, 30s))
            << "no order line on the chart\n" << DescribeWindows();
    }

    // The working orders of the book.
    static std::vector<Json::Value> Working(const Json::Value& book)
    {
        std::vector<Json::Value> working;
        for (const Json::Value& order : book[L"orders"])
            if (order[L"156"].isString() && order[L"156"].asString() != L"5" && order[L"156"].asString() != L"3")
                working.push_back(order);
        return working;
    }
};

TEST_P(OrderLinesOnTheDesktop, ALineCarriedWithTheButtonHeldAsksAtTheReleaseAndMovesTheOrderThere)
{
    std::string price;
    Json::Value resting;
    std::optional<LONG> row;
    ASSERT_NO_FATAL_FAILURE(RestABuyOnTheChart(price, resting, row));
    const int lower = std::stoi(m_lower);
    KeepScreen("order-line.png");
    // Each carry starts at another point of the line: two presses at one point soon after each
    // other are a double click.
    const auto carry = [&](int x, LONG from) {
        m_x->Drag(POINT { At(x, 0).x, from }, 0, 40);
        return WaitFor(Titled("提示"), 10s);
    };
    const auto declined = carry(600, *row);
    ASSERT_TRUE(declined) << "no question once the button was let go\n" << DescribeWindows();
    KeepScreen("order-line-question.png");
    const auto box = Settled(declined->xid);
    ASSERT_TRUE(box);
    m_x->Tap(XK_Escape);
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == box->xid; })) << DescribeWindows();
    EXPECT_EQ(ReadText(Requests()).find("\"type\":6022,"), std::string::npos) << "a declined move cancelled";
    ASSERT_EQ(Working(Book()).size(), 1u) << BookText(Book());
    // The line back at the broker's price.
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return BuyLineRow() == row; }, 10s)) << DescribeWindows();

    const auto asked = carry(900, *row);
    ASSERT_TRUE(asked) << DescribeWindows() << ProgramOutput();
    const auto confirm = Settled(asked->xid);
    ASSERT_TRUE(confirm);
    m_x->Click(POINT { (confirm->rect.left + confirm->rect.right) / 2 - 30, confirm->rect.bottom - 33 });
    Json::Value book;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        book = Book();
        const auto working = Working(book);
        return working.size() == 1 && working[0][L"129"] != resting[L"129"];
    }, 30s)) << BookText(book) << "\n" << DescribeWindows();
    const double moved = std::stod(WideToUtf8(Working(book)[0][L"129"].asString()));
    EXPECT_LT(moved, std::stod(price)) << "carried down, the order went up";
    EXPECT_GE(moved, double(lower));
    const std::string requests = ReadText(Requests());
    std::size_t cancels = 0;
    for (std::size_t at = requests.find("\"type\":6022,"); at != std::string::npos; at = requests.find("\"type\":6022,", at + 1))
        ++cancels;
    EXPECT_EQ(cancels, 1u);
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The broker refuses the replacement of a confirmed move: the old order is cancelled, the user
// is told (a box, where nothing was said before), and the broker holds no order: none lost
// silently, none doubled.
TEST_P(OrderLinesOnTheDesktop, AMoveWhoseReplacementTheBrokerRefusesSaysSoAndLeavesNoOrder)
{
    std::string price;
    Json::Value resting;
    std::optional<LONG> row;
    ASSERT_NO_FATAL_FAILURE(RestABuyOnTheChart(price, resting, row));

    ASSERT_TRUE(Tell("reject 1 资金不足"));
    ASSERT_TRUE(CarryAndConfirm(POINT { At(900, 0).x, *row }, 40)) << DescribeWindows();

    const auto told = WaitFor(Titled("提示"), 30s);
    ASSERT_TRUE(told) << "the refused replacement was not shown\n" << BookText(Book()) << DescribeWindows();
    ASSERT_TRUE(Settled(told->xid));
    KeepScreen("order-line-move-refused.png");
    const std::string requests = ReadText(Requests());
    std::size_t cancels = 0, inserts = 0;
    for (std::size_t at = requests.find("\"type\":6022,"); at != std::string::npos; at = requests.find("\"type\":6022,", at + 1))
        ++cancels;
    for (std::size_t at = requests.find("\"type\":6021,"); at != std::string::npos; at = requests.find("\"type\":6021,", at + 1))
        ++inserts;
    EXPECT_EQ(cancels, 1u) << requests;
    EXPECT_EQ(inserts, 2u) << "the resting buy and one replacement\n" << requests;
    EXPECT_TRUE(Working(Book()).empty()) << BookText(Book());
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// A time-sharing chart opened after a fill shows the position's line, and the line of a buy
// resting just under the last price, whose tags stand clear of the last price's tag (the
// picture kept shows them).
TEST_P(OrderLinesOnTheDesktop, ATimeSharingChartOpenedAfterAFillShowsThePositionsLine)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    const int lower = std::stoi(m_lower), upper = std::stoi(m_upper);
    const int middle = lower + (upper - lower) / 2;
    ASSERT_TRUE(Tell("price " + std::string(Code) + " " + std::to_string(middle)));
    // A buy at the limit fills, then one rests two ticks under the last price.
    const auto edits = TheOrderEdits();
    ASSERT_TRUE(edits) << DescribeWindows();
    ASSERT_TRUE(BuyThere(*edits, m_upper)) << BookText(Book());
    Json::Value book;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (book = Book())[L"positions"].size() == 1; }, 30s)) << BookText(book);
    ASSERT_TRUE(BuyThere(*edits, std::to_string(middle - 2))) << BookText(Book());
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return Working(book = Book()).size() == 1; }, 30s)) << BookText(book);

    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    EXPECT_FALSE(Look().KLine()) << DescribeLook();
    std::optional<LONG> position;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (position = LineRow("买入持仓线画笔")).has_value(); }, 30s))
        << "no position line on the time-sharing chart\n" << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return BuyLineRow().has_value(); }, 10s)) << "no order line";
    ASSERT_TRUE(WaitStill(Frame(300, 90, 1300, 600), 10s));
    KeepScreen("position-line-time-sharing.png");
    EXPECT_EQ(Working(Book()).size(), 1u) << BookText(Book());
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// A buy's line carried up by 3, 10 and 40 ticks of the day K-line (its scale measured on a
// second buy 60 ticks under it), each move confirmed: each time one cancel and one new order,
// at the price where the line was let go (the new line lies on the row of the drop, the price
// within a tick of the ticks carried: a tick is about a pixel here), on the tick; the other buy
// untouched.
TEST_P(OrderLinesOnTheDesktop, ALineCarriedBySmallAndLargeStepsMovesTheOrderWhereItWasLetGo)
{
    ChooseTheKLinePage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    const int lower = std::stoi(m_lower), upper = std::stoi(m_upper);
    int price = lower + (upper - lower) * 35 / 100;
    const int under = price - 60;
    const auto edits = TheOrderEdits();
    ASSERT_TRUE(edits) << DescribeWindows();
    ASSERT_TRUE(BuyThere(*edits, std::to_string(under))) << BookText(Book());
    ASSERT_TRUE(BuyThere(*edits, std::to_string(price))) << BookText(Book());
    ASSERT_EQ(Working(Book()).size(), 2u) << BookText(Book());
    ASSERT_TRUE(OpenTheCombinedWindow()) << DescribeWindows();
    std::vector<LONG> rows;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (rows = BuyLineRows()).size() == 2; }, 30s))
        << rows.size() << " order lines on the chart\n" << DescribeWindows();
    const LONG underRow = rows[1];
    LONG row = rows[0];
    const double rowsPerTick = double(underRow - row) / 60.0;
    ASSERT_GT(rowsPerTick, 0.5) << "the chart's scale: " << underRow - row << " rows for 60 ticks";

    std::size_t cancels = RequestsOfType(6022), inserts = RequestsOfType(6021);
    const int xs[] = { 560, 760, 960 };
    const int steps[] = { 3, 10, 40 };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(steps[i]);
        const int dy = -int(std::lround(steps[i] * rowsPerTick));
        ASSERT_TRUE(CarryAndConfirm(POINT { At(xs[i], 0).x, row }, dy, 3)) << DescribeWindows();
        Json::Value book;
        std::optional<int> moved;
        ASSERT_TRUE(desktoptest::WaitUntil([&] {
            book = Book();
            moved.reset();
            const auto working = Working(book);
            for (const Json::Value& order : working)
                if (const int at = std::stoi(WideToUtf8(order[L"129"].asString())); at != under && at != price) moved = at;
            return working.size() == 2 && moved;
        }, 30s)) << BookText(book) << "\n" << DescribeWindows();
        EXPECT_LE(std::abs(*moved - (price + steps[i])), 1) << "moved from " << price << " to " << *moved;
        EXPECT_EQ(RequestsOfType(6022), ++cancels) << ReadText(Requests());
        EXPECT_EQ(RequestsOfType(6021), ++inserts) << ReadText(Requests());
        // The new line on the row where the old one was let go.
        ASSERT_TRUE(desktoptest::WaitUntil([&] {
            rows = BuyLineRows();
            return rows.size() == 2 && std::abs(rows[0] - (row + dy)) <= 2 && std::abs(rows[1] - underRow) <= 1;
        }, 10s)) << "the lines are on " << (rows.empty() ? -1 : rows[0]) << ", the drop was on " << row + dy << "\n"
                 << DescribeWindows();
        row = rows[0];
        price = *moved;
    }
    KeepScreen("order-line-carried.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// On the minute K-line of the page "交易" a tick is some ten pixels: a buy's line carried down by
// 10 ticks and then up by 3 (the scale measured on a second buy 11 ticks under the first) moves
// the order to exactly those prices, one cancel and one new order each time.
TEST_P(OrderLinesOnTheDesktop, OnAMinuteKLineACarriedLineMovesTheOrderByExactlyTheTicksCarried)
{
    ASSERT_GT(m_middle, 0) << "no ticks in the half hour before the demo's start";
    ASSERT_TRUE(AddTheTradePage());
    ASSERT_TRUE(Tell("price " + std::string(Code) + " " + PriceText(m_middle, m_rate)));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    int price = m_middle - m_tick;
    const int under = m_middle - 12 * m_tick;
    const auto edits = TheOrderEdits();
    ASSERT_TRUE(edits) << DescribeWindows();
    ASSERT_TRUE(BuyThere(*edits, PriceText(under, m_rate))) << BookText(Book());
    ASSERT_TRUE(BuyThere(*edits, PriceText(price, m_rate))) << BookText(Book());
    ASSERT_EQ(Working(Book()).size(), 2u) << BookText(Book());
    m_x->Click(At(22, 77 + 28 * m_tradeEntry));
    std::vector<LONG> rows;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (rows = BuyLineRows(PageChart())).size() == 2; }, 30s))
        << rows.size() << " order lines on the page's K-line\n" << DescribeWindows();
    ASSERT_TRUE(WaitStill(PageChart(), 10s));
    rows = BuyLineRows(PageChart());
    ASSERT_EQ(rows.size(), 2u);
    const LONG underRow = rows[1];
    LONG row = rows[0];
    const double rowsPerTick = double(underRow - row) / 11.0;
    ASSERT_GE(rowsPerTick, 4.0) << "the minute K-line's scale: " << underRow - row << " rows for 11 ticks";

    std::size_t cancels = RequestsOfType(6022), inserts = RequestsOfType(6021);
    const int xs[] = { 400, 700 };
    const int steps[] = { -10, 3 };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(steps[i]);
        const int dy = -int(std::lround(steps[i] * rowsPerTick));
        ASSERT_TRUE(CarryAndConfirm(POINT { At(xs[i], 0).x, row }, dy, 3)) << DescribeWindows();
        const int expected = price + steps[i] * m_tick;
        Json::Value book;
        ASSERT_TRUE(desktoptest::WaitUntil([&] {
            book = Book();
            const auto working = Working(book);
            return working.size() == 2 && (OrderAt(book, PriceText(expected, m_rate)).isObject());
        }, 30s)) << "not moved to " << PriceText(expected, m_rate) << ": " << BookText(book) << "\n" << DescribeWindows();
        EXPECT_EQ(RequestsOfType(6022), ++cancels) << ReadText(Requests());
        EXPECT_EQ(RequestsOfType(6021), ++inserts) << ReadText(Requests());
        ASSERT_TRUE(desktoptest::WaitUntil([&] {
            rows = BuyLineRows(PageChart());
            return rows.size() == 2 && std::abs(rows[0] - (row + dy)) <= 3;
        }, 10s)) << "the line is on " << (rows.empty() ? -1 : rows[0]) << ", the drop was on " << row + dy << "\n"
                 << DescribeWindows();
        row = rows[0];
        price = expected;
    }
    KeepScreen("order-line-minute.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// A confirmed move whose cancel the broker answers late and refuses: meanwhile the line stands
// at the dropped price as pending, and picking it up and dropping it again asks and sends
// nothing; the refusal brings it back to the price the broker holds, the old order still working.
TEST_P(OrderLinesOnTheDesktop, AMoveOnItsWayTakesNoSecondDragAndARefusedCancelPutsTheLineBack)
{
    std::string price;
    Json::Value resting;
    std::optional<LONG> row;
    ASSERT_NO_FATAL_FAILURE(RestABuyOnTheChart(price, resting, row));

    ASSERT_TRUE(Tell("delay 4000"));
    ASSERT_TRUE(Tell("reject-cancel 1 -1 撤单被拒绝"));
    ASSERT_TRUE(CarryAndConfirm(POINT { At(900, 0).x, *row }, 40)) << DescribeWindows();

    // On its way: the line where it was dropped, the cancel not answered yet.
    std::optional<LONG> moving;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        moving = BuyLineRow();
        return moving && std::abs(*moving - (*row + 40)) <= 3;
    }, 4s)) << "the line does not show the move on its way: " << (moving ? *moving : -1) << "\n" << DescribeWindows();
    KeepScreen("order-line-moving.png");
    // Picked up by a click and dropped by another: no question, nothing sent.
    m_x->Click(POINT { At(700, 0).x, *moving });
    m_x->Click(POINT { At(760, 0).x, *moving + 40 });

    // The refusal comes with the late answer; the box that tells it is the only one.
    const auto told = WaitFor(Titled("提示"), 30s);
    ASSERT_TRUE(told) << "the refused cancel was not shown\n" << DescribeWindows();
    ASSERT_TRUE(Settled(told->xid));
    std::size_t boxes = 0;
    for (const XTopLevel& w : Windows()) boxes += w.title == "提示" ? 1 : 0;
    EXPECT_EQ(boxes, 1u) << "a second move was asked\n" << DescribeWindows();
    EXPECT_EQ(RequestsOfType(6022), 1u) << ReadText(Requests());
    EXPECT_EQ(RequestsOfType(6021), 1u) << "only the resting buy\n" << ReadText(Requests());
    ASSERT_TRUE(Tell("delay 0"));
    ASSERT_TRUE(WaitKeyboard(*told)) << DescribeWindows();
    m_x->Tap(XK_Return);
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == told->xid; })) << DescribeWindows();

    // Back where the broker holds the order.
    const auto working = Working(Book());
    ASSERT_EQ(working.size(), 1u) << BookText(Book());
    EXPECT_EQ(working[0][L"129"], resting[L"129"]);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return BuyLineRow() == row; }, 10s))
        << "the line stays at " << (BuyLineRow() ? *BuyLineRow() : -1) << ", not " << *row << "\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// A user's own component list that names no VKTrade: the status bar's 交易 and 期货户 say that
// no trade engine is installed, one box a click, and the quotes go on. The test takes VKTrade
// out of its copy of the shipped list: the installation as shipped trades.
class WithoutTheTradeEngineOnTheDesktop : public TradingDesktop {};

TEST_P(WithoutTheTradeEngineOnTheDesktop, TheStatusBarsTradeSaysNoEngineIsInstalledAndTheQuotesGoOn)
{
    ASSERT_TRUE(hosttest::RemoveTheTradeEngine(Root()));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    ASSERT_TRUE(WaitInStrip("交易", 60s)) << "the status bar shows no 交易\n" << DescribeWindows();
    ASSERT_TRUE(WaitInStrip("期货户未登录")) << DescribeWindows();
    for (const auto& [item, picture] : { std::pair { "交易", "no-trade-engine.png" }, std::pair { "期货户未登录", "no-trade-engine-futures.png" } }) {
        SCOPED_TRACE(item);
        m_x->Click(*FindInStrip(item));
        const auto shown = WaitFor(Titled("提示"), 10s);
        ASSERT_TRUE(shown) << "the click said nothing\n" << DescribeWindows();
        const auto box = Settled(shown->xid);
        ASSERT_TRUE(box) << DescribeWindows();
        KeepScreen(picture);
        std::size_t boxes = 0;
        for (const XTopLevel& w : Windows()) boxes += w.title == "提示" ? 1 : 0;
        EXPECT_EQ(boxes, 1u) << DescribeWindows();
        EXPECT_FALSE(Find(Titled("交易登录"))) << DescribeWindows();
        ASSERT_TRUE(WaitKeyboard(*box)) << DescribeWindows();
        m_x->Tap(XK_Return);
        ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == box->xid; })) << DescribeWindows();
    }

    // The quotes go on: a new last price of rb2705 shows in its row.
    const int y = ReportRow(Rb2705Row).y - m_frame.rect.top;
    const RECT row = Frame(400, y - 8, 1500, y + 8);
    const auto before = SettledPixels(row);
    ASSERT_TRUE(Tell("price " + std::string(Code) + " " + m_upper));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(row) != before; }, 30s))
        << "rb2705's row did not change after the price moved\n" << DescribeWindows();
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, WithoutTheTradeEngineOnTheDesktop, testing::Bool(), ManagerName);

INSTANTIATE_TEST_SUITE_P(Desktop, DrawLineOrdersOnTheDesktop, testing::Bool(), ManagerName);

INSTANTIATE_TEST_SUITE_P(Desktop, OrderLinesOnTheDesktop, testing::Bool(), ManagerName);

INSTANTIATE_TEST_SUITE_P(Desktop, PointOrdersOnTheDesktop, testing::Bool(), ManagerName);

INSTANTIATE_TEST_SUITE_P(Desktop, TradingOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktoptrading
