// Windows that record what the activity manager hands them, in one journal per test, and the
// services the manager calls: a recording active-stock service, the content-window fake and a
// recording normal centre in a service stage, visible page windows on the headless screen.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "frame/activity/ActivityMgr.h"
#include "frame/activity/ActivityMgrSvc.h"
#include "frame/options/FrameOptions.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/component/ActiveStkServiceI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/StockCommunicatorI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/JsonConvert.h"

namespace activitytest {

using frametest::Handle;
using Veko::STKPTR;
using Veko::Interface::ContentWindowI;
using Window = Handle<ContentWindowI>;

struct Delivery {
    std::string window;
    std::string how;  // "Do" or "Stock"
    Json::Value record;
    STKPTR stock;
    std::wstring block;
    Json::Value extra;
};

struct Journal {
    std::vector<Delivery> entries;

    // "A:Do B:Stock ..."
    std::string Order() const
    {
        std::string order;
        for (const Delivery& entry : entries) order += (order.empty() ? "" : " ") + entry.window + ":" + entry.how;
        return order;
    }
    const Delivery* Of(const std::string& window) const
    {
        for (const Delivery& entry : entries) {
            if (entry.window == window) return &entry;
        }
        return nullptr;
    }
};

// A shown window with a name, a link group and a list of windows it refuses to link with.
// `onDelivery` runs inside each handler, for windows that call back or throw.
class FakeWindow : public Veko::Kernel::ContentWindow {
public:
    FakeWindow(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) { Show(true); }

    std::set<const ContentWindowI*> refused;
    std::function<void()> onDelivery;

    bool Contains(Handle<ContentWindowI> other) override { return refused.count(other.get()) != 0; }
    const std::string& Name() const { return m_name; }

protected:
    void Record(Delivery delivery)
    {
        delivery.window = m_name;
        m_journal.entries.push_back(std::move(delivery));
        // A copy, so that a hook may clear itself.
        if (const auto hook = onDelivery) hook();
    }

private:
    Journal& m_journal;
    std::string m_name;
};

class RecordWindow : public FakeWindow, public Veko::Interface::Do2I {
public:
    using FakeWindow::FakeWindow;
    Json::Value Do(const Json::Value& record) override
    {
        Record({ {}, "Do", record, {}, {}, {} });
        return {};
    }
};

class StockWindow : public FakeWindow, public Veko::Interface::StockCommunicatorI {
public:
    using FakeWindow::FakeWindow;
    void OnStockChange(const STKPTR& stock, const std::wstring& block, const Json::Value& extra) override
    {
        Record({ {}, "Stock", {}, stock, block, extra });
    }
};

class BothWindow : public FakeWindow, public Veko::Interface::Do2I, public Veko::Interface::StockCommunicatorI {
public:
    using FakeWindow::FakeWindow;
    Json::Value Do(const Json::Value& record) override
    {
        Record({ {}, "Do", record, {}, {}, {} });
        return {};
    }
    void OnStockChange(const STKPTR& stock, const std::wstring& block, const Json::Value& extra) override
    {
        Record({ {}, "Stock", {}, stock, block, extra });
    }
};

struct StockCall {
    std::string operation;  // "Active" or "Linked"
    STKPTR stock;
    std::wstring linkage;
};

class RecordingActiveStk : public Veko::Kernel::ServiceInterface, public Veko::Interface::ActiveStkServiceI {
public:
    RecordingActiveStk() : ServiceInterface(L"Veko.Platform.Service.ActiveStkService", 1) {}

    std::vector<StockCall> calls;

    STKPTR GetActiveStock() override { return {}; }
    void SetActiveStock(const STKPTR& stock) override { calls.push_back({ "Active", stock, {} }); }
    void GetLinkedStock(STKPTR&, std::wstring&) override {}
    void SetLinkedStock(const STKPTR& stock, const std::wstring& linkage) override
    {
        calls.push_back({ "Linked", stock, linkage });
    }
};

// The getter keeps the first active-stock service it finds for the life of the program, so
// every stage of one program registers this one.
inline Handle<RecordingActiveStk> SharedActiveStk()
{
    static const Handle<RecordingActiveStk> service(new RecordingActiveStk);
    return service;
}

inline Json::Value Parse(const wchar_t* text) { return ParseJsonText(text); }

// A manager reached through its service, in a stage with the fakes; the windows' journal; and
// top-level page windows whose handles are the containers.
class ActivityStage : public testing::Test {
protected:
    ActivityStage()
    {
        stage.container->RegisterService(L"Veko.MsgCenter.Normal", centre);
        stage.registry->RegisterAPI(SharedActiveStk());
        stocks->calls.clear();
        windows = stage.Add<frametest::FakeContentWindowSvc>();
        service->OnStart();
    }
    ~ActivityStage() override
    {
        service->OnStop();
        FrameOptions::SetContentWindowsLocked(false);
        for (auto& page : m_pages) page->DestroyWindow();
        platform::headless::PumpUntilIdle();
    }

    template <class T = RecordWindow>
    Handle<T> Make(const std::string& name, std::int32_t linkGroup = 0)
    {
        Handle<T> window(new T(journal, name));
        window->SetLinkGroup(linkGroup);
        return window;
    }
    // A visible page window; its handle is the container.
    std::uint32_t Page()
    {
        m_pages.push_back(std::make_unique<CWnd>());
        CWnd& page = *m_pages.back();
        EXPECT_TRUE(page.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU()));
        return static_cast<std::uint32_t>(page.GetSafeHwnd());
    }
    // Two visible pages, the lower handle first, as deliveries walk them.
    std::pair<std::uint32_t, std::uint32_t> TwoPages()
    {
        const std::uint32_t a = Page(), b = Page();
        return { std::min(a, b), std::max(a, b) };
    }
    void HidePage(std::uint32_t container) { ::ShowWindow(HWND(container), SW_HIDE); }
    // Turns the lock switch on and locks the window through its persistent data.
    void Lock(const Handle<FakeWindow>& window)
    {
        FrameOptions::SetContentWindowsLocked(true);
        const std::wstring id = L"Lock." + std::wstring(window->Name().begin(), window->Name().end());
        window->SetPersistentDataID(id);
        stage.container->RegisterService(id, Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(
                                                 Parse(L"{\"UserData\":{\"LockCW\":true}}"))));
    }
    // Whether another thread can register at once, that is whether no lock is left held.
    bool OtherThreadRegisters()
    {
        const Window window = Make("Other");
        auto done = std::async(std::launch::async, [&] { service->AddAcceptor(window, 0, 0x7777); });
        const bool registered = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (registered) service->RemoveAcceptor(window, 0x7777);
        return registered;
    }
    std::vector<componenttest::CentreCall> Posted() const
    {
        std::vector<componenttest::CentreCall> posted;
        for (const auto& call : centre->calls) {
            if (call.operation.rfind("Post", 0) == 0) posted.push_back(call);
        }
        return posted;
    }

    frametest::ServiceStage stage;
    Handle<componenttest::RecordingMsgCenter> centre { new componenttest::RecordingMsgCenter };
    Handle<RecordingActiveStk> stocks { SharedActiveStk() };
    Handle<frametest::FakeContentWindowSvc> windows;
    Handle<Veko::Service::CActivityMgrSvc> service { new Veko::Service::CActivityMgrSvc };
    Journal journal;

private:
    std::vector<std::unique_ptr<CWnd>> m_pages;
};

}  // namespace activitytest
