// The browser dialogs and the second web window over headless browsers: the variety diagnosis
// (one window, the stock it follows while shown, the cloud's sign-in state), the pop-ups' sizes
// and captions, the system-information window's data units and page, and the "Web" window's
// addresses, block change, text-field answer and Esc.
#include "BrowserStage.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonConvert.h"
#include "support/base_data_service.h"
#include "tools/browser/DlgCEFDiagnose.h"
#include "tools/browser/DlgSysInfo.h"
#include "tools/browser/DlgWeb.h"
#include "tools/browser/WWeb.h"
#include "tools/shell/ZRToolsCW.h"
#include "tools/shell/ZRToolsInstruct.h"

namespace browsertest {
namespace {

using zrtools::CDlgCEFDiagnose;

// Answers from a map that the fixture fills, so stock keys resolve without a quote server. The
// rest of the interface comes from NullBaseQuoteDataSvc.
class QuoteData : public quotetest::NullBaseQuoteDataSvc {
public:
    std::map<std::wstring, Veko::BaseItemData> items;
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        // The lookup goes by VKCode alone and leaves the rest of the key aside. An unknown code
        // gives a null pointer, and a hit gives a fresh copy, so a caller that changes the item
        // does not change the map.
        const auto found = items.find(key.VKCode);
        return found == items.end() ? nullptr : std::make_shared<Veko::BaseItemData>(found->second);
    }
};

// The headless view records its calls as text, in order. Calls that begin with "LoadUrl " are kept
// and the eight characters of that prefix are cut off, so "LoadUrl about:blank" comes back as
// "about:blank" and a "Reload" drops out.
std::vector<std::wstring> LoadsOf(HWND view)
{
    std::vector<std::wstring> loads;
    for (const std::wstring& call : web::testing::CallsOf(view))
        if (call.rfind(L"LoadUrl ", 0) == 0) loads.push_back(call.substr(8));
    return loads;
}

class Diagnosis : public BrowserStage {
protected:
    Diagnosis()
    {
        m_data->items[L"rb2105"].BRCode = L"rb2105";
        m_data->items[L"au2106"].BRCode = L"au2106";
        m_diagnose.Create(m_parent.GetSafeHwnd());
        m_diagnose.SetUrlTemplate(Template);
        Navigate(Template);
        m_diagnose.ShowWindow(SW_SHOW);
    }
    // Calls the window's handler directly, runs what the handler posted, and then lets the page
    // report its address, so the next message meets a settled page.
    void Notify(std::uint32_t id, const wchar_t* payload)
    {
        m_diagnose.OnVekoNotify(id, ParseJsonText(payload), Json::Value());
        platform::headless::PumpUntilIdle();
        Arrive();
    }
    void Navigate(const std::wstring& url)
    {
        m_diagnose.Navigate(url);
        Arrive();
    }
    // The page shown tells its address, as WebKit does once a load commits.
    void Arrive()
    {
        const auto loads = Loads();
        if (!loads.empty()) web::testing::RaiseAddressChanged(m_diagnose.Browser().View(), loads.back());
    }
    std::vector<std::wstring> Loads() { return LoadsOf(m_diagnose.Browser().View()); }

