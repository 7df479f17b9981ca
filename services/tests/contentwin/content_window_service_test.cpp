#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../shellkit/ShellTestKit.h"
#include "contentwin/ContentWindowSvc.h"
#include "platform/winuser.h"
#include "sdk/window/ContentWindow.h"

using shellkit::ContainerScope;
using Veko::Interface::ContentWindowI;
using Veko::Interface::ContentWindowParams;
using Veko::Interface::ContentWindowProviderI;
using Veko::Interface::ContentWindowTypes;
using Veko::Platform::ContentWindowSvc;
using Veko::Utility::Handle;

namespace {

class Window : public Veko::Kernel::ContentWindow {
public:
    explicit Window(std::wstring ownType = {})
    {
        if (!ownType.empty()) SetType(std::move(ownType));
    }
    void Subclass() override { ++subclassed; }
    int subclassed { 0 };
};

// Makes a window of any type unless told to refuse; remembers what it was asked.
class Provider : public ContentWindowProviderI {
public:
    Handle<ContentWindowI> CreateContentWindow(const std::wstring& type, ContentWindowParams& params) override
    {
        asked.push_back({ type, params });
        params[L"TouchedBy"] = L"provider";
        if (refuse) return {};
        made = Handle<Window>(new Window(ownType));
        return made;
    }
    std::shared_ptr<ContentWindowTypes> GetContentWindowTypes() override { return types; }

    struct Request {
        std::wstring type;
        ContentWindowParams params;
    };
    std::vector<Request> asked;
    bool refuse { false };
    std::wstring ownType;
    Handle<Window> made;
    std::shared_ptr<ContentWindowTypes> types;
};

class ContentWindows : public testing::Test {
protected:
    std::vector<std::uint32_t> Sent() const { return m_kit.normal->Ids("Send"); }

    ContainerScope m_kit;
    Handle<ContentWindowSvc> m_service { new ContentWindowSvc };
    Handle<Provider> m_provider { new Provider };
};

struct QueryCase {
    const wchar_t* address;
    const wchar_t* type;
    ContentWindowParams params;
};

TEST_F(ContentWindows, QueryPairsOverrideACopyOfTheCallersMap)
{
    const ContentWindowParams callers { { L"Cycle", L"Week" }, { L"Page", L"2" } };
    const std::vector<QueryCase> cases {
        { L"Quote?Stock=600000&Cycle=Day", L"Quote", { { L"Cycle", L"Day" }, { L"Page", L"2" }, { L"Stock", L"600000" } } },
        { L"Quote?", L"Quote", callers },
        { L"Quote?A=1&A=2", L"Quote", { { L"A", L"2" }, { L"Cycle", L"Week" }, { L"Page", L"2" } } },
        { L"Quote?Expr=a=b", L"Quote", { { L"Cycle", L"Week" }, { L"Expr", L"a=b" }, { L"Page", L"2" } } },
        // A pair without "=" is its own key and value; empty pieces are no pairs.
        { L"Quote?k", L"Quote", { { L"Cycle", L"Week" }, { L"Page", L"2" }, { L"k", L"k" } } },
        { L"Quote?&&", L"Quote", callers },
        { L"Quote?Page=&=x", L"Quote", { { L"", L"x" }, { L"Cycle", L"Week" }, { L"Page", L"" } } },
        { L"?a=b", L"", { { L"Cycle", L"Week" }, { L"Page", L"2" }, { L"a", L"b" } } },
        { L"?", L"", callers },
        { L"Quote?x=1?y=2", L"Quote", { { L"Cycle", L"Week" }, { L"Page", L"2" }, { L"x", L"1?y=2" } } },
    };
    m_service->RegisterProvider(m_provider);
    for (const QueryCase& item : cases) {
        m_provider->asked.clear();
        ContentWindowParams params = callers;
        EXPECT_TRUE(m_service->CreateContentWindow(item.address, params)) << item.address;
        ASSERT_EQ(m_provider->asked.size(), 1u) << item.address;
        EXPECT_EQ(m_provider->asked[0].type, item.type) << item.address;
        EXPECT_EQ(m_provider->asked[0].params, item.params) << item.address;
        EXPECT_EQ(params, callers) << item.address;
    }
}

TEST_F(ContentWindows, WithoutAQueryTheProviderGetsTheCallersOwnMap)
{
    m_service->RegisterProvider(m_provider);
    for (const wchar_t* address : { L"Quote", L"" }) {
        ContentWindowParams params { { L"Page", L"2" } };
        EXPECT_TRUE(m_service->CreateContentWindow(address, params));
        EXPECT_EQ(params.at(L"TouchedBy"), L"provider");
        EXPECT_EQ(m_provider->asked.back().type, address);
    }
}

TEST_F(ContentWindows, NewWindowsAreSubclassedAndTypedUnlessTheyTypeThemselves)
{
    m_service->RegisterProvider(m_provider);
    for (const wchar_t* address : { L"Quote", L"Quote?Stock=600000" }) {
        ContentWindowParams params;
        const auto window = m_service->CreateContentWindow(address, params);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->GetType(), L"Quote");
        EXPECT_EQ(m_provider->made->subclassed, 1);
    }
    m_provider->ownType = L"VekoKLine";
    ContentWindowParams params;
    EXPECT_EQ(m_service->CreateContentWindow(L"Quote", params)->GetType(), L"VekoKLine");
}

