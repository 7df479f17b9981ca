// A quote report over the real quote data of the process, the real user market walk and the
// real grid and tab strip, for the tests of its block tabs and block menus: 60 instruments
// C100 to C159 of market 1, blocks made with a category and a title.
#pragma once

#include "support/RecordingServices.h"
#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/winmenu.h"
#include "report/DCReport.h"
#include "shell/QuoteOptions.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "support/ColumnStage.h"
#include "support/ZRFuncStage.h"

namespace zrfunctest {

// A key with market -1 and an empty code, so it matches none of the fixture's instruments, which
// are all in market 1.
inline const Veko::STKPTR ReportNoStock(-1, L"", -1, -1);

// The constructor builds from the outside in: frame, instruments, services, content window,
// desktop, then the report, which needs all of these. The destructor goes back in reverse. The
// helpers read the report's own grid, blocks and rows, so they work only between the two.
class DCReportBlockStage : public testing::Test {
protected:
    DCReportBlockStage()
    {
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 520, HWND(),
                       HMENU());
        // The market groups are state of the class, not of one report; they are reset here and
        // again in the destructor so that no test starts with another's groups.
        zrfunc::CDCReport::ResetMarketGroupsForTesting();
        columns.quotes.AddMarket(1, L"m1");
        // Every instrument gets the same default quote, so rows differ by code only.
        for (int i = 0; i < 60; ++i) columns.quotes.AddInstrument(1, Code(i), Veko::DynItemData {});
        // The services are registered before the report exists, so that it can find them while it
        // is created.
        columns.stage.registry->RegisterAPI(activities);
        columns.stage.registry->RegisterAPI(uiFrame);
        columns.stage.registry->RegisterAPI(subscriptions);
        columns.stage.registry->RegisterAPI(behaviour);
        window->SetType(L"ReportChart");
        window->Attach();
        // An empty JSON object is stored as the window's data, so the report starts without saved
        // settings.
        window->SetPersistentDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
        desktop = std::make_unique<CDlgDesktop>();
        EXPECT_TRUE(desktop->CreateAsChild(&frame));
        desktop->MoveWindow(0, 0, 620, 500);
        // A global, set before the report is constructed and put back to 0 by the destructor.
        zrfunc::LastTabType = 1;
        report = std::make_unique<zrfunc::CDCReport>(Handle<Veko::Interface::ContentWindowI>(window.get()), desktop->GetSafeHwnd(), true);
        report->Create();
        report->Move(0, 0, 600, 470);
        // Messages posted during creation are handled here, before the test body looks at the
        // report.
        platform::headless::PumpUntilIdle();
        platform::ClearMenuChoices();
    }
    ~DCReportBlockStage() override
    {
        platform::ClearMenuChoices();
        // The report was given the content window and the desktop's handle, so it is torn down and
        // freed before either of them goes.
        report->Teardown();
        report.reset();
        zrfunc::LastTabType = 0;
        window->Detach();
        desktop.reset();
        columns.stage.registry->UnregisterAPI(behaviour);
        columns.stage.registry->UnregisterAPI(subscriptions);
        columns.stage.registry->UnregisterAPI(uiFrame);
        columns.stage.registry->UnregisterAPI(activities);
        zrfunc::CDCReport::ResetMarketGroupsForTesting();
        frame.DestroyWindow();
        // Handles what the destroyed window left in the queue while the members still exist.
        platform::headless::PumpUntilIdle();
    }

    // Code(0) is C100 and Code(59) is C159; a higher index names an instrument that was not added.
    static std::wstring Code(int i) { return L"C" + std::to_wstring(100 + i); }
    static Veko::STKPTR Stock(int i) { return Veko::STKPTR(1, Code(i)); }

    // Every block gets a category and a title: the service's filters on one also list the
    // blocks that lack the other.
    Handle<Veko::Block> MakeBlock(const std::wstring& id, const std::wstring& name, const std::vector<int>& indexes,
                                  const std::wstring& category = L"系统板块", const std::wstring& title = L"")
    {
        // The indexes are not checked against the 60 instruments. Calling again with the same id
        // overwrites the block's name, stocks, category and title; an empty title becomes the
        // category.
        std::vector<Veko::STKPTR> stocks;
        for (const int i : indexes) stocks.push_back(Stock(i));
        auto block = columns.quotes.service->GetOrCreateBlock(id);
        block->SetName(name);
        block->SetStocks(stocks);
        block->SetProperty(L"板块分类", category);
        block->SetTitle(title.empty() ? category : title);
        return block;
    }
    static std::wstring Leaf(const std::wstring& identity)
    {
        // The identity goes into the XML unescaped, so it must not contain markup characters. T1
        // gives a leaf and a block T1 under market 1.
        return L"<Node Category=\"Leaf\"><MenuName>" + identity + L"</MenuName><Block Identity=\"" + identity +
               L"\" Title=\"T\"><Name>" + identity + L"块</Name></Block><Rules><Rule Category=\"Market\" "
               L"MarketID=\"1\"/></Rules></Node>";
    }
    // Ids 0 branch A, 1 to 10 its leaves T1 to T10, 11 a splitter, 12 branch B, 13 to 20 its
    // leaves T13 to T20: the last node has id 20.
    void LoadTwentyNodeTree()
    {
        // The second loop starts at 13 because the splitter and branch B take ids 11 and 12; thus
        // the number in each identity equals its node id.
        std::wstring nodes = L"<Node Category=\"Branch\"><MenuName>A</MenuName><Nodes>";
        for (int i = 1; i <= 10; ++i) nodes += Leaf(L"T" + std::to_wstring(i));
        nodes += L"</Nodes></Node><Node Category=\"Splitter\"/><Node Category=\"Branch\"><MenuName>B</MenuName><Nodes>";
        for (int i = 13; i <= 20; ++i) nodes += Leaf(L"T" + std::to_wstring(i));
        nodes += L"</Nodes></Node>";
        // A failed assertion leaves only this helper, and the calling test runs on. The loop below
        // fills in empty categories only, so blocks from MakeBlock keep theirs.
        ASSERT_TRUE(columns.quotes.LoadUserMarket(folder, nodes));
        // The tree's blocks are the system's own.
        for (const auto& id : columns.quotes.service->FindBlocks({}))
            if (auto block = columns.quotes.service->FindBlock(id); block && block->GetProperty(L"板块分类").empty())
                block->SetProperty(L"板块分类", L"系统板块");
    }
    // The pop-up as shown, after the add button with `choice` scripted.
    platform::ShownMenu PressAddButton(UINT choice)
    {
        // Drops choices left from an earlier press, so that this pop-up gets `choice`.
        platform::ClearMenuChoices();
        platform::ScriptMenuChoices({ choice });
        report->OnTabAddButton(10, 10);
        const auto menus = platform::ShownMenus();
        return menus.empty() ? platform::ShownMenu {} : menus.back();
    }
    // Searches depth first. An item with children is never returned itself, even if its id
    // matches; its children are searched instead. The pointer leads into `items`, so keep the
    // shown menu in a variable while using it.
    static const platform::ShownMenuItem* ItemWithId(const std::vector<platform::ShownMenuItem>& items, UINT id)
    {
        for (const auto& item : items) {
            if (item.id == id && item.children.empty()) return &item;
            if (const auto* inner = ItemWithId(item.children, id)) return inner;
        }
        return nullptr;
    }
    // Looks at the top level only, for the exact text; null when there is none.
    static const platform::ShownMenuItem* Category(const platform::ShownMenu& menu, const std::wstring& text)
    {
        for (const auto& item : menu.items)
            if (item.text == text) return &item;
        return nullptr;
    }
    CCustomTab* Tab() { return report->grid->GetTab(); }
    std::vector<std::wstring> MarketIds()
    {
        std::vector<std::wstring> ids;
        for (const auto& block : report->marketBlocks) ids.push_back(block->GetIdentity());
        return ids;
    }
    std::wstring ActiveRowCode()
    {
        // Stays -1 if the grid sets no active cell, which ends in "(none)".
        int gridRow = -1;
        int gridCol = -1;
        report->grid->GetActiveCell(gridRow, gridCol);
        // Grid rows count the fixed ones: with one fixed row, grid row 3 is row 2, and rowOrder[2]
        // gives the index into `rows`.
        const int row = gridRow - report->grid->GetFixedRows();
        if (row < 0 || row >= static_cast<int>(report->rowOrder.size())) return L"(none)";
        return report->rows[report->rowOrder[row]].key.VKCode;
    }

    // Declared first and so destroyed last, after the service handles and the report.
    zrfunctest::ColumnStage columns;
    frametest::ScratchFolder folder { "zrfunc_block_menus" };
    CWnd frame;
    std::unique_ptr<CDlgDesktop> desktop;
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<frametest::FakeUIFrame> uiFrame { new frametest::FakeUIFrame };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };
    Handle<zrfunctest::RecordingContentWindow> window { new zrfunctest::RecordingContentWindow };
    std::unique_ptr<zrfunc::CDCReport> report;
};

}  // namespace zrfunctest
