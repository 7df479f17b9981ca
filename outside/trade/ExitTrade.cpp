/*
 * Answers the leave-trading instruction in its JSON and its text form. Both forms reduce their
 * parameters to one question, whether to ask first, and end in Run, which calls the leaver set by
 * the component.
 */
#include "ExitTrade.h"

#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/windlg.h"

namespace Veko::TradeStandIn {

namespace {

// No is the default: a question nobody answers keeps the user in trading.
constexpr UINT ExitQuestionStyle = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST;

}  // namespace

void ExitTradeProvider::SetLeaver(Leaver leaver)
{
    std::lock_guard guard(m_leaverLock);
    m_leaver = std::move(leaver);
}

std::shared_ptr<Interface::InstructRecords> ExitTradeProvider::GetInstructs(const Interface::InstructParams&)
{
    return std::make_shared<Interface::InstructRecords>(Interface::InstructRecords {
        { { L"Instruct", ExitTradeInstruct }, { L"Name", L"退出交易" }, { L"Description", L"" },
          { L"Searchable", L"0" } } });
}

void ExitTradeProvider::ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&)
{
    if (name != ExitTradeInstruct) return;
    // Only a JSON true skips the question; a missing member, a number or a text still asks.
    const Json::Value& noConfirm = params.isObject() ? params[L"NoConform"] : Json::Value::null;
    Run(!(noConfirm.isBool() && noConfirm.asBool()));
}

Json::Value ExitTradeProvider::Execute(const std::wstring& name, const Interface::InstructParams& params,
                                       const Interface::InstructParams&)
{
    if (name != ExitTradeInstruct) return Json::Value();
    // Here the values are texts, and exactly "true" or "1" skips the question; "True" asks.
    const auto noConfirm = params.find(L"NoConform");
    Run(noConfirm == params.end() || (noConfirm->second != L"true" && noConfirm->second != L"1"));
    return Json::Value();
}

void ExitTradeProvider::Run(bool ask)
{
    if (ask && VKUI_MsgBox(nullptr, L"确定要退出交易吗？", L"确认", 0, ExitQuestionStyle) != IDYES) return;
    // The leaver is copied under the lock and called after it is released, so a leaver that calls
    // SetLeaver does not deadlock.
    Leaver leaver;
    {
        std::lock_guard guard(m_leaverLock);
        leaver = m_leaver;
    }
    // Counted even when no leaver is set.
    ++m_exits;
    if (leaver) leaver();
}

}  // namespace Veko::TradeStandIn
