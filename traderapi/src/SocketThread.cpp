// The connection thread: it connects to one front after the other until a handshake succeeds,
// then serves the link (frames in, the heartbeat out) until it fails, and starts over.
#include <poll.h>
#include <sys/socket.h>

#include <openssl/crypto.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "FrontHello.h"
#include "FrontSocket.h"
#include "TraderApiObject.h"

namespace Veko::TraderApi {

namespace {

constexpr std::chrono::milliseconds kRetryPause { 1000 };
constexpr int kServeWaitMs = 50;

int CountUsableFronts(const FrontTable& fronts)
{
    int count = 0;
    while (count < static_cast<int>(fronts.size()) && !fronts[std::size_t(count)].IsFree()) ++count;
    return count;
}

bool IsPushKind(char kind)
{
    return kind == 'B' || kind == 'F' || kind == 'M' || kind == 'O' || kind == 'S' || kind == 'T';
}

}  // namespace

// The thread's own working state: nothing here is shared.
struct TraderApiObject::Connection {
    FrontTable fronts {};
    int count { 0 };
    int start { 0 };
    int front { 0 };
    LinkKey key {};
    unsigned char receive[kFrameLimit] {};
    std::size_t fill { 0 };
    // A payload, its zero, and one more: records end with a zero, the payload with an empty one.
    char decoded[kTextRoom + 2] {};
    unsigned char work[kTextRoom] {};
    FrameDecoder decoder;
    std::uint64_t lastHeartbeat { 0 };

