/*
 * Serves the cloud's certification, trade, customised and terms paths over HTTP and takes the
 * "cloud" control lines. OnRequest picks up a waiting fault, Route sends the request to Cert,
 * Trade or Custom by its path prefix, and Faulted turns the Reply into bytes, bending or delaying
 * it as the controls asked. A login in Cert yields the token that the trade and customised calls
 * are then checked against, and makes the user known to the message port. Routes, controls, dump
 * members and market hooks sit in tables guarded by m_lock and are copied out before they are
 * called.
 */
#include "cloud/cloud_server.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <random>

#include "cloud/captcha_picture.h"
#include "cloud/cloud_conditions.h"
#include "cloud/cloud_files.h"
#include "common/process.h"
#include "platform/codec.h"
#include "push/json_text.h"
#include "sdk/codec/base64.h"
#include "trade/broker.h"

namespace sim::cloud {
namespace {

constexpr const char* kJsonType = "application/json;charset=UTF-8";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kHtmlType = "text/html; charset=utf-8";
// Paths are compared as raw text, doubled slashes included, so "/trade/PC/" does not match.
constexpr const char* kTradePrefix = "/trade//PC//";
// The options' clock counts exchange time, eight hours ahead of UTC.
constexpr std::int64_t kExchangeOffsetMs = 8LL * 3600 * 1000;
constexpr long long kMaxHugeMiB = 256;
// Ten minutes.
constexpr long long kMaxDelayMs = 600000;
// Logged bodies stop here, as the common log's do.
constexpr std::size_t kLoggedTextMax = 65536;
constexpr const char* kRelogin = "登录信息失效，需要重新登录";
constexpr const char* kMissing = "请求缺少参数";

bool IsCloudSecret(std::string_view name)
{
    return IsSecretName(name) || name == "pwd" || name == "OTP" || name == "verifyCode";
}

// The certification forms' "code" is a picture's digits.
bool IsCertSecret(std::string_view name)
{
    return IsCloudSecret(name) || name == "code";
}

// Rewrites the log's copy of a request so that secrets show as their length. Certification bodies
// are forms and the others JSON, so the path decides both the parser and the list of secret names.
// The text is built anew from the frame's body, which itself stays untouched.
void MaskEntry(const Frame& frame, LoggedRequest& entry)
{
    const bool cert = entry.path.rfind(std::string(kCertPath) + "//", 0) == 0;
    const auto secret = cert ? IsCertSecret : IsCloudSecret;
    for (auto& [name, value] : entry.query)
        if (secret(name))
            value = MaskedLength(value.size());
    for (auto& [name, value] : entry.headers)
        if (SameTextIgnoringCase(name, "sid") || IsCloudSecret(name))
            value = MaskedLength(value.size());
    if (!cert) {
        entry.text = MaskJsonSecrets(frame.body, secret);
    } else if (const auto pairs = QueryPairs(frame.body)) {
        entry.text.clear();
        for (const auto& [name, value] : *pairs)
            entry.text += (entry.text.empty() ? "" : "&") + name + "=" + (secret(name) ? MaskedLength(value.size()) : value);
    } else {
        // Without a clean split into pairs the secret fields cannot be told from the rest, so just
        // the length is logged.
        entry.text = "malformed form, " + MaskedLength(frame.body.size());
    }
    // The cut comes after the masking, because a body cut first could no longer be parsed and
    // masked. The byte count in the suffix is that of the body as received, not of the masked
    // text.
    if (entry.text.size() > kLoggedTextMax)
        entry.text = entry.text.substr(0, kLoggedTextMax) + "... (" + std::to_string(frame.body.size()) + " bytes)";
}

Json::Value Text(const std::string& utf8)
{
    return Json::Value(FromUtf8(utf8));
}

// The code travels as JSON text: success is "0", not the number 0.
Json::Value CodeAnswer(const std::string& code, const std::string& message)
{
    Json::Value answer(Json::objectValue);
    answer[L"code"] = Text(code);
    answer[L"msg"] = Text(message);
    return answer;
}

// A refusal is still an HTTP 200, and the client learns of it from "code" in the body. The note
// goes to the log alone and is not part of the answer.
TradeAnswer Refusal(const std::string& code, const std::string& message, std::string note = {})
{
    return { 200, CodeAnswer(code, message), std::move(note) };
}

// The "loginName" member carries the result's text, which on a refusal is the message to show. The
// user id and both tokens are present just when the result has a user.
Json::Value LoginShaped(const CertResult& result)
{
    Json::Value user(Json::objectValue);
    user[L"returnFlag"] = Text(result.flag);
    user[L"loginName"] = Text(result.text);
    if (result.user) {
        user[L"userId"] = Text(result.user->userId);
        user[L"token"] = Text(result.user->token);
        user[L"rtoken"] = Text(result.user->rtoken);
    }
    Json::Value answer(Json::objectValue);
    answer[L"loginUser"] = user;
    return answer;
}

// Looks at the characters alone, not at length or padding; OpenPassword checks the decoded size
// afterwards. The parameter is unsigned char because isalnum is undefined for negative values.
bool IsBase64Text(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '/' || c == '=';
    });
}

