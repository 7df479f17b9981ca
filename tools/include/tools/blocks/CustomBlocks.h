// What the custom-block dialogs share about the blocks themselves: the identities that mean
// something to them, block numbers ("BlockNo": below 10000 a system block, from 10001 the
// user's), the quote data service looked up afresh for every step, and the change notice.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "sdk/core/Handle.h"
#include "sdk/component/BaseQuoteDataSvcI.h"

namespace Veko {
class Block;
}

namespace zrtools {

inline constexpr const wchar_t* CustomBlockIdPrefix = L"CUSTOM_BLOCK_ID_";
inline constexpr const wchar_t* SelfSelectedBlockId = L"CUSTOM_BLOCK_ID_3";
inline constexpr const wchar_t* RecentViewBlockId = L"CUSTOM_BLOCK_RECENT_VIEW";
inline constexpr const wchar_t* PositionBlockId = L"CUSTOM_BLOCK_DEF_POSITION";
inline constexpr int UserBlockNoBase = 10000;  // below it a system block; the first user block is one above
inline constexpr std::uint32_t MsgCustomBlockChanged = 10000804;
inline constexpr const wchar_t* SystemBlockRefusal = L"系统板块不支持此操作！";

using BlockRef = Veko::Utility::Handle<Veko::Block>;

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> BlockData();
// The decimal value of "BlockNo"; 0 for an empty handle.
int GetBlockNo(const BlockRef& block);
void SetBlockNo(const BlockRef& block, int number);
inline bool IsSystemBlockNo(int number) { return number < UserBlockNoBase; }
// Saves the custom blocks when the service is there.
void SaveBlocks();
// 10000804 {"BlockID": id}, delivered before it returns.
void SendCustomBlockChanged(const std::wstring& blockId);

}  // namespace zrtools