TEST_F(ContentWindows, ProvidersAreAskedInRegistrationOrderUntilOneMakesTheWindow)
{
    std::vector<Handle<Provider>> providers { Handle<Provider>(new Provider), Handle<Provider>(new Provider),
                                              Handle<Provider>(new Provider) };
    for (const auto& provider : providers) provider->refuse = true;
    // Registered against their identity order both ways: the order of asking is the
    // registration's, so a type two providers make goes to the one registered first.
    for (const bool descending : { true, false }) {
        SCOPED_TRACE(descending ? "descending identities" : "ascending identities");
        for (const auto& provider : providers) m_service->UnregisterProvider(provider);
        std::sort(providers.begin(), providers.end(),
                  [&](const auto& a, const auto& b) { return descending ? a.get() > b.get() : a.get() < b.get(); });
        for (const auto& provider : providers) {
            provider->asked.clear();
            provider->refuse = true;
            m_service->RegisterProvider(provider);
        }
        providers[1]->refuse = false;

        ContentWindowParams params;
        const auto window = m_service->CreateContentWindow(L"Quote", params);
        EXPECT_EQ(window, providers[1]->made);
        EXPECT_EQ(providers[0]->asked.size(), 1u);
        EXPECT_EQ(providers[1]->asked.size(), 1u);
        EXPECT_TRUE(providers[2]->asked.empty());

        providers[1]->refuse = true;
        EXPECT_FALSE(m_service->CreateContentWindow(L"Quote", params));
    }
}

TEST_F(ContentWindows, AProviderRegisteredTwiceIsHeldOnce)
{
    ContentWindowParams params;
    EXPECT_FALSE(m_service->CreateContentWindow(L"Quote", params));
    m_service->RegisterProvider(m_provider);
    m_service->RegisterProvider(m_provider);
    m_service->UnregisterProvider(m_provider);
    EXPECT_FALSE(m_service->CreateContentWindow(L"Quote", params));
    EXPECT_TRUE(m_provider->asked.empty());
    m_service->UnregisterProvider(m_provider);
}

TEST_F(ContentWindows, WindowTypesComeFromEveryProviderThatHasThem)
{
    Handle<Provider> other(new Provider);
    m_provider->types = std::make_shared<ContentWindowTypes>(ContentWindowTypes { { { L"Type", L"A" } }, { { L"Type", L"B" } } });
    other->types = std::make_shared<ContentWindowTypes>(ContentWindowTypes { { { L"Type", L"C" } } });
    Handle<Provider> none(new Provider);
    m_service->RegisterProvider(m_provider);
    m_service->RegisterProvider(other);
    m_service->RegisterProvider(none);

    const auto types = m_service->GetWindowTypes();
    ASSERT_TRUE(types);
    std::vector<std::wstring> names;
    for (const auto& description : *types) names.push_back(description.at(L"Type"));
    // In the order the providers registered, whatever their addresses.
    EXPECT_EQ(names, (std::vector<std::wstring> { L"A", L"B", L"C" }));
    EXPECT_TRUE(m_service->FindWindowsByType(L"A").empty());
}

