// The "CEFWeb" content window made by the tools' provider, placed by a page as the frame places
// it, over a headless browser: its addresses, its menu rows, its "返回" button and its pop-up form.
#include <filesystem>

#include "../../../sdk/tests/ui/FakeTheme.h"
#include "BrowserStage.h"
#include "platform/image.h"
#include "platform/winmenu.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonConvert.h"
#include "tools/browser/DlgCEFWeb.h"
#include "tools/browser/WCEFWeb.h"
#include "tools/shell/ZRToolsCW.h"

namespace browsertest {
namespace {

using zrtools::CDlgCEFWeb;
using zrtools::CWCEFWeb;

class BrowserWindow : public BrowserStage {
protected:
    // A window of `type` over the data, made, placed and sent "NewParam" as a page does.
    Handle<Veko::Interface::ContentWindowI> Open(const std::wstring& type, const std::wstring& data,
                                                 Veko::Interface::ContentWindowParams params = {})
    {
        const std::wstring id = L"unit-" + std::to_wstring(++m_units);
        container->RegisterService(id, Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(ParseJsonText(data))));
        // The caller's parameters may add an address or "IsPopUp", but the data unit's id is set
        // here, under a new number for each window, so windows in one test do not share data.
        params[L"PersistentDataID"] = id;
        auto window = m_provider->CreateContentWindow(type, params);
        if (!window) return window;
        window->SetType(type);
        window->SetParent(m_parent.GetSafeHwnd());
        window->Move(0, 0, 600, 400);
        window->Show(true);
        window->DoCommand(L"NewParam", {});
        platform::headless::PumpUntilIdle();
        return window;
    }
    static CDlgCEFWeb& DialogOf(const Handle<Veko::Interface::ContentWindowI>& window)
    {
        return *dynamic_cast<CWCEFWeb&>(*window).Dialog();
    }
    static std::vector<std::wstring> Loads(const Handle<Veko::Interface::ContentWindowI>& window)
    {
        std::vector<std::wstring> loads;
        const HWND view = DialogOf(window).Browser().View();
        for (const std::wstring& call : web::testing::CallsOf(view))
            if (call.rfind(L"LoadUrl ", 0) == 0) loads.push_back(call.substr(8));
        return loads;
    }
    static void ChangeUrl(const Handle<Veko::Interface::ContentWindowI>& window, const Json::Value& url)
    {
        Json::Value input(Json::objectValue);
        input[L"Function"] = L"ChangeURL";
        // A null value leaves "URL" out of the call. Any other value keeps its JSON type, so a
        // test can send a number where text is expected.
        if (!url.isNull()) input[L"URL"] = url;
        dynamic_cast<Veko::Interface::Do2I&>(*window).Do(input);
    }

    Handle<zrtools::ZRToolsCW> m_provider { new zrtools::ZRToolsCW() };
    int m_units { 0 };
};

TEST_F(BrowserWindow, ARelativeAddressOpensUnderTheProgramFolderAndOneAddressLoadsOnce)
{
    Veko::Interface::ContentWindowParams params { { L"URL", L"./help/x.html" } };
    const auto window = Open(L"CEFWeb", L"{}", params);
    ASSERT_TRUE(window);
    const HWND view = DialogOf(window).Browser().View();
    ASSERT_TRUE(view) << "the browser is made at the first address";
    EXPECT_EQ(::GetParent(view), window->GetHandle());
    const std::wstring local = L"file://" + (root.Root() / "bin" / "help" / "x.html").wstring();
    EXPECT_EQ(Loads(window), (std::vector<std::wstring> { local }));

    // The frame's second "NewParam" and a "ChangeURL" to the shown address load nothing more.
    window->DoCommand(L"NewParam", {});
    platform::headless::PumpUntilIdle();
    // The relative address is resolved before it is compared with the page shown, so it counts as
    // the same address and is not loaded again.
    ChangeUrl(window, Json::Value(L"./help/x.html"));
    EXPECT_EQ(Loads(window).size(), 1u);

    ChangeUrl(window, Json::Value(L"http://127.0.0.1:8123/web/index.html"));
    ChangeUrl(window, Json::Value(5));  // no text: about:blank
    EXPECT_EQ(Loads(window), (std::vector<std::wstring> { local, L"http://127.0.0.1:8123/web/index.html", L"about:blank" }));
    EXPECT_EQ(DialogOf(window).Browser().View(), view) << "one browser for the window's life";
    // The unit holds the address that came in with the parameters, still in its relative form; the
    // two later ChangeURL pages have not replaced it.
    EXPECT_EQ(window->GetPersistentDataUnit(0)->GetData()[L"URL"].asString(), L"./help/x.html") << "nothing stored";

    // The browser keeps filling the dialog.
    window->Move(0, 0, 500, 300);
    platform::headless::PumpUntilIdle();
    RECT r;
    ::GetWindowRect(view, &r);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 300);
}

