// The combination trade panel under the page, by real X input only: the typed trade login shows
// "组合下单面板" with its two order panels, and a buy from its "传统下单" pane, asked and answered,
// is the one order and the one fill of the simulator's book. Minimised from 行情, the panel gives
// way to the money bar, whose lock hides the figures and whose restore shows the screen lock in
// place of the panes; a wrong code keeps the typed password, and "退出" leaves trading with both
// cells hidden and the book as it was.
#include "trading_desktop.h"

namespace desktoptradepanel {

using namespace desktoptrading;

class TradePanelOnTheDesktop : public TradingDesktop {
protected:
    bool ShowsTradeCells() const override { return true; }

    void SetUp() override
    {
        TradingDesktop::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The panel's panes keep their instrument only in the saved arrangement: the user's copy
        // gives both rb2705.
        const fs::path user = m_base / "userdata";
        fs::create_directories(user / "UICfg");
        std::ofstream(Root() / "Cfg" / "userpath.ini") << "[PATH]\r\nuserdatapath=" << user.string() << "\r\n";
        Json::Value layout = ParseJsonText(Utf8ToWide(ReadText(Root() / "Cfg" / "UICfg" / "ComboTradeLayoutCfg.json")));
        Json::Value& panes = layout[L"LayoutCfgs"][L"标准"][L"Layout"];
        for (const auto& [child, module] : { std::pair { L"WinChild1", L"CWDlgTradeNormal" },
                                             std::pair { L"WinChild2", L"CWFastMousePanel" } }) {
            Json::Value& pane = panes[child][L"WinInfo"][L"contentWins"][0u];
            ASSERT_EQ(pane[L"moduleName"], Json::Value(module)) << BookText(layout);
            pane[L"data"][L"ActiveStock"] = L"(2000," + Utf8ToWide(Code) + L")";
        }
        std::ofstream(user / "UICfg" / "ComboTradeLayoutCfg.json", std::ios::binary) << WideToUtf8(JsonToFastText(layout));
    }

    // The "传统下单" pane's price and lot fields in the frame's part under the page: the white
    // of their edits (their spin buttons aside), 14 dialog units high, the lots 29 units under
    // the price.
    std::optional<std::pair<Box, Box>> OrderFields() const
    {
        XTopLevel lower;
        const int width = m_frame.rect.right - m_frame.rect.left, height = m_frame.rect.bottom - m_frame.rect.top;
        lower.rect = Frame(0, height / 3, width, height - 30);
        const auto near = [](double measured, double units, double unit) {
            return std::abs(measured - units * unit) <= 4 + units * unit / 10;
        };
        const std::vector<Box> boxes = WhiteBoxes(lower, 40, 12);
        for (const Box& price : boxes) {
            if (!near(price.Height(), 14, m_unitY) || price.Width() > 80 * m_unitX + 4) continue;
            for (const Box& lots : boxes)
                if (std::abs(lots.rect.left - price.rect.left) <= 2 && std::abs(lots.Width() - price.Width()) <= 2 &&
                    near(lots.rect.top - price.rect.top, 29, m_unitY))
                    return std::pair { price, lots };
        }
        return std::nullopt;
    }

    // A dialog-unit offset from a point of the pane.
    POINT Units(POINT from, double x, double y) const
    {
        return POINT { from.x + LONG(std::lround(x * m_unitX)), from.y + LONG(std::lround(y * m_unitY)) };
    }

    // The panel's part of the frame that "模拟交易" (moved up over the page's right) leaves in
    // sight: the frame's lower half under that window, above the status bar.
    RECT PanelInSight() const
    {
        const int width = m_frame.rect.right - m_frame.rect.left, height = m_frame.rect.bottom - m_frame.rect.top;
        const auto trade = Find(Titled("模拟交易"));
        const int top = std::max<int>(height / 2, trade ? trade->rect.bottom - m_frame.rect.top + 2 : 0);
        return Frame(0, top, width, height - 30);
    }

