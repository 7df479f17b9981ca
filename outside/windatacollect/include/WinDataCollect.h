// libWinDataCollect, the terminal-information collector that the trader API bridge links by
// name. This stand-in writes a block of its own format:
//   "VKDC1|<host name>|<system> <release>|<machine>|<processors>|<memory in MiB>|"
// cut at 273 bytes; the bridge forwards the bytes without reading them.
#pragma once

#define WINDATACOLLECT_EXPORT __attribute__((visibility("default")))

// Writes the block into `buffer` (at least 280 bytes) and its length into `length`; answers 0.
WINDATACOLLECT_EXPORT int CTP_GetSystemInfo(char* buffer, int& length);

// Tests only: the next call writes these bytes (at most 280 of them) and reports `length`,
// whatever it is; later calls collect again.
extern "C" WINDATACOLLECT_EXPORT void WinDataCollectSetNextBlock(const void* data, int length);
