// The cloud's condition orders: one table of every user's orders, a function from (user, method,
// path, query, body) to the answer, without a transport. The cloud server serves it over HTTPS
// and the account tests' cloud service double serves it as it is.
//
// Paths may hold doubled slashes and anything before "/condition/" (a whole address or the
// tail after the cloud broker); numbers in them are decimal:
//   GET  condition/list[/]?start=P&size=&type=T&bindId=B (or bindid)   pages of 20 from 1 (a
//        start below 1 reads as 1): {"code": "0", "result": {"list", "total"}}; the binding is
//        filtered on only when given, -1 or "" meaning the unbound orders
//   GET  condition/undonelist[?type=T]    the running orders, in the list's form
//   GET  condition/detail/ID[?type=T]     {"code": "0", "order": entry}
//   GET  condition/tempinfo?conditionID=A,B   {"tempInfo": [{"cache": "{\"Id\",...}"}]}
//   POST or PUT condition/detail          a new order ("22"), or the body's "id" saved anew:
//        {"code": "0", "msg", "conditionID", "order"}
//   PUT  condition/detail/ID              that order's conditionValue replaced
//   PUT  condition/status/ID {"command": "start"|"stop"|"delete", "type"}   "22", "23", "26"
//   PUT  condition/status {"conditionID", "status"}   that status ("26" deletes)
//   DELETE condition/detail?type=T&status=S   every order of the user of type T (status S
//        when not empty)
// A refusal is {"code": "1", "msg"}; an unknown path is a 404. Bodies carry "bindId" or
// "bindID" (a number or its text), "type", "subType" and "conditionValue": a text is kept as
// it came, an object as its compact text.
//
// Entries: {"id", "bindId", "status", "source": "PC", "type", "subType", "createTime",
// "updateTime" (ms since 1970 on the book's clock), "cFlag", "note", "conditionValue"}.
//
// Alarms: every running ("22") order of type "3" whose conditionValue reads as an alarm
// (Stock, and ConditionList[0] with at least one enabled finite Value) is indexed by its
// contract, each limit's thresholds in the order a moving market reaches them: Check looks at
// the ticked contract's reached thresholds only. A firing sets "24", updateTime and note
// {"text": reason}; an alarm whose limits are reached together fires once, for the first of
// PriceUpLimit, PriceDownLimit, CurVolUpLimit, VolumeUpLimit, AmountUpLimit.
//
// Threads: any; one mutex guards the table and its index.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/http_message.h"
#include "sdk/json/value.h"

namespace sim::cloud {

// The contract an alarm watches, as the market knows it.
struct AlarmContract {
    std::string code;
    int priceRate { 1 };  // displayed price = integer price / priceRate
};

// A contract's market at a tick; prices in integer price units.
struct AlarmReading {
    std::int64_t last { 0 };
    std::int64_t lastVolume { 0 };
    std::int64_t volume { 0 };        // the day's
    std::int64_t openInterest { 0 };
};

struct ConditionFiring {
    std::string user;
    std::int32_t id { 0 };
    std::string reason;  // UTF-8
};

struct ConditionReply {
    int status { 200 };
    Json::Value body;
    std::string note;  // for the request log; empty when there is nothing to say
};

class ConditionBook {
public:
    static constexpr int PageSize = 20;
    // The cloud request kinds of the account tests' double.
    static constexpr int Get = 2, Post = 3, Put = 4, Delete = 5;

    // From the names an order's Stock gives (VKCode, ContractCode) to the watched contract;
    // nullopt when the market has none.
    using ContractOf = std::function<std::optional<AlarmContract>(const std::string& vkCode, const std::string& code)>;

    ConditionBook();
    // ms since 1970; the wall clock when not set.
    void SetClock(std::function<std::int64_t()> now);
    // Without one, an order's VKCode (else its ContractCode) is its contract, at rate 1.
    void SetContracts(ContractOf contracts);
    // Every list answers PageSize entries (the user's orders over again) and no total.
    void SetPageFull(bool on);