    // The screen lock's face: its code picture (white, 42 by 13 dialog units) as the one white
    // box in the panel's part in sight, which no pane shows then.
    std::optional<Box> LockFace() const
    {
        XTopLevel panel;
        panel.rect = PanelInSight();
        const std::vector<Box> boxes = WhiteBoxes(panel, 30, 10);
        if (boxes.size() != 1) return std::nullopt;
        const double ratio = double(boxes[0].Width()) / double(boxes[0].Height());
        if (ratio < 42.0 / 13 - 0.6 || ratio > 42.0 / 13 + 0.6) return std::nullopt;
        return boxes[0];
    }

    // The lock face's form, measured on its code picture (255,78 of the template, 42 dialog
    // units wide) and on the two edits beside and above it (the code's at 197,78, 52 units
    // wide, the password's at 197,58, 94 units wide), whose rows differ from the face's ground.
    struct LockForm {
        Box code;
        double unitX { 0 }, unitY { 0 };
        Box password, codeField;
        // A place given in the template's dialog units.
        POINT At(double x, double y) const
        {
            return POINT { code.rect.left + LONG(std::lround((x - 255) * unitX)),
                           code.rect.top + LONG(std::lround((y - 78) * unitY)) };
        }
        // An edit's inside, where its text shows (the password's left half, left of its
        // keyboard button).
        static RECT Inside(const Box& edit, LONG width)
        {
            return RECT { edit.rect.left + 4, edit.rect.top + 4, edit.rect.left + 4 + width, edit.rect.bottom - 4 };
        }
        RECT PasswordText() const { return Inside(password, password.Width() / 2); }
        RECT CodeText() const { return Inside(codeField, codeField.Width() - 8); }
    };

    // How many pixels of an area are light (text written light on the dark trade ground).
    std::size_t LightPixels(const RECT& area) const
    {
        std::size_t light = 0;
        for (const std::uint32_t p : m_x->Pixels(area))
            light += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 128 ? 1 : 0;
        return light;
    }

    // The runs of rows between `top` and `bottom` in which no pixel from `left` to `right` has
    // the colour `ground`, top to bottom: the rows of an edit's frame and inside.
    std::vector<std::pair<LONG, LONG>> RowsOff(LONG left, LONG right, LONG top, LONG bottom, std::uint32_t ground) const
    {
        const std::vector<std::uint32_t> pixels = m_x->Pixels(RECT { left, top, right, bottom });
        const int width = right - left;
        std::vector<std::pair<LONG, LONG>> runs;
        if (width <= 0 || pixels.size() != std::size_t(width) * std::size_t(bottom - top)) return runs;
        bool inRun = false;
        for (LONG y = top; y < bottom; ++y) {
            const auto row = pixels.begin() + std::ptrdiff_t(y - top) * width;
            const bool off = std::none_of(row, row + width, [&](std::uint32_t p) { return (p & 0xFFFFFF) == ground; });
            if (off && !inRun) runs.push_back({ y, y + 1 });
            if (off) runs.back().second = y + 1;
            inRun = off;
        }
        return runs;
    }

    std::optional<LockForm> LockFormOf(const Box& code) const
    {
        LockForm form { code, code.Width() / 42.0, 0, {}, {} };
        const std::vector<std::uint32_t> aside = m_x->Pixels(RECT { code.rect.left - 4, code.rect.top + 4, code.rect.left - 3, code.rect.top + 5 });
        if (aside.size() != 1) return std::nullopt;
        const std::uint32_t ground = aside[0] & 0xFFFFFF;
        const LONG left = form.At(197, 0).x, passwordRight = left + LONG(94 * form.unitX), codeRight = left + LONG(52 * form.unitX);
        const auto above = RowsOff(left + 6, left + 60, code.rect.top - LONG(40 * form.unitX), code.rect.top, ground);
        const auto beside = RowsOff(left + 6, codeRight - 6, code.rect.top - 4, code.rect.bottom + 4, ground);
        if (above.empty() || beside.size() != 1) return std::nullopt;
        form.password = Box { RECT { left, above.back().first, passwordRight, above.back().second } };
        form.codeField = Box { RECT { left, beside[0].first, codeRight, beside[0].second } };
        form.unitY = double(code.rect.top - form.password.rect.top) / 20.0;
        return form;
    }

