// The bar and theme instructions through the frame's provider, with the shell kit's data tree
// and centres and the shared kit's recording instruction, option and user-behaviour services.
#include <gtest/gtest.h>

#include <memory>

#include "FrameFakes.h"
#include "ShellStage.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/options/FrameOptions.h"
#include "sdk/kernel/JPath.h"
#include "support/RecordingServices.h"
#include "ui/FakeTheme.h"

namespace {

using frametest::Handle;
using Veko::Interface::InstructParams;

constexpr const wchar_t* NavigationState = L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus";
constexpr const wchar_t* HorizontalState = L"jpath://KRLT/Veko/Global/ShowToolBarStatus";
constexpr const wchar_t* VerticalState = L"jpath://KRLT/Veko/System/Global/ShowVerticalToolbarStatus";
constexpr const wchar_t* StatusBarState = L"jpath://KRLT/Veko/Global/StateBarStatus";
constexpr const wchar_t* ToolbarLayout = L"jpath://KRLT/Veko/System/Global/CurrentToolbarType";
constexpr const wchar_t* AlwaysShown = L"系统.左侧功能导航栏常在";

// Keeps a theme identity as well as recording it, because SwitchTheme picks its next theme from
// the current one. Without the stored value, repeated switches would all start from the same
// theme.
class RecordingTheme : public uitest::FakeThemeSvc {
public:
    std::wstring current;
    std::vector<std::wstring> activated;

    void SetCurrentTheme(const std::wstring& identity, int) override
    {
        activated.push_back(identity);
        current = identity;
    }
    std::shared_ptr<std::wstring> GetCurrentThemeId() override { return std::make_shared<std::wstring>(current); }
};

// Runs instructions straight on the provider and checks what that leaves behind: further
// instructions started, data tree values, posted messages, options and user-behaviour properties.
// FrameOptions is static state, so it is reset on both sides of each test.
class BarInstructions : public testing::Test {
protected:
    BarInstructions() { FrameOptions::ResetForTesting(); }
    ~BarInstructions() override { FrameOptions::ResetForTesting(); }

    // Goes to the provider directly and not through the instruction service, so the recorded list
    // holds only what the provider itself starts, never the instruction under test.
    void Run(const std::wstring& name, const InstructParams& params = {}) { provider->Execute(name, params, {}); }
    // The bodies posted under the id, in order.
    std::vector<Json::Value> Posted(std::uint32_t msgId) const
    {
        std::vector<Json::Value> bodies;
        // The log is shared by all message ids and operations, so both are matched. A message sent
        // in another way does not count as posted.
        for (const auto& message : stage.kit.normal->log)
            if (message.operation == "Post" && message.msgId == msgId) bodies.push_back(message.payload);
        return bodies;
    }
    static Json::Value State(const wchar_t* state)
    {
        Json::Value body(Json::objectValue);
        body[L"State"] = state;
        return body;
    }
    // "Name FrameCW[/DontRedraw]" of each instruction executed, in order.
    std::vector<std::wstring> Executed() const
    {
        std::vector<std::wstring> calls;
        for (const auto& call : instructions->executed) {
            std::wstring text = call.name;
            // Optional parameters are tested with count first because at() throws for a missing
            // key. A hide with both gives "HideFrameCW ZRToolBar/true"; an instruction with
            // neither is just its name.
            if (call.params.count(L"FrameCW")) text += L" " + call.params.at(L"FrameCW");
            if (call.params.count(L"DontRedraw")) text += L"/" + call.params.at(L"DontRedraw");
            calls.push_back(text);
        }
        return calls;
    }
    // The default is null, so an option never written can be told apart from one written as false.
    Json::Value Option() { return options->tree[L"行情配置"].get(AlwaysShown, Json::Value()); }

