// A small condition-order server without a transport: a function from (method, path, query,
// body) to the answer body, over a table of orders. It answers the list (pages of 20, numbered
// from 1), the single order, status changes, additions and the current stop prices, in the
// answer forms the accounts read. An HTTP peer can serve it as it is. Any thread (one lock).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "sdk/json/value.h"
#include "sdk/util/JsonConvert.h"

namespace accounttest {

class ConditionOrderModel {
public:
    static constexpr int Get = 2, Post = 3, Put = 4;
    static constexpr int PageSize = 20;

    // An order of the table; conditions are kept as the text the server stores.
    void AddOrder(std::int32_t id, std::int64_t bindId, const std::wstring& type, const std::wstring& status,
                  const Json::Value& conditions)
    {
        Json::Value order(Json::objectValue);
        order[L"id"] = id;
        order[L"bindId"] = Json::Value(Json::Int64(bindId));
        order[L"type"] = type;
        order[L"status"] = status;
        order[L"source"] = L"PC";
        order[L"subType"] = L"0";
        order[L"cFlag"] = L"0";
        order[L"note"] = L"";
        order[L"createTime"] = Json::Value(Json::Int64(1735689600000));
        order[L"updateTime"] = Json::Value(Json::Int64(1735689660000));
        order[L"conditionValue"] = conditions.toFastString();
        std::lock_guard guard(m_lock);
        m_orders[id] = order;
        m_nextId = std::max(m_nextId, id + 1);
    }
    void SetStopPrice(std::int32_t id, double price)
    {
        std::lock_guard guard(m_lock);
        m_stopPrices[id] = price;
    }
    Json::Value Order(std::int32_t id)
    {
        std::lock_guard guard(m_lock);
        const auto found = m_orders.find(id);
        return found == m_orders.end() ? Json::Value() : found->second;
    }

    // The answer body, UTF-8. `path` may hold doubled slashes, as the accounts write it.
    std::string Answer(int method, const std::string& path, const std::string& query, const std::string& body)
    {
        const std::string route = Collapse(path);
        const std::map<std::string, std::string> keys = QueryKeys(query);
        std::lock_guard guard(m_lock);
        if (method == Get && EndsWith(route, "/condition/list")) return List(keys);
        if (method == Get && Contains(route, "/condition/detail/")) return Detail(route);
        if (method == Get && EndsWith(route, "/condition/tempinfo")) return StopPrices(keys);
        if (method == Put && EndsWith(route, "/condition/status")) return Status(body);
        if ((method == Post || method == Put) && Contains(route, "/condition/detail")) return Save(body);
        return R"({"code": "404"})";
    }

private:
    static std::string Collapse(const std::string& path)
    {
        std::string out;
        for (char c : path)
            if (c != '/' || out.empty() || out.back() != '/') out += c;
        if (!out.empty() && out.back() == '/') out.pop_back();
        return out;
    }
    static bool EndsWith(const std::string& text, const std::string& end) { return text.ends_with(end); }
    static bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    static std::map<std::string, std::string> QueryKeys(const std::string& query)
    {
        std::map<std::string, std::string> keys;
        std::size_t at = 0;
        while (at <= query.size()) {
            const std::size_t end = std::min(query.find('&', at), query.size());
            const std::string pair = query.substr(at, end - at);
            const std::size_t equals = pair.find('=');
            if (equals != std::string::npos) keys[pair.substr(0, equals)] = pair.substr(equals + 1);
            at = end + 1;
        }
        return keys;
    }
    static std::string Text(const Json::Value& value) { return platform::WideToUtf8(value.toFastString()); }
    static std::wstring Wide(const std::string& text) { return platform::Utf8ToWide(text); }