// Ids start at 1, so "0" and "-3" are turned away like text that is no number.
std::optional<std::int64_t> IdOf(const std::string& text)
{
    long long id = 0;
    if (!ParseInteger(text, id) || id <= 0)
        return std::nullopt;
    return std::int64_t(id);
}

// Puts the space at both ends and after each comma and colon, those inside strings included. With
// Z for the space, {"a":1,"b":2} becomes Z{"a":Z1,Z"b":Z2}Z.
std::string WithZeroWidthSpaces(const std::string& body)
{
    std::string out(kZeroWidthSpace);
    for (const char c : body) {
        out.push_back(c);
        if (c == ',' || c == ':')
            out += kZeroWidthSpace;
    }
    return out.append(kZeroWidthSpace);
}

std::string TimeText(const std::tm& t)
{
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &t);
    return text;
}

// "yyyymmddhhmmss" as "yyyy-mm-dd hh:mm:ss".
std::string DisplayTime(const std::string& digits)
{
    // Text of another length is passed on unchanged. "20240105093000" becomes "2024-01-05
    // 09:30:00".
    if (digits.size() != 14)
        return digits;
    return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2) + " " + digits.substr(8, 2) +
           ":" + digits.substr(10, 2) + ":" + digits.substr(12, 2);
}

}  // namespace

// The log is taken from m_options, not from the parameter, which has been moved from by then.
// Routes are entered here, before Start opens a port, so the first request finds them in place.
CloudServer::CloudServer(CloudOptions options)
    : m_options(std::move(options)), m_log(m_options.log ? m_options.log : std::make_shared<RequestLog>()),
      m_server("cloud", Wire::Http, ServerLimits { kMaxConnections, std::size_t(1) << 20, 0 }),
      m_push(kMaxConnections)
{
    for (const auto& entry : m_options.users)
        m_users.Put(entry);
    m_server.SetLog(m_log);
    m_server.SetLogMask(MaskEntry);
    // The message port's subscriptions and full-text queries show beside the requests that led to them.
    m_push.ShareLog(m_log);
    m_server.SetHandler([this](Connection& c, const Frame& f, const BodyFields&) { return OnRequest(c, f); });
    AddTradeRoute("POST", "//registration//detail", [this](const TradeCall& c) { return Register(c); });
    AddTradeRoute("GET", "//binding//list", [this](const TradeCall& c) { return ListBindings(c); });
    AddTradeRoute("POST", "//binding//detail", [this](const TradeCall& c) { return Bind(c); });
    AddTradeRoute("DELETE", "//binding//detail", [this](const TradeCall& c) { return Unbind(c); });
    AddTradeRoute("PUT", "//binding//detail", [this](const TradeCall& c) { return ChangeBinding(c); });
    // Made last, since it is handed this server by reference while the constructor is still
    // running.
    m_conditions = std::make_unique<CloudConditions>(*this, m_options.quotes);
}

// Stops both ports before the members go away, as handlers on other threads use them. After an
// explicit Stop this is a second call.
CloudServer::~CloudServer()
{
    Stop();
}

// The certificate and the RSA key must exist before a request can arrive, because registration and
// binding use the key without a null check. The message port opens before the HTTP port, since a
// login adds its user there. When the HTTP port cannot open, the message port keeps running until
// Stop.
bool CloudServer::Start(std::uint16_t port, std::uint16_t msgPort, std::string* error)
{
    m_tls = TlsContext::MakeTest(error);
    if (!m_tls)
        return false;
    if (!(m_key = CloudKey::Make(error)))
        return false;
    m_server.SetTls(m_tls);
    if (!m_push.Start(msgPort, error))
        return false;
    return m_server.Start(port, error);
}

void CloudServer::Stop()
{
    // The HTTP side goes first, since its requests still hand users to the message port.
    m_server.Stop();
    m_push.Stop();
}

// Empty until Start has made the TLS context.
std::string CloudServer::CaPem() const
{
    return m_tls ? m_tls->CaPem() : std::string();
}

void CloudServer::Note(int connection, const std::string& text)
{
    m_server.Note(connection, text);
}

std::int64_t CloudServer::NowUtcMs() const
{
    // Exchange time 09:00 on the clock gives 01:00 UTC. Without a clock the system time is already
    // UTC and is returned unshifted.
    if (m_options.clock)
        return m_options.clock->NowMs() - kExchangeOffsetMs;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string CloudServer::NowText() const
{
    std::tm t {};
    if (m_options.clock) {
        // The clock counts exchange time already: read as UTC it gives the exchange's date.
        const std::time_t exchange = std::time_t(m_options.clock->NowMs() / 1000);
        gmtime_r(&exchange, &t);
    } else {
        // Without a clock the text follows the machine's own time zone.
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &t);
    }
    return TimeText(t);
}

// ---- requests -------------------------------------------------------------------------------

std::optional<Answer> CloudServer::OnRequest(Connection& connection, const Frame& frame)
{
    Waiting waiting;
    {
        std::lock_guard guard(m_lock);
        // Taking the fault and clearing it is one step under the lock, so of several requests at
        // once exactly one gets it. This happens before parsing, so a malformed request uses the
        // fault up too.
        waiting = std::exchange(m_waiting, Waiting {});
    }
    std::string why;
    const auto request = ParseHttpHead(frame.head, &why);
    Reply reply;
    if (!request) {
        Note(connection.Id(), "400: " + why);
        reply = { 400, why + "\n", kTextType };
    } else {
        // An exception from a route ends here as a 500 and a log note instead of leaving the
        // handler.
        try {
            reply = Route(connection.Id(), *request, frame.body);
        } catch (const std::exception& e) {
            Note(connection.Id(), std::string("500: ") + e.what());
            reply = { 500, "the server failed\n", kTextType };
        }
    }
    // Error replies take this way as well, so a waiting fault also applies to a 400 or a 500.
    return Faulted(connection, waiting, std::move(reply));
}

// Finishes the reply and returns it as bytes. No value means the handler sends nothing itself:
// either the request is stalled, or the bytes were handed over to be sent later.
std::optional<Answer> CloudServer::Faulted(Connection& connection, const Waiting& waiting, Reply reply)
{
    // Indexed by the number of the Fault, so the names must stay in the order of the enum.
    static const char* const kNames[] = { "", "status", "stall", "garbage", "huge", "code", "zwsp" };
    if (waiting.fault != Fault::None)
        Note(connection.Id(), std::string("cloud ") + kNames[int(waiting.fault)] + " on this answer");
    switch (waiting.fault) {
    case Fault::None:
        break;
    case Fault::Stall:
        // Leaves before the delay is looked at, so a stalled request gets no late answer either.
        return std::nullopt;
    case Fault::Status:
        reply.status = int(waiting.value);
        break;
    case Fault::Garbage:
        reply.body = "<<< not JSON }}}";
        break;
    case Fault::Huge:
        // The shift by 20 turns MiB into bytes: a value of 3 gives 3,145,728 filler characters
        // inside valid JSON.
        reply.body = "{\"code\":\"0\",\"msg\":\"\",\"pad\":\"" + std::string(std::size_t(waiting.value) << 20, 'x') + "\"}";
        break;
    case Fault::Code: {
        Json::Value answer(Json::objectValue);
        // The code has to sit where the client of that area reads it: "returnFlag" inside
        // "loginUser" for certification, "retHead" for the customised service and "code"
        // elsewhere. The HTTP status stays as the route set it.
        if (reply.area == Area::Cert) {
            answer = LoginShaped({ waiting.code, waiting.message, std::nullopt });
        } else {
            answer[reply.area == Area::Custom ? L"retHead" : L"code"] = Text(waiting.code);
            answer[L"msg"] = Text(waiting.message);
        }
        reply.body = Utf8JsonText(answer);
        reply.type = kJsonType;
        break;
    }
    case Fault::Zwsp:
        reply.body = WithZeroWidthSpaces(reply.body);
        break;
    }
    std::string bytes =
        HttpAnswer("HTTP/1.1", reply.status, { { "Content-Type", reply.type }, { "Connection", "close" } }, reply.body);
    // Read once into a local, because a control line may change the delay meanwhile. The same
    // finished bytes are sent either way, so faults and delay combine.
    if (const long long delay = m_delayMs.load(); delay > 0) {
        m_server.SendLater(connection.Id(), { std::move(bytes) }, std::uint64_t(delay), true);
        return std::nullopt;
    }
    return Answer { 0, std::move(bytes), {} };
}

// Chooses the area by prefix and passes on the path behind it. The tails keep their leading "//",
// and the form names and route tails are written that way too.
CloudServer::Reply CloudServer::Route(int connection, const HttpRequest& request, const std::string& body)
{
    const std::string& path = request.path;
    auto notFound = [&](const std::string& why) {
        Note(connection, "404: " + why);
        return Reply { 404, why + "\n", kTextType };
    };
    // Checked before the prefixes, so it holds for all areas, also where the dots are just part of
    // a name.
    if (path.find("..") != std::string::npos)
        return notFound("a path with \"..\"");
    const std::string cert = std::string(kCertPath) + "//";
    if (path.rfind(cert, 0) == 0) {
        if (request.method != "POST") {
            Note(connection, "405: the certification forms are POSTed");
            return { 405, "the certification forms are POSTed\n", kTextType, Area::Cert };
        }
        // "/cert//login" goes on as "//login".
        return Cert(connection, path.substr(std::string(kCertPath).size()), body);
    }
    if (path.rfind(kTradePrefix, 0) == 0) {
        const std::string rest = path.substr(std::string(kTradePrefix).size());
        // "VKCLOUD//binding//detail//7" splits into the broker "VKCLOUD" and the tail
        // "//binding//detail//7". Without a "//" the whole rest is the broker and the tail is
        // empty.
        const std::size_t end = rest.find("//");
        const std::string broker = rest.substr(0, end);
        if (broker != kCloudBrokerId)
            return notFound("no cloud broker \"" + broker + "\"");
        return Trade(connection, request, end == std::string::npos ? "" : rest.substr(end), body);
    }
    const std::string custom = std::string(kCustomPath) + "//";
    if (path.rfind(custom, 0) == 0)
        return Custom(connection, request, path.substr(std::string(kCustomPath).size()), body);
    // Another method on the terms path falls through to the 404.
    if (path == kTermsPath && request.method == "GET")
        return { 200,
                 "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>云服务注册条款</title></head>"
                 "<body><h1>云服务注册条款</h1><p>本条款为模拟云服务的测试条款。</p></body></html>\n",
                 kHtmlType };
    return notFound("no such path");
}