    // The money bar's buttons at the right end of the frame's bottom rows, above the status bar,
    // found by their pictures: 还原交易 and the lock toggle (its open padlock, or the closed one).
    // Found once, a button is looked for only about its place.
    std::optional<POINT> BarButton(const char* group, const char* picture, std::optional<POINT> near = std::nullopt) const
    {
        const int width = m_frame.rect.right - m_frame.rect.left, height = m_frame.rect.bottom - m_frame.rect.top;
        const RECT rows = near ? RECT { near->x - 40, near->y - 15, std::min<LONG>(near->x + 40, m_frame.rect.right), near->y + 15 }
                               : Frame(width - 200, height - 70, width, height - 28);
        return FindPicture(rows, Stage / "bin" / "Skins" / "Default" / group / (std::string(picture) + ".png"));
    }

    // The lock's form in sight, measured on its code picture (255,78 of the template, 42 by 13
    // dialog units): from the status line's left (125) to its right (322), from the headline's
    // top (42) to the status line's bottom (128).
    static RECT LockFormArea(const Box& code)
    {
        const double unitX = code.Width() / 42.0, unitY = code.Height() / 13.0;
        const auto x = [&](double units) { return code.rect.left + LONG(std::lround((units - 255) * unitX)); };
        const auto y = [&](double units) { return code.rect.top + LONG(std::lround((units - 78) * unitY)); };
        return RECT { x(125), y(42), x(322), y(128) };
    }

    static bool Overlap(const RECT& a, const RECT& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }

    // "模拟交易" where the login's arrangement put it (over the page's right) reaches down over
    // the lock's headline: moved off the lock's form, above it where it fits on the screen, else
    // beside it (partly off the screen if need be). True once no part of it covers the form.
    bool MoveTheTradeWindowOffTheLock(const Box& code)
    {
        const RECT form = LockFormArea(code);
        std::optional<XTopLevel> trade = Find(Titled("模拟交易"));
        if (!trade) return false;
        const SIZE screen = m_x->ScreenSize();
        const LONG width = trade->rect.right - trade->rect.left, height = trade->rect.bottom - trade->rect.top;
        LONG y = form.top - 8 - height;
        const bool above = y >= 0;
        const LONG x = above ? screen.cx - width - 10 : std::min<LONG>(form.right + 8, screen.cx - 60);
        if (!above) y = trade->rect.top;
        // A manager places its frame there, its title above the window: the second move takes
        // the window up by what the first left over the form.
        for (int move = 0; move < 2 && trade && Overlap(trade->rect, form); ++move) {
            m_x->MoveWindow(trade->xid, x, y);
            desktoptest::WaitUntil([&] {
                trade = Find(Titled("模拟交易"));
                return trade && std::abs(trade->rect.left - x) <= 40 && std::abs(trade->rect.top - y) <= 60;
            }, ShowLimit);
            if (above && trade) y -= std::max<LONG>(0, trade->rect.bottom - (form.top - 8));
        }
        return desktoptest::WaitUntil([&] {
            const auto now = Find(Titled("模拟交易"));
            return now && !Overlap(now->rect, form);
        }, ShowLimit);
    }

    // The book's orders, trades and positions: what locking and leaving must not change.
    static Json::Value Dealings(const Json::Value& book)
    {
        Json::Value kept(Json::objectValue);
        for (const wchar_t* key : { L"orders", L"trades", L"positions" }) kept[key] = book[key];
        return kept;
    }

    void ShowThePanel(std::pair<Box, Box>& fields);
    void BuyFromThePanel();
    void RestAnOrder();
    void LockBehindTheMoneyBar();
};

void TradePanelOnTheDesktop::ShowThePanel(std::pair<Box, Box>& fields)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_NO_FATAL_FAILURE(LogInFromTheStrip());
    // "模拟交易" up over the page's empty right, off the panel.
    const auto trade = Find(Titled("模拟交易"));
    ASSERT_TRUE(trade) << DescribeWindows();
    const SIZE screen = m_x->ScreenSize();
    m_x->MoveWindow(trade->xid, screen.cx - (trade->rect.right - trade->rect.left) - 10, 80);
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        const auto moved = Find(Titled("模拟交易"));
        return moved && moved->rect.top <= 120;
    }, ShowLimit)) << DescribeWindows();
    std::optional<std::pair<Box, Box>> found;
    const bool shown = desktoptest::WaitUntil([&] { return (found = OrderFields()).has_value(); }, 60s);
    KeepScreen(shown ? "combination-panel.png" : "combination-panel-unready.png");
    ASSERT_TRUE(shown) << "the login showed no 传统下单 pane under the page\n" << DescribeWindows();
    fields = *found;
}