    std::string List(const std::map<std::string, std::string>& keys)
    {
        const int page = keys.contains("start") ? std::atoi(keys.at("start").c_str()) : 1;
        const std::wstring type = keys.contains("type") ? Wide(keys.at("type")) : L"";
        const std::string bind = keys.contains("bindId") ? keys.at("bindId") : "";
        std::vector<const Json::Value*> matching;
        for (const auto& [id, order] : m_orders)
            if (order[L"type"].asString() == type && std::to_string(order[L"bindId"].asInt64()) == bind)
                matching.push_back(&order);
        Json::Value list(Json::arrayValue);
        for (std::size_t i = static_cast<std::size_t>(std::max(page - 1, 0)) * PageSize;
             i < matching.size() && list.size() < static_cast<Json::ArrayIndex>(PageSize); ++i)
            list.append(*matching[i]);
        Json::Value answer(Json::objectValue);
        answer[L"result"][L"list"] = list;
        answer[L"result"][L"total"] = static_cast<int>(matching.size());
        return Text(answer);
    }
    std::string Detail(const std::string& route)
    {
        const std::int32_t id = std::atoi(route.substr(route.rfind('/') + 1).c_str());
        const auto found = m_orders.find(id);
        if (found == m_orders.end()) return R"({"code": "1"})";
        Json::Value answer(Json::objectValue);
        answer[L"code"] = L"0";
        answer[L"order"] = found->second;
        return Text(answer);
    }
    std::string StopPrices(const std::map<std::string, std::string>& keys)
    {
        Json::Value answer(Json::objectValue);
        answer[L"tempInfo"] = Json::Value(Json::arrayValue);
        const std::string ids = keys.contains("conditionID") ? keys.at("conditionID") : "";
        std::size_t at = 0;
        while (at < ids.size()) {
            const std::size_t end = std::min(ids.find(',', at), ids.size());
            const std::int32_t id = std::atoi(ids.substr(at, end - at).c_str());
            at = end + 1;
            const auto price = m_stopPrices.find(id);
            if (price == m_stopPrices.end()) continue;
            Json::Value cache(Json::objectValue);
            cache[L"Id"] = std::to_wstring(id);
            cache[L"CurrStopLossPrice"] = price->second;
            Json::Value entry(Json::objectValue);
            entry[L"cache"] = cache.toFastString();
            answer[L"tempInfo"].append(entry);
        }
        return Text(answer);
    }
    // {"conditionID": id, "status": new status}; "26" deletes.
    std::string Status(const std::string& body)
    {
        const Json::Value request = ParseJsonText(Wide(body));
        const Json::Value& given = request[L"conditionID"];
        const std::int32_t id = given.isString() ? std::atoi(platform::WideToUtf8(given.asString()).c_str())
                                                 : (given.isInt() ? given.asInt() : -1);
        const auto found = m_orders.find(id);
        if (found == m_orders.end()) return R"({"code": "1"})";
        const std::wstring status = request[L"status"].asString();
        Json::Value answer(Json::objectValue);
        answer[L"code"] = L"0";
        answer[L"bindID"] = std::to_wstring(found->second[L"bindId"].asInt64());
        answer[L"conditionID"] = std::to_wstring(id);
        answer[L"status"] = status;
        if (status == L"26")
            m_orders.erase(found);
        else
            found->second[L"status"] = status;
        return Text(answer);
    }
    // {"id" (absent for a new order), "bindId", "type", "conditionValue": object}.
    std::string Save(const std::string& body)
    {
        const Json::Value request = ParseJsonText(Wide(body));
        const std::int32_t id = request[L"id"].isInt() ? request[L"id"].asInt() : m_nextId++;
        Json::Value order = m_orders.contains(id) ? m_orders[id] : Json::Value(Json::objectValue);
        order[L"id"] = id;
        order[L"bindId"] = request[L"bindId"];
        order[L"type"] = request[L"type"];
        order[L"status"] = L"22";
        order[L"conditionValue"] = request[L"conditionValue"].toFastString();
        m_orders[id] = order;
        Json::Value answer(Json::objectValue);
        answer[L"code"] = L"0";
        answer[L"order"] = order;
        return Text(answer);
    }

    std::mutex m_lock;
    std::map<std::int32_t, Json::Value> m_orders;
    std::map<std::int32_t, double> m_stopPrices;
    std::int32_t m_nextId { 1 };
};

}  // namespace accounttest
