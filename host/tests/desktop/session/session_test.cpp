// A user's session of five minutes on the desktop: scripted clicks and pointer moves over the
// frame's title bar and its menus, the toolbar and its tips, the navigation bar, the page
// cells and their context menus, the status bar's ticker, and the dialogs some of them open.
// After every step no error box shows and nothing is left open; at the end the program still
// answers and exits as asked.
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "terminal_desktop.h"

namespace desktopsession {

using namespace desktopterminal;

class SessionOnTheDesktop : public Terminal {
protected:
    // How long the session runs: five minutes, or the seconds VEKO_DESKTOP_SESSION_SECONDS says.
    static std::chrono::seconds Length()
    {
        const char* text = std::getenv("VEKO_DESKTOP_SESSION_SECONDS");
        const int seconds = text ? std::atoi(text) : 0;
        return std::chrono::seconds(seconds > 0 ? seconds : 300);
    }

    POINT Neutral() const { return POINT { m_frame.rect.left + 990, m_frame.rect.top + 440 }; }

    // The windows the last step left open, other than the frame and tips that close by
    // themselves (menus are typed as menus: one left open takes the next click).
    std::vector<XTopLevel> Leftovers() const
    {
        std::vector<XTopLevel> left;
        for (const XTopLevel& w : Others())
            if (w.type != "_NET_WM_WINDOW_TYPE_TOOLTIP" && w.rect.right - w.rect.left > 16) left.push_back(w);
        return left;
    }

    // Closes what the step opened as a user would: Escape, and Return for a box that wants an
    // answer (a question without 取消 takes no Escape; its default answer may open a dialog).
    // False when something stays open.
    bool Settle()
    {
        m_x->Move(Neutral().x, Neutral().y);
        const unsigned long keys[] = { XK_Escape, XK_Escape, XK_Return, XK_Escape, XK_Return, XK_Escape };
        for (size_t i = 0; i < std::size(keys); ++i) {
            if (Quiet(i == 0 ? 2s : 3s)) return true;
            m_x->Tap(keys[i]);
        }
        return Quiet(3s);
    }

    // Nothing left open for a second on end (a page switch may ask its question a moment later).
    bool Quiet(std::chrono::milliseconds limit)
    {
        auto since = std::chrono::steady_clock::now();
        return desktoptest::WaitUntil([&] {
            if (!Leftovers().empty()) since = std::chrono::steady_clock::now();
            return std::chrono::steady_clock::now() - since >= 1s;
        }, limit);
    }

    // A title's menu opened with a click. A question that came up late in the last step takes
    // the click: it is answered and the title clicked again.
    // A click on a title that shows no menu with nothing else open is clicked again, as a user
    // would, and counted: the session reports how many there were.
    std::optional<XTopLevel> OpenTitleMenu(int title)
    {
        m_x->Click(MenuTitle(title));
        auto shown = WaitTitleMenu(title);
        if (!shown && !Leftovers().empty() && Settle()) {
            m_x->Click(MenuTitle(title));
            shown = WaitTitleMenu(title);
        } else if (!shown && Leftovers().empty()) {
            ++m_unansweredTitleClicks;
            m_unanswered += "  title " + std::to_string(title) + " at " + std::to_string(Elapsed()) + " s, after: " + m_lastSteps + "\n";
            m_x->Click(MenuTitle(title));
            shown = WaitTitleMenu(title);
        }
        return shown ? Settled(shown->xid) : shown;
    }

    int m_unansweredTitleClicks = 0;
    std::string m_unanswered;  // when and after which steps
    std::string m_lastSteps;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();

    long Elapsed() const
    {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - m_start).count());
    }

    // A title's menu opened with a click; the pointer then rests on a few of its rows, which
    // opens their sub-menus.
    bool TourTitleMenu(int title, std::mt19937& random)
    {
        const auto menu = OpenTitleMenu(title);
        if (!menu) return false;
        std::uniform_int_distribution<int> row(menu->rect.top + 4, menu->rect.bottom - 4);
        for (int i = 0; i < 3; ++i) {
            m_x->Move(menu->rect.left + 30, row(random));
            std::this_thread::sleep_for(250ms);
        }
        return true;
    }

    // A title menu's first or last item chosen: these open a dialog or switch a view.
    bool ChooseTitleItem(int title, bool last)
    {
        const auto menu = OpenTitleMenu(title);
        if (!menu) return false;
        m_x->Click(POINT { menu->rect.left + 40, last ? menu->rect.bottom - 10 : menu->rect.top + 12 });
        return true;
    }

    // A page cell's context menu, a walk over its rows (and their sub-menus). A spot whose
    // cell offers no menu (a list's scroll bar) shows none.
    bool TourContextMenu(std::mt19937& random)
    {
        const auto before = Windows();
        std::uniform_int_distribution<int> x(m_frame.rect.left + 420, m_frame.rect.left + 1500);
        std::uniform_int_distribution<int> y(m_frame.rect.top + 80, m_frame.rect.top + 780);
        m_x->Click(POINT { x(random), y(random) }, 3);
        const auto shown = WaitNew(before, 3s);
        if (!shown) return true;
        const auto menu = Settled(shown->xid);
        if (!menu) return true;  // closed at once: a cell without a menu
        std::uniform_int_distribution<int> row(menu->rect.top + 4, menu->rect.bottom - 4);
        for (int i = 0; i < 3; ++i) {
            m_x->Move(menu->rect.left + 30, row(random));
            std::this_thread::sleep_for(250ms);
        }
        return true;
    }

    // The pointer resting on toolbar buttons, one after another (their tips show).
    void HoverToolbar(std::mt19937& random)
    {
        std::uniform_int_distribution<int> button(0, 6);
        for (int i = 0; i < 3; ++i) {
            const POINT at { m_frame.rect.left + 19 + 22 * button(random), m_frame.rect.top + 46 };
            m_x->Move(at.x - 3, at.y);
            m_x->Move(at.x, at.y);
            std::this_thread::sleep_for(700ms);
        }
    }

    // A click on one of the toolbar buttons that change the page: back, forward, the two splits.
    int ClickToolbar(std::mt19937& random)
    {
        std::uniform_int_distribution<int> button(0, 3);
        const int pick = button(random);
        m_x->Click(POINT { m_frame.rect.left + 19 + 22 * pick, m_frame.rect.top + 46 });
        return pick;
    }

    // A click on one of the ticker's items in the status bar (each holds the pointer while it
    // is over it); the next step's click lands where it is aimed.
    int ClickTicker(std::mt19937& random)
    {
        std::uniform_int_distribution<int> x(m_frame.rect.left + 40, m_frame.rect.left + 680);
        const int at = x(random);
        m_x->Click(POINT { at, m_frame.rect.bottom - 12 });
        return at - m_frame.rect.left;
    }

    // A click on one of the navigation bar's first three entries, or on a page cell.
    int ClickBars(std::mt19937& random)
    {
        std::uniform_int_distribution<int> which(0, 3);
        const int pick = which(random);
        if (pick < 3) m_x->Click(POINT { m_frame.rect.left + 22, m_frame.rect.top + 77 + 27 * pick });
        else m_x->Click(Neutral());
        return pick;
    }
};

