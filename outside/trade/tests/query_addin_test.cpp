// The query add-in's window over the recording engine: made as a child of the record's window
// for the kind-6 "-906_1-@" request, listing the account's positions, listing again when told,
// destroyed by 1003 with its handle; other requests answer 0.
#include <gtest/gtest.h>

#include <cstring>

#include "AddinFakes.h"
#include "QueryAddin.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"
#include "sdk/json/reader.h"

namespace queryaddintest {

namespace hl = platform::headless;
using Veko::Utility::Handle;
using Veko::Interface::VKTFunctionRecord;
using namespace Veko::TradeStandIn;

// For 1001 the window is the parent to be, for 1003 the window to destroy. kind is copied to its
// byte offset with memcpy, which works without a named member and without regard to alignment; the
// caller's name goes into a text field with a fixed number of units.
VKTFunctionRecord Request(std::uint32_t window, std::int32_t command, std::int32_t kind, const wchar_t* name = L"-906_1-@")
{
    VKTFunctionRecord record;
    record.window = window;
    record.command = command;
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + Veko::Interface::VKTRecordSubCommandOffset, &kind, sizeof kind);
    Veko::Interface::WriteRecordText(record, Veko::Interface::VKTRecordCallerOffset, Veko::Interface::VKTRecordCallerUnits, name);
    return record;
}

Json::Value Positions(const wchar_t* text)
{
    Json::Value value;
    Json::Reader().parse(text, value, false);
    return value;
}

// A window without the list control gives no lines, just like an empty list. LB_GETTEXT takes no
// buffer length, so a line and its closing zero must fit into the 256 units.
std::vector<std::wstring> Listed(HWND window)
{
    std::vector<std::wstring> lines;
    const HWND list = ::GetDlgItem(window, QueryListId);
    const LRESULT count = list ? ::SendMessageW(list, LB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t line[256] {};
        ::SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(line));
        lines.emplace_back(line);
    }
    return lines;
}

class QueryAddinTest : public testing::Test {
protected:
    QueryAddinTest()
    {
        engine->SetActiveAccount(addinfakes::AddinAccount());
        parent.CreateEx(0, AfxDefaultWndClass(), L"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, HWND(), HMENU());
    }
    ~QueryAddinTest() override
    {
        // The add-in's windows are closed before the parent, which would otherwise take its
        // children with it. A pop-up made without a parent would not go that way at all, so this
        // call is what ends it.
        addin->CloseWindows();
        parent.DestroyWindow();
        hl::PumpUntilIdle();
    }
    // The record is passed by value, so each call works on its own copy. The answer is the new
    // window's handle for 1001, and 1 or 0 for 1003.
    int Invoke(VKTFunctionRecord record)
    {
        Json::Value result, extra;
        return addin->InvokeFunction(&record, Json::Value(), result, extra);
    }

    // The engine is declared before the add-in, whose initialiser takes it.
    Handle<addinfakes::AddinEngine> engine { new addinfakes::AddinEngine };
    Handle<QueryAddin> addin { new QueryAddin(engine) };
    CWnd parent;
};

TEST_F(QueryAddinTest, TheWindowIsAChildOfTheDialogListingThePositionsAndGoesWith1003)
{
    EXPECT_EQ(addin->GetName(), L"Veko.Platform.Service.VKTAddinQuery");
    // Set before the request, as the window lists what the engine holds when it is made. In the
    // lines, "112" shows as 买 for "0" and 卖 for "1", and "135" is the number before 手.
    engine->SetContractPositions(Positions(LR"([{"63": "au2704C600", "112": "0", "135": "2"}])"));
    const int handle = Invoke(Request(static_cast<std::uint32_t>(parent.GetSafeHwnd()), 1001, 6));
    ASSERT_NE(handle, 0);
    const HWND window(static_cast<std::uint32_t>(handle));
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetParent(window), parent.GetSafeHwnd());
    EXPECT_EQ(Listed(window), (std::vector<std::wstring> { L"持仓 au2704C600 买 2手" }));

    // Told to list again (as a push does), it shows the new position too.
    engine->SetContractPositions(Positions(LR"([{"63": "au2704C600", "112": "0", "135": "2"},
                                                {"63": "au2704C620", "112": "1", "135": "2"}])"));
    ::PostMessageW(window, QueryAddin::RefreshMsg, 0, 0);
    // The message was posted, not sent, so the list changes only once the pump has handled it.
    hl::PumpUntilIdle();
    EXPECT_EQ(Listed(window), (std::vector<std::wstring> { L"持仓 au2704C600 买 2手", L"持仓 au2704C620 卖 2手" }));

    // A handle the add-in does not know gets 0 and must leave the real window standing, which the
    // next request then closes.
    EXPECT_EQ(Invoke(Request(12345, 1003, 0)), 0) << "a window it did not make";
    EXPECT_EQ(Invoke(Request(static_cast<std::uint32_t>(handle), 1003, 0)), 1);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(QueryAddinTest, OtherRequestsAnswerNothing)
{
    const auto dialog = static_cast<std::uint32_t>(parent.GetSafeHwnd());
    // Each of these three differs in one point from the request that is accepted: the kind is 7,
    // the name is another, the command is 1002.
    EXPECT_EQ(Invoke(Request(dialog, 1001, 7)), 0);
    EXPECT_EQ(Invoke(Request(dialog, 1001, 6, L"-705-@")), 0);
    EXPECT_EQ(Invoke(Request(dialog, 1002, 6)), 0);
    Json::Value result, extra;
    // A null record has to be answered with 0 before anything is read from it.
    EXPECT_EQ(addin->InvokeFunction(nullptr, Json::Value(), result, extra), 0);
    // Without a parent the window is a pop-up of its own.
    const int handle = Invoke(Request(0, 1001, 6));
    ASSERT_NE(handle, 0);
    EXPECT_FALSE(::GetParent(HWND(static_cast<std::uint32_t>(handle))));
}

}  // namespace queryaddintest