// Handles the certification forms. Wrong input that the user can correct is answered with 200 and
// a flag; a malformed body or an unknown form gets an HTTP error.
CloudServer::Reply CloudServer::Cert(int connection, const std::string& form, const std::string& body)
{
    auto json = [](const Json::Value& value) { return Reply { 200, Utf8JsonText(value), kJsonType, Area::Cert }; };
    // Answered before the body is parsed, as asking for a picture needs no fields.
    if (form == "//getCode") {
        const Picture picture = m_users.NewPicture();
        // The picture's id must be decimal text: stoul throws on anything else, and OnRequest
        // would turn that into a 500.
        const std::string png = CaptchaPicture(picture.digits, std::uint32_t(std::stoul(picture.id)));
        Json::Value image(Json::objectValue);
        image[L"image"] = Text(Veko::Utility::Base64EncodeString(png));
        image[L"id"] = Text(picture.id);
        Json::Value answer(Json::objectValue);
        answer[L"codeImage"] = image;
        return json(answer);
    }
    const auto pairs = QueryPairs(body);
    if (!pairs) {
        Note(connection, "400: a bad percent escape in the form");
        return { 400, "a bad percent escape in the form\n", kTextType, Area::Cert };
    }
    // A missing field reads as empty text, so the user store sees no difference between the two.
    auto field = [&](const char* name) { return PairValue(*pairs, name).value_or(""); };
    // This form is answered in a shape of its own, "checkOTP", where "userId" carries the result's
    // text. The other forms share the "loginUser" shape.
    const bool checkOtp = form == "//checkRegister";
    auto answer = [&](const CertResult& result) {
        if (!checkOtp)
            return json(LoginShaped(result));
        Json::Value otp(Json::objectValue);
        otp[L"returnFlag"] = Text(result.flag);
        otp[L"userId"] = Text(result.text);
        Json::Value whole(Json::objectValue);
        whole[L"checkOTP"] = otp;
        return json(whole);
    };
    if (form != "//login" && form != "//registerByCode" && form != "//changePwd" && !checkOtp) {
        Note(connection, "404: no certification form " + form);
        return { 404, "no such form\n", kTextType, Area::Cert };
    }
    if (field("orgNumber") != kCloudBrokerId) {
        Note(connection, "refused: orgNumber \"" + field("orgNumber") + "\" is not " + kCloudBrokerId);
        return answer({ "1", "机构号错误", std::nullopt });
    }
    const std::string phone = field("loginName");
    if (form == "//registerByCode")
        return answer(m_users.RequestSms(phone, field("code"), field("codeId")));
    if (checkOtp)
        return answer(m_users.Register(phone, field("pwd"), field("OTP")));
    if (form == "//changePwd")
        return answer(m_users.ChangePassword(phone, field("pwd"), field("OTP")));
    const CertResult result = m_users.Login(phone, field("pwd"), field("verifyCode"), field("rand"));
    // The message port must know the new token before the answer leaves, since the terminal may
    // connect there as soon as it has it.
    if (result.user)
        m_push.AddUser({ kCloudBrokerId, result.user->userId, result.user->token });
    return answer(result);
}

