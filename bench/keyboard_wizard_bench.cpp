// The keyboard wizard's popup at 295 x 340, headless: one keystroke (the input line changes, a
// scripted search answers 500 items, the grid is rebuilt and its visible rows painted through
// the popup's cell routine), against DrawTextW of the same visible cells on the same DC.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "component/ComponentFakes.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/component/SearchServiceI.h"
#include "tools/search/DlgSmartKeyBoard.h"
#include "tools/search/SearchUIInterface.h"

namespace {

using Veko::Interface::SearchResults;
using Veko::Interface::SearchTextMap;
using Veko::Utility::Handle;

constexpr int ResultCount = 500;

// Every query finds the same 500 contracts.
class FiveHundredResults : public Veko::Kernel::ServiceInterface, public Veko::Interface::SearchServiceI {
public:
    // The items are composed once here, so a timed search pays for copying 500 of them and not for
    // building their strings. Codes run from rb2700 to rb3199.
    FiveHundredResults() : ServiceInterface(L"Veko.Platform.Service.Search", 1)
    {
        for (int i = 0; i < ResultCount; ++i) {
            Veko::Interface::SearchResultItem item;
            item.Kind = 1;
            item.Code = L"rb" + std::to_wstring(2700 + i);
            // Assignment runs from right to left: Key takes the code first and Target takes it
            // from Key, so all three texts are equal.
            item.Target = item.Key = item.Code;
            item.Name = L"螺纹钢" + std::to_wstring(2700 + i);
            item.Category = L"上期所";
            item.MarketID = 2000;
            item.ItemMark = i == 1 ? 1 : 0;
            m_items.push_back(item);
        }
    }

    void AddSearchUser(Handle<Veko::Interface::SearchUserI>) override {}
    void RemoveSearchUser(Handle<Veko::Interface::SearchUserI>) override {}
    // Answers before it returns and calls no user back. The items go behind whatever the caller's
    // vector already holds, so a vector kept between searches without being emptied would grow by
    // 500 each time.
    void Search(Handle<Veko::Interface::SearchUserI>, const std::wstring&, std::int32_t& requestId, SearchResults& results,
                const SearchTextMap&) override
    {
        requestId = ++m_lastId;
        results.insert(results.end(), m_items.begin(), m_items.end());
    }
    std::shared_ptr<SearchResults> BeginSearch(Handle<Veko::Interface::SearchUserI>, const std::wstring&,
                                               std::int32_t&) override
    {
        return nullptr;
    }
    void AddRecentPick(const Veko::Interface::SearchResultItem&) override {}
    std::shared_ptr<std::map<std::wstring, SearchResults>> FindItems(const std::wstring&, std::int32_t,
                                                                     const std::vector<std::wstring>&, std::int32_t*,
                                                                     const SearchTextMap&) override
    {
        return nullptr;
    }
    void CancelSearch(std::int32_t, const SearchTextMap&) override {}
    void NotifySearchProgress(std::int32_t, const SearchTextMap&, const SearchTextMap&) override {}
    void LoadPinyinSupplement(const std::wstring&, const std::wstring&, const SearchTextMap&) override {}
    void ReloadSearchData() override {}

    // Public because the DrawTextW benchmark takes its cell texts straight from here.
    SearchResults m_items;

private:
    std::int32_t m_lastId { 0 };
};

struct Stage {
    Stage()
    {
        // The last argument replaces a value already in the environment. This comes before the
        // first CreateEx, though the member objects are built by then.
        setenv("VEKO_HEADLESS", "1", 1);
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        registry->RegisterAPI(search);
        registry->RegisterAPI(wizard);
        page.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, HWND(), HMENU());
        ::SetFocus(page.GetSafeHwnd());
        // A typed r is handed to the wizard as the page's own message. Popup() dereferences the
        // wizard's popup, so this has to come before any use of it.
        MSG msg {};
        msg.hwnd = page.GetSafeHwnd();
        msg.message = WM_CHAR;
        msg.wParam = L'r';
        wizard->OnKeyMessage(page.GetSafeHwnd(), &msg, nullptr, nullptr, nullptr);
        // Finishes what the keystroke left in the queue, so that it isn't charged to the first
        // timed iteration.
        platform::headless::PumpUntilIdle();
    }
    ~Stage()
    {
        // The search closes while the page still exists, and the pump runs last so that messages
        // left by both steps are handled before the members go.
        wizard->CloseSearch();
        page.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }

    zrtools::CDlgSmartKeyBoard& Popup() { return *wizard->Popup(); }

    // Members are built from the top down, before the constructor's body, and destroyed in
    // reverse: the scope and the registry both take the container, so it must stay first.
    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<FiveHundredResults> search { new FiveHundredResults };
    Handle<zrtools::SearchUIInterface> wizard { new zrtools::SearchUIInterface };
    CWnd page;
};

void BM_WizardKeystroke(benchmark::State& state)
{
    Stage stage;
    CCustomGrid& grid = stage.Popup().Grid();
    bool longer = false;
    for (auto _ : state) {
        // The first iteration sets "rb", the second "r" and so on, so two iterations in a row
        // never set the same text.
        longer = !longer;
        stage.Popup().Input().SetWindowText(longer ? L"rb" : L"r");
        // Paints the invalid part of the grid at once, which puts the painting inside the
        // iteration instead of leaving it to a later message.
        grid.UpdateWindow();
    }
    state.counters["rows"] = grid.GetRows();
    state.counters["shown"] = grid.GetShowRows();
}
BENCHMARK(BM_WizardKeystroke)->Unit(benchmark::kMicrosecond);

void BM_DrawTextOfTheVisibleCells(benchmark::State& state)
{
    Stage stage;
    CCustomGrid& grid = stage.Popup().Grid();
    const HDC dc = ::GetDC(grid.GetSafeHwnd());
    LOGFONTW description {};
    // A negative height asks for characters 11 pixels high; a positive one would mean the whole
    // cell with its leading.
    description.lfHeight = -11;
    const HFONT font = ::CreateFontIndirectW(&description);
    const int shown = grid.GetShowRows();
    for (auto _ : state) {
        // The old font is kept and put back in each iteration, so the new one is no longer
        // selected when it is deleted after the loop.
        const HGDIOBJ previous = ::SelectObject(dc, font);
        for (int row = 0; row < shown; ++row) {
            // The grid row is used directly as the item's index, row 0 being rb2700, so the shown
            // rows must not outnumber the 500 items.
            const auto& item = stage.search->m_items[static_cast<std::size_t>(row)];
            const std::wstring* texts[3] = { &item.Code, &item.Name, &item.Category };
            for (int col = 0; col < 3; ++col) {
                // Looked up afresh for each cell, so the cost of GetCellRect is part of this
                // reference time.
                RECT cell = grid.GetCellRect(row, col);
                ::DrawTextW(dc, texts[col]->c_str(), static_cast<int>(texts[col]->size()), &cell,
                            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            }
        }
        ::SelectObject(dc, previous);
        ::GdiFlush();
    }
    ::DeleteObject(font);
    ::ReleaseDC(grid.GetSafeHwnd(), dc);
    state.counters["shown"] = shown;
}
BENCHMARK(BM_DrawTextOfTheVisibleCells)->Unit(benchmark::kMicrosecond);

}  // namespace