void TradePanelOnTheDesktop::BuyFromThePanel()
{
    std::pair<Box, Box> fields;
    ASSERT_NO_FATAL_FAILURE(ShowThePanel(fields));
    EXPECT_TRUE(Book()[L"orders"].empty()) << "an order before the buy";

    // The upper limit typed as the price (a buy there fills at once), 买, 是.
    const auto [price, lots] = fields;
    TypeInto(price, m_upper);
    const std::size_t before = RequestsOfType(6021);
    // 买 in the table: 19 units right of the price, 73 under its top, 38 by 16.
    m_x->Click(Units(POINT { price.rect.left, price.rect.top }, 19, 73));
    ASSERT_TRUE(AnswerYes()) << "买 asked nothing\n" << DescribeWindows();
    Json::Value book;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        book = Book();
        return book[L"trades"].size() == 1 && book[L"positions"].size() == 1;
    }, 30s)) << BookText(book) << DescribeWindows();
    EXPECT_EQ(RequestsOfType(6021), before + 1) << ReadText(Requests());
    ASSERT_EQ(book[L"orders"].size(), 1u) << BookText(book);
    EXPECT_FALSE(OrderAt(book, m_upper).isNull()) << BookText(book);
    EXPECT_EQ(book[L"orders"][0u][L"63"], Json::Value(Utf8ToWide(Code))) << BookText(book);
    EXPECT_EQ(book[L"orders"][0u][L"112"], Json::Value(L"0")) << BookText(book);
    EXPECT_EQ(book[L"orders"][0u][L"130"], Json::Value(L"1")) << BookText(book);
    EXPECT_EQ(book[L"positions"][0u][L"135"], Json::Value(L"1")) << BookText(book);
    EXPECT_EQ(book[L"positions"][0u][L"112"], Json::Value(L"0")) << BookText(book);

    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
    ExpectNoPasswordWritten();
}

void TradePanelOnTheDesktop::RestAnOrder()
{
    // A buy at the lower limit from the same pane, asked and answered: it rests at the broker.
    const auto fields = OrderFields();
    ASSERT_TRUE(fields) << DescribeWindows();
    TypeInto(fields->first, m_lower);
    m_x->Click(Units(POINT { fields->first.rect.left, fields->first.rect.top }, 19, 73));
    ASSERT_TRUE(AnswerYes()) << "买 asked nothing\n" << DescribeWindows();
    Json::Value book;
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return (book = Book())[L"orders"].size() == 2; }, 30s)) << BookText(book);
    EXPECT_FALSE(OrderAt(book, m_lower).isNull()) << BookText(book);
    EXPECT_EQ(book[L"trades"].size(), 1u) << BookText(book);
}