// Answers a trade call in a fixed order: token, route, query, then the route itself. A request
// without a live token therefore gets code 1000 even when its path does not exist.
CloudServer::Reply CloudServer::Trade(int connection, const HttpRequest& request, const std::string& tail,
                                      const std::string& body)
{
    auto json = [](int status, const Json::Value& value) {
        return Reply { status, Utf8JsonText(value), kJsonType, Area::Trade };
    };
    const auto user = m_users.ByToken(HeaderValue(request, "sid").value_or(""), HeaderValue(request, "uid").value_or(""));
    if (!user) {
        Note(connection, "1000: no live token for \"sid\" and \"uid\"");
        return json(200, CodeAnswer("1000", kRelogin));
    }
    TradeRoute route;
    std::string routed;
    {
        std::lock_guard guard(m_lock);
        // The longest registered tail wins. What follows it must be empty or begin with "//", so
        // "//binding//detail" takes "//binding//detail//7" but not "//binding//details". The min
        // keeps substr from throwing when the path is shorter than the registered tail.
        for (const Routed& r : m_routes[request.method]) {
            const std::string rest = tail.substr(std::min(tail.size(), r.tail.size()));
            if (tail.rfind(r.tail, 0) == 0 && (rest.empty() || rest.rfind("//", 0) == 0) &&
                r.tail.size() > routed.size()) {
                routed = r.tail;
                // Copied, so that the call below runs without the lock and the table may change
                // meanwhile.
                route = r.route;
            }
        }
    }
    if (!route) {
        Note(connection, "404: no trade route for " + request.method + " " + tail);
        return { 404, "no such trade path\n", kTextType, Area::Trade };
    }
    const auto query = QueryPairs(request.query);
    if (!query) {
        Note(connection, "400: a bad percent escape in the query");
        return { 400, "a bad percent escape in the query\n", kTextType, Area::Trade };
    }
    const std::string rest = tail.substr(routed.size());
    // The id is what follows the separator: "//7" gives "7", while nothing or a bare "//" gives
    // empty text.
    TradeCall call { request.method,      routed,  rest.size() > 2 ? rest.substr(2) : std::string(),
                     *query,              body,    *user,
                     m_bindings.Of(user->userId), m_options.model, m_options.clock,
                     m_options.quotes };
    const TradeAnswer answer = route(call);
    if (!answer.note.empty())
        Note(connection, answer.note);
    if (answer.status != 200)
        return { answer.status, Utf8JsonText(answer.body), kJsonType, Area::Trade };
    return json(200, answer.body);
}

// Serves the block lists and their update time. The token comes in the "token" header here, not in
// "sid" as for trade calls, and the organisation number must match as well.
CloudServer::Reply CloudServer::Custom(int connection, const HttpRequest& request, const std::string& tail,
                                       const std::string& body)
{
    auto json = [](const Json::Value& value) { return Reply { 200, Utf8JsonText(value), kJsonType, Area::Custom }; };
    auto head = [](const std::string& code, const std::string& message = {}) {
        Json::Value answer(Json::objectValue);
        answer[L"retHead"] = Text(code);
        if (!message.empty())
            answer[L"msg"] = Text(message);
        return answer;
    };
    // The method is part of the match: the update time can be read with GET alone, while the list
    // takes GET to read and POST to upload.
    const bool known = (tail == "//lastUpdate//info" && request.method == "GET") ||
                       (tail == "//optional//list" && (request.method == "GET" || request.method == "POST"));
    if (!known) {
        Note(connection, "404: no customised service " + request.method + " " + tail);
        return { 404, "no such customised service\n", kTextType, Area::Custom };
    }
    const auto user =
        m_users.ByToken(HeaderValue(request, "token").value_or(""), HeaderValue(request, "uid").value_or(""));
    if (!user || HeaderValue(request, "orgNumber").value_or("") != kCloudBrokerId) {
        Note(connection, "1000: no live token for \"token\", \"uid\" and \"orgNumber\"");
        return json(head("1000", kRelogin));
    }
    // Taken once, so that the stamp in the answer and the time stored with an upload are the same
    // moment.
    const std::string now = NowText();
    if (tail == "//lastUpdate//info") {
        Json::Value answer = head("0");
        answer[L"data"][L"updatetime"] = Text(m_blocks.Of(user->userId).updateTime);
        return json(answer);
    }
    Json::Value answer = head("0");
    answer[L"timstamp"] = Text(now);
    if (request.method == "GET") {
        answer[L"data"] = m_blocks.Of(user->userId).blocks;
        return json(answer);
    }
    Json::Value blocks;
    // Doubles as the outcome: empty after both steps means the upload was stored. The reason
    // itself goes to the log, and the client gets the general message.
    std::string why;
    if (!ParseUtf8Json(body, blocks, &why))
        why = "the upload is not JSON: " + why;
    else
        why = m_blocks.Upload(user->userId, blocks, DisplayTime(now));
    if (!why.empty()) {
        Note(connection, "upload refused: " + why);
        return json(head("1", kMissing));
    }
    return json(answer);
}

// ---- trade routes ---------------------------------------------------------------------------

void CloudServer::AddTradeRoute(const std::string& method, const std::string& tail, TradeRoute route)
{
    std::lock_guard guard(m_lock);
    auto& routes = m_routes[method];
    // A second registration for the same method and tail replaces the first, so two equal tails
    // never compete in the lookup.
    std::erase_if(routes, [&](const Routed& r) { return r.tail == tail; });
    routes.push_back({ tail, std::move(route) });
}