TEST_P(SessionOnTheDesktop, FiveMinutesOfClicksOverTheBarsAndMenusLeaveTheProgramAnswering)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    std::mt19937 random(20260118u);
    std::vector<std::string> steps;
    const auto trail = [&] {
        std::string text;
        for (size_t i = steps.size() > 40 ? steps.size() - 40 : 0; i < steps.size(); ++i) text += "  " + steps[i] + "\n";
        return "at " + std::to_string(Elapsed()) + " s, last steps:\n" + text + DescribeWindows();
    };
    // The items chosen: 系统 ▸ 新建页面, 行情 ▸ K线走势切换, 工具 ▸ 窗口列表 and 周期管理, 帮助 ▸ 关于.
    const std::pair<int, bool> items[] = { { 0, false }, { 1, true }, { 3, false }, { 3, true }, { 4, true } };
    m_start = std::chrono::steady_clock::now();
    const auto end = m_start + Length();
    std::uniform_int_distribution<int> kind(0, 7), title(0, 4), item(0, static_cast<int>(std::size(items)) - 1);
    while (std::chrono::steady_clock::now() < end) {
        bool done = true;
        switch (kind(random)) {
        case 0: {
            const int t = title(random);
            steps.push_back("tour of title menu " + std::to_string(t));
            done = TourTitleMenu(t, random);
            break;
        }
        case 1: {
            const auto [t, last] = items[item(random)];
            steps.push_back("item of title menu " + std::to_string(t) + (last ? " (last)" : " (first)"));
            done = ChooseTitleItem(t, last);
            break;
        }
        case 2:
            steps.push_back("context menu");
            done = TourContextMenu(random);
            break;
        case 3:
            steps.push_back("toolbar tips");
            HoverToolbar(random);
            break;
        case 4:
            steps.push_back("toolbar button " + std::to_string(ClickToolbar(random)));
            break;
        case 5:
            steps.push_back("ticker click at " + std::to_string(ClickTicker(random)));
            break;
        default:
            steps.push_back("bars click " + std::to_string(ClickBars(random)));
            break;
        }
        ASSERT_TRUE(ProgramRuns()) << trail() << ProgramOutput();
        ASSERT_TRUE(done) << "the step did not show what it opens\n" << trail();
        ASSERT_TRUE(ErrorBoxes().empty()) << trail();
        ASSERT_TRUE(Settle()) << "the step left a window open\n" << trail();
        ASSERT_TRUE(ErrorBoxes().empty()) << trail();
        m_lastSteps.clear();
        for (size_t i = steps.size() > 3 ? steps.size() - 3 : 0; i < steps.size(); ++i) m_lastSteps += steps[i] + "; ";
    }
    RecordProperty("UnansweredTitleClicks", m_unansweredTitleClicks);
    if (m_unansweredTitleClicks > 0)
        std::printf("%d click(s) on a menu title showed no menu; the next click on it did:\n%s", m_unansweredTitleClicks,
                    m_unanswered.c_str());
    // Still answering: the About box opens over the frame and closes, Alt+F4 asks to exit and
    // keypad Enter exits.
    const auto help = OpenTitleMenu(4);
    ASSERT_TRUE(help) << trail();
    const auto before = Windows();
    m_x->Click(POINT { help->rect.left + 40, help->rect.bottom - 10 });
    const auto shown = WaitNew(before);
    ASSERT_TRUE(shown) << trail();
    const auto about = Settled(shown->xid);
    ASSERT_TRUE(about) << trail();
    m_x->Click(POINT { Centre(about->rect).x, about->rect.bottom - 16 });
    EXPECT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == about->xid; })) << trail();
    ASSERT_TRUE(AltF4OnTheFrame()) << trail();
    ASSERT_TRUE(WaitFor(Titled("退出确认"))) << trail();
    m_x->Tap(XK_KP_Enter);
    const auto code = m_program->Wait(30s);
    ASSERT_TRUE(code.has_value()) << trail();
    EXPECT_EQ(*code, 1) << ProgramOutput();
    EXPECT_TRUE(fs::is_empty(Root() / "Dump")) << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Desktop, SessionOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopsession
