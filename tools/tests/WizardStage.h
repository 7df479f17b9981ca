// The keyboard wizard's test stage: a scripted search service, the frame's fakes (instruction
// and content-window services), the frame's application object and a page window that hands
// its messages to the wizard as the frame's windows do (ForwardKeyToSearch), on the headless
// screen. Messages are pumped through the application's pre-translation, as the frame's loop
// does.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/search/KeyboardSearch.h"
#include "platform/afx/afxapp.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/component/SearchServiceI.h"
#include "tools/search/DlgSmartKeyBoard.h"
#include "tools/search/SearchUIInterface.h"

namespace toolstest {

using Veko::Interface::SearchResultItem;
using Veko::Interface::SearchResults;
using Veko::Interface::SearchTextMap;
using Veko::Utility::Handle;

// Answers every query but the blank one with `items`, under ids counting from 100.
class ScriptedSearch : public Veko::Kernel::ServiceInterface, public Veko::Interface::SearchServiceI {
public:
    ScriptedSearch() : ServiceInterface(L"Veko.Platform.Service.Search", 1) {}

    SearchResults items;
    std::vector<std::wstring> queries;
    std::vector<std::int32_t> cancels;
    std::vector<SearchResultItem> recent;
    int reloads { 0 };
    std::int32_t lastId { 100 };
    Handle<Veko::Interface::SearchUserI> lastUser;

    void AddSearchUser(Handle<Veko::Interface::SearchUserI>) override {}
    void RemoveSearchUser(Handle<Veko::Interface::SearchUserI>) override {}
    void Search(Handle<Veko::Interface::SearchUserI> user, const std::wstring& query, std::int32_t& requestId,
                SearchResults& results, const SearchTextMap&) override
    {
        queries.push_back(query);
        requestId = ++lastId;
        lastUser = user;
        if (!query.empty()) results.insert(results.end(), items.begin(), items.end());
    }
    std::shared_ptr<SearchResults> BeginSearch(Handle<Veko::Interface::SearchUserI>, const std::wstring&,
                                               std::int32_t&) override
    {
        return nullptr;
    }
    void AddRecentPick(const SearchResultItem& item) override { recent.push_back(item); }
    std::shared_ptr<std::map<std::wstring, SearchResults>> FindItems(const std::wstring&, std::int32_t,
                                                                     const std::vector<std::wstring>&, std::int32_t*,
                                                                     const SearchTextMap&) override
    {
        return nullptr;
    }
    void CancelSearch(std::int32_t requestId, const SearchTextMap&) override { cancels.push_back(requestId); }
    void NotifySearchProgress(std::int32_t, const SearchTextMap&, const SearchTextMap&) override {}
    void LoadPinyinSupplement(const std::wstring&, const std::wstring&, const SearchTextMap&) override {}
    void ReloadSearchData() override { ++reloads; }
};

inline SearchResultItem Item(std::int32_t kind, std::wstring code, std::wstring name, std::wstring target,
                             std::wstring key, std::int32_t market = 0)
{
    SearchResultItem item;
    item.Kind = kind;
    item.Code = std::move(code);
    item.Name = std::move(name);
    item.Target = std::move(target);
    item.Key = std::move(key);
    item.MarketID = market;
    return item;
}

// A frame window: its messages go to the keyboard wizard first.
class PageWindow : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (ForwardKeyToSearch(GetSafeHwnd(), msg)) return TRUE;
        return CWnd::PreTranslateMessage(msg);
    }
};

// What an answer routine of the tests got, and whether the popup's window was still there.
struct Answers {
    std::vector<Veko::Interface::SearchResult> results;
    std::vector<bool> popupWindowAlive;
    HWND popup;
};

inline void RecordAnswer(void* user, const Veko::Interface::SearchResult& result)
{
    auto* answers = static_cast<Answers*>(user);
    answers->results.push_back(result);
    answers->popupWindowAlive.push_back(answers->popup && ::IsWindow(answers->popup));
}

class WizardStage : public testing::Test {
protected:
    WizardStage()
    {
        page.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP | WS_VISIBLE, 100, 100, 600, 500, HWND(), HMENU());
        app.m_pMainWnd = &page;
        ::SetForegroundWindow(page.GetSafeHwnd());
        ::SetFocus(page.GetSafeHwnd());
        Pump();
    }
    ~WizardStage() override
    {
        search->CloseSearch();
        app.m_pMainWnd = nullptr;
        page.DestroyWindow();
        Pump();
    }

    // Retrieves and handles what is queued, through the application's pre-translation.
    static void Pump()
    {
        MSG msg;
        for (int i = 0; i < 100000 && ::PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++i) {
            if (AfxPreTranslateMessage(&msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    // A character message to the focused window, through the frame's forwarding.
    int Char(wchar_t character, HWND to = HWND())
    {
        MSG msg {};
        msg.hwnd = to ? to : ::GetFocus();
        msg.message = WM_CHAR;
        msg.wParam = character;
        return ForwardKeyToSearch(page.GetSafeHwnd(), &msg);
    }
    // As Char, with an answer routine of the test's own.
    int CharTo(Answers& answers, wchar_t character, POINT* corner = nullptr)
    {
        MSG msg {};
        msg.hwnd = ::GetFocus();
        msg.message = WM_CHAR;
        msg.wParam = character;
        const int taken = search->OnKeyMessage(page.GetSafeHwnd(), &msg, corner, &answers, &RecordAnswer);
        if (search->Popup()) answers.popup = search->Popup()->GetSafeHwnd();
        return taken;
    }
    void Press(int virtualKey)
    {
        platform::headless::PressKey(virtualKey);
        Pump();
    }
    zrtools::CDlgSmartKeyBoard* Popup() const { return search->Popup(); }
    // The screen point in the middle of a result row.
    POINT RowPoint(int row)
    {
        CCustomGrid& grid = Popup()->Grid();
        const CRect cell = grid.GetCellRect(row, 0);
        POINT point { cell.left + 5, (cell.top + cell.bottom) / 2 };
        ::ClientToScreen(grid.GetSafeHwnd(), &point);
        return point;
    }

    frametest::ServiceStage stage;
    Handle<ScriptedSearch> scripted { stage.Add<ScriptedSearch>() };
    Handle<frametest::RecordingInstructSvc> instructions { stage.Add<frametest::RecordingInstructSvc>() };
    Handle<frametest::FakeContentWindowSvc> windows { stage.Add<frametest::FakeContentWindowSvc>() };
    Handle<zrtools::SearchUIInterface> search { stage.Add<zrtools::SearchUIInterface>() };
    CZRFrameApp app;
    PageWindow page;
};

}  // namespace toolstest