    ConditionReply Handle(const std::string& user, const std::string& method, const std::string& path,
                          const TextPairs& query, const std::string& body);
    // The double's form: the order's owner is "", the answer compact UTF-8 JSON.
    std::string Answer(int method, const std::string& path, const std::string& query, const std::string& body);

    // An order of the user ""; conditions kept as their compact text.
    void AddOrder(std::int32_t id, std::int64_t bindId, const std::wstring& type, const std::wstring& status,
                  const Json::Value& conditions);
    void SetStopPrice(std::int32_t id, double price);
    // The entry, null when there is none.
    Json::Value Order(std::int32_t id) const;
    // The order's owner; nullopt when there is none.
    std::optional<std::string> OwnerOf(std::int32_t id) const;

    // The ticked contract's alarms that fire at this reading, fired.
    std::vector<ConditionFiring> Check(const std::string& code, const AlarmReading& reading);
    // The contracts that running alarms watch.
    std::vector<std::string> WatchedContracts() const;
    // Fires the order now, whatever its conditions; nullopt when the id names none that runs.
    std::optional<ConditionFiring> Fire(std::int32_t id, const std::string& reason);

    // Every order: {"user", "id", "bindId", "type", "status", "note", "updateTime",
    // "conditionValue"}.
    Json::Value Dump() const;

private:
    enum Limit : std::uint8_t { PriceUp, PriceDown, CurVol, Volume, Interest, LimitCount };
    // A limit of a running alarm, in the reading's units.
    struct Mark {
        std::int64_t units;
        std::int32_t id;
    };
    // A contract's running alarms: per limit, the marks in the order they are reached
    // (PriceDown from the highest down, the others from the lowest up).
    struct Watched {
        std::array<std::vector<Mark>, LimitCount> marks;
    };
    struct Reading {
        std::string contract;
        int priceRate { 1 };
        std::vector<std::pair<Limit, std::int64_t>> limits;
    };
    struct Held {
        std::int32_t id { 0 };
        std::string user;
        std::int64_t bindId { -1 };
        std::wstring type, status, subType { L"0" }, cFlag { L"0" }, note;
        std::int64_t createMs { 0 }, updateMs { 0 };
        std::wstring conditionValue;
        std::string watched;  // the contract it is indexed under; empty when none
        int priceRate { 1 };  // the watched contract's
    };

    ConditionReply List(const std::string& user, const TextPairs& query, bool runningOnly) const;
    ConditionReply Detail(const std::string& user, const std::string& id) const;
    ConditionReply StopPrices(const TextPairs& query) const;
    ConditionReply Status(const std::string& user, const std::string& id, const std::string& body);
    ConditionReply Save(const std::string& user, const std::string& id, const std::string& body);
    ConditionReply DeleteAll(const std::string& user, const TextPairs& query);

    Json::Value Entry(const Held& order) const;
    Held* Find(const std::string& user, std::int32_t id);
    const Held* Find(const std::string& user, std::int32_t id) const;
    std::int64_t Now() const;
    // After a change of the order: its place in the index renewed.
    void Changed(Held& order);
    void Erase(std::map<std::int32_t, Held>::iterator at);
    void Unwatch(const Held& order);
    std::optional<Reading> AlarmOf(const Held& order) const;
    std::optional<ConditionFiring> FireLocked(Held& order, const std::string& reason);

    mutable std::mutex m_lock;
    std::function<std::int64_t()> m_now;
    ContractOf m_contracts;
    bool m_pageFull { false };
    std::map<std::int32_t, Held> m_orders;
    std::map<std::int32_t, double> m_stopPrices;
    std::int32_t m_nextId { 1 };
    std::unordered_map<std::string, Watched> m_watch;  // by contract
};

}  // namespace sim::cloud
