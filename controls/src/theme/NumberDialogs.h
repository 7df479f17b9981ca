// The trading panels' number-setting dialogs (the quantities of the on-screen number pad and
// the quick buttons, and the profit-loss steps) as the library's functions run them. The
// makers start as the library's own dialogs (CDlgSetNum, CDlgProfitLossSetNum); tests put
// others in their place, and empty makers leave the functions answering FALSE. Internal; UI
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace zrctrls {

using NumberList = std::vector<std::wstring>;

class SetNumDialog {
public:
    virtual ~SetNumDialog() = default;
    virtual void SetKeyboardNum(const NumberList& numbers) = 0;
    virtual NumberList GetKeyboardNum() = 0;
    virtual void SetQucikNum(const NumberList& numbers) = 0;
    virtual NumberList GetQucikNum() = 0;
    virtual void SetShowQuickNum(bool show) = 0;
    virtual bool GetShowQuickNum() = 0;
    virtual INT_PTR DoModal() = 0;
};

class ProfitLossSetNumDialog {
public:
    virtual ~ProfitLossSetNumDialog() = default;
    virtual void SetKeyboardNum(const NumberList& numbers) = 0;
    virtual NumberList GetKeyboardNum() = 0;
    virtual INT_PTR DoModal() = 0;
};

using SetNumDialogMaker = std::function<std::unique_ptr<SetNumDialog>()>;
using ProfitLossSetNumDialogMaker = std::function<std::unique_ptr<ProfitLossSetNumDialog>()>;

// Empty makers take the dialogs away again.
void SetNumberDialogMakers(SetNumDialogMaker setNum, ProfitLossSetNumDialogMaker profitLoss);
// The library's own dialogs.
SetNumDialogMaker DefaultSetNumDialogMaker();
ProfitLossSetNumDialogMaker DefaultProfitLossSetNumDialogMaker();

}  // namespace zrctrls
