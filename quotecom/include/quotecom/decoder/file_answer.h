// File answers (packet type 182): a 72-byte head, then this answer's part of the file.
//
//   offset 12  the file's name on the server, ANSI code page, zero-terminated within 32 bytes
//   offset 44  uint32 total size      48, 52  uint32 file time (low, high; 100 ns since 1601)
//   offset 68  uint8 more files follow (lists)      69  uint8 charset (2 UTF-8 with signature, 3 UTF-8)
//
// A file is kept under the part of its name after the last "/" or "\" in the task's folder;
// an empty name, "." or ".." fails the task, so no download writes outside its folder. A total
// above the download limit (Server.ini, section "Option", "QuoteDownloadLimit", 256 MiB by
// default) or a chunk past the total fails the task, as does a file that cannot be written.
//
// Threads: an answer is applied on the connection's thread while the download loop waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "quotecom/qsession/file_download_queue.h"

namespace Veko::QuoteCom {

constexpr std::size_t kFileAnswerHead = 72;

// Applies one answer to its task; a list answer for a file that is not whole yet queues a copy
// of the task for the rest on `next` (none: nothing is queued).
void HandleFileAnswer(const std::uint8_t* answer, std::size_t length, FileDownloadTask& task, FileDownloadQueue* next);

// Charset 2 (after a UTF-8 signature) and 3: the data becomes UTF-16LE text and one zero unit.
void ConvertText(FileDownloadTask& task);
// The received bytes replace the file at `path` whole (through a temporary file in its folder).
bool WriteFile(const FileDownloadTask& task, const std::wstring& path);

// The local name of a server file; none for an empty name, "." or "..".
std::optional<std::wstring> LocalFileName(const std::wstring& serverName);
std::optional<std::wstring> LocalFilePath(const std::wstring& folder, const std::wstring& serverName);

std::uint32_t DownloadSizeLimit();

}  // namespace Veko::QuoteCom
