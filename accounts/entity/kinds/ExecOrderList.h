// ExecOrderList: a broker's option exercise orders as the last 6103 answer gave them (element 0
// its header, or a null placeholder), kept current by the 56103 pushes, with two indexes: the
// exercise-order number ("65") to its place, and the position key of the order's key source to
// its places in the order they were entered. The kind supplies that key (KeyOf), so each kind
// files its orders under its own position key.
//
// Threads: any. execOrderLock guards the list and both indexes; readers get copies. Callers
// that hold the account's accountLock may call in (accountLock before execOrderLock); KeyOf
// runs under execOrderLock and must take no lock of the account.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "sdk/matrix/CCSLock.h"

namespace Veko::Account {

class ExecOrderList {
public:
    // The position key an exercise-order record is filed under; null files it under no key.
    using KeyOf = std::function<Json::Value(const Json::Value& record)>;

    explicit ExecOrderList(KeyOf keyOf) : m_keyOf(std::move(keyOf)) {}

    // A copy of the answer becomes the list, indexed anew.
    void StoreExecOrders(const Json::Value& answer);
    // push[1] replaces the record of its number in place (its key is not indexed again), or is
    // appended and indexed. False, with nothing changed, for a push that is no array of two or
    // more or a record without a number.
    bool UpsertExecOrder(const Json::Value& push);
    // Both indexes anew; stops when the universal service's flag reads true, leaving the rest
    // of the list unindexed.
    void RebuildExecOrderIndex();
    bool HasExecOrder(const std::wstring& number);
    // 0 for a number the list does not hold.
    std::int32_t ExecOrderIndexOf(const std::wstring& number);
    // The volume ("130") of the pending exercise orders filed under the key: status "156" "1"
    // and "261" "1" or "2".
    std::int64_t PendingVolumeOf(const Json::Value& key);
    // A filter object: copies of the elements (header included) whose members match it, null
    // when none does; anything else: a copy of the whole list (null before the first answer).
    Json::Value GetExecOrders(const Json::Value& filter);

private:
    // Keys ordered by their contract code first: one text comparison tells most keys apart,
    // where the JSON ordering compares them member by member.
    struct KeyOrder {
        bool operator()(const Json::Value& a, const Json::Value& b) const;
    };

    void IndexElement(std::int32_t index, const Json::Value& element);

    KeyOf m_keyOf;
    Json::Value execOrders;
    Matrix::CCSLock execOrderLock;
    std::map<std::wstring, std::int32_t> execOrderIndexByNumber;
    std::map<Json::Value, std::vector<std::int32_t>, KeyOrder> execOrderIndexByKey;
};

}  // namespace Veko::Account
