// CDlgSelfStockAdd (20015, "加入到自选股或板块股"): the user picks a custom block (and may
// create, delete, move and rename blocks on the way, as in the manager); OK appends the given
// contracts to it, none twice, saves the custom blocks, sends 10000804 with the row's name and
// remembers that name for the next opening of the process.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "tools/blocks/BlockListDialog.h"

namespace zrtools {

class CDlgSelfStockAdd : public CBlockListDialog {
public:
    static constexpr int TemplateId = 20015;

    explicit CDlgSelfStockAdd(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();

    // An array of contract objects; anything else is ignored.
    void SetStocks(const Json::Value& stocks);

    // The block chosen at the last OK, for the process's life (memory only).
    static std::wstring& LastChosenBlockName();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    Json::Value m_stocks { Json::arrayValue };
};

// Runs the dialog modally on the contract objects of an array (anything else: none); the
// entry that other dialogs' "加入板块" take.
void RunAddToBlock(const Json::Value& stocks);

}  // namespace zrtools
