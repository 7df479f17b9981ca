// The trader API's frames: SendDes into a socket pair and ProcessDes over 1 KiB and 4 KiB
// payloads, compressible and random, against the bare work of a frame in the same run
// (compress2 and DES_ncbc_encrypt, then the send; DES_ncbc_encrypt and uncompress). Each
// reports the heap allocations per frame, counted by malloc itself replaced in this program.
#include <benchmark/benchmark.h>

#include <openssl/des.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>

#include "FrontFrames.h"
#include "TraderApiObject.h"

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);

namespace {

std::atomic<bool> g_counting { false };
std::atomic<long> g_allocations { 0 };

void Count()
{
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" void* malloc(std::size_t size)
{
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size)
{
    Count();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size)
{
    Count();
    return __libc_realloc(block, size);
}
extern "C" void free(void* block) { __libc_free(block); }

namespace {

using namespace Veko::TraderApi;

constexpr char kKeyText[] = "k3y-0f_15-chars";

std::string Payload(std::size_t length, bool compressible)
{
    std::string text;
    if (compressible) {
        while (text.size() < length) text += "O|0a1b2c3d4e5f|17|rb2705|SHFE|0|0|1|3500.00000|1|0|";
        text.resize(length);
        return text;
    }
    std::mt19937 draw(7);
    text.resize(length);
    for (char& c : text) c = static_cast<char>(draw() & 0xFF);
    return text;
}

// A socket pair: the object's link (or the bare sender's end) and the peer's end.
struct Link {
    explicit Link(bool attach = true)
    {
        int ends[2];
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
        api = new TraderApiObject();
        if (attach)
            api->AttachLink(ends[0], kKeyText);
        else
            sender = ends[0];
        peer = ends[1];
        LinkKey key;
        MakeLinkKey(kKeyText, key);
        std::memcpy(&schedule, key.schedule, sizeof(schedule));
    }
    ~Link()
    {
        api->Release();
        ::close(peer);
        if (sender >= 0) ::close(sender);
    }
    void Drain(std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::recv(peer, sink, std::min(size, sizeof(sink)), 0);
            if (n <= 0) return;
            size -= std::size_t(n);
        }
    }
    TraderApiObject* api;
    int peer;
    int sender { -1 };
    DES_key_schedule schedule;
    char sink[8192];
};

void Report(benchmark::State& state, long allocations)
{
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void SendDesFrames(benchmark::State& state)
{
    Link link;
    const std::string text = Payload(std::size_t(state.range(0)), state.range(1) != 0);
    unsigned char work[kTextRoom];
    unsigned char frame[kFrameBufferSize];
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        if (!link.api->SendDes(work, frame, text.data(), int(text.size()))) state.SkipWithError("not sent");
        link.Drain(kFrameHeaderSize + PaddedLength(AnnouncedLength(frame)));
    }
    g_counting = false;
    Report(state, g_allocations.load());
}

void BareSendFrames(benchmark::State& state)
{
    Link link(false);
    const std::string text = Payload(std::size_t(state.range(0)), state.range(1) != 0);
    unsigned char packed[kTextRoom];
    unsigned char frame[kFrameBufferSize];
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        uLongf size = sizeof(packed);
        const bool shorter = compress2(packed, &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()),
                                       Z_DEFAULT_COMPRESSION) == Z_OK &&
                             size < text.size();
        const unsigned char* body = shorter ? packed : reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t length = shorter ? size : text.size();
        const std::size_t padded = PaddedLength(length);
        frame[0] = static_cast<unsigned char>(length & 0xFF);
        frame[1] = static_cast<unsigned char>(length >> 8);
        frame[2] = shorter ? 1 : 0;
        std::memcpy(frame + 3, body, length);
        std::memset(frame + 3 + length, 0, padded - length);
        DES_cblock vector {};
        DES_ncbc_encrypt(frame + 3, frame + 3, long(padded), &link.schedule, &vector, DES_ENCRYPT);
        ::send(link.sender, frame, 3 + padded, MSG_NOSIGNAL);
        link.Drain(3 + padded);
    }
    g_counting = false;
    Report(state, g_allocations.load());
}

// One frame of the benchmark's payload under the link's key.
struct EncodedFrame {
    explicit EncodedFrame(const benchmark::State& state)
    {
        const std::string text = Payload(std::size_t(state.range(0)), state.range(1) != 0);
        FrameEncoder encoder;
        LinkKey key;
        MakeLinkKey(kKeyText, key);
        encoder.Encode(key, work, frame, text.data(), text.size());
        length = AnnouncedLength(frame);
    }
    unsigned char work[kTextRoom];
    unsigned char frame[kFrameBufferSize];
    std::size_t length { 0 };
};

void ProcessDesFrames(benchmark::State& state)
{
    Link link;
    EncodedFrame encoded(state);
    unsigned char* work = encoded.work;
    const unsigned char* frame = encoded.frame;
    const int length = int(encoded.length);
    char out[kTextRoom + 1];
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        int textLength = 0;
        if (!link.api->ProcessDes(out, work, frame + 2, length, &textLength)) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(out);
    }
    g_counting = false;
    Report(state, g_allocations.load());
}

void BareDecodeFrames(benchmark::State& state)
{
    Link link;
    EncodedFrame encoded(state);
    unsigned char* work = encoded.work;
    const unsigned char* frame = encoded.frame;
    const std::size_t length = encoded.length;
    unsigned char out[kTextRoom + 1];
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        DES_cblock vector {};
        DES_ncbc_encrypt(frame + 3, work, long(PaddedLength(length)), &link.schedule, &vector, DES_DECRYPT);
        uLongf size = kTextRoom;
        if (frame[2] == 1) {
            if (uncompress(out, &size, work, uLong(length)) != Z_OK) state.SkipWithError("not inflated");
        } else {
            std::memcpy(out, work, length);
        }
        benchmark::DoNotOptimize(out);
    }
    g_counting = false;
    Report(state, g_allocations.load());
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "bytes", "compressible" });
    for (int bytes : { 1024, 4088 })
        for (int compressible : { 1, 0 }) b->Args({ bytes, compressible });
}

}  // namespace

BENCHMARK(SendDesFrames)->Apply(Sizes);
BENCHMARK(BareSendFrames)->Apply(Sizes);
BENCHMARK(ProcessDesFrames)->Apply(Sizes);
BENCHMARK(BareDecodeFrames)->Apply(Sizes);
