// Scenario hooks: rules that tests and demo scenarios put in front of a simulator's normal
// answers, to make a server late, silent, wrong or rude on purpose.
//
// A rule matches on server name, connection, packet type and body fields. Any thread may
// add, remove or match rules; one mutex guards the list.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/body_fields.h"
#include "common/framing.h"

namespace sim {

struct RequestInfo {
    std::string server;
    int connection { 0 };
    int type { 0 };
    std::uint32_t requestId { 0 };
    const BodyFields* fields { nullptr };  // quote bodies only
};

struct ScenarioRule {
    // What it matches; empty or -1 matches anything.
    std::string server;
    int connection { -1 };
    int packetType { -1 };
    std::vector<std::pair<int, std::string>> fields;  // each must be present with that value

    enum class Reply { Normal, Bytes, Error, Never };
    Reply reply { Reply::Normal };
    std::string bytes;                 // Bytes: the answer's body
    bool raw { false };                // Bytes: sent as they are, without a header
    int errorCode { 0 };               // Error: the error answer's code and text
    std::string errorText;
    int delayMs { 0 };                 // answer late
    bool dropAfter { false };          // close the connection after the answer (or at once)
    int truncateTo { -1 };             // send only the first bytes of the answer, then close
    std::optional<Compression> compression;
    std::size_t fragmentSize { 0 };    // force fragments of at most this many bytes
    int times { -1 };                  // how many requests it serves; -1 for all
};

class ScenarioHooks {
public:
    int Add(ScenarioRule rule);
    bool Remove(int id);
    void Clear();
    // The first matching rule, counted as used.
    std::optional<ScenarioRule> Take(const RequestInfo& request);

private:
    std::mutex m_lock;
    std::vector<std::pair<int, ScenarioRule>> m_rules;
    int m_nextId { 1 };
};

bool Matches(const ScenarioRule& rule, const RequestInfo& request);

}  // namespace sim