    // The "au" segment is the part that the variety of the active stock replaces: rb2105 turns the
    // address into ".../diagnose/rb/x", while au2106 gives this very address again.
    static constexpr const wchar_t* Template = L"http://127.0.0.1:8123/web/diagnose/au/x";
    Handle<QuoteData> m_data { Add<QuoteData>() };
    CDlgCEFDiagnose m_diagnose;
};

TEST_F(Diagnosis, TheShownWindowFollowsTheActiveStockAndAHiddenOneDoesNot)
{
    const std::wstring rb = L"http://127.0.0.1:8123/web/diagnose/rb/x";
    // The literal needs the delimiter j because the payload holds a closing bracket followed by a
    // quote, which would end a plain raw string right after "rb2105".
    Notify(Veko::Interface::MsgLinkageStockActivity, LR"j({"ActivityParam": {"Stock": "(2000,rb2105)"}})j");
    EXPECT_EQ(Loads(), (std::vector<std::wstring> { Template, rb }));
    Notify(Veko::Interface::MsgLinkageStockActivity, LR"j({"ActivityParam": {"Stock": "(2000,rb2105)"}})j");
    EXPECT_EQ(Loads().size(), 2u) << "the same contract loads nothing";

    m_diagnose.ShowWindow(SW_HIDE);
    Notify(Veko::Interface::MsgLinkageStockActivity, LR"j({"ActivityParam": {"Stock": "(2000,au2106)"}})j");
    EXPECT_EQ(Loads().size(), 2u) << "hidden, the page stays";
    m_diagnose.ShowWindow(SW_SHOW);
    // The message that was ignored while hidden is sent again and now loads, so the hidden window
    // did not mark it as done. Since au is the template's own variety, the expected address is the
    // template itself, and the load before it was rb.
    Notify(Veko::Interface::MsgLinkageStockActivity, LR"j({"ActivityParam": {"Stock": "(2000,au2106)"}})j");
    EXPECT_EQ(Loads().back(), Template);

    // What names no stock leaves the template as it is.
    Notify(Veko::Interface::MsgLinkageStockActivity, LR"j({"ActivityParam": {"Stock": "(2000,rb2105)"}})j");
    // Three shapes are tried: an object without "ActivityParam", a "Stock" that is a number, and a
    // payload that is a string rather than an object. In each case the window must go back to the
    // template instead of keeping the rb page.
    for (const wchar_t* bad : { LR"({})", LR"({"ActivityParam": {"Stock": 2000}})", LR"("x")" }) {
        Notify(Veko::Interface::MsgLinkageStockActivity, bad);
        EXPECT_EQ(Loads().back(), Template) << bad;
        // Back to rb before the next round. Otherwise the template would still be the last load,
        // and the check would pass even if the message did nothing.
        Notify(Veko::Interface::MsgLinkageStockActivity, LR"j({"ActivityParam": {"Stock": "(2000,rb2105)"}})j");
    }
}

TEST_F(Diagnosis, TheCloudSignInOpensTheLoggedInAddressForOneOrganisationOnly)
{
    // Besides the state in the message, two things decide whether a sign-in opens a page: the
    // cloud must have business information and the stored organisation code must be 199001. The
    // steps below vary these one at a time.
    const auto cloud = Add<FakeZRCloud>();
    cloud->info = ParseJsonText(LR"({"a": "1"})");
    container->SetStoredJPath(OrgCodePath, Json::Value(199002));
    Notify(Veko::Interface::MsgCloudSignInState, LR"({"State": "Close"})");
    Notify(Veko::Interface::MsgCloudSignInState, LR"({"State": "Open"})");
    EXPECT_EQ(Loads(), (std::vector<std::wstring> { Template })) << "another organisation";

    container->SetStoredJPath(OrgCodePath, Json::Value(199001));
    Notify(Veko::Interface::MsgCloudSignInState, LR"({"State": "Close"})");
    EXPECT_EQ(Loads().size(), 1u) << "the logged-out address is empty";
    Notify(Veko::Interface::MsgCloudSignInState, LR"({"State": "Open"})");
    EXPECT_EQ(Loads().back(), L"about:blank");
    // Hidden or not, and without "State" as "Open".
    Navigate(Template);
    m_diagnose.ShowWindow(SW_HIDE);
    // Unlike a stock message, a sign-in message is acted on by a hidden window, and a payload
    // without "State" is treated like "Open".
    Notify(Veko::Interface::MsgCloudSignInState, LR"({})");
    EXPECT_EQ(Loads().back(), L"about:blank");
    cloud->info = Json::Value();
    Navigate(Template);
    Notify(Veko::Interface::MsgCloudSignInState, LR"({"State": "Open"})");
    EXPECT_EQ(Loads().back(), Template) << "no business information";
    // Other messages are not the window's.
    Notify(10000001, LR"({"State": "Open"})");
    EXPECT_EQ(Loads().back(), Template);
}

TEST_F(Diagnosis, ShowDiagnoseTwiceKeepsOneWindowNavigatedTwice)
{
    zrtools::ZRToolsInstruct instruct;
    instruct.Execute(L"ShowDiagnose", { { L"URL", L"http://127.0.0.1:8123/web/diagnose/au/one" } }, {});
    instruct.Execute(L"ShowDiagnose", { { L"URL", L"http://127.0.0.1:8123/web/diagnose/au/two" } }, {});
    const HWND window = platform::headless::FindWindowByText(L"品种诊断");
    ASSERT_TRUE(window);
    // The browser view is the window's first child. Both addresses in this one view's record prove
    // that the second call reused the window: a new window would have a view that knows just its
    // own address.
    HWND view = ::GetWindow(window, GW_CHILD);
    ASSERT_TRUE(view);
    EXPECT_EQ(LoadsOf(view), (std::vector<std::wstring> { L"http://127.0.0.1:8123/web/diagnose/au/one",
                                                          L"http://127.0.0.1:8123/web/diagnose/au/two" }));
    EXPECT_TRUE(::IsWindowVisible(window));
}

class Popups : public BrowserStage {};

TEST_F(Popups, TheChromePopUpTakesBothSizesCentredAtMostTheScreensUnderItsCaption)
{
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        int width, height;
        int shownWidth, shownHeight;  // 0: the template's
    };
    // A size that fits is used as given: on a 1920 by 1080 screen, 800 by 600 lands at (560,
    // 240)-(1360, 840). A larger one is cut to the screen, which makes both offsets 0. If either
    // side is zero or negative, the pair is dropped and the template's size stays.
    const Case cases[] = {
        { 800, 600, 800, 600 },
        { 1000000000, 1000000000, screenWidth, screenHeight },
        { -5, -5, 0, 0 },
        { 800, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        zrtools::CDlgCEFPopup popup;
        popup.SetUrl(L"http://127.0.0.1:8123/web/index.html");
        popup.SetSize(c.width, c.height);
        ASSERT_TRUE(popup.CreatePopup(&m_parent));
        CRect r;
        popup.GetWindowRect(&r);
        if (c.shownWidth) {
            EXPECT_EQ(r, CRect((screenWidth - c.shownWidth) / 2, (screenHeight - c.shownHeight) / 2,
                               (screenWidth - c.shownWidth) / 2 + c.shownWidth, (screenHeight - c.shownHeight) / 2 + c.shownHeight))
                << c.width;
        } else {
            // The template's size is not known here, so the check is just that 800 was not taken.
            // It matters for 800 by 0, where the valid width must not be applied without a valid
            // height.
            EXPECT_NE(r.Width(), 800) << c.width;
        }
        CString caption;
        popup.GetWindowText(caption);
        EXPECT_EQ(std::wstring(caption), L"品种诊断");
        EXPECT_EQ(LoadsOf(popup.Browser().View()), (std::vector<std::wstring> { L"http://127.0.0.1:8123/web/index.html" }));
        popup.DestroyWindow();
    }
    zrtools::CDlgCEFPopup blank;
    ASSERT_TRUE(blank.CreatePopup(&m_parent));
    EXPECT_FALSE(blank.Browser().View()) << "no address, no page";
    blank.DestroyWindow();
}

TEST_F(Popups, TheSuggestionPopUpOpensItsAddressOnceAndEscLeavesItOpen)
{
    root.Write("bin/help/suggest.html", "<h1>建议反馈</h1>");
    zrtools::CDlgWebPop popup;
    popup.SetUrl(L"./help/suggest.html");
    ASSERT_TRUE(popup.CreatePopup(&m_parent));
    popup.ShowWindow(SW_SHOW);
    const HWND view = popup.Browser().View();
    ASSERT_TRUE(view);
    popup.MoveWindow(0, 0, 500, 400);
    EXPECT_EQ(LoadsOf(view), (std::vector<std::wstring> { L"file://" + (root.Root() / "bin" / "help" / "suggest.html").wstring() }))
        << "a resize loads nothing";
    CString caption;
    popup.GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption), L"建议反馈");
    // FALSE means the dialog does not take the key. A dialog's default handling turns Esc into a
    // cancel that would close the pop-up, so the key has to be passed on to the page.
    MSG escape {};
    escape.hwnd = view;
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    EXPECT_FALSE(popup.PreTranslateMessage(&escape));
    ::SetFocus(view);
    platform::headless::PressKey(VK_ESCAPE);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(popup.IsWindowVisible()) << "Esc is the page's";
    popup.DestroyWindow();
}

