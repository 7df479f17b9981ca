// File answers as the quote server writes them, and a download link whose answers a test
// scripts: each request is answered at once (or not at all) through the real answer handler.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../support/service_stage.h"
#include "platform/codec.h"
#include "quotecom/decoder/file_answer.h"
#include "quotecom/decoder/file_downloads.h"

namespace filetest {

using Bytes = std::vector<std::uint8_t>;
using namespace Veko::QuoteCom;

struct AnswerHead {
    std::string name;
    std::uint32_t total { 0 };
    bool moreFiles { false };
    std::uint8_t charset { 0 };
    std::uint64_t fileTime { 0 };
};

inline void PutLe32(Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline Bytes FileAnswer(const AnswerHead& head, const Bytes& part = {})
{
    Bytes answer(72, 0);
    answer[0] = 0x40;
    answer[1] = 182;
    for (std::size_t i = 0; i < head.name.size() && i < 32; ++i) answer[12 + i] = static_cast<std::uint8_t>(head.name[i]);
    PutLe32(answer, 44, head.total);
    PutLe32(answer, 48, static_cast<std::uint32_t>(head.fileTime));
    PutLe32(answer, 52, static_cast<std::uint32_t>(head.fileTime >> 32));
    answer[68] = head.moreFiles ? 1 : 0;
    answer[69] = head.charset;
    answer.insert(answer.end(), part.begin(), part.end());
    return answer;
}

inline Bytes Pattern(std::size_t size, unsigned seed = 1)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 31 + seed) % 251);
    return bytes;
}

inline Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count)
{
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + count));
}

// "1=a|5=0" -> {1: "a", 5: "0"}.
inline std::map<int, std::string> Fields(const std::string& body)
{
    std::map<int, std::string> fields;
    std::size_t at = 0;
    while (at < body.size()) {
        std::size_t end = body.find('|', at);
        if (end == std::string::npos) end = body.size();
        const std::string field = body.substr(at, end - at);
        const std::size_t equals = field.find('=');
        if (equals != std::string::npos) fields[std::stoi(field.substr(0, equals))] = field.substr(equals + 1);
        at = end + 1;
    }
    return fields;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline Bytes ReadBytes(const std::string& path)
{
    const std::string text = ReadAll(path);
    return Bytes(text.begin(), text.end());
}

class ScriptedLink : public FileRequestLink {
public:
    // The answer to a request, or none for a server that stays silent.
    using Answerer = std::function<std::optional<Bytes>(const std::map<int, std::string>& fields, FileDownloadTask& task)>;

    ScriptedLink(FileDownloadQueue& queue, Answerer answerer) : m_queue(queue), m_answerer(std::move(answerer)) { }

    bool Active() override { return active; }
    std::uint16_t NextRequestId() override { return ++m_nextId; }
    bool Register(std::uint16_t requestId, const std::string& body, std::shared_ptr<RequestEvent> event,
                  AnswerHolder* holder) override
    {
        requests.push_back(body);
        m_pending.insert(requestId);
        if (const std::optional<Bytes> answer = m_answerer(Fields(body), *holder->downloadTask)) {
            // As the session's dispatcher does: handle, finish, signal.
            HandleFileAnswer(answer->data(), answer->size(), *holder->downloadTask, &m_queue);
            if (afterAnswer) afterAnswer();
            finished[requestId] = !holder->downloadTask->failed;
            event->Set();
        }
        return true;
    }
    bool Waiting(std::uint16_t requestId) override { return m_pending.count(requestId) && !finished.count(requestId); }
    void Finish(std::uint16_t requestId, bool ok, int) override
    {
        if (!finished.count(requestId)) finished[requestId] = ok;
    }
    void Remove(std::uint16_t requestId) override
    {
        m_pending.erase(requestId);
        ++removed;
    }
    std::uint32_t AnswerWaitMs() const override { return waitMs; }

    bool active { true };
    std::uint32_t waitMs { 10000 };
    std::function<void()> afterAnswer;
    std::vector<std::string> requests;
    std::map<std::uint16_t, bool> finished;
    int removed { 0 };

private:
    FileDownloadQueue& m_queue;
    Answerer m_answerer;
    std::uint16_t m_nextId { 0 };
    std::set<std::uint16_t> m_pending;
};

inline std::shared_ptr<FileDownloadTask> NewTask(const std::wstring& key, const std::wstring& name, const std::wstring& folder)
{
    auto task = std::make_shared<FileDownloadTask>();
    task->key = key;
    task->fileName = name;
    task->folder = folder;
    return task;
}

inline std::string Utf8(const std::wstring& text)
{
    return std::filesystem::path(text).string();
}

}  // namespace filetest
