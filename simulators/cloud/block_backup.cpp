#include "cloud/block_backup.h"

#include "push/json_text.h"

namespace sim::cloud {

std::string BlockBackup::Upload(const std::string& userId, const Json::Value& blocks, const std::string& updateTime)
{
    if (!blocks.isArray())
        return "the blocks are no JSON array";
    if (blocks.size() > kMaxBlocks)
        return std::to_string(blocks.size()) + " blocks, more than " + std::to_string(kMaxBlocks);
    for (const auto& block : blocks)
        if (!block.isObject() || !TextMember(block, L"plateid"))
            return "a block is no object with the text \"plateid\"";
    std::lock_guard guard(m_lock);
    m_backups[userId] = { updateTime, blocks };
    return {};
}

BlockBackup::Backup BlockBackup::Of(const std::string& userId) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_backups.find(userId);
    return it == m_backups.end() ? Backup {} : it->second;
}

Json::Value BlockBackup::Dump() const
{
    std::lock_guard guard(m_lock);
    Json::Value all(Json::arrayValue);
    for (const auto& [userId, backup] : m_backups) {
        Json::Value entry(Json::objectValue);
        entry[L"userId"] = FromUtf8(userId);
        entry[L"updatetime"] = FromUtf8(backup.updateTime);
        entry[L"data"] = backup.blocks;
        all.append(entry);
    }
    return all;
}

}  // namespace sim::cloud
