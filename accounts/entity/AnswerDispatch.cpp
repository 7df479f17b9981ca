// The answer dispatch of a broker account, its message filter, its data-updated and renamed
// messages and the full refresh of its caches.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/AccountMessages.h"
#include "entity/BaseEntityAccount.h"
#include "entity/billing/BillingHandOff.h"
#include "platform/crt.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Account {

namespace {

constexpr std::int32_t TraceLevel = 15;
constexpr std::int32_t BugTraceLevel = 200;
constexpr const wchar_t* BugTraceTag = L"Bug测试";

// Answers that fill a cache of their own and never enter the result cache.
bool HasOwnCache(int function)
{
    switch (function) {
    case 6012: case 6013: case 6014: case 6018: case 6019: case 56005: case 56006: return true;
    default: return false;
    }
}

// The logins, trade details, insertions and trade pushes that billing counts.
bool IsBilled(int function)
{
    return function == 6011 || function == 6013 || function == 6021 || function == 56006;
}

// The leading decimal digits of a text ("3" of a header); 0 for none or for a non-text.
int FunctionOf(const Json::Value& header)
{
    if (!header.isObject()) return 0;
    const Json::Value& text = header[L"3"];
    return text.isString() ? _wtoi(text.asString().c_str()) : 0;
}

void Trace(std::int32_t level, const Json::Value& id, const std::wstring& text, const std::wstring& detail,
           const wchar_t* tag)
{
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->Reserved9(level, id, text, detail, tag);
}

constexpr std::uint32_t FilteredMsgIds[] = { EAccountRenamedMsg, EAccountRemovedMsg, EAccountDataUpdatedMsg,
                                             EAccountPositionChangedMsg, EAccountRawAnswerMsg };

}  // namespace

int BaseEntityAccount::OnStepResponse(int response)
{
    // ScriptTradeAPI::ResponseToJson.
    const auto wrap = tradeApi.GetStepApiWrap();
    if (!wrap) return -1;
    Json::Value answer;
    wrap->ReadResponse(response, answer);
    if (!answer.isArray() || answer.empty()) return -1;
    return STEPRequestCallBack(std::move(answer));
}

