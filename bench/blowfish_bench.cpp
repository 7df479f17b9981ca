// The password edits' cipher work per keystroke: a key schedule and one 264-byte record
// (the largest) encrypted, twice per key, against OpenSSL's BF_set_key and BF_ecb_encrypt
// (target: at most 1.5 times OpenSSL). Then keys injected at the headless backend into a
// password edit, from the hook to the stored text (target: at most 300 us per key).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>

#include <cstdlib>
#include <vector>

#include "controls/VkPassEdit2.h"
#include "inputs/Blowfish.h"
#include "platform/headless.h"

namespace {

constexpr std::uint32_t kRecordBytes = 264;
const unsigned char kKey[9] = { 'k', '7', 'm', '3', 'x', '9', 'q', 'a', 'b' };

void BM_ScheduleAndEncryptRecord(benchmark::State& state)
{
    std::vector<unsigned char> record(kRecordBytes, 0x5A);
    for (auto _ : state) {
        CBlowfish cipher(kKey, sizeof kKey);
        cipher.Encrypt(record.data(), kRecordBytes);
        benchmark::DoNotOptimize(record.data());
    }
}
BENCHMARK(BM_ScheduleAndEncryptRecord);

void BM_OpenSslScheduleAndEncryptRecord(benchmark::State& state)
{
    std::vector<unsigned char> record(kRecordBytes, 0x5A);
    for (auto _ : state) {
        BF_KEY schedule;
        BF_set_key(&schedule, sizeof kKey, kKey);
        for (std::uint32_t at = 0; at < kRecordBytes; at += 8)
            BF_ecb_encrypt(record.data() + at, record.data() + at, &schedule, BF_ENCRYPT);
        benchmark::DoNotOptimize(record.data());
    }
}
BENCHMARK(BM_OpenSslScheduleAndEncryptRecord);

// Hidden, so that painting stays out of the measure: hooks, queue and stored text remain.
class Host : public CWnd {
public:
    Host()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        CreateEx(0, nullptr, L"bench", WS_POPUP, 0, 0, 300, 60, HWND(), HMENU());
        SetForegroundWindow();
    }
    ~Host() override { DestroyWindow(); }
};

// 1,000 keys a round, each pressed and released; the text starts again before the record is full.
void BM_InjectedKeysToStoredText(benchmark::State& state)
{
    Host host;
    CVkPassEdit2 edit;
    const HWND hwnd = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL,
                                        10, 10, 200, 24, host.m_hWnd, HMENU(1), HINSTANCE(), nullptr);
    edit.SubclassWindow(hwnd);
    edit.SetFocus();
    platform::headless::PumpUntilIdle();
    platform::headless::PressKey('A');
    platform::headless::PumpUntilIdle();
    if (edit.GetSafeTextLength() != 1) state.SkipWithError("the keys do not reach the edit");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            if (i % 200 == 0) {
                state.PauseTiming();
                edit.ResetContent();
                platform::headless::PumpUntilIdle();
                state.ResumeTiming();
            }
            platform::headless::KeyDown('A' + i % 26);
            platform::headless::KeyUp('A' + i % 26);
            platform::headless::PumpUntilIdle();
        }
    }
    state.counters["per_key"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    edit.DestroyWindow();
}
BENCHMARK(BM_InjectedKeysToStoredText)->Unit(benchmark::kMillisecond);

}  // namespace