void TradePanelOnTheDesktop::LockBehindTheMoneyBar()
{
    const Json::Value dealt = Dealings(Book());
    const std::size_t placed = RequestsOfType(6021), cancelled = RequestsOfType(6022);

    // 行情 ▸ 最小化组合下单面板 (below 新闻资讯): the panel's cell gives way to the money bar with
    // the account's figures and the open padlock.
    ClearTheTradeTip();
    ASSERT_TRUE(ChooseFromTitleMenu(1, 264)) << DescribeWindows();
    std::optional<POINT> restore, toggle;
    ASSERT_TRUE(desktoptest::WaitUntil([&] {
        return !OrderFields() && (restore = BarButton("资金栏", "还原交易")) && (toggle = BarButton("系统公共", "解锁按钮"));
    }, 30s)) << "the minimised panel left no money bar\n" << DescribeWindows();
    // The figures' row, from past the page's left bar to the restore button.
    const RECT figures { m_frame.rect.left + 100, restore->y - 6, restore->x - 45, restore->y + 6 };
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Marks(figures) > 100; }, ShowLimit)) << "the bar shows no figures";

    // Its lock: the padlock closes, the figures go, the book stays.
    m_x->Click(*toggle);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return BarButton("系统公共", "锁定按钮", toggle) && Marks(figures) == 0; }, ShowLimit))
        << "the lock left the figures or the open padlock (figures " << Marks(figures) << ", closed padlock "
        << BarButton("系统公共", "锁定按钮", toggle).has_value() << ")\n" << DescribeWindows();
    EXPECT_EQ(Dealings(Book()), dealt) << BookText(Book());

    // Its restore: the panel again, with the screen lock in place of its panes.
    m_x->Click(*restore);
    std::optional<Box> code;
    const bool locked = desktoptest::WaitUntil([&] {
        return !BarButton("资金栏", "还原交易", restore) && !OrderFields() && (code = LockFace()).has_value();
    }, 30s);
    const bool whole = locked && MoveTheTradeWindowOffTheLock(*code);
    KeepScreen(whole ? "trade-lock.png" : "trade-lock-unready.png");
    ASSERT_TRUE(locked) << "the restored panel showed no lock face\n" << DescribeWindows();
    EXPECT_TRUE(whole) << "\"模拟交易\" covers the lock's form\n" << DescribeWindows();
    EXPECT_EQ(Dealings(Book()), dealt) << BookText(Book());

    // The password typed with a three-digit code (the face draws four): "提示" says the code is
    // wrong, the code's field is emptied and the password stays, still behind the lock.
    const auto form = LockFormOf(*code);
    ASSERT_TRUE(form) << "no password and code fields on the lock face";
    TypeInto(form->password, Password);
    TypeInto(form->codeField, "123");
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return LightPixels(form->PasswordText()) > 20 && LightPixels(form->CodeText()) > 20; }, ShowLimit))
        << "the fields do not show what was typed";
    m_x->Click(form->At(177, 105.5));
    const auto told = WaitFor(Titled("提示"), 10s);
    const auto box = told ? Settled(told->xid) : std::nullopt;
    ASSERT_TRUE(box && KeepsKeyboard(*box)) << "解锁 told nothing\n" << DescribeWindows();
    m_x->Tap(XK_Return);
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == box->xid; })) << DescribeWindows();
    // (The code's field may show its caret, a line of light pixels.)
    EXPECT_TRUE(desktoptest::WaitUntil([&] {
        return LightPixels(form->CodeText()) <= std::size_t(form->codeField.Height()) && LightPixels(form->PasswordText()) > 20;
    }, ShowLimit)) << "the code stayed or the password went (code " << LightPixels(form->CodeText()) << ", password "
                   << LightPixels(form->PasswordText()) << ")";
    EXPECT_TRUE(LockFace()) << "a wrong code unlocked\n" << DescribeWindows();

    // "退出", answered 是: trading is left, both cells are hidden, no order changed.
    m_x->Click(form->At(273, 105.5));
    ASSERT_TRUE(AnswerYes("确认")) << "退出 asked nothing\n" << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] {
        return !LockFace() && !OrderFields() && !BarButton("资金栏", "还原交易", restore) && !Find(Titled("模拟交易"));
    }, 30s)) << "a trade cell stayed after 退出\n" << DescribeWindows();
    EXPECT_EQ(Dealings(Book()), dealt) << BookText(Book());
    EXPECT_EQ(RequestsOfType(6021), placed);
    EXPECT_EQ(RequestsOfType(6022), cancelled);
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
    ExpectNoPasswordWritten();
}

TEST_P(TradePanelOnTheDesktop, TheLoginShowsThePanelWhoseNormalPaneBuysOnceWhatTheSimulatorBooks) { BuyFromThePanel(); }

TEST_P(TradePanelOnTheDesktop, TheMinimisedPanelLocksBehindItsBarAndLeavesTradingWithTheBookAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(BuyFromThePanel());
    ASSERT_NO_FATAL_FAILURE(RestAnOrder());
    LockBehindTheMoneyBar();
}

// scripts/demo's pictures of the panel and of its screen lock: combination-panel.png and
// trade-lock.png.
TEST_P(TradePanelOnTheDesktop, Demo)
{
    ASSERT_NO_FATAL_FAILURE(BuyFromThePanel());
    ASSERT_NO_FATAL_FAILURE(RestAnOrder());
    LockBehindTheMoneyBar();
}

INSTANTIATE_TEST_SUITE_P(Desktop, TradePanelOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktoptradepanel
