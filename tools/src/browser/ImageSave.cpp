// "图片另存为": the browser's thread is the user-interface thread, so the image comes on a
// worker of its own, into a file beside the chosen one that is renamed over it once whole.
#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/codec.h"
#include "tools/browser/CEFWebClient.h"

namespace zrtools {

namespace {

constexpr long ImageTimeoutSeconds = 60;
constexpr long ConnectTimeoutSeconds = 15;

// Saves still running at the end of the program are waited for.
struct Saves {
    std::vector<std::thread> threads;
    ~Saves()
    {
        for (std::thread& save : threads)
            if (save.joinable()) save.join();
    }
};

std::mutex g_savesLock;
Saves g_saves;

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void Fetch(const std::string& url, const std::filesystem::path& target)
{
    std::filesystem::path part = target;
    part += ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return;
    bool whole = false;
    if (CURL* curl = curl_easy_init()) {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, ImageTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
        whole = curl_easy_perform(curl) == CURLE_OK;
        curl_easy_cleanup(curl);
    }
    whole = std::fclose(file) == 0 && whole;
    std::error_code ignored;
    // A failed save reports nothing, and leaves nothing behind.
    if (whole) std::filesystem::rename(part, target, ignored);
    if (!whole || ignored) std::filesystem::remove(part, ignored);
}

}  // namespace

void SaveImageInBackground(const std::wstring& source, const std::wstring& path)
{
    const std::string url = platform::WideToUtf8(source);
    const std::filesystem::path target(platform::WideToUtf8(path));
    std::lock_guard guard(g_savesLock);
    g_saves.threads.emplace_back([url, target] { Fetch(url, target); });
}

void WaitForImageSaves()
{
    std::vector<std::thread> saves;
    {
        std::lock_guard guard(g_savesLock);
        saves.swap(g_saves.threads);
    }
    for (std::thread& save : saves) save.join();
}

}  // namespace zrtools
