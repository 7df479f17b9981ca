// The bars' content-window policies over test dialogs of the bars' templates: which bar starts
// shown, what each posts when shown, hidden or moved, which see keys, their data identifiers
// and commands.
#include "DesktopFixture.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/panels/PanelPolicies.h"
#include "platform/afx/afxres.h"
#include "platform/windlg.h"

namespace desktoptest {
namespace {

using TextMap = std::map<std::wstring, std::wstring>;

// A bar dialog as the policies expect one.
class TestBar : public CDialog {
public:
    TestBar() = default;
    explicit TestBar(const TextMap& made) : params(made) {}

    // The wrapper stores itself here, so wrapper and dialog refer to each other. PreDestroy
    // empties it; until then this handle alone would keep the wrapper alive.
    Handle<Veko::Kernel::ContentWindow> wrapperWindow;
    TextMap params;
    // Goes up with every DropMessages call, which the navigation bar and tool bar tests expect
    // exactly once, from PreDestroy.
    int dropped { 0 };
    int keys { 0 };

    void DropMessages() { ++dropped; }
    // A null result means the command is not known here. Only OnGetWidth is answered, so a test
    // can tell whether a wrapper passed the command on.
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap&)
    {
        return command == L"OnGetWidth" ? std::make_shared<std::wstring>(L"42") : std::shared_ptr<std::wstring>();
    }
    // Claims every message it is given. A wrapper that returns false therefore did not ask the
    // dialog, and the count confirms it.
    BOOL PreTranslateMessage(MSG*) override
    {
        ++keys;
        return TRUE;
    }
};

using TitleBar = FrameContentWindow<TitleBarPolicy<TestBar>>;
using ToolBar = FrameContentWindow<ToolBarPolicy<TestBar>>;
using NavigationBar = FrameContentWindow<NavigationBarPolicy<TestBar>>;
using FunctionTree = FrameContentWindow<FunctionTypePolicy<TestBar>>;
using StatusBar = FrameContentWindow<StatusBarPolicy<TestBar>>;

// Sets up what a bar needs before it can be made: a dialog template for each policy and an
// application object whose main window is the fixture's frame. The tests then drive the wrappers
// and compare the posts left in the message centre's log.
class FrameBarWindows : public DesktopTest {
protected:
    FrameBarWindows()
    {
        // The templates are child dialogs without the visible style, so whether a bar starts shown
        // is up to its policy and not to the template.
        for (const UINT id : { TitleBarTemplateId, ToolBarTemplateId, NavigationBarTemplateId, FunctionTreeTemplateId,
                               StatusBarTemplateId })
            AfxGetStaticResources().Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(id),
                                        platform::DialogTemplate(static_cast<WORD>(id), 100, 20, WS_CHILD));
        app.m_pMainWnd = &frame;
    }
    // Runs before the app member is destroyed, so the application goes without pointing at a
    // window that belongs to the base fixture.
    ~FrameBarWindows() override { app.m_pMainWnd = nullptr; }

    // Each post becomes "number body". The expected texts list the JSON keys alphabetically and
    // end in the line break that the body's text carries.
    std::vector<std::string> Posts()
    {
        std::vector<std::string> posts;
        for (const auto& message : stage.kit.normal->log)
            if (message.operation == "Post") posts.push_back(std::to_string(message.msgId) + " " + Text(message.payload));
        return posts;
    }

    CZRFrameApp app;
};

