#include "quotecom/component/component_parts.h"

#include "quotecom/net/connect_mgr.h"
#include "quotecom/template_parser.h"

namespace Veko::QuoteCom {

ComponentParts DefaultComponentParts()
{
    ComponentParts parts;
    parts.startConnections = [] { ConnectMgr::Instance().Start(); };
    parts.stopConnections = [] { ConnectMgr::Instance().Stop(); };
    parts.destroyConnections = [] { ConnectMgr::DestroyInstance(); };
    parts.heartbeat = [](const Json::Value& timerId) { ConnectMgr::Instance().OnHeartbeatTimer(timerId); };
    parts.loadTemplates = [] { GetTemplateParser().LoadOnce(DefaultTemplateFilePath()); };
    return parts;
}

ComponentParts& InstalledComponentParts()
{
    static ComponentParts parts = DefaultComponentParts();
    return parts;
}

}  // namespace Veko::QuoteCom