TEST_F(BrowserWindow, EachTypeOpensItsOwnMember)
{
    // Written before a window is opened, since the provider takes the news address from this file
    // and puts it into the empty data of a "CEFWebNews" window.
    root.Write("Cfg/Tools.json", R"({"NewsPageURL": "http://127.0.0.1:8123/web/news/"})");
    struct Case {
        const wchar_t* type;
        const wchar_t* data;
        const wchar_t* opened;
    };
    // The news types read "URLNews" and the others "URL". A number under "URL", or an address
    // under the member of the other kind, opens nothing, and nullptr marks those cases.
    const Case cases[] = {
        { L"CEFWebNews", L"{}", L"http://127.0.0.1:8123/web/news/" },  // written by the provider
        { L"VekoWebNews", LR"({"URLNews": "http://127.0.0.1:8123/web/news/index.html"})",
          L"http://127.0.0.1:8123/web/news/index.html" },
        { L"VekoWeb", LR"({"URL": "http://127.0.0.1:8123/web/index.html"})", L"http://127.0.0.1:8123/web/index.html" },
        { L"CEFWeb", LR"({"URL": 7})", nullptr },
        { L"CEFWeb", LR"({"URLNews": "http://127.0.0.1:8123/web/news/"})", nullptr },
    };
    for (const Case& c : cases) {
        const auto window = Open(c.type, c.data);
        ASSERT_TRUE(window) << c.type;
        if (!c.opened) {
            EXPECT_FALSE(DialogOf(window).Browser().View()) << c.type << " " << c.data;
            continue;
        }
        EXPECT_EQ(Loads(window), (std::vector<std::wstring> { c.opened })) << c.type;
    }
}

TEST_F(BrowserWindow, TheMenuRowsFollowThoseBeforeAndRunThePagesCommands)
{
    const auto window = Open(L"CEFWeb", LR"({"URL": "http://127.0.0.1:8123/web/index.html"})");
    EXPECT_FALSE(window->BuildMenu(HMENU(), 100, 0, 0, {}));
    HMENU menu = ::CreatePopupMenu();
    // Two rows stand before this window's own, so its rows start at index 2 and its command ids at
    // 100 + 2 = 102. The separator takes a place in the menu but no row: 2 + 4 = 6 rows, against 1
    // + 4 = 5 menu items.
    const Veko::Interface::ContentWindowI::MenuRows before { { { L"Identity", L"a" } }, { { L"Identity", L"b" } } };
    const auto rows = window->BuildMenu(menu, 100, 0, 0, before);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 6u);
    const wchar_t* identities[] = { L"刷新", L"向前", L"后退", L"重新载入" };
    ASSERT_EQ(::GetMenuItemCount(menu), 5) << "a separator and four items";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((*rows)[static_cast<std::size_t>(i + 2)].at(L"Identity"), identities[i]);
        // Position 0 is the separator, so item i is at i + 1: "刷新" is at 1 with id 102, and "重新载入"
        // is at 4 with id 105.
        EXPECT_EQ(::GetMenuItemID(menu, i + 1), static_cast<UINT>(102 + i));
        wchar_t text[16] {};
        ::GetMenuStringW(menu, static_cast<UINT>(i + 1), text, 16, MF_BYPOSITION);
        EXPECT_STREQ(text, identities[i]);
    }
    ::DestroyMenu(menu);

    const HWND view = DialogOf(window).Browser().View();
    // Drops the page's first load from the record, so what remains is caused by the menu commands.
    web::testing::ClearCalls(view);
    // The window reports the first three commands as handled and returns 0 for "重新载入", which also
    // leaves no call in the record.
    for (const wchar_t* identity : identities) EXPECT_EQ(window->OnMenuCommand({ { L"Identity", identity } }, 0) != 0, identity != identities[3]);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(web::testing::CallsOf(view), (std::vector<std::wstring> { L"Reload", L"GoForward", L"GoBack" }));
}

TEST_F(BrowserWindow, TheBackButtonSitsAtTheTopRightAndPutsBackTheWindowBefore)
{
    const auto theme = Add<uitest::FakeThemeSvc>();
    const auto skins = root.Root() / "skins";
    std::filesystem::create_directories(skins);
    theme->skinPath = skins.wstring() + L"/";
    theme->skins[L"框架图片资源"][L"返回"] = L"back.png";
    // The button comes out 30 by 20 from a strip of 90 by 20: a third of the width and the full
    // height. The file must be on disk before the window is opened.
    platform::PixelBuffer strip = platform::PixelBuffer::Transparent(90, 20);
    for (auto& pixel : strip.pixels) pixel = 0xFF3366CC;
    ASSERT_TRUE(platform::SaveImageFile(strip, platform::ImageFormat::Png, (skins / "back.png").string()));

    const auto window = Open(L"CEFWeb", LR"({"URL": "http://127.0.0.1:8123/web/index.html", "ShowCloseBtn": true})");
    CDlgCEFWeb& dialog = DialogOf(window);
    ASSERT_TRUE(dialog.CloseButton().IsWindowVisible());
    auto placed = [&] {
        CRect button;
        dialog.CloseButton().GetWindowRect(&button);
        dialog.ScreenToClient(&button);
        return button;
    };
    // The button ends 30 pixels short of the right edge and is 30 wide: 600 - 30 - 30 = 540 to
    // 570, between 2 and 22 from the top. At a width of 400 it moves to 340 to 370.
    EXPECT_EQ(placed(), CRect(600 - 30 - 30, 2, 600 - 30, 22));
    window->Move(0, 0, 400, 300);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(placed(), CRect(400 - 30 - 30, 2, 400 - 30, 22)) << "placed again at each size";

    // This is the message a button sends to its parent when clicked, with the id in the low word
    // and BN_CLICKED in the high word.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgCEFWeb::CloseButtonId, BN_CLICKED),
                       LPARAM(dialog.CloseButton().GetSafeHwnd().value));
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"UndoCW");

    const auto plain = Open(L"CEFWeb", LR"({"URL": "http://127.0.0.1:8123/web/index.html", "ShowCloseBtn": "true"})");
    EXPECT_FALSE(DialogOf(plain).CloseButton().IsWindowVisible()) << "only a true boolean shows it";
}

TEST_F(BrowserWindow, AnyIsPopUpMakesACaptionedPopUpAndNoDataMeansNoPage)
{
    // The value is "0" and still makes a pop-up: the presence of the parameter counts, not what it
    // says.
    const auto popup = Open(L"CEFWeb", L"{}", { { L"IsPopUp", L"0" } });
    const LONG style = ::GetWindowLongW(popup->GetHandle(), GWL_STYLE);
    // WS_CHILD is part of the mask but not of the expected value, so the check also proves that
    // the bit is clear.
    EXPECT_EQ(style & (WS_POPUP | WS_CHILD | WS_CAPTION | WS_SYSMENU), LONG(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    const auto child = Open(L"CEFWeb", L"{}");
    EXPECT_EQ(::GetWindowLongW(child->GetHandle(), GWL_STYLE) & (WS_POPUP | WS_CHILD), LONG(WS_CHILD));

    // Without a data unit "NewParam" opens nothing; "ChangeURL" still does.
    auto bare = m_provider->CreateContentWindow(L"CEFWeb", *std::make_unique<Veko::Interface::ContentWindowParams>());
    ASSERT_TRUE(bare);
    bare->SetType(L"CEFWeb");
    bare->DoCommand(L"NewParam", {});
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(DialogOf(bare).Browser().View());
    ChangeUrl(bare, Json::Value(L"http://127.0.0.1:8123/web/other.html"));
    EXPECT_EQ(Loads(bare), (std::vector<std::wstring> { L"http://127.0.0.1:8123/web/other.html" }));
    bare->PreDestroy({});
}

TEST_F(BrowserWindow, AHugeAddressAndAPageOpeningAThousandWindowsStayInTheOneBrowser)
{
    const auto window = Open(L"CEFWeb", LR"({"URL": "http://127.0.0.1:8123/web/index.html"})");
    const HWND view = DialogOf(window).Browser().View();
    ASSERT_TRUE(view);
    const std::wstring huge = L"http://127.0.0.1:8123/web/index.html?q=" + std::wstring(100 * 1024, L'a');
    ChangeUrl(window, Json::Value(huge));
    EXPECT_EQ(Loads(window).back(), huge);
    // The page's requests are raised on the one view, each with its own number in the address, so
    // none is dropped as a repeat of the page shown.
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(web::testing::RaiseNewWindow(view, L"http://127.0.0.1:8123/web/other.html?" + std::to_wstring(i),
                                                 web::NewWindowKind::Popup));
    // One load from opening, one for the huge address and 1000 for the requests make 1002.
    EXPECT_EQ(Loads(window).size(), 1002u);
    EXPECT_EQ(DialogOf(window).Browser().View(), view);
    EXPECT_TRUE(platform::TakeRecordedOpens().empty());
}

}  // namespace
}  // namespace browsertest
