// ZRGraphInstruct: the chart library's instruction provider. Making it starts the formula
// engine for the whole library (record limit, system and user indicator folders). It publishes
// one instruction per listed indicator, "QueryIndex" and the chart's fixed instructions, and runs
// them: most become "Function" commands or messages for the page's active content window,
// others open chart dialogs, change quote settings, drive the drawing tools or start a
// draw-line order.
//
// Threads: the instruction service calls it on the user-interface thread (calls from other
// threads are deferred there). No lock.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/InstructProviderI.h"
#include "sdk/quote/STKPTR.h"

namespace zrgraph {

class DrawOrderDialog;

inline constexpr const wchar_t* MaxDataRecordsAddress = L"jpath://KRLP/Veko/System/Data/Parameters/MaxDataRecords";

class ZRGraphInstruct : public Veko::Interface::InstructProviderI {
public:
    ZRGraphInstruct();
    ~ZRGraphInstruct() override;

    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Veko::Interface::InstructParams& options) override;
    // Does nothing.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override;

    // The active chart's instrument and block, from its saved parameters; market -1 and empty
    // texts when there is none.
    static void GetActiveChartParams(Veko::STKPTR& key, std::wstring& block);
    // True when a logged-in trading account can trade the instrument (a spread's legs).
    static bool CheckTradeLogin(const Veko::STKPTR& key);
    // The engine's start, as the constructor runs it; false when it was not started.
    static bool StartFormulaEngine();

    // The draw-line order dialog, once the first DrawOrder got that far.
    DrawOrderDialog* DrawOrderDlg() const { return m_drawOrderDlg.get(); }

private:
    bool RunDrawLine(const Veko::Interface::InstructParams& params);
    bool RunDrawOrder(const Veko::Interface::InstructParams& params);
    void RunPreference(const std::wstring& name, const Veko::Interface::InstructParams& params);
    Json::Value RunSecondDispatch(const std::wstring& name, const Veko::Interface::InstructParams& params);

    std::unique_ptr<DrawOrderDialog> m_drawOrderDlg;
};

}  // namespace zrgraph
