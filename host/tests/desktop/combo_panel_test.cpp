// The combination panel under a user's mouse and keys: 行情 ▸ 组合面板 shows it beside the page with
// its layout list, "浮动" and the close box; a layout chosen from the opened list loads; "浮动"
// floats it into a window of its own that its title drags, "停靠" docks it again; Escape in a
// pane closes nothing; the close box hides it.
#include <X11/keysym.h>

#include <algorithm>

#include "terminal_desktop.h"

namespace desktopcombopanel {

using namespace desktopterminal;

class ComboPanelOnTheDesktop : public Terminal {
protected:
    // 行情's item "组合面板", pixels under its menu's top: the item after "报价牌".
    static constexpr int ComboPanelItem = 216;
    // The panel's title strip and controls at 96 DPI: the list 2 from the left edge, the close
    // box the strip's last 30 pixels, "浮动" the 40 before 5 more.
    static constexpr int TitleHeight = 25;

    // The part of `area` on the screen, whose pixels can be read.
    RECT OnScreen(const RECT& area) const
    {
        const SIZE screen = m_x->ScreenSize();
        return RECT { std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, screen.cx),
                      std::min<LONG>(area.bottom, screen.cy) };
    }

    // The layout list's field within `area`, told by its background colour; empty when it does
    // not show there.
    RECT ListField(const RECT& shown) const
    {
        const RECT area = OnScreen(shown);
        const std::uint32_t ground = ThemeColour("行情侧边栏功能选择框背景正常颜色");
        const std::vector<std::uint32_t> pixels = m_x->Pixels(area);
        const int width = area.right - area.left;
        RECT found { INT_MAX, INT_MAX, INT_MIN, INT_MIN };
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if ((pixels[i] & 0xFFFFFF) != ground) continue;
            const int x = area.left + static_cast<int>(i) % width, y = area.top + static_cast<int>(i) / width;
            found = RECT { std::min<LONG>(found.left, x), std::min<LONG>(found.top, y), std::max<LONG>(found.right, x + 1),
                           std::max<LONG>(found.bottom, y + 1) };
        }
        return found.right - found.left >= 40 ? found : RECT {};
    }

    // The panel's title strip, from its list's field; `width` the panel's.
    struct Title {
        RECT strip {};
        POINT list() const { return { strip.left + 30, strip.top + 12 }; }
        POINT floatButton() const { return { strip.right - 55, strip.top + 12 }; }
        POINT closeBox() const { return { strip.right - 15, strip.top + 12 }; }
        POINT blank() const { return { (strip.left + strip.right) / 2 - 40, strip.top + 12 }; }
    };
    std::optional<Title> WaitTitle(const RECT& area, int width)
    {
        RECT field {};
        if (!desktoptest::WaitUntil([&] { return !Empty(field = ListField(area)); }, 30s)) return std::nullopt;
        Title title;
        // Within the area: the screen's pixels end at its edge.
        title.strip = RECT { field.left - 2, field.top, std::min<LONG>(OnScreen(area).right, field.left - 2 + width),
                             field.top + TitleHeight };
        return title;
    }

    // Candle pixels of the K-line chart in an area.
    std::size_t Candles(const RECT& area) const
    {
        const std::uint32_t up = ThemeColour("K线主图阳线颜色"), down = ThemeColour("K线主图阴线颜色");
        std::size_t count = 0;
        for (const std::uint32_t p : m_x->Pixels(area)) count += (p & 0xFFFFFF) == up || (p & 0xFFFFFF) == down;
        return count;
    }
};

