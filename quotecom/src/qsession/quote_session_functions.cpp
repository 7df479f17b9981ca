// The data functions of CallFunction, the session functions of Do, and file downloads.
#include <map>

#include "platform/format.h"
#include "quotecom/qsession/quote_session.h"
#include "quotecom/qsession/quote_packet_types.h"
#include "quotecom/request_bodies.h"
#include "sdk/core/Lock.h"
#include "sdk/json/writer.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

constexpr std::int32_t kTemplateWeight = 14;
constexpr std::int32_t kTemplatePriceVolume = 24;

const std::map<std::wstring, BaseDataKind>& BaseDataFunctions()
{
    static const std::map<std::wstring, BaseDataKind> functions {
        { L"StockBaseData", BaseDataKind::StockBaseData },   { L"OptionBaseData", BaseDataKind::OptionBaseData },
        { L"BondInfoData", BaseDataKind::BondInfoData },     { L"BondValueData", BaseDataKind::BondValueData },
        { L"FuturesBaseData", BaseDataKind::FuturesBaseData },
    };
    return functions;
}

std::optional<int> IntMember(const Json::Value& item, const wchar_t* key)
{
    if (!item.isObject() || !item.isMember(key) || !item[key].isInt()) return std::nullopt;
    return item[key].asInt();
}

// Array elements in order, object members in key order.
std::vector<BaseDataItem> BaseDataItems(const Json::Value& parameters)
{
    std::vector<BaseDataItem> items;
    if (!parameters.isArray() && !parameters.isObject()) return items;
    for (const Json::Value& element : parameters) {
        BaseDataItem item;
        item.marketId = IntMember(element, L"MarketID");
        if (element.isObject() && element.isMember(L"VKCode") && element[L"VKCode"].isString())
            item.vkCode = element[L"VKCode"].asString();
        item.groupId = IntMember(element, L"GroupID");
        item.serialFlag = IntMember(element, L"SerialFlag");
        items.push_back(std::move(item));
    }
    return items;
}

