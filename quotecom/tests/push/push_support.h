// Fixtures of the push-message tests: the services a push session looks up (log, time,
// product information, both centres), a normal centre that also records synchronous sends,
// wire helpers, and a running push simulator.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../qsession/qsession_support.h"
#include "push/push_server.h"
#include "quotecom/push/msg_connect.h"
#include "quotecom/push/msg_session.h"
#include "sdk/component/SysMgrServiceI.h"

namespace pushtest {

using Veko::QuoteCom::Bytes;
using Veko::Utility::Handle;

// Sends are recorded with the thread they ran on, in one order with the posts.
class SendingMsgCenter : public qsessiontest::LockedMsgCenter {
public:
    void Send(std::uint32_t id, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            RecordingMsgCenter::Send(id, payload, sender);
            sendThreads.push_back(std::this_thread::get_id());
        }
        // A handler, run on the sender's thread as the centre runs it.
        if (onSend) onSend(id, payload);
    }
    std::function<void(std::uint32_t, const Json::Value&)> onSend;
    // "Send 58007105", "Post(copy) 58007118", ... for the two push messages, in order.
    std::vector<std::string> PushCalls()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::string> found;
        for (const auto& c : calls)
            if (c.msgId == Veko::QuoteCom::MsgPushSystemMessage || c.msgId == Veko::QuoteCom::MsgPushTradeMessage)
                found.push_back(c.operation + " " + std::to_string(c.msgId));
        return found;
    }
    std::vector<Json::Value> PushPayloads()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Json::Value> found;
        for (const auto& c : calls)
            if (c.msgId == Veko::QuoteCom::MsgPushSystemMessage || c.msgId == Veko::QuoteCom::MsgPushTradeMessage)
                found.push_back(c.payload);
        return found;
    }
    std::vector<std::thread::id> sendThreads;
};

class ProductInfo : public Veko::Kernel::ServiceInterface, public Veko::Interface::SysMgrServiceI {
public:
    ProductInfo() : ServiceInterface(L"Veko.Platform.Service.SysMgrSvc", 1) { }
    Json::Value GetSysInfo(const Json::Value&) override { return Json::Value(); }
    Json::Value GetProductInfo(const Json::Value&) override
    {
        Json::Value info(Json::objectValue);
        info[L"Type"] = L"ProductInfo";
        info[L"Identity"] = L"VekoPro";
        info[L"Version"] = L"2.1.0";
        return info;
    }
};

// The services of one test, without the product information unless added.
class PushStage {
public:
    PushStage() : m_scope(container.get())
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(log.get()));
        container->RegisterService(NormalMsgCenterName, normal);
        container->RegisterService(HPMsgCenterName, hp);
    }
    void AddProductInfo() { registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(product.get())); }

    Handle<qsessiontest::TreeContainer> container { new qsessiontest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<quotetest::RecordingTimeService> time { new quotetest::RecordingTimeService };
    Handle<quotetest::RecordingLog> log { new quotetest::RecordingLog };
    Handle<SendingMsgCenter> normal { new SendingMsgCenter };
    Handle<qsessiontest::LockedHPMsgCenter> hp { new qsessiontest::LockedHPMsgCenter };
    Handle<ProductInfo> product { new ProductInfo };

private:
    componenttest::ContainerGlobalScope m_scope;
};

inline void PutBe32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A packet as a server sends it; the length field is the body's unless given.
inline Bytes Frame(std::uint8_t type, std::uint8_t flag, const Bytes& body, std::uint32_t requestId = 0)
{
    Bytes frame;
    PutBe32(frame, requestId);
    PutBe32(frame, static_cast<std::uint32_t>(body.size()));
    frame.push_back(type);
    frame.push_back(flag);
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes Zlib(const Bytes& plain, int level = Z_DEFAULT_COMPRESSION)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(size);
    compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), level);
    out.resize(size);
    return out;
}

inline Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Records every packet its connection delivers, and the threads they came on.
class PacketSink : public Veko::QuoteCom::ConnectionObserver {
public:
    void OnConnectionEvent(const Handle<Veko::QuoteCom::VekoConnect>&, int, const Json::Value&) override { }
    void OnPacket(const Handle<Veko::QuoteCom::VekoConnect>& connection, const std::uint8_t* bytes,
                  std::size_t length) override
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            packets.emplace_back(bytes, bytes + length);
        }
        if (onPacket) onPacket(connection);
    }
    std::vector<Bytes> Packets()
    {
        std::lock_guard<std::mutex> guard(lock);
        return packets;
    }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return packets.size();
    }
    std::function<void(const Handle<Veko::QuoteCom::VekoConnect>&)> onPacket;
    std::mutex lock;
    std::vector<Bytes> packets;
};

}  // namespace pushtest