// Hands out the public key with which the client encrypts trade passwords for the binding calls.
// The body's phone number must be that of the token's user.
TradeAnswer CloudServer::Register(const TradeCall& call)
{
    Json::Value body;
    std::string why;
    if (!ParseUtf8Json(call.body, body, &why) || !body.isObject())
        return Refusal("1", kMissing, "registration refused: the body is no JSON object");
    const std::string mobile = TextMember(body, L"mobile").value_or("");
    if (mobile.empty())
        return Refusal("1", kMissing, "registration refused: no \"mobile\"");
    if (mobile != call.user.phone)
        return Refusal("1", "手机号与登录用户不符", "registration refused: \"mobile\" is not the user's phone");
    Json::Value answer = CodeAnswer("0", "");
    // The pair is made by Start, so the key differs from run to run and clients have to register
    // again after a restart.
    answer[L"publicKey"] = Text(m_key->PublicKeyBase64());
    return { 200, answer, {} };
}

// Lists the user's bindings that pass all filters given in the query. A parameter that is absent
// does not filter, but one given with an empty value matches just the bindings where that field is
// empty.
TradeAnswer CloudServer::ListBindings(const TradeCall& call)
{
    static const std::pair<const char*, std::string Binding::*> kFilters[] = {
        { "account", &Binding::account },
        { "accountType", &Binding::type },
        { "loginType", &Binding::loginType },
        { "seatNum", &Binding::seatGroup },
    };
    Json::Value result(Json::arrayValue);
    for (const Binding& b : call.bindings) {
        bool matches = true;
        for (const auto& [name, member] : kFilters)
            if (const auto wanted = PairValue(call.query, name))
                matches = matches && *wanted == b.*member;
        if (matches)
            result.append(BindingBook::Entry(b));
    }
    Json::Value answer = CodeAnswer("0", "");
    answer[L"result"] = result;
    return { 200, answer, {} };
}

// Decodes and decrypts the "pwd" member into UTF-8. When a step fails it returns nothing and
// leaves the reason in `why`, which the callers put into their log note.
std::optional<std::string> CloudServer::OpenPassword(const Json::Value& body, std::string& why) const
{
    const std::string pwd = TextMember(body, L"pwd").value_or("");
    if (!IsBase64Text(pwd)) {
        why = "\"pwd\" is no Base64 text";
        return std::nullopt;
    }
    const std::string block = Veko::Utility::Base64DecodeString(pwd);
    // Decrypt would refuse the size too, but here the note can say how many bytes came.
    if (block.size() != CloudKey::kBlockSize) {
        why = "\"pwd\" holds " + std::to_string(block.size()) + " bytes, not one RSA block";
        return std::nullopt;
    }
    const auto clear = m_key->Decrypt(block);
    if (!clear) {
        why = "\"pwd\" does not open under the registration key";
        return std::nullopt;
    }
    // The client encrypts the password in the ANSI code page.
    return platform::WideToUtf8(platform::AnsiToWide(*clear));
}

// Gives one of three words that is stored with the binding. Without a broker nothing can be
// compared, and since the callers refuse just "mismatch", the binding goes through as "unchecked".
// A broker that gives no verdict on the account counts as a mismatch.
std::string CloudServer::CheckPassword(const std::string& account, const std::string& password) const
{
    if (!m_options.broker)
        return "unchecked";
    return m_options.broker->PasswordIs(account, password).value_or(false) ? "match" : "mismatch";
}

// Adds a binding after checking, in turn, the fields, the password block and the password itself,
// so the book does not see an entry that failed one of them.
TradeAnswer CloudServer::Bind(const TradeCall& call)
{
    if (!call.id.empty())
        return Refusal("1", kMissing, "bind refused: a bind names no binding id");
    Json::Value body;
    std::string why;
    if (!ParseUtf8Json(call.body, body, &why) || !body.isObject())
        return Refusal("1", kMissing, "bind refused: the body is no JSON object");
    Binding binding;
    binding.userId = call.user.userId;
    binding.account = TextMember(body, L"account").value_or("");
    binding.type = TextMember(body, L"accountType").value_or("");
    binding.loginType = TextMember(body, L"loginType").value_or("");
    binding.seatGroup = TextMember(body, L"seatNum").value_or("");
    // An unknown seat group is not refused; its name just stays empty.
    binding.seatGroupName = SeatGroupName(binding.seatGroup);
    // Records whether an object was sent, not what it holds.
    binding.clientInfo = body[L"clientInfo"].isObject();
    if (binding.account.empty() || binding.seatGroup.empty())
        return Refusal("1", kMissing, "bind refused: no \"account\" or \"seatNum\"");
    const auto password = OpenPassword(body, why);
    if (!password)
        return Refusal("1", kMissing, "bind refused: " + why);
    binding.pwdCheck = CheckPassword(binding.account, *password);
    if (binding.pwdCheck == "mismatch")
        return Refusal("2", "交易账号或密码错误", "bind refused: the trade password does not match");
    // No id back means the book already has this account on that seat group, which the client is
    // told with a code of its own.
    const auto id = m_bindings.Add(binding);
    if (!id)
        return Refusal("98", "提交数据重复", "bind refused: the account is bound on that seat group already");
    Json::Value answer = CodeAnswer("0", "绑定成功");
    answer[L"bindID"] = Json::Value(Json::Int64(*id));
    return { 200, answer, {} };
}

// The user id goes into the removal, so an id that belongs to another user is answered exactly
// like one that does not exist.
TradeAnswer CloudServer::Unbind(const TradeCall& call)
{
    const auto id = IdOf(call.id);
    if (!id || !m_bindings.Remove(call.user.userId, *id))
        return Refusal("1", "没有该绑定", "unbind refused: no binding \"" + call.id + "\" of the user");
    return { 200, CodeAnswer("0", "解绑成功"), {} };
}

TradeAnswer CloudServer::ChangeBinding(const TradeCall& call)
{
    const auto id = IdOf(call.id);
    // Looked up first, so an unknown id is reported as such whatever the body holds.
    if (!id || !m_bindings.Find(call.user.userId, *id))
        return Refusal("1", "没有该绑定", "change refused: no binding \"" + call.id + "\" of the user");
    Json::Value body;
    std::string why;
    if (!ParseUtf8Json(call.body, body, &why) || !body.isObject())
        return Refusal("1", kMissing, "change refused: the body is no JSON object");
    const auto password = OpenPassword(body, why);
    if (!password)
        return Refusal("1", kMissing, "change refused: " + why);
    const std::string seat = TextMember(body, L"seatNum").value_or("");
    bool matched = false;
    // The password is checked against the account stored in the binding; the body cannot change
    // the account.
    m_bindings.Change(call.user.userId, *id, [&](Binding& b) {
        b.pwdCheck = CheckPassword(b.account, *password);
        matched = b.pwdCheck != "mismatch";
        // Leaves the seat group and the count of changes alone, though the check's result has been
        // recorded by now.
        if (!matched)
            return;
        ++b.modified;
        b.clientInfo = body[L"clientInfo"].isObject();
        // A body without "seatNum" keeps the present seat group.
        if (!seat.empty()) {
            b.seatGroup = seat;
            b.seatGroupName = SeatGroupName(seat);
        }
    });
    if (!matched)
        return Refusal("2", "交易账号或密码错误", "change refused: the trade password does not match");
    return { 200, CodeAnswer("0", "修改成功"), {} };
}

// ---- pushes, hooks and controls ---------------------------------------------------------------

void CloudServer::PushToUser(const std::string& userId, const Json::Value& message)
{
    // Addresses the user by the same broker and user id pair under which the login added them.
    m_push.Inject({ kCloudBrokerId, userId }, { message }, PushSend { 2, false, false });
}

void CloudServer::AddControl(const std::string& word, CloudControl control)
{
    std::lock_guard guard(m_lock);
    // Adding a word again replaces its handler. Control tries its built-in words first, so a
    // handler under one of those would not be reached.
    m_controls[word] = std::move(control);
}

void CloudServer::AddDumpMember(const std::string& name, std::function<Json::Value()> member)
{
    std::lock_guard guard(m_lock);
    m_dumpMembers.emplace_back(name, std::move(member));
}

void CloudServer::AddMarketHook(MarketHook hook)
{
    std::lock_guard guard(m_lock);
    m_marketHooks.push_back(std::move(hook));
}

void CloudServer::OnMarket(const std::string& code)
{
    // Hooks are called on a copy and without m_lock, so they may call back into the server.
    std::vector<MarketHook> hooks;
    {
        std::lock_guard guard(m_lock);
        hooks = m_marketHooks;
    }
    for (const auto& hook : hooks)
        hook(code);
}

// Collects the state of the stores and of the registered members into one object. The parts are
// read one after another, not as one snapshot, and a member whose name is already present replaces
// that entry.
Json::Value CloudServer::Dump() const
{
    Json::Value dump(Json::objectValue);
    dump[L"users"] = m_users.Dump();
    dump[L"bindings"] = Json::Value(Json::arrayValue);
    for (const Binding& b : m_bindings.All())
        dump[L"bindings"].append(BindingBook::Record(b));
    dump[L"blocks"] = m_blocks.Dump();
    std::vector<std::pair<std::string, std::function<Json::Value()>>> members;
    {
        std::lock_guard guard(m_lock);
        members = m_dumpMembers;
    }
    for (const auto& [name, member] : members)
        dump[FromUtf8(name)] = member();
    return dump;
}

bool CloudServer::TakesLine(const std::string& line)
{
    // The blank is part of the test, so "cloudy" is not taken.
    return line == "cloud" || line.rfind("cloud ", 0) == 0;
}

