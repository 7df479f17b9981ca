// A quote report on a page desktop over the real quote data of the process and the real quote
// subscription service, whose block queries are recorded; the frame answers the linkage state
// and the sequence-linkage flag the test sets. Instruments "C100", "C101", ... of market 1 with
// the last price 100 + i and the volume 1000 + i.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TradeStandIn.h"
#include "controls/CustomGrid.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/afx/afxwin.h"
#include "report/DCReport.h"
#include "sdk/data/JsonDataUnit.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "support/ColumnStage.h"
#include "support/ZRFuncStage.h"

namespace zrfunctest {

// The real service; its block queries are recorded and answered with "SORT-<n>".
class SortQueryRecorder : public Veko::QuoteSubscribeSvc {
public:
    struct Query {
        std::wstring blockId;
        FieldNames fields;
    };
    std::wstring QueryStocksInfo(const std::wstring& blockId, const FieldNames& fields, const Json::Value&) override
    {
        queries.push_back({ blockId, fields });
        return L"SORT-" + std::to_wstring(queries.size());
    }
    std::vector<Query> queries;
};

class SequenceUIFrame : public frametest::FakeUIFrame {
public:
    bool GetSequenceLinkageTimerFlag(HWND) override { return sequenceFlag; }
    bool sequenceFlag { false };
};

class DCReportStage : public testing::Test {
protected:
    explicit DCReportStage(int instruments = 40)
    {
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 900, HWND(),
                       HMENU());
        zrfunc::CDCReport::ResetMarketGroupsForTesting();
        columns.quotes.AddMarket(1, L"m1");
        for (int i = 0; i < instruments; ++i) {
            Veko::DynItemData quote {};
            quote.Now = 100 + i;
            quote.Volume = 1000 + i;
            columns.quotes.AddInstrument(1, Code(i), quote);
        }
        columns.stage.registry->RegisterAPI(activities);
        columns.stage.registry->RegisterAPI(uiFrame);
        columns.stage.registry->RegisterAPI(subscriptions);
        window->SetType(L"ReportChart");
        window->Attach();
        window->SetPersistentDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
        desktop = std::make_unique<CDlgDesktop>();
        EXPECT_TRUE(desktop->CreateAsChild(&frame));
        desktop->MoveWindow(0, 0, 620, 880);
        report = std::make_unique<zrfunc::CDCReport>(Handle<Veko::Interface::ContentWindowI>(window.get()),
                                                     desktop->GetSafeHwnd(), true);
        report->Create();
        report->Move(0, 0, 600, 470);
        hl::PumpUntilIdle();
    }
    ~DCReportStage() override
    {
        report->Teardown();
        report.reset();
        window->Detach();
        desktop.reset();
        columns.stage.registry->UnregisterAPI(subscriptions);
        columns.stage.registry->UnregisterAPI(uiFrame);
        columns.stage.registry->UnregisterAPI(activities);
        zrfunc::CDCReport::ResetMarketGroupsForTesting();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
    }

    static std::wstring Code(int i) { return L"C" + std::to_wstring(100 + i); }

    // A block of the quote data holding instruments 0 .. count - 1, shown by the report.
    void ShowBlock(const std::wstring& id, int count)
    {
        std::vector<Veko::STKPTR> stocks;
        for (int i = 0; i < count; ++i) stocks.emplace_back(1, Code(i));
        const auto block = columns.quotes.service->GetOrCreateBlock(id);
        block->SetStocks(stocks);
        // As a market tab shows it: the report's current block is the active tab's.
        if (report->sheetType != 2 && report->sheetType != 3) {
            report->marketBlocks.assign(1, block);
            report->activeMarketTab = 0;
        }
        report->ShowBlockRows(id);
    }
    // The report's layout and the grid's columns: (id, width in characters).
    void UseColumns(const std::vector<std::pair<int, double>>& layout)
    {
        report->columnLayout.entries.clear();
        for (const auto& [id, width] : layout) {
            zrfunc::UserColumnEntry entry;
            entry.id = id;
            entry.width = width;
            report->columnLayout.entries.push_back(entry);
        }
        report->grid->SetCols(static_cast<int>(layout.size()), 1);
    }
    std::vector<std::wstring> ShownCodes() const
    {
        std::vector<std::wstring> codes;
        for (const int index : report->rowOrder) codes.push_back(report->rows[index].key.VKCode);
        return codes;
    }
    std::vector<std::wstring> CodesOf(const std::vector<int>& indexes) const
    {
        std::vector<std::wstring> codes;
        for (const int i : indexes) codes.push_back(Code(i));
        return codes;
    }
    int ActiveRow() const
    {
        int row = 0, col = 0;
        report->grid->GetActiveCell(row, col);
        return row;
    }
    std::vector<frametest::ActivityCall> Linkages() const
    {
        std::vector<frametest::ActivityCall> calls;
        for (const auto& call : activities->calls)
            if (call.operation == "DoActivity") calls.push_back(call);
        return calls;
    }

    ColumnStage columns;
    CWnd frame;
    std::unique_ptr<CDlgDesktop> desktop;
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<SequenceUIFrame> uiFrame { new SequenceUIFrame };
    Handle<SortQueryRecorder> subscriptions { new SortQueryRecorder };
    Handle<RecordingContentWindow> window { new RecordingContentWindow };
    std::unique_ptr<zrfunc::CDCReport> report;
};

}  // namespace zrfunctest
