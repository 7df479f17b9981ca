// Typed hot-key names: an entry "name=Xvalue" (the name ended at its first blank) turns the
// control's text into the value and tells the parent; entries without "=", other texts,
// over-long names and lists that are no list change nothing; without the trade configuration
// the call raises.
#include <gtest/gtest.h>

#include "../dialogs/dialog_fixture.h"
#include "FakeTheme.h"
#include "TradeStandIn.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace hot_key_test {

namespace {

namespace hl = platform::headless;

// Records the commands its children send.
class CommandHost : public CWnd {
public:
    // Pairs are kept in order of arrival with both words untouched, so a test can compare the
    // control id, the code 5 and the sender. Typed empties the list before it calls the library.
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The edit's own change notices left out.
        if (message == WM_COMMAND && HIWORD(wParam) == 5) commands.emplace_back(wParam, lParam);
        // Recorded or not, the message goes on to the base class, so recording doesn't change how
        // the host behaves.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HotKeyTest : public testing::Test {
protected:
    // Nothing registers a trade configuration here. A test that needs one calls Configure, and the
    // raising test relies on its absence.
    HotKeyTest()
    {
        stage.AddRegistry();
        EXPECT_TRUE(host.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU()));
        EXPECT_TRUE(edit.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, host, HMENU(static_cast<std::uint32_t>(77))));
    }
    // Destroying the host takes the child edit's window with it while both CWnd members still
    // exist.
    ~HotKeyTest() override { host.DestroyWindow(); }
    void Configure(const Json::Value& entries)
    {
        Json::Value document(Json::objectValue);
        document[L"公共参数交易快捷键设置"][L"快捷键详细配置"] = entries;
        // The configuration of an earlier call is taken out first, so a second Configure in one
        // test replaces the entries instead of adding to them. The handle is empty on the first
        // call.
        if (config) stage.registry->UnregisterAPI(config);
        config = Handle(new Veko::TradeStandIn::TradeConfig(document));
        stage.registry->RegisterAPI(config);
    }
    // Runs one hot key from typed text to final text. Unmatched text comes back as it was typed.
    std::wstring Typed(const wchar_t* text)
    {
        edit.SetWindowText(text);
        // Cleared after the text is set, so what is left afterwards comes from the hot-key call.
        host.commands.clear();
        VKUI_OnHotKey(&edit);
        hl::PumpUntilIdle();
        CString now;
        edit.GetWindowText(now);
        return now.GetString();
    }

    using Handle = Veko::Utility::Handle<Veko::TradeStandIn::TradeConfig>;
    uitest::ContainerStage stage;
    Handle config;
    CommandHost host;
    CWnd edit;
};

Json::Value List(std::initializer_list<Json::Value> entries)
{
    Json::Value list(Json::arrayValue);
    for (const Json::Value& e : entries) list.append(e);
    return list;
}

}  // namespace

TEST_F(HotKeyTest, ANamedEntryGivesItsValueAndTellsTheParent)
{
    // "F5 =#买入" has the name F5 and, without the character after the equals sign, the value 买入.
    // The later F5 entry loses to it.
    Configure(List({ L"F6", 12, L"F5 =#买入", L"F5=#卖出", L"F7=X平仓=其他", L"F8=" }));
    EXPECT_EQ(Typed(L"F5"), L"买入") << "the first entry whose name ends at a blank";
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0].first, MAKEWPARAM(77, 5));
    EXPECT_EQ(host.commands[0].second, static_cast<LPARAM>(edit.GetSafeHwnd().value));

    EXPECT_EQ(Typed(L"F7"), L"平仓") << "the value ends at the next =";
    EXPECT_EQ(Typed(L"F8"), L"") << "an empty value";
    // The count was cleared before F8, so this one command shows that an empty value is still
    // reported.
    EXPECT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(Typed(L"F6"), L"F6") << "the entry without = and the number are no names";
    EXPECT_TRUE(host.commands.empty());
}

TEST_F(HotKeyTest, OtherTextsAndEntriesWithoutEqualsChangeNothing)
{
    Configure(List({ L"F6", L"F5 =#买入" }));
    // A typed "F5 " fails because the entry's own name was cut to "F5"; "f5" fails on case.
    for (const wchar_t* text : { L"F6", L"F5 ", L"f5", L"" }) {
        EXPECT_EQ(Typed(text), text);
        EXPECT_TRUE(host.commands.empty()) << "\"" << text << "\"";
    }
}

TEST_F(HotKeyTest, NamesAreReadAtMost259CharactersLong)
{
    // With 300 characters typed, the stored 259-character name no longer equals the text; typing
    // just the first 259 does match.
    const std::wstring long300(300, L'键');
    Configure(List({ (long300 + L"=#长").c_str() }));
    EXPECT_EQ(Typed(long300.c_str()), long300) << "the name was cut to 259";
    EXPECT_EQ(Typed(long300.substr(0, 259).c_str()), L"长");
}

TEST_F(HotKeyTest, ConfigurationsWithoutAListAndMissingControlsChangeNothing)
{
    // A plain string that looks like an entry is still no list, and neither is the empty object
    // below.
    Configure(Json::Value(L"F5=#买入"));
    EXPECT_EQ(Typed(L"F5"), L"F5");
    Configure(Json::Value(Json::objectValue));
    EXPECT_EQ(Typed(L"F5"), L"F5");
    VKUI_OnHotKey(nullptr);
    // A CWnd without a window; the call has to return without touching it.
    CWnd unmade;
    VKUI_OnHotKey(&unmade);
}

TEST_F(HotKeyTest, WithoutTheTradeConfigurationTheCallRaises)
{
    edit.SetWindowText(L"F5");
    EXPECT_THROW(VKUI_OnHotKey(&edit), Veko::Utility::NullHandleException);
}

}  // namespace hot_key_test