class SystemInfo : public BrowserStage {
protected:
    // The dialog's content window is made by this provider, so it has to be registered before a
    // CDlgSysInfo is created.
    SystemInfo() { windows->RegisterProvider(Handle<zrtools::ZRToolsCW>(new zrtools::ZRToolsCW())); }
    bool Registered(const std::wstring& id) { return container->GetService(id).get() != nullptr; }
};

TEST_F(SystemInfo, ItsDataUnitsLiveWithItAndItsCEFWebWindowOpensTheURL)
{
    std::wstring persistent, transient;
    {
        zrtools::CDlgSysInfo dialog;
        persistent = dialog.PersistentDataID();
        transient = dialog.TransientDataID();
        EXPECT_NE(persistent, transient);
        EXPECT_TRUE(Registered(persistent));
        EXPECT_TRUE(Registered(transient));
        dialog.SetCaption(L"");
        dialog.SetParams({ { L"URL", L"http://127.0.0.1:8123/web/index.html" } });
        ASSERT_TRUE(dialog.CreateInfo(&m_parent));
        platform::headless::PumpUntilIdle();
        CString caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(std::wstring(caption), L"系统信息");
        auto* window = dialog.ContentWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(::GetParent(window->GetHandle()), dialog.GetSafeHwnd());
        EXPECT_EQ(window->GetPersistentDataID(0), persistent);
        const HWND view = ::GetDlgItem(window->GetHandle(), zrtools::BrowserHost::ViewId);
        EXPECT_EQ(LoadsOf(view), (std::vector<std::wstring> { L"http://127.0.0.1:8123/web/index.html" }));
        dialog.DestroyWindow();
    }
    EXPECT_FALSE(Registered(persistent));
    EXPECT_FALSE(Registered(transient));

    zrtools::CDlgSysInfo untitled;
    untitled.SetCaption(L"关于");
    untitled.SetParams({ { L"URL", L"" } });
    ASSERT_TRUE(untitled.CreateInfo(&m_parent));
    platform::headless::PumpUntilIdle();
    CString caption;
    untitled.GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption), L"关于");
    ASSERT_TRUE(untitled.ContentWindow());
    EXPECT_FALSE(::GetDlgItem(untitled.ContentWindow()->GetHandle(), zrtools::BrowserHost::ViewId))
        << "without an address no browser is made";
    untitled.DestroyWindow();
}