TEST_F(FrameBarWindows, TheTitleBarStartsShownAndTheStatusBarHidden)
{
    const TextMap params { { L"PersistentDataID", L"" }, { L"Style", L"Dark" } };
    Handle<TitleBar> title(new TitleBar(params));
    ASSERT_TRUE(::IsWindow(title->GetHandle())) << "a child template made without a parent";
    EXPECT_TRUE(::IsWindowVisible(title->GetHandle()));
    EXPECT_EQ(title->GetDialog()->params, params) << "the whole map goes to the dialog";
    EXPECT_EQ(title->GetDialog()->wrapperWindow.get(), title.get());
    ASSERT_TRUE(title->DoCommand(L"OnGetWidth", {}));
    EXPECT_EQ(*title->DoCommand(L"OnGetWidth", {}), L"42");
    EXPECT_FALSE(title->DoCommand(L"Other", {}));
    // Breaks the mutual reference between wrapper and dialog. The dialog itself lives on as long
    // as the wrapper does, so it can still be inspected.
    title->PreDestroy({});
    EXPECT_FALSE(title->GetDialog()->wrapperWindow);

    Handle<StatusBar> status(new StatusBar({ { L"PersistentDataID", L"" }, { L"TransientDataID", L"S1" } }));
    EXPECT_FALSE(::IsWindowVisible(status->GetHandle()));
    EXPECT_EQ(status->GetPersistentDataID(0), L"") << "an empty id stays unset";
    EXPECT_EQ(status->GetTransientDataID(0), L"S1");
    status->Show(true);
    EXPECT_TRUE(::IsWindowVisible(status->GetHandle()));
    // Only the latest post matters here, since the title bar shares the same log.
    EXPECT_EQ(Posts().back(), "10000515 {\"State\":\"Show\"}\n");
    EXPECT_FALSE(status->DoCommand(L"SaveParam", {}));
    status->PreDestroy({});

    // The window handle is copied first, because the wrapper can no longer be asked once its last
    // handle is dropped.
    const HWND window = status->GetHandle();
    status = {};
    EXPECT_FALSE(::IsWindow(window)) << "the bar goes with its wrapper";
}

TEST_F(FrameBarWindows, TheNavigationBarTellsItsRectangleAndSeesNoKeys)
{
    Handle<NavigationBar> bar(new NavigationBar(TextMap { { L"PersistentDataID", L"N1" } }));
    EXPECT_EQ(bar->GetPersistentDataID(0), L"") << "it ignores the map";
    bar->Show(true);
    EXPECT_TRUE(Posts().empty()) << "showing posts nothing";
    // Move takes a position and a size while the post carries edges: right is 0 + 200 and bottom
    // is 30 + 500 = 530. Hiding posts a right edge of 0 alone.
    bar->Move(0, 30, 200, 500);
    bar->Show(false);
    EXPECT_FALSE(::IsWindowVisible(bar->GetHandle()));
    EXPECT_EQ(Posts(), (std::vector<std::string> { "10000557 {\"bottom\":530,\"left\":0,\"right\":200,\"top\":30}\n",
                                                   "10000557 {\"right\":0}\n" }));
    MSG key {};
    key.message = WM_KEYDOWN;
    EXPECT_FALSE(bar->PreTranslateMessage(&key));
    EXPECT_EQ(bar->GetDialog()->keys, 0);
    // NewParam gives a pointer to an empty string, which differs from the null pointer of an
    // unanswered command.
    ASSERT_TRUE(bar->DoCommand(L"NewParam", {}));
    EXPECT_TRUE(bar->DoCommand(L"NewParam", {})->empty());
    bar->PreDestroy({});
    EXPECT_EQ(bar->GetDialog()->dropped, 1);
}

TEST_F(FrameBarWindows, AHiddenFunctionTreeAnswersNoKeysAndTheToolBarPostsItsState)
{
    Handle<FunctionTree> tree(new FunctionTree(TextMap { { L"PersistentDataID", L"F1" } }));
    EXPECT_EQ(tree->GetPersistentDataID(0), L"") << "the provider sets it";
    MSG key {};
    key.message = WM_KEYDOWN;
    // While shown, the tree passes the key to its dialog, which claims it. Once hidden, it returns
    // false without asking, so the dialog's count stays at 1.
    tree->Show(true);
    EXPECT_TRUE(tree->PreTranslateMessage(&key));
    tree->Show(false);
    EXPECT_FALSE(tree->PreTranslateMessage(&key));
    EXPECT_EQ(tree->GetDialog()->keys, 1);
    // The tree posts nothing when shown or hidden, so the list compared below holds the tool bar's
    // two posts and no others.
    EXPECT_TRUE(Posts().empty());

    Handle<ToolBar> tools(new ToolBar(TextMap { { L"PersistentDataID", L"T1" } }));
    EXPECT_EQ(tools->GetPersistentDataID(0), L"T1");
    tools->Show(true);
    tools->Show(false);
    EXPECT_EQ(Posts(), (std::vector<std::string> { "10000562 {\"State\":\"Show\"}\n", "10000562 {\"State\":\"Hide\"}\n" }));
    EXPECT_FALSE(tools->DoCommand(L"SaveParam", {}));
    tools->PreDestroy({});
    EXPECT_EQ(tools->GetDialog()->dropped, 1);
    EXPECT_FALSE(tools->GetDialog()->wrapperWindow);
}

}  // namespace
}  // namespace desktoptest
