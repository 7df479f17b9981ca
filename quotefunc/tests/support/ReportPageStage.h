// The shipped futures page ("期货", navigation page 3) in the staged frame with the staged
// quote-function, chart and data components, logged in to `vksim quote` on 127.0.0.1: the page's
// combined window and the real quote report inside it, found as the frame's page desktops hold
// them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "DesktopCells.h"
#include "MultiStockPageStage.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "charts/combo/CWWndCombo.h"
#include "controls/CustomGrid.h"
#include "report/DCReport.h"
#include "report/WReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace reportpagestage {

using Veko::STKPTR;
using Veko::Utility::Handle;

// The frame's installation `name` with the quote-function, chart and data components and the
// simulator, whose clock stands still (a ranking stays as it was) and which writes the
// installation's market tree; Open logs in as the ten-futures stage does, loads the market
// tree's blocks as the login component would, and loads the quote-function and chart
// components after `beforeWindows` (which may put a service in place for them).
struct FuturesPageStage : multistockpagestage::TenFuturesStage {
    // `more` follows the simulator's other arguments ("--info-port", "0", ...).
    explicit FuturesPageStage(const std::string& name, const std::vector<std::string>& more = {})
        : FuturesPageStage(name, SimulatorOptions([more](const std::filesystem::path&) { return more; }))
    {
    }
    // The same with arguments that name files of the installation's root (a request log).
    FuturesPageStage(const std::string& name, const SimulatorOptions& more)
        : TenFuturesStage(name, { "ZRGraph", "ZRFunc", "ZRCom", "ZRData" }, [more](const std::filesystem::path& root) {
              std::vector<std::string> arguments { "--install-root", root.string(), "--force", "--clock", "manual" };
              const std::vector<std::string> extra = more(root);
              arguments.insert(arguments.end(), extra.begin(), extra.end());
              return arguments;
          })
    {
        // The windows' pictures, as installed beside the program.
        std::filesystem::create_directory_symlink(std::filesystem::path(VEKO_STAGE_BIN_DIR) / "Skins",
                                                  installation.Root() / "bin" / "Skins");
    }
    template <class BeforeWindows>
    void Open(BeforeWindows beforeWindows)
    {
        ASSERT_NO_FATAL_FAILURE(TenFuturesStage::Open());
        const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        ASSERT_TRUE(quotes);
        ASSERT_TRUE(quotes->LoadUserMarket());
        quotes->ReloadBlocks();
        ASSERT_TRUE(quotes->FindBlock(L"SYSBLK_SHFE_ALL"));
        beforeWindows();
        // In the order the shipped component list loads them.
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRFunc"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRGraph"));
    }
    void Open()
    {
        Open([] {});
    }
};

// The shown combined window of page type `type`; null when none shows. `seen` says what the
// desktops hold.
inline CWWndCombo* ShownCombo(HWND frame, const std::wstring& type, std::string& seen)
{
    const auto cells = desktopcells::CellsOf<CWWndCombo>(frame, type, seen);
    return cells.empty() ? nullptr : cells.front().first;
}

// The quote report inside a combined window; null while it holds none.
inline zrfunc::CDCReport* ReportOf(CWWndCombo* combo)
{
    if (!combo || !combo->m_leftTopWindow) return nullptr;
    Veko::Interface::ContentWindowI* inner = combo->m_leftTopWindow.get();
    if (std::string(typeid(*inner).name()) != typeid(zrfunc::CWReport).name()) return nullptr;
    return static_cast<zrfunc::CWReport*>(dynamic_cast<void*>(inner))->Report();
}

// The shown report: a page cell of its own or the report page of a combined window.
inline zrfunc::CDCReport* ShownReport(HWND frame, std::string& seen)
{
    const auto cells = desktopcells::CellsOf<zrfunc::CWReport>(frame, L"ReportChart", seen);
    if (!cells.empty()) return cells.front().first->Report();
    std::string ignored;
    return ReportOf(ShownCombo(frame, L"VekoReport", ignored));
}

// A cell of a shown page desktop: its holder's window (null for an empty cell) and the page
// window it draws on.
struct ShownCell {
    Veko::Interface::ContentWindowI* window { nullptr };
    HWND page {};
};

inline std::vector<ShownCell> ShownCells(HWND frame)
{
    std::vector<CDlgDesktop*> desktops;
    desktopcells::Desktops(frame, desktops);
    std::vector<ShownCell> cells;
    for (CDlgDesktop* desktop : desktops)
        for (const auto& [node, holder] : desktop->*Peeked(desktopcells::HoldersTag {}))
            if (holder) cells.push_back({ (holder->*Peeked(desktopcells::HolderWindowTag {})).get(), holder->GetPageWindow() });
    return cells;
}

// The instruments in the order the report shows them.
inline std::vector<std::wstring> ShownOrder(const zrfunc::CDCReport& report)
{
    std::vector<std::wstring> order;
    for (const int index : report.rowOrder)
        order.push_back(index >= 0 && index < static_cast<int>(report.rows.size()) ? report.rows[index].key.ToText() : L"?");
    return order;
}

// The instrument of the report's active row; empty when no data row is active.
inline std::wstring ActiveStock(const zrfunc::CDCReport& report)
{
    if (!report.grid) return {};
    int row = -1, col = 0;
    report.grid->GetActiveCell(row, col);
    const int display = row - report.grid->GetFixedRows();
    const std::vector<std::wstring> order = ShownOrder(report);
    return display >= 0 && display < static_cast<int>(order.size()) ? order[display] : std::wstring();
}

// The centre of grid cell (row, col) on the screen.
inline POINT CellOnScreen(const zrfunc::CDCReport& report, int row, int col)
{
    const CRect cell = report.grid->GetCellRect(row, col);
    POINT at { (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 };
    ::ClientToScreen(report.grid->GetSafeHwnd(), &at);
    return at;
}

}  // namespace reportpagestage
