// The information simulator's web pages: GET and HEAD under "/web/" answer the files of one
// folder (by default "web" beside the running program) with their Content-Type and
// Content-Length; a path that names no file of the folder, or leaves it, gets 404. Answers
// under "/web/download/" are attachments named after the file, or after the query's "name".
// "/web/diagnose/V/" answers a page headed V for any variety V.
#pragma once

#include <optional>
#include <string>

#include "common/http_message.h"

namespace sim::info {

struct WebFile {
    int status { 200 };
    std::string contentType;
    std::string body;              // empty for HEAD
    std::size_t length { 0 };      // of the whole body
    std::optional<std::string> attachment;  // the file name to give
};

class WebFiles {
public:
    static constexpr const char* kPrefix = "/web/";

    // `root` empty: the folder "web" beside the running program.
    explicit WebFiles(std::string root = {});
    const std::string& Root() const { return m_root; }

    static bool Takes(const HttpRequest& request);
    WebFile Answer(const HttpRequest& request) const;

private:
    std::string m_root;
};

// The URL-decoded path below "/web/", or nullopt when it holds "..", a NUL or a bad escape.
std::optional<std::string> WebRelativePath(const std::string& rawPath);

}  // namespace sim::info
