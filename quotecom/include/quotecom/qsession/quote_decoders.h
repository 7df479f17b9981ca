// The answer decoders a quote session hands its packets to. The decoding itself lives with the
// answer parsers; the session only calls through this table, so each decoder can be installed
// where it is written (and tests install their own). A missing entry decodes nothing.
//
// Threads: the entries are called on the connections' worker threads; install them before the
// first session is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "quotecom/net/veko_connect.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

class QuoteSession;
class FileDownloadQueue;
struct FileDownloadTask;

struct QuoteAnswerDecoders {
    using Packet = std::function<Json::Value(const std::uint8_t* bytes, std::size_t length)>;

    // {"LoginType", "Token", "TokenCode", "UserType", "UserLevel", "ExpireDate", "UserRights",
    // "MarketRights", "SrvInfos"}; not an object when the answer cannot be read.
    Packet loginAnswer;
    // {"ErrorCode", "ErrorDescription"}; null when the packet holds none.
    Packet errorAnswer;
    // Market information (type 181) into the base quote data service.
    std::function<void(const std::uint8_t* bytes, std::size_t length)> marketInfo;
    // Pushed packets and data answers by template; true when the packet was decoded.
    std::function<bool(const std::uint8_t* bytes, std::size_t length, const Veko::Utility::Handle<VekoConnect>& from)>
        packet;
    // One file answer for its task.
    std::function<void(const std::uint8_t* bytes, std::size_t length, FileDownloadTask& task, QuoteSession& session)>
        fileAnswer;
    // Fetches the queued files one by one over the main connection, on the caller's thread.
    std::function<void(FileDownloadQueue& queue, QuoteSession& session)> runDownloads;
};

// The process-wide table new sessions copy.
QuoteAnswerDecoders& InstalledQuoteDecoders();

}  // namespace Veko::QuoteCom
