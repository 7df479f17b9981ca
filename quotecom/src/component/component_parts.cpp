#include "quotecom/component/component_parts.h"

#include "quotecom/decoder/install_decoders.h"
#include "quotecom/decoder/veko_decoder.h"
#include "quotecom/net/connect_mgr.h"
#include "quotecom/notice/notice_session.h"
#include "quotecom/qsession/session_answers.h"

namespace Veko::QuoteCom {

ComponentParts DefaultComponentParts()
{
    ComponentParts parts;
    parts.startConnections = [] { ConnectMgr::Instance().Start(); };
    parts.stopConnections = [] { ConnectMgr::Instance().Stop(); };
    parts.destroyConnections = [] { ConnectMgr::DestroyInstance(); };
    parts.heartbeat = [](const Json::Value& timerId) { ConnectMgr::Instance().OnHeartbeatTimer(timerId); };
    parts.startDecoder = [] {
        VekoDecoder::GetInstance();
        // Sessions copy the table when they are made, so it is complete before the first one.
        InstallSessionAnswerDecoders(InstalledQuoteDecoders());
        InstallPacketDecoders(InstalledQuoteDecoders());
    };
    parts.stopDecoder = [] { VekoDecoder::GetInstance().StopWorkers(); };
    // The decoder is a static object of the library and goes with it; its workers end here.
    parts.destroyDecoder = [] { VekoDecoder::GetInstance().StopWorkers(); };
    parts.loadTemplates = [] { VekoDecoder::GetInstance().LoadTemplates(); };
    parts.makeNoticeSession = [] {
        return Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(new NoticeSessionInterface());
    };
    return parts;
}

ComponentParts& InstalledComponentParts()
{
    static ComponentParts parts = DefaultComponentParts();
    return parts;
}

}  // namespace Veko::QuoteCom
