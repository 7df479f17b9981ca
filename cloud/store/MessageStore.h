// The cloud's system messages, kept between runs in "CloudMsgs.json" (an array of the pushed
// records in list order), and the two flags behind the login dialog's check boxes.
//
// A record is kept while the local time compares lower than its "expire_time"; one whose
// "content" is empty is never kept, nor one whose "msg_id" a kept record has already (records
// without an id share the empty one). An expiry that is not 14 digits counts as passed: texts
// compare by their characters, so "abc" would otherwise outlast every date.
//
// Threads: any; one recursive lock guards the records and the flags.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace zrcloud {

class MessageStore {
public:
    // The local time as "%Y%m%d%H%M%S".
    using Clock = std::function<std::string()>;

    // Empty `now`: the system's local time.
    explicit MessageStore(Clock now = {});

    void Add(const Json::Value& record);
    // A copy; null outside 0 to count - 1.
    Json::Value At(int index);
    int Count(bool pruneExpired);
    std::vector<Json::Value> All();
    // An empty id removes every record; otherwise the first with that "msg_id".
    bool Remove(const std::wstring& msgId);
    bool RemoveAt(int index);
    // The store in the cloud folder; nothing without one.
    void Save();
    void Load();

    void SetAddToHistory(bool add);
    bool GetAddToHistory();
    void SetAutoLogin(bool autoLogin);
    bool GetAutoLogin();

    // Whether the text is a time of 14 digits.
    static bool IsTimeText(const std::wstring& text);

private:
    std::wstring Now() const;
    void PruneLocked();

    Clock m_now;
    Veko::Utility::RecMutex m_lock;
    std::vector<Json::Value> m_records;
    bool m_autoLogin { false };
    bool m_addToHistory { false };
};

}  // namespace zrcloud