TEST_F(ContentWindows, SettingTheSameActiveWindowAgainSendsNothing)
{
    const Handle<ContentWindowI> window(new Window);
    m_service->SetFocusWindow(window, {});
    m_kit.normal->log.clear();

    m_service->SetActiveWindow(window, {});
    m_service->SetActiveWindow(window, {});
    EXPECT_EQ(Sent(), std::vector<std::uint32_t>({ 10000007, 10000009, 10000010, 10000008 }));
    EXPECT_EQ(m_service->GetActiveWindow(), window);
    EXPECT_FALSE(m_service->GetFocusWindow()) << "the focus window is cleared";

    m_kit.normal->log.clear();
    m_service->SetActiveWindow({}, {});
    m_service->SetActiveWindow({}, {});
    EXPECT_EQ(Sent(), std::vector<std::uint32_t>({ 10000007, 10000009, 10000010, 10000008 }));
    EXPECT_FALSE(m_service->GetActiveWindow());
}

TEST_F(ContentWindows, EveryFocusChangeIsAnnouncedEvenWithoutAChange)
{
    const Handle<ContentWindowI> window(new Window);
    m_service->SetFocusWindow(window, {});
    m_service->SetFocusWindow(window, {});
    EXPECT_EQ(Sent(), std::vector<std::uint32_t>({ 10000009, 10000010, 10000009, 10000010 }));
    EXPECT_EQ(m_service->GetFocusWindow(), window);
    for (const auto& message : m_kit.normal->log) {
        EXPECT_TRUE(message.payload.isNull());
        EXPECT_EQ(message.who, nullptr);
    }
}

TEST_F(ContentWindows, TheHostWindowChangesQuietly)
{
    const Handle<ContentWindowI> window(new Window);
    m_service->SetHostWindow(window, {});
    EXPECT_EQ(m_service->GetHostWindow(), window);
    m_service->SetHostWindow({}, {});
    EXPECT_FALSE(m_service->GetHostWindow());
    EXPECT_TRUE(m_kit.normal->log.empty());
}

// Handlers of the change messages read the new state from the service.
class ActiveWatcher : public Veko::Interface::MsgHandlerI {
public:
    explicit ActiveWatcher(ContentWindowSvc& service) : m_service(service) {}
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&) override
    {
        seen.push_back({ msgId, m_service.GetActiveWindow().get() });
    }
    std::vector<std::pair<std::uint32_t, ContentWindowI*>> seen;

private:
    ContentWindowSvc& m_service;
};

TEST_F(ContentWindows, ChangeMessagesComeBeforeAndAfterTheChange)
{
    Handle<ActiveWatcher> watcher(new ActiveWatcher(*m_service));
    m_kit.normal->Register(10000007, watcher);
    m_kit.normal->Register(10000008, watcher);
    const Handle<ContentWindowI> window(new Window);
    m_service->SetActiveWindow(window, {});
    const std::vector<std::pair<std::uint32_t, ContentWindowI*>> expected { { 10000007, nullptr }, { 10000008, window.get() } };
    EXPECT_EQ(watcher->seen, expected);
    m_kit.normal->Unregister(10000007, watcher);
    m_kit.normal->Unregister(10000008, watcher);
}

// A content window around a real top-level window of the platform.
class SystemWindow : public Veko::Kernel::ContentWindow {
public:
    SystemWindow()
    {
        static const bool registered = [] {
            WNDCLASSEXW windowClass {};
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.lpszClassName = L"ContentWindowTest";
            RegisterClassExW(&windowClass);
            return true;
        }();
        (void)registered;
        m_handle = CreateWindowExW(0, L"ContentWindowTest", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU(),
                                   HINSTANCE(), nullptr);
    }
    ~SystemWindow() override { DestroyWindow(m_handle); }
    HWND GetHandle() const override { return m_handle; }

private:
    HWND m_handle {};
};

TEST_F(ContentWindows, TheActiveWindowGetsTheKeyboardFocus)
{
    const Handle<SystemWindow> first(new SystemWindow);
    const Handle<SystemWindow> second(new SystemWindow);
    ASSERT_TRUE(first->GetHandle() && second->GetHandle());
    m_service->SetActiveWindow(first, {});
    EXPECT_EQ(GetFocus(), first->GetHandle());
    m_service->SetActiveWindow(second, {});
    EXPECT_EQ(GetFocus(), second->GetHandle());
    m_service->SetActiveWindow({}, {});
}

}  // namespace