// Checks the argument and leaves the fault for the next request. Returns empty text when done,
// otherwise the complaint. There is room for one waiting fault, so a second line before that
// request replaces the first.
std::string CloudServer::ControlFault(const std::string& word, const std::string& rest)
{
    Waiting waiting;
    long long n = 0;
    if (word == "status") {
        if (!ParseInteger(rest, n) || n < 100 || n > 599)
            return "status takes an HTTP status, 100 to 599";
        waiting = { Fault::Status, n, {}, {} };
    } else if (word == "huge") {
        if (!ParseInteger(rest, n) || n < 1 || n > kMaxHugeMiB)
            return "huge takes MiB, 1 to " + std::to_string(kMaxHugeMiB);
        waiting = { Fault::Huge, n, {}, {} };
    } else if (word == "code") {
        const std::size_t blank = rest.find(' ');
        if (rest.empty())
            return "code takes CODE [MSG]";
        // "98 too many" gives the code "98" and the message "too many"; without a blank the whole
        // text is the code and the message is empty.
        waiting = { Fault::Code, 0, rest.substr(0, blank), blank == std::string::npos ? "" : rest.substr(blank + 1) };
    } else if (!rest.empty()) {
        return word + " takes nothing more";
    } else if (word == "bad-cert") {
        // Concerns the TLS handshake, which comes before a request is read, so it goes to the TLS
        // context and leaves a waiting fault in place.
        m_tls->ForeignOnce();
        return {};
    } else {
        // Three words can arrive here, and whatever is neither "stall" nor "garbage" is taken as
        // "zwsp". A new fault word needs its own case as well as a place in Control's list.
        waiting.fault = word == "stall" ? Fault::Stall : word == "garbage" ? Fault::Garbage : Fault::Zwsp;
    }
    std::lock_guard guard(m_lock);
    m_waiting = waiting;
    return {};
}

// Runs one control line. The returned text is the complaint, empty on success, and `output`
// receives what the line asks to see.
std::string CloudServer::Control(const std::string& line, std::string& output)
{
    if (!TakesLine(line))
        return "not a cloud line";
    // The rest is kept as it came after one run of blanks: an injected JSON text keeps its own.
    auto skipBlanks = [](const std::string& text, std::size_t from) {
        const std::size_t at = text.find_first_not_of(' ', std::min(from, text.size()));
        return at == std::string::npos ? std::string() : text.substr(at);
    };
    // Five is the length of "cloud". The line "cloud  code 98 a  b" gives the word "code" and the
    // rest "98 a  b", with the inner blanks kept.
    std::string rest = skipBlanks(line, 5);
    const std::size_t blank = rest.find(' ');
    const std::string word = rest.substr(0, blank);
    rest = blank == std::string::npos ? "" : skipBlanks(rest, blank);
    long long n = 0;
    // These need the TLS context, which "bad-cert" uses directly, so they are refused until Start
    // has made it.
    if (word == "status" || word == "stall" || word == "garbage" || word == "huge" || word == "bad-cert" ||
        word == "code" || word == "zwsp")
        return m_tls ? ControlFault(word, rest) : "the server has not started";
    if (word == "delay") {
        if (!ParseInteger(rest, n) || n < 0 || n > kMaxDelayMs)
            return "delay takes milliseconds, 0 to " + std::to_string(kMaxDelayMs);
        // Unlike the faults, the delay stays in force for later answers until another line changes
        // it; 0 turns it off.
        m_delayMs.store(n);
        return {};
    }
    if (word == "captcha") {
        output = m_users.LastPictureDigits();
        return output.empty() ? "no picture was asked for yet" : "";
    }
    if (word == "sms") {
        const auto code = m_users.SmsCode(rest);
        if (!code)
            return "no SMS code for \"" + rest + "\"";
        output = *code;
        return {};
    }
    if (word == "inject" || word == "fault") {
        // The message port replies in words, which are turned into this method's form: an
        // injection succeeded just when it says "injected", and a fault line failed when the reply
        // begins with "unknown".
        const std::string said = m_push.Control(word + " " + rest);
        const bool done = word == "inject" ? said == "injected" : said.rfind("unknown", 0) != 0;
        return done ? "" : said;
    }
    if (word == "expire-tokens") {
        // Both sides have to forget the login: the store drops the tokens for HTTP calls, and the
        // message port drops the broker's users.
        m_users.ExpireTokens();
        m_push.RemoveUsers(kCloudBrokerId);
        return {};
    }
    if (word == "user") {
        std::string why;
        const auto entry = ParseUserEntry(rest, &why);
        if (!entry)
            return why;
        m_users.Put(*entry);
        return {};
    }
    if (word == "dump") {
        output = Utf8JsonText(Dump());
        return {};
    }
    // Words not known here may have been added through AddControl. The handler is copied under the
    // lock and called after it is released, so it may use the server itself.
    CloudControl control;
    {
        std::lock_guard guard(m_lock);
        if (const auto it = m_controls.find(word); it != m_controls.end())
            control = it->second;
    }
    if (control)
        return control(rest, output);
    return "unknown cloud line (status, stall, garbage, huge, bad-cert, code, zwsp, delay, captcha, sms, inject, "
           "fault, expire-tokens, user, dump, fire, push, page-full)";
}

}  // namespace sim::cloud
