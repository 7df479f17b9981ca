// The combination trade panel under the page, by real X input only: the typed trade login shows
// "组合下单面板" with its two order panels, and a buy from its "传统下单" pane, asked and answered,
// is the one order and the one fill of the simulator's book.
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

    void BuyFromThePanel();
};

void TradePanelOnTheDesktop::BuyFromThePanel()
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
    std::optional<std::pair<Box, Box>> fields;
    const bool shown = desktoptest::WaitUntil([&] { return (fields = OrderFields()).has_value(); }, 60s);
    KeepScreen(shown ? "combination-panel.png" : "combination-panel-unready.png");
    ASSERT_TRUE(shown) << "the login showed no 传统下单 pane under the page\n" << DescribeWindows();
    EXPECT_TRUE(Book()[L"orders"].empty()) << "an order before the buy";

    // The upper limit typed as the price (a buy there fills at once), 买, 是.
    const auto [price, lots] = *fields;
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

TEST_P(TradePanelOnTheDesktop, TheLoginShowsThePanelWhoseNormalPaneBuysOnceWhatTheSimulatorBooks) { BuyFromThePanel(); }

// scripts/demo's picture of the panel: combination-panel.png.
TEST_P(TradePanelOnTheDesktop, Demo) { BuyFromThePanel(); }

INSTANTIATE_TEST_SUITE_P(Desktop, TradePanelOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktoptradepanel
