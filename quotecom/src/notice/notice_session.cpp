#include "quotecom/notice/notice_session.h"

#include "sdk/json/writer.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::QuoteCom {

namespace {

NoticeServerEntry ServerEntry(const Json::Value& server)
{
    NoticeServerEntry entry;
    const std::wstring host = JsonGetWString(server, L"IP", L"");
    entry.host = WideToAnsi(host.c_str());
    entry.port = static_cast<std::uint16_t>(JsonGetInt(server, L"PORT", 0));
    entry.connectTimeout = static_cast<std::uint16_t>(JsonGetInt(server, L"ConnectTimeOut", 0));
    entry.valid = JsonGetBool(server, L"VALID", false);
    return entry;
}

}  // namespace

NoticeSessionInterface::NoticeSessionInterface(NoticeHooks hooks)
    : ServiceInterface(L"Veko.Platform.Service.NoticeSession", 1), m_socket(std::move(hooks))
{
}

NoticeSessionInterface::~NoticeSessionInterface()
{
    Stop();
    m_socket.Close();
}

void NoticeSessionInterface::Configure(const Json::Value& servers)
{
    if (servers.isArray()) {
        for (Json::ArrayIndex i = 0; i < servers.size(); ++i) m_socket.AddServer(ServerEntry(servers[i]));
    } else if (servers.isObject()) {
        for (const auto& name : servers.getMemberNames()) m_socket.AddServer(ServerEntry(servers[name]));
    }
}

void NoticeSessionInterface::SetNotifyTarget(HWND window)
{
    m_socket.SetNotifyWindow(window);
}

int NoticeSessionInterface::Start(const Json::Value& login)
{
    Json::FastWriter writer;
    m_socket.SetLoginText(WideToAnsi(writer.write(login).c_str()));
    m_socket.StartWorker();
    return 0;
}

void NoticeSessionInterface::SetCommand(const Json::Value& command)
{
    m_socket.SetCurrentServer(JsonGetInt(command, L"CurrentNo", 0));
    m_socket.SetCommand(JsonGetInt(command, L"ConnectCmd", 0));
}

bool NoticeSessionInterface::Stop()
{
    m_socket.StopWorker();
    return true;
}

}  // namespace Veko::QuoteCom