    // Declared first, so it exists before the services below are added to it and is destroyed
    // after their handles.
    frametest::ShellStage stage;
    Handle<frametest::RecordingInstructSvc> instructions { stage.Add<frametest::RecordingInstructSvc>() };
    Handle<frametest::RecordingOptionSvc> options { stage.Add<frametest::RecordingOptionSvc>() };
    Handle<frametest::RecordingUserBehavior> behaviour { stage.Add<frametest::RecordingUserBehavior>() };
    Handle<RecordingTheme> themes { stage.Add<RecordingTheme>() };
    Handle<ZRFrameInstruct> provider { new ZRFrameInstruct() };
};

TEST_F(BarInstructions, TheNavigationBarTogglesOnAFreshTreeAndBack)
{
    // An unrelated option in the same group, to show that the toggle changes its own key and does
    // not replace the group.
    options->SetQuoteOption(L"其他", 7);
    Run(L"ShowNavigationBar");
    // In the tree, 0 stands for shown and 16 for hidden. A fresh tree has no value, which counts
    // as shown, so the first toggle hides: state 16, property "0", option false and a "Close"
    // message. The second toggle reverses all four.
    EXPECT_EQ(Executed(), (std::vector<std::wstring> { L"HideFrameCW ZRNavigationBar" }));
    EXPECT_EQ(stage.JPath(NavigationState), Json::Value(16));
    EXPECT_EQ(behaviour->properties[58], L"0");
    EXPECT_EQ(Option(), Json::Value(false));
    EXPECT_EQ(options->tree[L"行情配置"][L"其他"], Json::Value(7)) << "the rest of the tree stays";
    EXPECT_EQ(Posted(10000507), (std::vector<Json::Value> { State(L"Close") }));

    Run(L"ShowNavigationBar");
    EXPECT_EQ(Executed().back(), L"ShowFrameCW ZRNavigationBar");
    EXPECT_EQ(stage.JPath(NavigationState), Json::Value(0));
    EXPECT_EQ(behaviour->properties[58], L"1");
    EXPECT_EQ(Option(), Json::Value(true));
    EXPECT_EQ(Posted(10000507).back(), State(L"Open"));
    // One save for each of the two toggles.
    EXPECT_EQ(options->saves, 2);
}

TEST_F(BarInstructions, AStateOtherThanShownOrHiddenIsLeftAloneWithANullNotice)
{
    struct Case {
        const wchar_t* instruction;
        const wchar_t* address;
        std::uint32_t msgId;
    };
    // Starts as true so that the false expected at the end proves a write. With the option unset,
    // or false already, that check would say less.
    options->SetQuoteOption(AlwaysShown, true);
    for (const Case& c : { Case { L"ShowNavigationBar", NavigationState, 10000507 },
                           Case { L"ShowStateBar", StatusBarState, 10000515 },
                           Case { L"ShowToolBar", VerticalState, 10000511 } }) {
        SCOPED_TRACE(testing::Message() << c.msgId);
        // All cases share one fixture, so what the previous case recorded is dropped before the
        // next is counted.
        instructions->executed.clear();
        stage.kit.normal->log.clear();
        // 5 is neither 0 nor 16. The toggle then starts no instruction and keeps the value, yet
        // still posts one message, whose body is null.
        SetJPathInt(c.address, 5);
        Run(c.instruction);
        EXPECT_TRUE(instructions->executed.empty());
        EXPECT_EQ(stage.JPath(c.address), Json::Value(5));
        ASSERT_EQ(Posted(c.msgId).size(), 1u);
        EXPECT_TRUE(Posted(c.msgId)[0].isNull());
    }
    EXPECT_EQ(Option(), Json::Value(false)) << "the navigation bar's option is written false";
}

TEST_F(BarInstructions, HidingAHiddenNavigationBarPostsANullBody)
{
    // Unlike the toggle, this instruction has one direction. On a bar already at 16 there is
    // nothing to hide, but the message is still posted.
    SetJPathInt(NavigationState, 16);
    Run(L"HideNavigationBar");
    EXPECT_TRUE(instructions->executed.empty());
    ASSERT_EQ(Posted(10000507).size(), 1u);
    EXPECT_TRUE(Posted(10000507)[0].isNull());

    SetJPathInt(NavigationState, 0);
    Run(L"HideNavigationBar");
    EXPECT_EQ(Executed(), (std::vector<std::wstring> { L"HideFrameCW ZRNavigationBar" }));
    EXPECT_EQ(Posted(10000507).back(), State(L"Close"));
    EXPECT_EQ(options->saves, 0) << "only the toggle writes the option";
}

TEST_F(BarInstructions, FoldingFollowsTheCachedOptionAndUnfoldingAlwaysTellsTheFrame)
{
    // Folding reads this cached flag and not the option service's tree. While it is true the bar
    // stays, and nothing is started.
    FrameOptions::Values().navigationBarAlwaysShown = true;
    Run(L"FoldNavigationBar", { { L"X", L"1" } });
    EXPECT_TRUE(instructions->executed.empty());
    FrameOptions::Values().navigationBarAlwaysShown = false;
    Run(L"FoldNavigationBar", { { L"X", L"1" } });
    // Folding does not hide the bar itself: it starts HideNavigationBar through the service and
    // hands its own parameters on unchanged.
    ASSERT_EQ(instructions->Named(L"HideNavigationBar").size(), 1u);
    EXPECT_EQ(instructions->Named(L"HideNavigationBar")[0].params, (InstructParams { { L"X", L"1" } }));

    instructions->executed.clear();
    Run(L"UnFoldNavigationBar");
    EXPECT_TRUE(instructions->executed.empty()) << "a shown bar is not shown again";
    SetJPathInt(NavigationState, 16);
    Run(L"UnFoldNavigationBar", { { L"Y", L"2" } });
    ASSERT_EQ(instructions->Named(L"ShowNavigationBar").size(), 1u);
    Json::Value show(Json::objectValue);
    show[L"Show"] = true;
    // Two unfolds gave two messages, although only the second, with the state at 16, started
    // ShowNavigationBar.
    EXPECT_EQ(Posted(10000558), (std::vector<Json::Value> { show, show }));
}

TEST_F(BarInstructions, SwitchingTheToolbarWithoutALayoutGoesHorizontalThenBack)
{
    Run(L"SwitchToolbar");
    // A missing layout counts as vertical, so the first switch goes to horizontal. The order is
    // part of the check: the old toolbar is hidden with DontRedraw true, then the new one is shown
    // with false.
    EXPECT_EQ(Executed(), (std::vector<std::wstring> { L"HideFrameCW ZRToolBarVertical/true", L"ShowFrameCW ZRToolBar/false" }));
    EXPECT_EQ(stage.JPath(ToolbarLayout), Json::Value(L"Horizontal"));
    // The two toolbars have separate states, and a switch writes both: 0 for the one now shown, 16
    // for the one now hidden.
    EXPECT_EQ(stage.JPath(HorizontalState), Json::Value(0));
    EXPECT_EQ(stage.JPath(VerticalState), Json::Value(16));
    EXPECT_EQ(behaviour->properties[57], L"0");
    EXPECT_EQ(Posted(10000513), (std::vector<Json::Value> { State(L"上") }));

    instructions->executed.clear();
    Run(L"SwitchToolbar");
    EXPECT_EQ(Executed(), (std::vector<std::wstring> { L"HideFrameCW ZRToolBar/true", L"ShowFrameCW ZRToolBarVertical/false" }));
    EXPECT_EQ(stage.JPath(ToolbarLayout), Json::Value(L"Vertical"));
    EXPECT_EQ(behaviour->properties[57], L"1");
    EXPECT_EQ(Posted(10000513).back(), State(L"右"));
}

TEST_F(BarInstructions, SwitchingFromAHiddenHorizontalToolbarShowsItFirst)
{
    SetJPathToolbarHorizontal(ToolbarLayout);
    SetJPathInt(HorizontalState, 16);
    Run(L"SwitchToolbar");
    // The outgoing toolbar was at 16, so ShowToolBar is started ahead of the usual hide and show
    // pair.
    EXPECT_EQ(Executed(), (std::vector<std::wstring> { L"ShowToolBar", L"HideFrameCW ZRToolBar/true",
                                                       L"ShowFrameCW ZRToolBarVertical/false" }));

    // An empty layout text leaves the choice to the caller; without one nothing happens.
    instructions->executed.clear();
    stage.kit.normal->log.clear();
    SetJPathString(ToolbarLayout, L"");
    Run(L"SwitchToolbar");
    EXPECT_TRUE(instructions->executed.empty());
    EXPECT_TRUE(Posted(10000513).empty());
    // CWType names the toolbar to switch away from, so ZRToolBar is the one hidden first.
    Run(L"SwitchToolbar", { { L"CWType", L"ZRToolBar" } });
    EXPECT_EQ(Executed().front(), L"HideFrameCW ZRToolBar/true");
}

TEST_F(BarInstructions, ShowToolBarTogglesTheToolbarOfTheLayoutOnly)
{
    Run(L"ShowToolBar");
    // With no layout stored the toggle picks the vertical toolbar, the same default that
    // SwitchToolbar uses.
    EXPECT_EQ(Executed(), (std::vector<std::wstring> { L"HideFrameCW ZRToolBarVertical" }));
    SetJPathToolbarHorizontal(ToolbarLayout);
    Run(L"ShowToolBar");
    EXPECT_EQ(Executed().back(), L"HideFrameCW ZRToolBar");
    EXPECT_EQ(Posted(10000511).size(), 2u);

    SetJPathString(ToolbarLayout, L"Diagonal");
    Run(L"ShowToolBar");
    // Still the two instructions and two messages of the runs above: a layout that is neither
    // horizontal nor vertical matches no toolbar.
    EXPECT_EQ(instructions->executed.size(), 2u);
    EXPECT_EQ(Posted(10000511).size(), 2u) << "no message for another layout";
}

TEST_F(BarInstructions, TheFunctionTreeAndStatusBarToggleWithTheirMessages)
{
    Run(L"ShowNavFunction");
    Run(L"ShowStateBar");
    Run(L"ShowStateBar");
    // Both start without a state and so count as shown. The function tree is toggled once and ends
    // hidden; the status bar is toggled twice and ends shown again, with "Close" then "Open" under
    // its own message id.
    EXPECT_EQ(Executed(), (std::vector<std::wstring> { L"HideFrameCW NavFunction", L"HideFrameCW ZRStatusBar",
                                                       L"ShowFrameCW ZRStatusBar" }));
    EXPECT_EQ(Posted(10000509), (std::vector<Json::Value> { State(L"Close") }));
    EXPECT_EQ(Posted(10000515), (std::vector<Json::Value> { State(L"Close"), State(L"Open") }));
}

TEST_F(BarInstructions, ThemesSwitchBetweenBlackAndWhite)
{
    themes->current = L"white";
    Run(L"SwitchTheme");
    EXPECT_EQ(themes->current, L"black");
    Run(L"SwitchTheme");
    EXPECT_EQ(themes->current, L"white");
    // Only black leads to white. Any other theme tried here, white or blue, leads to black.
    themes->current = L"blue";
    Run(L"SwitchTheme");
    EXPECT_EQ(themes->current, L"black");

    // An empty identity goes to the theme service unchanged.
    Run(L"ChangeTheme", { { L"Theme", L"" } });
    Run(L"ChangeTheme", { { L"Theme", L"red" } });
    EXPECT_EQ(themes->activated, (std::vector<std::wstring> { L"black", L"white", L"black", L"", L"red" }));
    // Both instructions post one message per change, three from SwitchTheme and two from
    // ChangeTheme, each naming the new theme in "State".
    EXPECT_EQ(Posted(10000519).size(), 5u);
    EXPECT_EQ(Posted(10000519)[3], State(L""));
    EXPECT_EQ(Posted(10000519)[4], State(L"red"));
}

TEST_F(BarInstructions, WithoutTheInstructionServiceOnlyThemesAndUnfoldingAct)
{
    stage.Remove(instructions);
    themes->current = L"black";
    for (const wchar_t* name : { L"ShowNavigationBar", L"HideNavigationBar", L"ShowNavFunction", L"ShowStateBar",
                                 L"ShowToolBar", L"SwitchToolbar", L"FoldNavigationBar", L"UnFoldNavigationBar",
                                 L"SwitchTheme" })
        Run(name);
    // The toggle writes nothing at all without the service: no state, no option and no message.
    // The tree therefore never claims a bar is hidden when no hide could be started.
    EXPECT_EQ(stage.JPath(NavigationState), Json::Value());
    EXPECT_EQ(options->saves, 0);
    EXPECT_TRUE(Posted(10000507).empty());
    // From UnFoldNavigationBar, whose message does not depend on starting an instruction.
    EXPECT_EQ(Posted(10000558).size(), 1u);
    EXPECT_EQ(themes->activated, (std::vector<std::wstring> { L"white" }));
}

}  // namespace