TEST_P(ComboPanelOnTheDesktop, TheMarketMenuShowsThePanelWhichFloatsDocksAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    const int width = 420;
    const RECT column = Frame(m_frame.rect.right - m_frame.rect.left - width - 20, 40, m_frame.rect.right - m_frame.rect.left,
                              m_frame.rect.bottom - m_frame.rect.top - 30);
    EXPECT_TRUE(Empty(ListField(column))) << "the panel is hidden at the start";

    ASSERT_TRUE(ChooseFromTitleMenu(1, ComboPanelItem)) << DescribeWindows();
    auto title = WaitTitle(column, width + 1);
    ASSERT_TRUE(title) << "the panel shows no layout list\n" << DescribeWindows();
    const RECT panel { title->strip.left, title->strip.top, title->strip.right, column.bottom };
    const int middle = (panel.top + panel.bottom) / 2;
    const RECT upper { panel.left, panel.top + TitleHeight, panel.right, middle - 40 };
    const RECT lower { panel.left, middle + 40, panel.right, panel.bottom };
    // The first layout: the k-line above the time-sharing chart.
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return Candles(upper) > 500; }, 60s)) << Candles(upper) << " candle pixels";
    EXPECT_LT(Candles(lower), 100u);
    EXPECT_GT(Marks(RECT { title->floatButton().x - 15, panel.top + 4, title->floatButton().x + 15, panel.top + 20 }), 10u)
        << "浮动 is drawn";

    // The list opened, its second line: the report above the k-line.
    const auto before = Windows();
    m_x->Click(title->list());
    const auto dropped = WaitNew(before);
    ASSERT_TRUE(dropped) << "the list does not open\n" << DescribeWindows();
    const auto list = Settled(dropped->xid);
    ASSERT_TRUE(list);
    m_x->Click(POINT { list->rect.left + 20, list->rect.top + 18 + 9 });
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == list->xid; }));
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Candles(lower) > 500 && Candles(upper) < 100; }, 60s))
        << Candles(upper) << " above, " << Candles(lower) << " below";
    WaitStill(panel, 10s);
    KeepScreen("combo-panel.png");

    // Escape in a pane closes nothing.
    m_x->Click(POINT { (panel.left + panel.right) / 2, (lower.top + lower.bottom) / 2 });
    m_x->Tap(XK_Escape);
    EXPECT_FALSE(desktoptest::WaitUntil([&] { return Empty(ListField(column)); }, 2s)) << "Escape hid the panel";
    EXPECT_TRUE(ProgramRuns());

    // 浮动: a window of its own, dragged by the panel's title.
    const auto docked = Windows();
    m_x->Click(title->floatButton());
    const auto floating = WaitNew(docked, 20s);
    ASSERT_TRUE(floating) << "浮动 makes no window\n" << DescribeWindows();
    const auto placed = Settled(floating->xid);
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->rect.right - placed->rect.left, width, 40) << DescribeWindows();
    const auto floatingTitle = WaitTitle(placed->rect, width + 1);
    ASSERT_TRUE(floatingTitle) << "the floating window shows no panel\n" << DescribeWindows();

    m_x->Drag(floatingTitle->blank(), -300, 60);
    const bool moved = desktoptest::WaitUntil([&] {
        const auto now = Find([&](const XTopLevel& w) { return w.xid == placed->xid; });
        return now && std::abs((now->rect.left - placed->rect.left) + 300) <= 8 && std::abs((now->rect.top - placed->rect.top) - 60) <= 8;
    }, ShowLimit);
    EXPECT_TRUE(moved) << "the title does not drag the floating window\n" << DescribeWindows();
    const auto dragged = Settled(placed->xid);
    ASSERT_TRUE(dragged);
    const auto draggedTitle = WaitTitle(dragged->rect, width + 1);
    ASSERT_TRUE(draggedTitle);

    // 停靠: back in the frame's cell.
    m_x->Click(draggedTitle->floatButton());
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == placed->xid; }, 20s)) << DescribeWindows();
    title = WaitTitle(column, width + 1);
    ASSERT_TRUE(title) << "the panel is not docked again\n" << DescribeWindows();

    // The close box hides it.
    m_x->Click(title->closeBox());
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Empty(ListField(column)); }, ShowLimit)) << "the close box leaves it shown";
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktop, ComboPanelOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopcombopanel
