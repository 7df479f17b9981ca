// Key messages to the search popup, and what the user's pick runs.
#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/app/FrameLog.h"
#include "frame/search/KeyboardSearch.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

using frametest::Handle;
using frametest::InstructParams;
using frametest::RecordingInstructSvc;
using Veko::Interface::SearchAnswerFn;
using Veko::Interface::SearchResult;

class RecordingSearch : public Veko::Kernel::ServiceInterface, public Veko::Interface::SearchUII {
public:
    RecordingSearch() : ServiceInterface(L"Veko.Platform.Service.SearchUIInterface", 1) {}

    HWND anchor;
    MSG* message { nullptr };
    POINT* corner { reinterpret_cast<POINT*>(1) };
    void* user { nullptr };
    SearchAnswerFn answer { nullptr };
    int taken { 1 };

    int OnKeyMessage(HWND window, MSG* msg, POINT* at, void* value, SearchAnswerFn routine) override
    {
        anchor = window;
        message = msg;
        corner = at;
        user = value;
        answer = routine;
        return taken;
    }
    void CloseSearch() override {}
};

TEST(ForwardKeyToSearch, HandsTheKeyToThePopupWithTheFramesAnswerRoutine)
{
    frametest::ServiceStage stage;
    MSG message {};
    EXPECT_EQ(ForwardKeyToSearch(HWND(3u), &message), 0) << "nothing registers the search yet";

    const auto search = stage.Add<RecordingSearch>();
    CZRFrameApp app;
    EXPECT_EQ(ForwardKeyToSearch(HWND(3u), &message), 1);
    EXPECT_EQ(search->anchor, HWND(3u));
    EXPECT_EQ(search->message, &message);
    EXPECT_EQ(search->corner, nullptr);
    EXPECT_EQ(search->user, GetFrameApp());
    EXPECT_EQ(search->answer, &OnSearchResult);
    search->taken = 0;
    EXPECT_EQ(ForwardKeyToSearch(HWND(3u), &message), 0);
}

class SearchPick : public testing::Test {
protected:
    SearchPick()
    {
        focus.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU());
        other.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 60, 0, 50, 50, HWND(), HMENU());
        active->handle = focus.GetSafeHwnd();
        windows->active = active;
        ::SetFocus(other.GetSafeHwnd());
    }
    ~SearchPick() override
    {
        focus.DestroyWindow();
        other.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }

    frametest::ServiceStage stage;
    Handle<RecordingInstructSvc> instructions { stage.Add<RecordingInstructSvc>() };
    Handle<frametest::FakeContentWindowSvc> windows { stage.Add<frametest::FakeContentWindowSvc>() };
    Handle<frametest::HandleWindow> active { new frametest::HandleWindow };
    CWnd focus, other;
};

TEST_F(SearchPick, EachKindRunsItsInstructionWithTheWholePick)
{
    const struct {
        SearchResult pick;
        std::wstring instruction;
    } cases[] = {
        { { { L"Search_Type", L"1" }, { L"Stock", L"(1,cu2406)" } }, L"ChangeStock" },
        { { { L"Search_Type", L"2" } }, L"ChangeStock" },
        { { { L"Search_Type", L"4" }, { L"Identity", L"MACD" } }, L"ChangeTechIndex" },
        { { { L"Search_Type", L"8" }, { L"Function", L"" } }, L"Function" },
        { { { L"Search_Type", L"8" } }, L"Function" },
        { { { L"Search_Type", L"8" }, { L"Function", L"ShowItemInfo" } }, L"ShowItemInfo" },
        { { { L"Search_Type", L"32" }, { L"BlockID", L"B1" } }, L"ChangeBlock" },
    };
    for (const auto& c : cases) {
        instructions->executed.clear();
        OnSearchResult(nullptr, c.pick);
        ASSERT_EQ(instructions->executed.size(), 1u) << c.instruction;
        EXPECT_EQ(instructions->executed[0].name, c.instruction);
        EXPECT_EQ(instructions->executed[0].params, c.pick);
        EXPECT_TRUE(instructions->executed[0].extra.empty());
    }
}

TEST_F(SearchPick, ShortcutsRunTheirInstructionWithTheTextMembersOfParam)
{
    OnSearchResult(nullptr, { { L"Search_Type", L"16" },
                              { L"Instruct", L"ShowPage" },
                              { L"Param", L"{\"A\":\"a\",\"B\":1,\"Source\":\"SearchUI\"}" },
                              { L"Source", L"SearchUI" } });
    OnSearchResult(nullptr, { { L"Search_Type", L"64" }, { L"Instruct", L"Run" }, { L"Param", L"{oops" } });
    OnSearchResult(nullptr, { { L"Search_Type", L"64" }, { L"Instruct", L"Run" }, { L"Param", L"[\"a\"]" } });
    ASSERT_EQ(instructions->executed.size(), 3u);
    EXPECT_EQ(instructions->executed[0].name, L"ShowPage");
    EXPECT_EQ(instructions->executed[0].params, (InstructParams { { L"A", L"a" }, { L"Source", L"Keyboard" } }));
    EXPECT_EQ(instructions->executed[1].params, (InstructParams { { L"Source", L"Keyboard" } })) << "not JSON";
    EXPECT_EQ(instructions->executed[2].params, (InstructParams { { L"Source", L"Keyboard" } })) << "not an object";
}

TEST_F(SearchPick, EveryPickGivesTheFocusBackToTheActiveContentWindow)
{
    for (const SearchResult& pick : { SearchResult { { L"Search_Type", L"3" } }, SearchResult { { L"Code", L"x" } },
                                      SearchResult {}, SearchResult { { L"Search_Type", L"abc" } } }) {
        ::SetFocus(other.GetSafeHwnd());
        OnSearchResult(nullptr, pick);
        EXPECT_EQ(::GetFocus(), focus.GetSafeHwnd());
    }
    EXPECT_TRUE(instructions->executed.empty()) << "none of them runs an instruction";
    OnSearchResult(nullptr, { { L"Search_Type", L"1" } });
    EXPECT_EQ(::GetFocus(), focus.GetSafeHwnd());
}

TEST_F(SearchPick, WithoutAnActiveWindowOrItsHandleTheFocusStays)
{
    active->handle = HWND();
    ::SetFocus(other.GetSafeHwnd());
    OnSearchResult(nullptr, {});
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd());
    windows->active = {};
    OnSearchResult(nullptr, {});
    stage.Remove(windows);
    OnSearchResult(nullptr, {});
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd());
}

TEST_F(SearchPick, WithoutTheInstructionServiceThePickIsLoggedAndTheFocusStillMoves)
{
    frametest::RecordingLoggerMgr log;
    SetFrameLoggerMgr(&log);
    stage.Remove(instructions);
    EXPECT_NO_THROW(OnSearchResult(nullptr, { { L"Search_Type", L"1" } }));
    SetFrameLoggerMgr(nullptr);
    EXPECT_EQ(::GetFocus(), focus.GetSafeHwnd());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, FrameLogWarning);
    EXPECT_EQ(log.lines[0].text, L"键盘精灵|无指令服务|ChangeStock");
}

}  // namespace