class WebWindow : public BrowserStage {
protected:
    // Follows the order a window needs: the data unit is registered first because the window gets
    // just its id, the type is set before "NewParam" because it decides which member holds the
    // address, and the queue is drained so callers can read the loads.
    Handle<Veko::Interface::ContentWindowI> Open(const std::wstring& type, const std::wstring& data)
    {
        const std::wstring id = L"web-unit-" + std::to_wstring(++m_units);
        container->RegisterService(id, Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(ParseJsonText(data))));
        Veko::Interface::ContentWindowParams params { { L"PersistentDataID", id } };
        auto window = m_provider->CreateContentWindow(type, params);
        window->SetType(type);
        window->SetParent(m_parent.GetSafeHwnd());
        window->Move(0, 0, 600, 400);
        window->Show(true);
        window->DoCommand(L"NewParam", {});
        platform::headless::PumpUntilIdle();
        return window;
    }
    static zrtools::CDlgWeb& DialogOf(const Handle<Veko::Interface::ContentWindowI>& window)
    {
        // The cast to a reference throws std::bad_cast for another window class, so a wrong type
        // fails the test instead of passing on a null pointer. The handle must stay alive while
        // the dialog is used.
        return *dynamic_cast<zrtools::CWWeb&>(*window).Dialog();
    }
    static Json::Value Do(const Handle<Veko::Interface::ContentWindowI>& window, const wchar_t* input)
    {
        return dynamic_cast<Veko::Interface::Do2I&>(*window).Do(ParseJsonText(input));
    }

    Handle<zrtools::ZRToolsCW> m_provider { new zrtools::ZRToolsCW() };
    int m_units { 0 };
};

