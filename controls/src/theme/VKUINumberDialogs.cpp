#include "controls/VKUIFunctions.h"
#include "platform/afx/afxres.h"
#include "platform/windlg.h"
#include "theme/NumberDialogs.h"

namespace zrctrls {

namespace {

SetNumDialogMaker& SetNumMaker()
{
    static SetNumDialogMaker maker = DefaultSetNumDialogMaker();
    return maker;
}

ProfitLossSetNumDialogMaker& ProfitLossMaker()
{
    static ProfitLossSetNumDialogMaker maker = DefaultProfitLossSetNumDialogMaker();
    return maker;
}

}  // namespace

void SetNumberDialogMakers(SetNumDialogMaker setNum, ProfitLossSetNumDialogMaker profitLoss)
{
    SetNumMaker() = std::move(setNum);
    ProfitLossMaker() = std::move(profitLoss);
}

}  // namespace zrctrls

extern "C" BOOL VKUI_DlgSetNum(std::vector<std::wstring>& keyboardNumbers, std::vector<std::wstring>& quickNumbers,
                               bool& showQuickNumbers)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto dialog = zrctrls::SetNumMaker() ? zrctrls::SetNumMaker()() : nullptr;
    if (!dialog) return FALSE;
    dialog->SetKeyboardNum(keyboardNumbers);
    dialog->SetQucikNum(quickNumbers);
    dialog->SetShowQuickNum(showQuickNumbers);
    if (dialog->DoModal() != IDOK) return FALSE;
    keyboardNumbers = dialog->GetKeyboardNum();
    quickNumbers = dialog->GetQucikNum();
    showQuickNumbers = dialog->GetShowQuickNum();
    return TRUE;
}

extern "C" BOOL VKUI_DlgSetProfitLossNum(std::vector<std::wstring>& keyboardNumbers)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto dialog = zrctrls::ProfitLossMaker() ? zrctrls::ProfitLossMaker()() : nullptr;
    if (!dialog) return FALSE;
    dialog->SetKeyboardNum(keyboardNumbers);
    if (dialog->DoModal() != IDOK) return FALSE;
    keyboardNumbers = dialog->GetKeyboardNum();
    return TRUE;
}
