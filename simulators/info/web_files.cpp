/*
 * Turns a request for a page into a complete WebFile: status, type, body, length and, for
 * downloads, a file name. Answer checks the method, has WebRelativePath decode and check the path,
 * then either builds a diagnosis page in memory or reads a file below the root. The file's
 * resolved location is compared with the resolved root before it is opened. Files are read anew
 * for each request and the object changes nothing after construction, so an edited page shows at
 * once.
 */
#include "info/web_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace sim::info {

namespace {

constexpr const char* kDownloadFolder = "download/";
constexpr const char* kDiagnoseFolder = "diagnose/";
constexpr std::size_t kMaxVariety = 16;

std::string ProgramFolder()
{
    // With an error_code the call does not throw; on failure the path is empty and the working
    // directory is used instead.
    std::error_code ignored;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return exe.empty() ? std::string(".") : exe.parent_path().string();
}

std::string TypeOf(const std::filesystem::path& file)
{
    // The comparison is case-sensitive: "a.PNG" is sent as application/octet-stream.
    const std::string ext = file.extension().string();
    if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".png") return "image/png";
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".webm") return "video/webm";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Enough for text between tags, where Answer uses it; quotes stay as they are, so it does not suit
// attribute values.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

}  // namespace

std::optional<std::string> WebRelativePath(const std::string& rawPath)
{
    if (rawPath.rfind(WebFiles::kPrefix, 0) != 0) return std::nullopt;
    std::string path;
    // Decodes once, from just after the prefix: "/web/a%20b.html" gives "a b.html", and "%2525"
    // gives "%25".
    for (std::size_t i = std::string(WebFiles::kPrefix).size(); i < rawPath.size(); ++i) {
        if (rawPath[i] != '%') {
            path += rawPath[i];
            continue;
        }
        // Both digits must lie inside the string, so a path ending in "%4" is refused.
        if (i + 2 >= rawPath.size() || HexDigit(rawPath[i + 1]) < 0 || HexDigit(rawPath[i + 2]) < 0) return std::nullopt;
        path += char(HexDigit(rawPath[i + 1]) * 16 + HexDigit(rawPath[i + 2]));
        i += 2;
    }
    // These checks need the decoded text, since "%2e%2e" becomes ".." and "%2F" a separator only
    // then. Whole parts are compared, so a name like "a..b" passes.
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return std::nullopt;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part == "..") return std::nullopt;
    return path;
}

WebFiles::WebFiles(std::string root) : m_root(root.empty() ? ProgramFolder() + "/web" : std::move(root)) {}

bool WebFiles::Takes(const HttpRequest& request) { return request.path.rfind(kPrefix, 0) == 0; }

WebFile WebFiles::Answer(const HttpRequest& request) const
{
    WebFile answer;
    const auto notFound = [&answer] {
        answer.status = 404;
        answer.contentType = "text/plain; charset=utf-8";
        answer.body = "no such page\n";
        answer.length = answer.body.size();
        return answer;
    };
    if (request.method != "GET" && request.method != "HEAD") {
        answer.status = 405;
        answer.contentType = "text/plain; charset=utf-8";
        answer.body = "the pages take GET and HEAD\n";
        answer.length = answer.body.size();
        return answer;
    }
    const auto relative = WebRelativePath(request.path);
    if (!relative) return notFound();
    // Handled before the disk is looked at, so files in a "diagnose" folder under the root are not
    // served.
    if (relative->rfind(kDiagnoseFolder, 0) == 0) {
        // Any variety's diagnosis: "diagnose/V/" and nothing more.
        const std::string rest = relative->substr(std::string(kDiagnoseFolder).size());
        const auto slash = rest.find('/');
        const std::string variety = rest.substr(0, slash);
        // The limit counts bytes, so a name of three-byte UTF-8 characters may have five of them.
        // Without a slash, as in "diagnose/V", the answer is 404.
        if (variety.empty() || variety.size() > kMaxVariety || slash == std::string::npos) return notFound();
        answer.contentType = "text/html; charset=utf-8";
        answer.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>品种诊断 " + Escaped(variety) +
                      "</title></head><body><h1>" + Escaped(variety) + "</h1><p>品种诊断</p></body></html>\n";
        answer.length = answer.body.size();
        if (request.method == "HEAD") answer.body.clear();
        return answer;
    }
    std::error_code error;
    // Links and dots are resolved in both root and file; the comparison below works only if both
    // are in this form.
    const std::filesystem::path root = std::filesystem::weakly_canonical(m_root, error);
    if (error) return notFound();
    // If the relative path is itself absolute, as from "/web//x", this operator drops the root,
    // and the comparison below then decides.
    std::filesystem::path file = root / *relative;
    // Only an empty path or a trailing slash gets the index; a folder named without the slash is
    // no regular file and gets 404.
    if (relative->empty() || relative->back() == '/') file /= "index.html";
    file = std::filesystem::weakly_canonical(file, error);
    // A link inside the folder that leads out of it is no page of it either.
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    // The mismatch goes by path components, so "/srv/web2" does not count as inside "/srv/web".
    // `error` is tested first because is_regular_file overwrites it.
    if (error || rootEnd != root.end() || !std::filesystem::is_regular_file(file, error)) return notFound();
    std::ifstream in(file, std::ios::binary);
    if (!in) return notFound();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    answer.body = bytes.str();
    // Taken before the body is cleared, so HEAD reports the length GET would have.
    answer.length = answer.body.size();
    answer.contentType = TypeOf(file);
    if (relative->rfind(kDownloadFolder, 0) == 0) {
        const auto query = QueryPairs(request.query);
        const auto name = query ? PairValue(*query, "name") : std::nullopt;
        // `file` is resolved by now, so for a link the default name is that of its target.
        answer.attachment = name ? *name : file.filename().string();
    }
    if (request.method == "HEAD") answer.body.clear();
    return answer;
}

}  // namespace sim::info