    void NextFront() { front = (front + 1) % count; }
    // The front in use is the last before the start front comes up again.
    bool LastFront() const { return (front + 1) % count == start; }
};

std::uint64_t TraderApiObject::Tick() const
{
    if (m_tickSource) return m_tickSource();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

int TraderApiObject::DrawStartFront(int count) const
{
    int drawn = 0;
    if (m_startFrontDraw) {
        drawn = m_startFrontDraw(count);
    } else {
        try {
            std::random_device source;
            drawn = std::uniform_int_distribution<int>(0, count - 1)(source);
        } catch (...) {
            drawn = static_cast<int>(Tick() % static_cast<std::uint64_t>(count));
        }
    }
    return ((drawn % count) + count) % count;
}

int TraderApiObject::SocketThread()
{
    auto link = std::make_unique<Connection>();
    link->fronts = Fronts();
    link->count = CountUsableFronts(link->fronts);
    // No front to connect to: wait for Release rather than draw a front modulo 0.
    if (link->count == 0) {
        while (!WaitForStop(std::chrono::hours(1))) {
        }
        return 0;
    }
    link->start = DrawStartFront(link->count);
    link->front = link->start;
    while (!Stopping()) {
        if (m_socket.load(std::memory_order_acquire) == -1)
            Connect(*link);
        else
            Serve(*link);
    }
    DropLink(*link);
    return 0;
}

void TraderApiObject::Connect(Connection& link)
{
    const int socket = OpenFrontSocket();
    if (socket < 0) {
        PauseUnlessStopped(kRetryPause, &m_stopFlag);
        return;
    }
    if (!ConnectFront(socket, link.fronts[std::size_t(link.front)], &m_stopFlag)) {
        CloseSocket(socket);
        if (!Stopping()) link.NextFront();
        return;
    }
    if (Stopping()) {
        CloseSocket(socket);
        return;
    }
    if (!Handshake(link, socket)) return;
    Publish(link, socket);
}

// The hello and its answer; on failure the socket is closed and the next front (or, for the
// key or the RSA step, the same front a second later) is chosen.
bool TraderApiObject::Handshake(Connection& link, int socket)
{
    auto retryLater = [&] {
        CloseSocket(socket);
        PauseUnlessStopped(kRetryPause, &m_stopFlag);
        return false;
    };
    auto nextFront = [&] {
        CloseSocket(socket);
        if (!Stopping()) link.NextFront();
        return false;
    };
    char keyText[kLinkKeyTextLength + 1] {};
    if (!MakeLinkKeyText(keyText) || !MakeLinkKey(keyText, link.key)) return retryLater();
    unsigned char hello[kHelloSize];
    const bool sealed = MakeHello(keyText, hello);
    OPENSSL_cleanse(keyText, sizeof(keyText));
    if (!sealed) return retryLater();
    if (!SendOnce(socket, hello, sizeof(hello))) return nextFront();

    // The answer is one frame; a length that no frame carries is refused before it is read.
    unsigned char* answer = link.receive;
    if (!ReadExact(socket, answer, 2, &m_stopFlag)) return nextFront();
    const std::size_t length = AnnouncedLength(answer);
    if (length > kPayloadLimit) return nextFront();
    if (!ReadExact(socket, answer + 2, 1 + PaddedLength(length), &m_stopFlag)) return nextFront();
    const int textLength = link.decoder.Decode(link.key, link.decoded, link.work, answer + 2, length,
                                               kHelloAnswerTextLimit);
    if (textLength < 0 || !IsHelloAnswer(link.decoded, textLength)) return nextFront();
    if (!SetNonBlocking(socket, true)) return nextFront();
    if (Stopping()) {
        CloseSocket(socket);
        return false;
    }
    return true;
}

void TraderApiObject::Publish(Connection& link, int socket)
{
    {
        std::lock_guard guard(m_sendLock);
        m_linkKey = link.key;
        m_socket.store(socket, std::memory_order_release);
    }
    link.fill = 0;
    link.lastHeartbeat = Tick();

    // A login asked for before the link existed goes out now, and its answer stands for
    // OnFrontConnected.
    CThostFtdcReqUserLoginField login {};
    GetLoginField(&login);
    if (login.UserID[0] != '\0') {
        ReqUserLogin(&login, LoginFieldRequestId(login));
        return;
    }
    if (CThostFtdcTraderSpi* spi = Spi()) spi->OnFrontConnected();
}

void TraderApiObject::Serve(Connection& link)
{
    const int socket = m_socket.load(std::memory_order_acquire);
    pollfd entry { socket, POLLIN, 0 };
    const int ready = ::poll(&entry, 1, kServeWaitMs);
    if (ready < 0 && errno != EINTR) {
        Disconnect(link, kReasonReadFailed);
        return;
    }
    const std::uint64_t now = Tick();
    if (now - link.lastHeartbeat >= static_cast<std::uint64_t>(kHeartbeatInterval.count())) {
        link.lastHeartbeat = now;
        if (!SendHeartbeat()) {
            Disconnect(link, kReasonHeartbeatFailed);
            return;
        }
    }
    if (ready <= 0) return;
    for (;;) {
        const ssize_t got = ::recv(socket, link.receive + link.fill, kFrameLimit - link.fill, MSG_DONTWAIT);
        if (got == 0) {
            Disconnect(link, kReasonReadFailed);
            return;
        }
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            Disconnect(link, kReasonReadFailed);
            return;
        }
        link.fill += static_cast<std::size_t>(got);
        if (!TakeFrames(link)) return;
    }
}

// Whole frames from the start of the receive buffer; false once the link is gone.
bool TraderApiObject::TakeFrames(Connection& link)
{
    std::size_t offset = 0;
    while (link.fill - offset >= kFrameHeaderSize) {
        const unsigned char* frame = link.receive + offset;
        const std::size_t length = AnnouncedLength(frame);
        const std::size_t whole = kFrameHeaderSize + PaddedLength(length);
        if (whole > kFrameLimit) {
            Disconnect(link, kReasonBadFrame);
            return false;
        }
        if (link.fill - offset < whole) break;
        offset += whole;
        if (length == 0) continue;
        const int textLength = link.decoder.Decode(link.key, link.decoded, link.work, frame + 2, length);
        if (textLength < 0) {
            Disconnect(link, kReasonBadFrame);
            return false;
        }
        link.decoded[textLength + 1] = '\0';
        if (!Dispatch(link, link.decoded, textLength)) return false;
    }
    std::memmove(link.receive, link.receive + offset, link.fill - offset);
    link.fill -= offset;
    return true;
}

bool TraderApiObject::Dispatch(Connection& link, const char* text, int length)
{
    // A host that released the object from a callback gets no further calls.
    if (Stopping()) return false;
    const char kind = text[0];
    if (kind == 'E') {
        Disconnect(link, kReasonBadFrame);
        return false;
    }
    if (kind == 'A' || kind == 'P') {
        const int goOn = m_payloadSink ? m_payloadSink->OnAnswer(text, link.LastFront()) : ProcessData(text, link.LastFront());
        if (goOn != 0) return true;
        // The login is worth another front: keep it, so that the next handshake sends it again.
        DropLink(link);
        link.NextFront();
        return false;
    }
    if (!IsPushKind(kind)) return true;
    const char* end = text + length;
    for (const char* record = text; record < end && *record != '\0';) {
        if (Stopping()) return false;
        if (m_payloadSink)
            m_payloadSink->OnPush(record);
        else
            ProcessNotify(record);
        record += ::strnlen(record, static_cast<std::size_t>(end - record)) + 1;
    }
    return true;
}

bool TraderApiObject::SendHeartbeat()
{
    const unsigned char heartbeat[kFrameHeaderSize] {};
    std::lock_guard guard(m_sendLock);
    const int socket = m_socket.load(std::memory_order_acquire);
    return socket != -1 && SendWhole(socket, heartbeat, sizeof(heartbeat));
}

void TraderApiObject::DropLink(Connection& link)
{
    int socket = -1;
    {
        std::lock_guard guard(m_sendLock);
        socket = m_socket.exchange(-1, std::memory_order_acq_rel);
    }
    CloseSocket(socket);
    link.fill = 0;
}

void TraderApiObject::Disconnect(Connection& link, int reason)
{
    DropLink(link);
    ZeroLoginField();
    if (CThostFtdcTraderSpi* spi = Spi()) spi->OnFrontDisconnected(reason);
}

// ---- the senders' side -------------------------------------------------------------------------

int TraderApiObject::SendRequest(int, const char* text, int length)
{
    if (!m_socketThreadStarted.load(std::memory_order_acquire)) return -1;
    unsigned char compressBuffer[kTextRoom];
    unsigned char frameBuffer[kFrameBufferSize];
    return SendDes(compressBuffer, frameBuffer, text, length) ? 0 : -1;
}

bool TraderApiObject::SendDes(unsigned char* compressBuffer, unsigned char* frameBuffer, const char* text, int length)
{
    if (length < 0 || (length > 0 && !text)) return false;
    std::lock_guard guard(m_sendLock);
    const int socket = m_socket.load(std::memory_order_acquire);
    if (socket == -1) return false;
    std::size_t size = kFrameHeaderSize;
    if (length == 0)
        std::memset(frameBuffer, 0, kFrameHeaderSize);
    else
        size = m_encoder->Encode(m_linkKey, compressBuffer, frameBuffer, text, static_cast<std::size_t>(length));
    // Too long for one frame: nothing went out, and the link goes on.
    if (size == 0) return false;
    if (SendWhole(socket, frameBuffer, size)) return true;
    // The connection thread still polls this number: it closes the socket and reports 4097.
    ::shutdown(socket, SHUT_RDWR);
    return false;
}

bool TraderApiObject::ProcessDes(char* output, unsigned char* work, const unsigned char* frame, int length,
                                 int* textLength)
{
    if (length < 0 || !output || !work || !frame) return false;
    LinkKey key;
    {
        std::lock_guard guard(m_sendLock);
        key = m_linkKey;
    }
    std::lock_guard guard(m_decodeLock);
    const int decoded = m_decoder->Decode(key, output, work, frame, static_cast<std::size_t>(length));
    if (decoded < 0) return false;
    if (textLength) *textLength = decoded;
    return true;
}

bool TraderApiObject::AttachLink(int socket, const char* keyText)
{
    LinkKey key;
    if (!MakeLinkKey(keyText, key)) return false;
    std::lock_guard guard(m_sendLock);
    m_linkKey = key;
    CloseSocket(m_socket.exchange(socket, std::memory_order_acq_rel));
    return true;
}

}  // namespace Veko::TraderApi
