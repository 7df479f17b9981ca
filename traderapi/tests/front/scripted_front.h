// A trade front of the tests' own, for what the simulator's fronts do not say on the wire: it
// keys each link from the hello under the build tree's key (through the simulator's codec),
// answers the hello as scripted, records every frame the client sends (heartbeats too, as raw
// bytes and as payloads) and sends the client whatever bytes a test gives it. One connection at
// a time, on 127.0.0.1 and a port the system picks.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "trade/front/front_codec.h"

namespace traderapitest {

class ScriptedFront {
public:
    enum class HelloAnswer {
        Vkts,          // the frame "VKTS"
        Other,         // a frame of another payload
        LongLength,    // a header announcing 4089 bytes, and more bytes than a frame holds
        CloseMidway,   // two bytes of the answer, then the connection closes
        NotInflating,  // flagged as zlib's over bytes that are none
        Silent,        // no answer at all
    };

    struct Received {
        std::string raw;      // the frame as it came
        std::string payload;  // decoded; empty for a heartbeat
    };

    // A `narrow` front takes the client's bytes through a small window, so that the client's
    // sends back up and return short.
    ScriptedFront(std::shared_ptr<const sim::trade::front::FrontPrivateKey> key, HelloAnswer answer = HelloAnswer::Vkts,
                  bool narrow = false)
        : m_key(std::move(key)), m_narrow(narrow), m_answer(answer)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (narrow) {
            const int window = 4096;
            ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &window, sizeof(window));
        }
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_listen, 8);
        socklen_t size = sizeof(address);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~ScriptedFront()
    {
        m_stopping = true;
        m_thread.join();
        ::close(m_listen);
    }
    ScriptedFront(const ScriptedFront&) = delete;
    ScriptedFront& operator=(const ScriptedFront&) = delete;

    std::uint16_t Port() const { return m_port; }
    void SetAnswer(HelloAnswer answer)
    {
        std::lock_guard guard(m_lock);
        m_answer = answer;
    }

    std::size_t Connections() const
    {
        std::lock_guard guard(m_lock);
        return m_connections;
    }

    std::size_t Hellos() const
    {
        std::lock_guard guard(m_lock);
        return m_hellos;
    }
    bool WaitForHellos(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, deadline, [&] { return m_hellos >= count; });
    }
    // True once the link is keyed and answered "VKTS".
    bool WaitForLink(std::chrono::milliseconds deadline = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, deadline, [&] { return m_linked; });
    }
    std::vector<Received> Frames() const
    {
        std::lock_guard guard(m_lock);
        return m_frames;
    }
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, deadline, [&] { return m_frames.size() >= count; });
    }
    bool WaitForClose(std::chrono::milliseconds deadline = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, deadline, [&] { return m_closes > 0; });
    }

    // A frame of `payload` under the link's key (zlib's when asked and shorter).
    std::string Frame(const std::string& payload, bool compress = false) const
    {
        std::lock_guard guard(m_lock);
        return m_cipher ? m_cipher->Frame(payload, compress) : std::string();
    }
    // The link's DES over whole blocks.
    std::string Encrypt(const std::string& blocks) const
    {
        std::lock_guard guard(m_lock);
        return m_cipher ? m_cipher->Encrypt(blocks) : std::string();
    }
    // Bytes to the client, in one send, or in pieces of `piece` bytes a little apart, so that
    // the client reads them apart.
    bool Send(const std::string& bytes, std::size_t piece = 0)
    {
        const int fd = m_client.load();
        if (fd < 0) return false;
        if (piece == 0) return SendAll(fd, bytes.data(), bytes.size());
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            if (!SendAll(fd, bytes.data() + at, std::min(piece, bytes.size() - at))) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Stops taking the client's bytes, or takes them again.
    void Stall(bool stalled) { m_stalled = stalled; }
    // Closes the client's connection from this side.
    void Drop()
    {
        const int fd = m_client.load();
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }

private:
    static bool SendAll(int fd, const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    }

    void Run()
    {
        while (!m_stopping) {
            pollfd entry { m_listen, POLLIN, 0 };
            if (::poll(&entry, 1, 50) <= 0) continue;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            {
                std::lock_guard guard(m_lock);
                ++m_connections;
            }
            Serve(fd);
            {
                std::lock_guard guard(m_lock);
                m_client = -1;
                m_cipher.reset();
                m_linked = false;
                ++m_closes;
            }
            m_changed.notify_all();
            ::close(fd);
        }
    }

    // Bytes until `count` are there; false when the link or the test ends first.
    bool Fill(int fd, std::string& buffer, std::size_t count)
    {
        char chunk[8192];
        while (buffer.size() < count) {
            if (m_stopping) return false;
            if (m_stalled) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pollfd entry { fd, POLLIN, 0 };
            if (::poll(&entry, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
            if (n <= 0) return false;
            buffer.append(chunk, std::size_t(n));
        }
        return true;
    }

    void Serve(int fd)
    {
        namespace front = sim::trade::front;
        std::string buffer;
        if (!Fill(fd, buffer, front::kHelloSize)) return;
        std::optional<front::FrontCipher> cipher;
        const auto hello = front::ReadHello(std::string_view(buffer).substr(0, front::kHelloSize), *m_key, cipher);
        HelloAnswer answer;
        {
            std::lock_guard guard(m_lock);
            ++m_hellos;
            answer = m_answer;
            if (hello.status == sim::ReadStatus::Ok) m_cipher = cipher;
        }
        m_changed.notify_all();
        if (hello.status != sim::ReadStatus::Ok) return;
        buffer.erase(0, front::kHelloSize);
        m_client = fd;
        switch (answer) {
        case HelloAnswer::Vkts:
        case HelloAnswer::Other: {
            const std::string frame = cipher->Frame(answer == HelloAnswer::Vkts ? "VKTS" : "VKTX", false);
            SendAll(fd, frame.data(), frame.size());
            break;
        }
        case HelloAnswer::LongLength: {
            const std::string bytes = std::string("\xF9\x0F\x00", 3) + std::string(4200, 'x');
            SendAll(fd, bytes.data(), bytes.size());
            break;
        }
        case HelloAnswer::CloseMidway: SendAll(fd, cipher->Frame("VKTS", false).data(), 2); return;
        case HelloAnswer::NotInflating: {
            const std::string frame = std::string("\x08\x00\x01", 3) + cipher->Encrypt("notzlib!");
            SendAll(fd, frame.data(), frame.size());
            break;
        }
        case HelloAnswer::Silent: break;
        }
        if (answer == HelloAnswer::Vkts) {
            std::lock_guard guard(m_lock);
            m_linked = true;
        }
        m_changed.notify_all();
        for (;;) {
            if (!Fill(fd, buffer, front::kFrameHeaderSize)) return;
            const std::size_t length = std::size_t(static_cast<unsigned char>(buffer[0])) |
                                       std::size_t(static_cast<unsigned char>(buffer[1])) << 8;
            const std::size_t whole = front::kFrameHeaderSize + front::PaddedLength(length);
            if (!Fill(fd, buffer, whole)) return;
            Received frame { buffer.substr(0, whole), {} };
            if (length > 0) cipher->Read(frame.raw, 8192, frame.payload);
            buffer.erase(0, whole);
            {
                std::lock_guard guard(m_lock);
                m_frames.push_back(std::move(frame));
            }
            m_changed.notify_all();
        }
    }

    const std::shared_ptr<const sim::trade::front::FrontPrivateKey> m_key;
    const bool m_narrow;
    int m_listen { -1 };
    std::uint16_t m_port { 0 };
    std::atomic<bool> m_stopping { false };
    std::atomic<int> m_client { -1 };
    std::atomic<bool> m_stalled { false };
    std::thread m_thread;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    HelloAnswer m_answer;
    std::optional<sim::trade::front::FrontCipher> m_cipher;
    std::size_t m_hellos { 0 };
    std::size_t m_closes { 0 };
    std::size_t m_connections { 0 };
    bool m_linked { false };
    std::vector<Received> m_frames;
};

}  // namespace traderapitest