std::wstring FunctionText(const Json::Value& function)
{
    if (function.isString()) return function.asString();
    std::wstring text = Json::FastWriter().write(function);
    if (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

unsigned UnsignedMember(const Json::Value& input, const wchar_t* key)
{
    const Json::Value value = input.isObject() ? input.get(key, Json::Value()) : Json::Value();
    return value.isUInt() ? value.asUInt() : 0u;
}

}  // namespace

bool QuoteSession::CallFunction(const Json::Value& function, const Json::Value& parameters, const Json::Value& options)
{
    const std::wstring name = function.isString() ? function.asString() : L"";
    if (name == L"WeightData" || name == L"PriceVolumeDistribution") {
        STKPTR stock;
        // The stock as its text form "(market,code)" or as its JSON object.
        if (parameters.isString())
            stock.FromText(parameters.asString());
        else
            stock.FromJson(parameters);
        const QuoteInstrument instrument { stock.MarketID, stock.VKCode };
        const bool weight = name == L"WeightData";
        const auto body = weight ? BuildWeightBody(instrument) : BuildPriceVolumeBody(instrument);
        if (!body) {
            RecordForged(L"VKCode");
            return false;
        }
        return SendToMain(PacketData, weight ? kTemplateWeight : kTemplatePriceVolume, *body, options);
    }
    if (const auto found = BaseDataFunctions().find(name); found != BaseDataFunctions().end()) {
        const std::string body = BuildBaseDataBody(found->second, BaseDataItems(parameters));
        return SendToMain(PacketData, static_cast<std::int32_t>(found->second), body, options);
    }
    if (name == L"SubscribeMainFund" || name == L"UnsubscribeMainFund") {
        LockT<RecMutex> guard(m_connectionLock);
        const QuoteHandle push = ReadyPush();
        if (!push) {
            SetLastError(ErrBadConnection, L"无效的网络连接");
            return false;
        }
        const std::string body = BuildMainFundBody(name == L"SubscribeMainFund");
        push->SendPacket(push->NextRequestId(), PacketMainFund, Bytes(body.begin(), body.end()));
        return true;
    }
    if (name == L"DownloadFile")
        return DownloadFile(JsonGetWString(parameters, L"FileName", L""), JsonGetWString(parameters, L"SavePath", L""),
                            JsonGetBool(parameters, L"PublicFile", true));
    SetLastError(ErrUnknownFunction, platform::FormatW(L"无效的请求功能号:%s", FunctionText(function).c_str()));
    return false;
}

bool QuoteSession::DownloadFile(const std::wstring& fileName, const std::wstring& folder, bool publicFile)
{
    auto task = std::make_shared<FileDownloadTask>();
    task->key = CreateGuidString();
    {
        LockT<RecMutex> guard(m_stateLock);
        task->number = publicFile ? -1 : JsonGetInt(m_userData, L"BrokerID", -1);
    }
    task->fileName = fileName;
    task->folder = folder;
    const std::wstring key = task->key;
    m_downloads.Push(std::move(task));

    if (!MainConnection()) return false;
    FileDownloadQueue::TaskHandle finished;
    {
        LockT<RecMutex> guard(m_downloads.FinishedLock());
        if (m_decoders.runDownloads) m_decoders.runDownloads(m_downloads, *this);
        finished = m_downloads.FindFinished(key);
    }
    if (!finished) {
        SetLastError(ErrDownloadLost, L"文件下载任务丢失");
        return false;
    }
    return !finished->failed;
}

Json::Value QuoteSession::Do(const Json::Value& input)
{
    LockT<RecMutex> guard(m_connectionLock);
    const std::wstring function = JsonGetWString(input, L"Function", L"");
    if (function == L"ReinitTemplateParser") {
        if (m_main) m_main->ReinitTemplateParser();
        if (m_push) m_push->ReinitTemplateParser();
        return Json::Value();
    }
    if (function == L"ChangePassword") return Json::Value(ChangePassword(input));
    if (function == L"UploadRemoteLog") return UploadRemoteLog(input);
    return Json::Value();
}

bool QuoteSession::ChangePassword(const Json::Value& input)
{
    std::wstring user, oldPassword;
    const std::wstring newPassword = JsonGetWString(input, L"NewPassword", L"");
    {
        LockT<RecMutex> guard(m_stateLock);
        user = input.isMember(L"Username") ? JsonGetWString(input, L"Username", L"")
                                           : JsonGetWString(m_userData, L"Username", L"");
        oldPassword = input.isMember(L"OldPassword") ? JsonGetWString(input, L"OldPassword", L"")
                                                     : JsonGetWString(m_userData, L"Password", L"");
    }
    if (!m_main || user.empty() || oldPassword.empty() || newPassword.empty()) {
        SetLastError(ErrNoDataService, L"数据管理服务未启动");
        return false;
    }
    const auto body = BuildChangePasswordBody(user, oldPassword, newPassword);
    if (!body) {
        const bool userForged = user.find(L'|') != std::wstring::npos;
        const bool oldForged = oldPassword.find(L'|') != std::wstring::npos;
        RecordForged(userForged ? L"Username" : oldForged ? L"OldPassword" : L"NewPassword");
        return false;
    }
    const std::uint16_t requestId = m_main->NextRequestId();
    return SendRequest(requestId, PacketPassword, 0, Bytes(body->begin(), body->end()), input, nullptr,
                       ConnectionHandle(m_main.get()));
}

Json::Value QuoteSession::UploadRemoteLog(const Json::Value& input)
{
    const QuoteHandle main = ReadyMain();
    if (!main) return Json::Value();
    const Json::Value option = input.get(L"Option", Json::Value());
    const std::string body = BuildRemoteLogBody(UnsignedMember(input, L"LogID"), JsonGetWString(input, L"Content", L""),
                                                 JsonGetWString(input, L"EncryptedKey", L""),
                                                 JsonGetWString(input, L"PublicKeyVer", L""));
    const std::uint16_t requestId = main->NextRequestId();
    Json::Value answer(Json::objectValue);
    if (!SendRequest(requestId, PacketRemoteLog, 0, Bytes(body.begin(), body.end()), option, nullptr,
                     ConnectionHandle(main.get()))) {
        answer[L"Result"] = false;
        return answer;
    }
    if (!JsonGetBool(option, L"Sync", false)) {
        answer[L"Result"] = true;
        return answer;
    }
    RequestTable& table = main->Requests();
    answer[L"Result"] = table.IsOk(requestId);
    answer[L"ErrCode"] = table.GetError(requestId);
    table.Remove(requestId);
    return answer;
}

}  // namespace Veko::QuoteCom
