#include "push/scenario_server.h"

#include <cstdio>

#include "push/json_text.h"

namespace sim {

ScenarioServer::ScenarioServer(const std::string& name, Wire wire, ServerLimits limits)
    : m_log(std::make_shared<RequestLog>()),
      m_hooks(std::make_shared<ScenarioHooks>()),
      m_server(name, wire, limits)
{
    m_server.SetLog(m_log);
    m_server.SetHooks(m_hooks);
}

bool ScenarioServer::Start(std::uint16_t port, std::string* error)
{
    return m_server.Start(port, error);
}

void ScenarioServer::Stop()
{
    m_server.Stop();
}

void ScenarioServer::ShareLog(std::shared_ptr<RequestLog> log)
{
    m_log = std::move(log);
    m_server.SetLog(m_log);
}

void ScenarioServer::Note(int connection, const std::string& text)
{
    m_log->AddNote(m_server.Name(), connection, text);
    std::fprintf(stderr, "%s connection %d: %s\n", m_server.Name().c_str(), connection, text.c_str());
}

std::size_t ScenarioServer::SendRawToAll(const std::string& bytes)
{
    std::size_t sent = 0;
    m_server.ForEachConnection([&](Connection& c) { sent += c.SendRaw(bytes) ? 1 : 0; });
    return sent;
}

bool ScenarioServer::AddRule(const Json::Value& value, std::string& why)
{
    ScenarioRule rule;
    if (!ParseScenarioRule(value, m_server.Name(), rule, &why))
        return false;
    m_hooks->Add(rule);
    return true;
}

}  // namespace sim
