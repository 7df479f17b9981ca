// The custom blocks that cloud users backed up: each upload replaces the user's whole list and
// stamps it with the time it came. At most kMaxBlocks blocks an upload.
//
// Threads: any; one mutex guards the table.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include "sdk/json/value.h"

namespace sim::cloud {

class BlockBackup {
public:
    static constexpr std::size_t kMaxBlocks = 1000;

    struct Backup {
        std::string updateTime;  // "yyyy-mm-dd hh:mm:ss"; empty before the first upload
        Json::Value blocks { Json::arrayValue };
    };

    // Empty when kept, else why not (nothing kept).
    std::string Upload(const std::string& userId, const Json::Value& blocks, const std::string& updateTime);
    Backup Of(const std::string& userId) const;
    // Every user's backup: {"userId", "updatetime", "data"}.
    Json::Value Dump() const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, Backup> m_backups;
};

}  // namespace sim::cloud
