// What the panel tests share: the docking container's stage (DockStage.h) with an installation
// folder of the test's own for the layout files, the control tests' recording log service, and a window type of
// this library's tests, "StockTaker", whose windows take a stock (StockCommunicatorI) and record
// each one they are given.
#pragma once

#include <string>
#include <vector>

#include "FrameFakes.h"
#include "combopanel/component/CWProvider.h"
#include "combopanel/panels/ComboPanel.h"
#include "combopanel/panels/ComboPanelDlg.h"
#include "combopanel/panels/ComplexPanelLoader.h"
#include "container/DockStage.h"
#include "log_fakes.h"
#include "sdk/component/StockCommunicatorI.h"
#include "sdk/quote/STKPTR.h"

namespace paneltest {

using namespace docktest;
using vktframe::CComboPanelDlg;
using vktframe::CWComboPanel;
using vktframe::CWComplexPanelLoader;

struct StockGiven {
    std::wstring stock;  // "(market,code)"
    std::wstring block;
};

class StockTaker : public Veko::Kernel::ContentWindow, public Veko::Interface::StockCommunicatorI {
public:
    std::vector<StockGiven> given;
    void OnStockChange(const Veko::STKPTR& stock, const std::wstring& block, const Json::Value&) override
    {
        given.push_back({ stock.ToText(), block });
    }
};

class StockTakerProvider : public Veko::Interface::ContentWindowProviderI {
public:
    std::vector<Handle<StockTaker>> made;
    Handle<Veko::Interface::ContentWindowI> CreateContentWindow(const std::wstring& type,
                                                                Veko::Interface::ContentWindowParams&) override
    {
        if (type != L"StockTaker") return {};
        made.emplace_back(new StockTaker);
        return made.back();
    }
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override { return nullptr; }
};

class PanelTest : public DockTest {
protected:
    PanelTest()
    {
        windows->RegisterProvider(takers);
        CComboPanelDlg::ResetFloatToggleForTesting();
    }
    ~PanelTest() override
    {
        DropPanels();
        windows->UnregisterProvider(takers);
    }

    // The panels' dialogs let them go (PreDestroy), as the frame's cells do before their end.
    void DropPanels()
    {
        for (auto& panel : panels) panel->PreDestroy({});
        panels.clear();
        hl::PumpUntilIdle();
    }

    // The installation's layout file of the panel.
    void WriteLayouts(const std::string& text) { install.Write("Cfg/UICfg/ComboPanelLayoutCfg.json", text); }

    CWComboPanel& MakePanel(const std::wstring& hide = L"")
    {
        Veko::Interface::ContentWindowParams params;
        if (!hide.empty()) params[L"Hide"] = hide;
        panels.emplace_back(new CWComboPanel(params));
        CWComboPanel& panel = *panels.back();
        panel.SetParent(main.GetSafeHwnd());
        panel.Move(0, 0, 420, 600);
        hl::PumpUntilIdle();
        return panel;
    }

    // The frames' windows of a panel by their kit names, "-" for a hint pane.
    std::vector<std::string> PaneWindows(CComboPanelDlg& dialog)
    {
        std::vector<std::string> names;
        for (CVekoForm* frame : dialog.Frames()) {
            RecordedWindowI* window = TestWindowsLibrary::Recorded(frame->ContentWindow());
            names.push_back(window ? platform::WideToUtf8(window->GetName()) : frame->ContentWindow() ? "other" : "-");
        }
        return names;
    }

    frametest::InstallRoot install { "combopanel_panels" };
    Handle<logtest::RecordingLog> log { stage.Add<logtest::RecordingLog>() };
    Handle<StockTakerProvider> takers { new StockTakerProvider };
    std::vector<Handle<CWComboPanel>> panels;
};

// Three layouts of kit windows: "一" (k-line over trend), "二" (report over k-line), "三" (one tick).
inline const std::string ThreeLayouts =
    R"({"LayoutCfgs": [)"
    R"({"LayoutDesc": "一", "LayoutCfg": {"WinInfo": {"mode": 1}, "WinChild1": {"WinInfo": {"percent": 0.5, "contentWins": [{"moduleName": "VekoKLine"}]}}, "WinChild2": {"WinInfo": {"contentWins": [{"moduleName": "VekoTrend"}]}}}},)"
    R"({"LayoutDesc": "二", "LayoutCfg": {"WinInfo": {"mode": 1}, "WinChild1": {"WinInfo": {"percent": 0.5, "contentWins": [{"moduleName": "VekoReport"}]}}, "WinChild2": {"WinInfo": {"contentWins": [{"moduleName": "VekoKLine"}]}}}},)"
    R"({"LayoutDesc": "三", "LayoutCfg": {"WinInfo": {"contentWins": [{"moduleName": "VekoTick"}]}}})"
    R"(]})";

}  // namespace paneltest
