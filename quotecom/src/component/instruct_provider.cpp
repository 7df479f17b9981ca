#include "quotecom/component/instruct_provider.h"

#include <sys/stat.h>

#include <vector>

#include "find_service.h"
#include "platform/codec.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "quotecom/net/socket_io.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/ServerManageSvcI.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/MapText.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Interface::BaseQuoteDataSvcI;
using Veko::Interface::InstructRecord;
using Veko::Interface::InstructRecords;
using Veko::Interface::SessionMgrI;
using Veko::Utility::Handle;

const wchar_t* const kAccountFile = L"QuoteTestAccount.ini";
const wchar_t* const kAccountSection = L"TestAccount";

Handle<SessionMgrI> SessionManager() { return FindService<SessionMgrI>(L"Veko.Platform.Service.QuoteSessionMgr"); }

Handle<BaseQuoteDataSvcI> BaseData() { return FindService<BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc"); }

std::wstring ProfileText(const wchar_t* key, const std::wstring& file)
{
    std::vector<wchar_t> buffer(1024, L'\0');
    GetPrivateProfileStringW(kAccountSection, key, L"", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    return buffer.data();
}

void Connect()
{
    const auto servers = FindService<Veko::Interface::ServerManageSvcI>(L"Veko.Platform.Service.ServerManageSvc");
    if (!servers) return;
    Json::Value settings;
    if (servers->GetRTDataServer(L"", settings) != 0) return;
    if (!settings.isObject() && !settings.isNull()) return;
    const TestAccount account = ReadTestAccount();
    settings[L"Username"] = account.username;
    settings[L"Password"] = account.password;
    settings[L"BrokerID"] = account.brokerId;

    const auto manager = SessionManager();
    if (!manager) return;
    Json::Value type(Json::objectValue);
    type[L"SessionType"] = L"QuoteSession";
    // The session reports its progress through its own status messages.
    if (const auto session = manager->CreateSession(type)) session->Login(settings);
}

void Disconnect()
{
    const auto manager = SessionManager();
    if (!manager) return;
    if (const auto session = manager->GetDefaultSession()) session->Logout(Json::Value());
}

void MarkForReinit()
{
    const auto data = BaseData();
    if (!data) return;
    const auto market = data->GetMarketData(kTestMarketId);
    if (!market) return;
    Veko::BaseMarketData changed = *market;
    changed.Status = 1;
    data->SetMarketData(changed);
    WriteNetLine(L"设置市场重新初始化");
}

void RemoveFirstStock()
{
    const auto data = BaseData();
    if (!data) return;
    if (const auto stocks = data->GetMarketStocks(kTestMarketId)) {
        WriteNetLine(L"现在数目：" + std::to_wstring(stocks->size()));
        if (!stocks->empty()) {
            const Veko::STKPTR first = stocks->front();
            WriteNetLine(L"删除品种" + first.ToText());
            data->RemoveItem(first);
        }
    }
    // An older resume makes the next name-table check fetch the market again.
    Json::Value resume = data->GetMarketResume(kTestMarketId);
    if (resume.isObject()) {
        for (const wchar_t* key : { L"UpdateDate", L"UpdateTime", L"CheckSum" })
            resume[key] = JsonGetInt(resume, key, 0) - 1;
        data->SetNameTableResume(kTestMarketId, resume);
    }
    data->SetUserMarketOption(kTestMarketId);
}

void ChangePassword(const Veko::Interface::InstructParams& params)
{
    const auto manager = SessionManager();
    if (!manager) return;
    const auto session = Handle<Veko::Interface::Do2I>::DynamicCast(manager->GetDefaultSession());
    if (!session) return;
    Json::Value input(Json::objectValue);
    input[L"Function"] = L"ChangePassword";
    for (const wchar_t* key : { L"Username", L"OldPassword", L"NewPassword" }) input[key] = GetMapText(params, key);
    session->Do(input);
}

InstructRecord Record(const wchar_t* instruct, const wchar_t* name, const wchar_t* description)
{
    return { { L"Instruct", instruct }, { L"Name", name }, { L"Searchable", L"false" }, { L"Description", description } };
}

}  // namespace

TestAccount ReadTestAccount()
{
    const std::wstring file = platform::JoinPath(platform::GetUserConfigFolder(), kAccountFile);
    struct stat info {};
    if (::stat(platform::WideToUtf8(file).c_str(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) return {};
    TestAccount account;
    account.username = ProfileText(L"Username", file);
    account.password = ProfileText(L"Password", file);
    account.brokerId = static_cast<int>(GetPrivateProfileIntW(kAccountSection, L"BrokerID", 0, file.c_str()));
    return account;
}

std::shared_ptr<InstructRecords> InstructProvider::GetInstructs(const InstructParams&)
{
    return std::make_shared<InstructRecords>(InstructRecords {
        Record(L"TEST_CON", L"连接行情连接", L"创建行情连接。测试用。"),
        Record(L"TEST_DIS", L"断开行情连接", L"断开当前的行情连接。"),
        Record(L"TEST_REINIT", L"模拟市场重新初始化", L"模拟市场重新初始化。"),
        Record(L"TEST_RMSTK", L"删除品种", L"模拟删除品种。"),
        Record(L"ChangeQuotePassword", L"修改行情账号密码", L"根据传入的参数修改行情账号的密码。"),
    });
}

void InstructProvider::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) { }

Json::Value InstructProvider::Execute(const std::wstring& name, const InstructParams& params, const InstructParams&)
{
    if (name == L"TEST_CON")
        Connect();
    else if (name == L"TEST_DIS")
        Disconnect();
    else if (name == L"TEST_REINIT")
        MarkForReinit();
    else if (name == L"TEST_RMSTK")
        RemoveFirstStock();
    else if (name == L"ChangeQuotePassword")
        ChangePassword(params);
    return Json::Value();
}

}  // namespace Veko::QuoteCom
