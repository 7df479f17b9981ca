// Every VKUI function is exported from the shared library under its own, unmangled name, and
// so are the trade content and lock windows' classes.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// The dynamic symbols the library defines, demangled without parameter lists.
std::set<std::string> Exported()
{
    std::set<std::string> names;
    FILE* pipe = ::popen((std::string("nm -D --defined-only -C '") + ZRCTRLS_PATH + "'").c_str(), "r");
    if (!pipe) return names;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        const auto space = text.find(' ', text.find(' ') + 1);
        if (space == std::string::npos) continue;
        std::string name = text.substr(space + 1);
        while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
        names.insert(name.substr(0, name.find('(')));
    }
    ::pclose(pipe);
    return names;
}

}  // namespace

TEST(Exports, EveryVkuiFunctionAndTheTradeWindowClasses)
{
    const auto names = Exported();
    ASSERT_FALSE(names.empty());
    for (const char* name : {
             "VKUI_Init", "VKUI_Release", "VKUI_UpdateTheme", "VKUI_FreeStaticVariable", "VKUI_MsgBox", "VKUI_MsgBoxEx",
             "VKUI_MsgBox2", "VKUI_FlushMsgBox", "VKUI_FlushMsgBoxEx", "VKUI_FlushMsgBox2", "VKUI_PopNotice",
             "VKUI_PopNotices", "VKUI_CheckPwdWhenTrade", "VKUI_CheckPwd", "VKUI_CheckPwdWhenTrade2", "VKUI_CheckPwd2",
             "VKUI_KeyBoardShow", "VKUI_KeyBoardShow2", "VKUI_KeyBoardMove", "VKUI_KeyBoardMove2",
             "VKUI_KeyBoardDestroy", "VKUI_KeyBoardDestroy2", "VKUI_DlgSetNum", "VKUI_DlgSetProfitLossNum",
             "VKUI_PopupFunc", "VKUI_DomodalFunc", "VKUI_DoModalFunc", "VKUI_CheckLimitFrequency",
             "VKUI_CheckLimitFrequencyStatic", "VKUI_KeyUpOrDown", "VKUI_IsFocusInWnd", "VKUI_CtrlsMove",
             "VKUI_CtrlsMoveTo", "VKUI_InitBmp", "VKUI_InitBtnWithImage", "VKUI_InitBtnLoginTypeWithImage",
             "VKUI_InitBtnWithRadio", "VKUI_InitBtnWithCheck", "VKUI_InitBtnWithLeftMidRightImage",
             "VKUI_InitBtnWithTopMidBottomImage", "VKUI_InitEditWithPwdImage", "VKUI_SetBtnTxt",
             "VKUI_InitOperateBuyBtnFont", "VKUI_InitOperateSellBtnFont", "VKUI_InitOperateBuyBtnFont2",
             "VKUI_InitBtnWithImage2", "VKUI_InitBtnWithImage2_Ex", "VKUI_InitEditWithPwdImage2",
             "VKUI_UpdateBuyBtnColor", "VKUI_UpdateSellBtnColor", "VKUI_UpdateCloseBtnColor",
             "VKUI_UpdateCloseAllBtnColor", "VKUI_UpdateCloseBuyBtnColor", "VKUI_UpdateCloseSellBtnColor",
             "VKUI_UpdateBackhandBtnColor", "VKUI_UpdateCancelBtnColor", "VKUI_UpdateConditionBtnColor",
             "VKUI_UpdateCommonBtnColor", "VKUI_UpdateCommonBtnFixColor", "VKUI_OnHotKey", "VKUI_InitGddm",
             "VKUI_ChangeGddm", "VKUI_ChangeGddmByGddm", "VKUI_GetExchangeByGddm", "VKUI_GetXwhByGddm",
             "VKUI_GetGddmByScdm", "VKUI_InitStockMarKetPrice", "VKUI_GetStockMarKetPrice",
             "VKUI_ChangeStockMarKetPrice", "VKUI_InitArbitragePrice", "VKUI_InitCffexOPrice", "VKUI_InitDecOPrice",
             "VKUI_InitGFEXOPrice", "VKUI_InitIneFPrice", "VKUI_InitShfeFPrice", "VKUI_InitShfeOptionPrice",
             "VKUI_InitCffexFPrice", "VKUI_InitCZCEFPrice", "VKUI_InitDecFPrice", "VKUI_InitDefaultPrice",
             "VKUI_InitGFEXFPrice", "VKUI_InitFuturePrice", "VKUI_ChangeHedge",
             "VKTContentWindow::SetTradeFuncWnd", "VKTContentWindow::ShowNoCareLock", "VKTContentWindow::UpdateState",
             "VKTContentWindow::OnVekoNotify", "VKTContentWindow2::Subclass", "VKTContentWindow2::AttachHwnd",
             "VKTContentWindow2::OnVekoNotify", "CVKTContentWnd::PreTranslateMessage", "CVKTContentWnd2::LoadTheme" })
        EXPECT_TRUE(names.count(name)) << name;
}
