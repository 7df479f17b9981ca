// A test client of the STEP wire over the wire tests' socket client: it sends [header,
// record...] bodies and reads whole frames as JSON, with time-outs.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "../push/wire_client.h"
#include "common/framing.h"
#include "platform/codec.h"
#include "push/json_text.h"
#include "sdk/json/value.h"

namespace sim::trade::testing {

class StepClient {
public:
    explicit StepClient(std::uint16_t port) : m_wire(port, Wire::Step) {}

    bool Connected() const { return m_wire.Connected(); }
    void SendRaw(const std::string& bytes) { m_wire.Send(bytes); }
    // A request of `function` with the request number `number` and the records as UTF-8 JSON
    // objects; the number of the request.
    int Send(int function, const std::vector<std::string>& records = {})
    {
        const int number = ++m_next;
        std::string body = "[{\"3\":\"" + std::to_string(function) + "\",\"5\":\"" + std::to_string(number) + "\"}";
        for (const auto& r : records)
            body += "," + r;
        body += "]";
        SendRaw(StepFrame(body));
        return number;
    }
    // The next frame's body as JSON; null on time-out, a closed link or a body that is no JSON.
    Json::Value Read(std::chrono::milliseconds wait = std::chrono::seconds(3))
    {
        const auto body = ReadBody(wait);
        Json::Value v;
        if (!body || !ParseUtf8Json(*body, v))
            return Json::Value();
        return v;
    }
    std::optional<std::string> ReadBody(std::chrono::milliseconds wait = std::chrono::seconds(3))
    {
        const auto frame = m_wire.ReadFrame(wait);
        return frame ? std::optional<std::string>(frame->body) : std::nullopt;
    }
    // Up to `count` bytes, as many as came within the wait.
    std::string ReadBytes(std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(3))
    {
        return m_wire.ReadBytes(count, wait);
    }
    // The length the next four bytes announce.
    std::optional<std::uint32_t> ReadLength()
    {
        const std::string b = m_wire.ReadBytes(4);
        if (b.size() < 4)
            return std::nullopt;
        return std::uint32_t(std::uint8_t(b[0])) | std::uint32_t(std::uint8_t(b[1])) << 8 |
               std::uint32_t(std::uint8_t(b[2])) << 16 | std::uint32_t(std::uint8_t(b[3])) << 24;
    }
    // Reads the answer to request `number`, keeping the pushes that came before it.
    Json::Value Answer(int number, std::vector<Json::Value>* pushes = nullptr)
    {
        for (;;) {
            Json::Value v = Read();
            if (v.isNull())
                return v;
            if (v[0u][L"5"] == Json::Value(std::to_wstring(number)))
                return v;
            if (pushes)
                pushes->push_back(v);
        }
    }
    Json::Value Ask(int function, const std::vector<std::string>& records = {})
    {
        return Answer(Send(function, records));
    }
    bool Login(const std::string& user = "demo", const std::string& password = "demo")
    {
        const Json::Value a = Ask(6011, { "{\"249\":\"" + user + "\",\"58\":\"" + password + "\"}" });
        return a.isArray() && a[0u][L"1"] == Json::Value(L"0");
    }
    bool ClosedByPeer() { return m_wire.ClosedByPeer(); }

private:
    simtest::WireClient m_wire;
    int m_next { 0 };
};

inline std::string Field(const Json::Value& record, const wchar_t* field)
{
    const Json::Value& v = record[field];
    return v.isString() ? platform::WideToUtf8(v.asString()) : std::string();
}

}  // namespace sim::trade::testing
