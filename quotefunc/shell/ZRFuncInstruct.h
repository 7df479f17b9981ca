// ZRFuncInstruct: the library's instructions. Most act on the quote report that is the page's
// active window (paging, font zoom, grid lines, the column dialog, sorting, block tabs, batch
// operation); the others edit custom blocks and open point-order entry through the trade
// add-ins. Every missing service makes the step that needs it do nothing; the answer is null.
//
// Threads: the user-interface thread (the instruction service hands calls there). No state.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/InstructProviderI.h"
#include "sdk/core/Handle.h"

namespace Veko {
class STKPTR;
}

namespace zrfunc {

// The instrument of a "Stock" parameter: its JSON object, or the text form "(2000,rb2705)"
// other windows send; market -1 and an empty code when it is neither.
Veko::STKPTR ParseStockParameter(const std::wstring& text);

class ZRFuncInstruct : public Veko::Interface::InstructProviderI {
public:
    using InstructParams = Veko::Interface::InstructParams;

    // The fourteen records, "HotSort" first and the only one without "Searchable".
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const InstructParams& options) override;
    // Not offered: does nothing.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) override;
};

// The start's registration with the instruction service ({"AutoUpdate": "true"}); null
// without the service. The stop hands the answer back to UnregisterZRFuncInstruct.
Veko::Utility::Handle<ZRFuncInstruct> RegisterZRFuncInstruct();
void UnregisterZRFuncInstruct(const Veko::Utility::Handle<ZRFuncInstruct>& provider);

}  // namespace zrfunc
