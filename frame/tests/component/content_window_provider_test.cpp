// The frame's content-window provider: exact type names, the maker table the window classes
// fill, the main desktop and the listed types.
#include <gtest/gtest.h>

#include "ComponentStage.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/component/ZRFrameCW.h"
#include "sdk/window/ContentWindow.h"

namespace {

using frametest::Handle;
using Veko::Interface::ContentWindowParams;

// Keeps the parameters it was made with and counts the data-id calls.
class MadeWindow : public Veko::Kernel::ContentWindow {
public:
    // The window names itself "SelfTyped", so a test can tell whether the provider wrote its own
    // type over it or left it alone.
    explicit MadeWindow(const ContentWindowParams& params) : params(params) { SetType(L"SelfTyped"); }
    ContentWindowParams params;
    int persistentSet { 0 };
    int transientSet { 0 };
    // Counts the call and still passes the id on, so GetPersistentDataID gives the real value; the
    // transient setter works the same way.
    void SetPersistentDataID(std::wstring id) override
    {
        ++persistentSet;
        ContentWindow::SetPersistentDataID(std::move(id));
    }
    void SetTransientDataID(std::wstring id) override
    {
        ++transientSet;
        ContentWindow::SetTransientDataID(std::move(id));
    }
};

// Has the signature the maker table asks for. It returns a bare new object, which the provider
// hands on inside a handle.
Veko::Kernel::ContentWindow* MakeWindow(const ContentWindowParams& params) { return new MadeWindow(params); }

// Every frame type gets the same recording maker, so a difference between types comes from the
// provider. Makers and main desktop outlive a test, so both are set up and taken back here.
class FrameContentWindows : public testing::Test {
protected:
    FrameContentWindows()
    {
        for (const wchar_t* type : FrameWindowTypes) EXPECT_TRUE(RegisterFrameWindowMaker(type, &MakeWindow));
        // The first desktop made becomes the main one, so a desktop left by another test would
        // spoil that rule.
        GetFrameApp()->m_mainDesktop = {};
    }
    ~FrameContentWindows() override
    {
        // Registering a null maker takes the type's entry out.
        for (const wchar_t* type : FrameWindowTypes) RegisterFrameWindowMaker(type, nullptr);
        GetFrameApp()->m_mainDesktop = {};
    }
    Handle<Veko::Interface::ContentWindowI> Create(const wchar_t* type, ContentWindowParams params = {})
    {
        return provider->CreateContentWindow(type, params);
    }
    // Gives null when there is no window or when it is not one of this test's own.
    static MadeWindow* Made(const Handle<Veko::Interface::ContentWindowI>& window)
    {
        return dynamic_cast<MadeWindow*>(window.get());
    }

    frametest::ComponentStage stage;
    Handle<ZRFrameCW> provider { new ZRFrameCW() };
};

TEST_F(FrameContentWindows, TypesAreComparedExactly)
{
    // Wrong case, a trailing space and a foreign name must each give no window; nothing is trimmed
    // or folded.
    EXPECT_FALSE(Create(L"zrtitlebar"));
    EXPECT_FALSE(Create(L"ZRTitleBar "));
    EXPECT_FALSE(Create(L"Quote"));
    // The table takes makers only for the frame's own types, so a foreign name is refused at
    // registration too.
    EXPECT_FALSE(RegisterFrameWindowMaker(L"Quote", &MakeWindow));
    for (const wchar_t* type : { L"ZRTitleBar", L"ZRToolBar", L"ZRToolBarVertical", L"ZRNavigationBar", L"ZRDesktop",
                                 L"ZRStatusBar", L"ZRBlockTree" }) {
        const auto window = Create(type, { { L"Key", L"1" } });
        ASSERT_TRUE(window) << platform::WideToUtf8(type);
        // The provider has replaced "SelfTyped" with the requested type, and the parameters
        // reached the maker unchanged.
        EXPECT_EQ(window->GetType(), type);
        EXPECT_EQ(Made(window)->params, (ContentWindowParams { { L"Key", L"1" } }));
    }
}

TEST_F(FrameContentWindows, ATypeWithoutItsMakerGivesNoWindow)
{
    // The name is still a known type, but without a maker the result is an empty handle and the
    // other types keep working.
    RegisterFrameWindowMaker(L"ZRStatusBar", nullptr);
    EXPECT_FALSE(Create(L"ZRStatusBar"));
    EXPECT_TRUE(Create(L"ZRToolBar"));
}

TEST_F(FrameContentWindows, TheFirstDesktopIsTheMainDesktop)
{
    const auto first = Create(L"ZRDesktop");
    // The second desktop is made while the first is still held, and it must not take the first
    // one's place.
    const auto second = Create(L"ZRDesktop");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(GetFrameApp()->m_mainDesktop.get(), first.get());
    Create(L"ZRToolBar");
    EXPECT_EQ(GetFrameApp()->m_mainDesktop.get(), first.get());
}

// This type is treated differently: the maker gets no parameters, the ids are applied afterwards
// through the setters, and the window keeps the type it gave itself.
TEST_F(FrameContentWindows, TheFunctionTreeTakesOnlyItsDataIds)
{
    // An empty id counts as no id, so its setter is not called, and the other parameter is
    // dropped.
    const auto empty = Create(L"NavFunction", { { L"PersistentDataID", L"" }, { L"Key", L"1" } });
    ASSERT_TRUE(empty);
    EXPECT_EQ(Made(empty)->persistentSet, 0);
    EXPECT_EQ(Made(empty)->transientSet, 0);
    EXPECT_TRUE(Made(empty)->params.empty());
    EXPECT_EQ(empty->GetType(), L"SelfTyped");

    const auto given = Create(L"NavFunction", { { L"PersistentDataID", L"P1" }, { L"TransientDataID", L"T1" } });
    EXPECT_EQ(Made(given)->persistentSet, 1);
    EXPECT_EQ(Made(given)->transientSet, 1);
    EXPECT_EQ(given->GetPersistentDataID(0), L"P1");
}

TEST_F(FrameContentWindows, SixTypesAreListedAnewEachTime)
{
    const auto types = provider->GetContentWindowTypes();
    // The count is exact, so a newly listed type has to be entered here as well.
    ASSERT_EQ(types->size(), 6u);
    const std::map<std::wstring, std::wstring> blockTree { { L"Type", L"ZRBlockTree" }, { L"Name", L"板块树" },
                                                           { L"Public", L"true" }, { L"MenuName", L"板块树" } };
    EXPECT_EQ(types->back(), blockTree);
    EXPECT_EQ((*types)[3].at(L"Type"), L"ZRDesktop");
    EXPECT_EQ((*types)[3].at(L"Name"), L"框架桌面");
    // The vertical toolbar and the function tree can be created by name but are left out of the
    // list.
    for (const auto& record : *types) {
        EXPECT_NE(record.at(L"Type"), L"ZRToolBarVertical");
        EXPECT_NE(record.at(L"Type"), L"NavFunction");
        EXPECT_EQ(record.at(L"MenuName"), record.at(L"Name"));
    }
    // types is still held, so its address cannot be reused, and a different pointer proves a new
    // list was built.
    EXPECT_NE(provider->GetContentWindowTypes().get(), types.get());
}

}  // namespace