TEST_F(WebWindow, EachResizeOpensTheStoredAddressAlsoAfterChangeURL)
{
    const auto window = Open(L"Web", LR"({"URL": "http://127.0.0.1:8123/web/index.html"})");
    const HWND view = DialogOf(window).Browser().View();
    ASSERT_TRUE(view);
    const std::wstring stored = L"http://127.0.0.1:8123/web/index.html";
    Do(window, LR"({"Function": "ChangeURL", "URL": "http://127.0.0.1:8123/web/other.html"})");
    window->Move(0, 0, 500, 300);
    platform::headless::PumpUntilIdle();
    const auto loads = LoadsOf(view);
    // The order is index, other, index. Placing the window may load the first address more than
    // once, so the entries are counted from the end; the assertion keeps size() - 2 within the
    // vector.
    ASSERT_GE(loads.size(), 3u);
    EXPECT_EQ(loads[loads.size() - 2], L"http://127.0.0.1:8123/web/other.html");
    EXPECT_EQ(loads.back(), stored) << "the resize goes back to the stored address";
    EXPECT_EQ(DialogOf(window).StoredUrl(), stored);
    RECT r;
    ::GetWindowRect(view, &r);
    EXPECT_EQ(r.right - r.left, 500);

    // "WebNews" reads "URLNews"; another type reads nothing.
    const auto news = Open(L"WebNews", LR"({"URLNews": "http://127.0.0.1:8123/web/news/"})");
    EXPECT_EQ(LoadsOf(DialogOf(news).Browser().View()).back(), L"http://127.0.0.1:8123/web/news/");
}

TEST_F(WebWindow, ChangeBlockWritesTheUnitAndHasTheFrameShowTheReport)
{
    const auto window = Open(L"Web", LR"({"URL": "http://127.0.0.1:8123/web/index.html"})");
    Do(window, LR"({"Function": "ChangeBlock", "BlockID": ""})");
    Do(window, LR"({"Function": "ChangeBlock", "BlockID": 5})");
    EXPECT_TRUE(instructions->executed.empty()) << "no block, nothing";
    Do(window, LR"({"Function": "ChangeBlock", "BlockID": "B1"})");
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"ChangeCurCW");
    EXPECT_EQ(instructions->executed[0].params, (Veko::Interface::InstructParams { { L"NewType", L"VekoReport" } }));
    // The block is merged into the unit: "ActiveBlock" becomes B1 and "ActiveStock" reads as
    // empty, while "URL" is still there.
    const Json::Value data = window->GetPersistentDataUnit(0)->GetData();
    EXPECT_EQ(data[L"ActiveBlock"].asString(), L"B1");
    EXPECT_EQ(data[L"ActiveStock"].asString(), L"");
    EXPECT_EQ(data[L"URL"].asString(), L"http://127.0.0.1:8123/web/index.html");

    // Without a data unit the frame is still asked.
    Veko::Interface::ContentWindowParams none;
    // This window has no unit, parent or size, just a type. The second instruction shows that a
    // missing unit skips the write but not the request to the frame.
    auto bare = m_provider->CreateContentWindow(L"Web", none);
    bare->SetType(L"Web");
    Do(bare, LR"({"Function": "ChangeBlock", "BlockID": "B2"})");
    EXPECT_EQ(instructions->executed.size(), 2u);
    bare->PreDestroy({});
}

TEST_F(WebWindow, TheSearchLearnsWhetherThePagesFocusTakesTextAndEscStaysWithThePage)
{
    const auto window = Open(L"Web", LR"({"URL": "http://127.0.0.1:8123/web/index.html"})");
    const HWND view = DialogOf(window).Browser().View();
    for (const bool field : { true, false }) {
        web::testing::SetEditableFocus(view, field);
        // The window answers by writing through the pointer in WPARAM. SendMessageW returns after
        // the handler has run, so the address of a local is valid for the whole call, and a flag
        // left at 0 means the focus takes no text.
        std::uint32_t flag = 0;
        ::SendMessageW(window->GetHandle(), zrtools::TextEditQueryMsg, reinterpret_cast<WPARAM>(&flag), 0);
        EXPECT_EQ(flag != 0, field);
    }
    MSG escape {};
    escape.hwnd = view;
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    EXPECT_FALSE(window->PreTranslateMessage(&escape));
    EXPECT_TRUE(::IsWindow(window->GetHandle()));
    EXPECT_FALSE(window->BuildMenu(::CreatePopupMenu(), 100, 0, 0, {})) << "no menu rows of its own";
}

}  // namespace
}  // namespace browsertest