int BaseEntityAccount::STEPRequestCallBack(Json::Value answer)
{
    if (!answer.isArray() || answer.empty()) return 0;
    const Json::Value header = answer[0u];
    const int function = FunctionOf(header);
    const bool numbered = header.isObject() && header.isMember(L"5");
    const std::wstring number = numbered && header[L"5"].isString() ? header[L"5"].asString() : L"-1";

    if (numbered) NoteAnswerCame(number);
    std::wstring cancelled;
    if (numbered) {
        Matrix::CAutoLock guard(pendingLock);
        if (const auto cancel = cancelsByNumber.find(number); cancel != cancelsByNumber.end()) {
            cancelled = std::move(cancel->second);
            cancelsByNumber.erase(cancel);
        }
        if (const auto found = pendingByNumber.find(number); found != pendingByNumber.end()) {
            const Json::Value request = found->second;
            pendingResults.erase(request);
            if (const auto list = pendingByFunction.find(function); list != pendingByFunction.end()) {
                auto& records = list->second;
                for (auto each = records.begin(); each != records.end(); ++each) {
                    if (!(*each < request) && !(request < *each)) {
                        records.erase(each);
                        break;
                    }
                }
                if (records.empty()) pendingByFunction.erase(list);
            }
            pendingByNumber.erase(found);
        }
    }

    const std::wstring functionText = std::to_wstring(function);
    if (function == 6014 || function == 6021 || function == 56005)
        Trace(BugTraceLevel, GetAccountID(), L"BaseEntityAccount::STEPRequestCallBack,vFuncNo=" + functionText,
              answer.toFastString(), BugTraceTag);
    else if (function == 6018)
        Trace(BugTraceLevel, GetAccountID(), L"BaseEntityAccount::STEPRequestCallBack,6018", std::wstring(),
              BugTraceTag);
    else
        Trace(TraceLevel, Json::Value(),
              L"BaseEntityAccount::STEPRequestCallBack begin , vFuncNo:" + functionText + L" vRawData",
              answer.toFastString(), AccountLogCategory);

    if (!PreDispatchAnswer(function, answer)) {
        if (!HasOwnCache(function)) {
            Matrix::CAutoLock guard(accountLock);
            if (const auto cached = resultCache.find(Json::Value(function)); cached != resultCache.end())
                cached->second = answer;
        }
        switch (function) {
        case 6011:
        case 6095: OnLoginAnswer(answer); break;
        case 6012: {
            Json::Value output;
            OnFundAnswer(output, answer);
            answer = std::move(output);
            PostDataUpdated(L"Fund");
            break;
        }
        case 6013: OnTradeDetailAnswer(answer); PostDataUpdated(L"TradeDetail"); break;
        case 6014: OnPositionAnswer(answer); PostDataUpdated(L"Position"); break;
        case 6016: OnNewTradeAnswer(answer); break;
        case 6018: OnContractAnswer(answer); break;
        case 6019: OnOrderAnswer(answer); PostDataUpdated(L"Order"); break;
        case 6020: OnOrderChangeAnswer(answer); break;
        case 6021: OnInsertOrderAnswer(answer); break;
        case 6022: OnCancelOrderAnswer(answer); break;
        case 6040: OnTradeAccountAnswer(answer); break;
        case 6078: OnCommissionRateAnswer(answer); break;
        case 6079: OnMarginRateAnswer(answer); break;
        case 56001: OnOpenTradeInfo(answer); break;
        case 56005:
            if (!OnOrderPush(answer)) return 0;
            PostDataUpdated(L"Order");
            break;
        case 56006:
            if (!OnTradePush(answer)) return 0;
            PostDataUpdated(L"TradeDetail");
            break;
        case 56084: OnAnswer56084(answer); break;
        case 57002: OnAnswer57002(answer); break;
        case 57003: OnConnectError(answer); break;
        default: break;
        }
    }

    if (billingEnabled && IsBilled(function)) HandToBilling(answer, *this);

    Json::Value message(Json::objectValue);
    message[L"AccountID"] = GetAccountID();
    if (function == 6018) {
        Json::Value shortened(Json::arrayValue);
        shortened.append(answer.isArray() && !answer.empty() ? answer[0u] : header);
        shortened.append(Json::Value());
        message[L"RawContent"] = std::move(shortened);
    } else {
        message[L"RawContent"] = std::move(answer);
    }
    if (numbered && blockTable.Signal(header[L"5"])) message[L"BlockRequest"] = true;
    if (!cancelled.empty()) message[L"CancelOrderID"] = cancelled;
    PostAccountMsg(EAccountRawAnswerMsg, std::move(message));

    Trace(TraceLevel, Json::Value(), L"BaseEntityAccount::STEPRequestCallBack end , vFuncNo:" + functionText,
          std::wstring(), AccountLogCategory);
    return 0;
}

void BaseEntityAccount::PostDataUpdated(const wchar_t* dataType)
{
    Json::Value message(Json::objectValue);
    message[L"AccountID"] = GetAccountID();
    message[L"DataType"] = dataType;
    PostAccountMsg(EAccountDataUpdatedMsg, std::move(message));
}

void BaseEntityAccount::Rename(const Json::Value& newId)
{
    Json::Value message(Json::objectValue);
    {
        Matrix::CAutoLock guard(identityLock);
        message[L"AccountID"] = GetAccountID();
        AddAlias(newId);
    }
    message[L"NewAccountID"] = newId;
    PostAccountMsg(EAccountRenamedMsg, std::move(message));
}

void BaseEntityAccount::AddAlias(const Json::Value& id)
{
    Matrix::CAutoLock guard(identityLock);
    identityAliases.insert(id);
}

std::vector<std::uint32_t> BaseEntityAccount::GetFilteredMsgIds()
{
    return { std::begin(FilteredMsgIds), std::end(FilteredMsgIds) };
}

std::int32_t BaseEntityAccount::FilterMsg(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (std::find(std::begin(FilteredMsgIds), std::end(FilteredMsgIds), msgId) == std::end(FilteredMsgIds))
        return 0;
    const Json::Value id = payload.isObject() ? payload.get(L"AccountID", Json::Value()) : Json::Value();
    return id == GetAccountID() ? 1 : -1;
}

void BaseEntityAccount::RefreshAll(Utility::Handle<RefreshThread> thread)
{
    for (const int function : { 6019, 6013, 6014, 6012 }) {
        if (thread && thread->StopRequested()) return;
        SendBlocking(function);
    }
}

}  // namespace Veko::Account
