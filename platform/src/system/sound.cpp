/*
 * Plays wave files and tones one at a time, through ALSA when a device opens and otherwise by
 * letting their time pass on the layer's clock. PlaySoundW gets samples from ReadWave and Beep
 * from Tone; both then call Take, which stops the current sound, and Run, which plays the new one.
 * A Take that returns a flag must be followed by one Run with that flag: Take raises `playing`,
 * Run lowers it, and the next Take waits for zero. With recording on, the device is skipped and
 * each pass leaves an entry for TakePlayedSounds.
 */
#include "platform/sound.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>
#include <utility>

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/winuser_controls.h"

namespace platform {
namespace {

// Low byte first: the bytes 34 12 (hex) give 0x1234. The casts keep bytes above 0x7F from turning
// negative. There is no range check, so the caller must know that `at + 1` lies inside the view.
std::uint32_t Le16(std::string_view b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t Le32(std::string_view b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }

// The ALSA calls we need, found at run time so the build needs no audio headers.
class AlsaOutput {
public:
    static AlsaOutput& Get()
    {
        // Never deleted, so a detached sound thread can still use it while the process exits.
        static AlsaOutput* alsa = new AlsaOutput;
        return *alsa;
    }

    // Plays in slices so a stop is noticed within one slice. False when no device opens.
    bool Play(const WaveSound& wave, const std::atomic<bool>& stop, bool& completed)
    {
        if (!m_open) return false;
        // The last code catches every other width; ReadWave admits only 32 bits besides the three
        // named here.
        int format = wave.bitsPerSample == 8 ? 1 : wave.bitsPerSample == 16 ? 2 : wave.bitsPerSample == 24 ? 32 : 10;
        void* pcm = nullptr;
        if (m_open(&pcm, "default", 0, 0) < 0) return false;
        if (m_setParams(pcm, format, 3, wave.channels, wave.sampleRate, 1, 200000) < 0) {
            m_close(pcm);
            return false;
        }
        const size_t frameBytes = wave.FrameBytes();
        const size_t frames = wave.samples.size() / frameBytes;
        // A twentieth of a second in frames: 2400 at 48000 Hz. The lower bound of 1 keeps the loop
        // moving at very low rates.
        const size_t slice = std::max<size_t>(wave.sampleRate / 20, 1);
        size_t done = 0;
        while (done < frames && !stop) {
            const long n = m_writei(pcm, wave.samples.data() + done * frameBytes, std::min(slice, frames - done));
            // A negative count is an error code. After a successful recovery the same slice is
            // written again, since `done` has not moved; if recovery fails, the sound ends as not
            // completed.
            if (n < 0) {
                if (m_recover(pcm, static_cast<int>(n), 1) < 0) break;
                continue;
            }
            done += static_cast<size_t>(n);
        }
        completed = done >= frames && !stop;
        // Draining waits until the queued frames have been heard, while dropping throws them away
        // so that a stopped sound falls silent at once.
        if (completed) m_drain(pcm);
        else m_drop(pcm);
        m_close(pcm);
        // True says that the device took the sound; whether it reached its end is told by
        // `completed` alone.
        return true;
    }

private:
    AlsaOutput()
    {
        // The library stays loaded for the life of the process, because the pointers below lead
        // into it.
        void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        m_setParams = reinterpret_cast<decltype(m_setParams)>(::dlsym(lib, "snd_pcm_set_params"));
        m_writei = reinterpret_cast<decltype(m_writei)>(::dlsym(lib, "snd_pcm_writei"));
        m_recover = reinterpret_cast<decltype(m_recover)>(::dlsym(lib, "snd_pcm_recover"));
        m_drain = reinterpret_cast<decltype(m_drain)>(::dlsym(lib, "snd_pcm_drain"));
        m_drop = reinterpret_cast<decltype(m_drop)>(::dlsym(lib, "snd_pcm_drop"));
        m_close = reinterpret_cast<decltype(m_close)>(::dlsym(lib, "snd_pcm_close"));
        auto open = reinterpret_cast<decltype(m_open)>(::dlsym(lib, "snd_pcm_open"));
        // Set last, and only when the other six calls were found, so Play's one test of m_open
        // covers them all.
        if (m_setParams && m_writei && m_recover && m_drain && m_drop && m_close) m_open = open;
    }

    int (*m_open)(void**, const char*, int, int) { nullptr };
    int (*m_setParams)(void*, int, int, unsigned, unsigned, int, unsigned) { nullptr };
    long (*m_writei)(void*, const void*, unsigned long) { nullptr };
    int (*m_recover)(void*, int, int) { nullptr };
    int (*m_drain)(void*) { nullptr };
    int (*m_drop)(void*) { nullptr };
    int (*m_close)(void*) { nullptr };
};

// One sound at a time. `lock` guards every field; the sound itself plays without it.
struct Player {
    std::mutex lock;
    std::condition_variable changed;  // a sound ended, a stop was asked, or the clock moved
    // The stop flag of the current sound, shared with the thread that plays it. Each sound gets
    // its own, so a late stop for an old sound cannot end a new one.
    std::shared_ptr<std::atomic<bool>> currentStop;
    // Either 0 or 1: Take waits for zero and adds one without letting go of the lock in between.
    int playing { 0 };
    bool recording { false };
    std::vector<PlayedSound> played;

    Player()
    {
        AddClockListener([this] {
            // Taking the lock keeps the notification from falling between a waiter's look at the
            // clock and its sleep. The listener holds `this`, so the Player must never be
            // destroyed.
            std::lock_guard<std::mutex> guard(lock);
            changed.notify_all();
        });
    }

    // The silent sink: the sound's time passes on the layer's clock.
    // `start` is when the caller asked, not when this thread got going.
    bool PlaySilently(const std::wstring& path, const WaveSound& wave, std::uint64_t start,
                      const std::atomic<bool>& stop, unsigned frequency)
    {
        std::unique_lock<std::mutex> guard(lock);
        // With a start of 1000 and a duration of 500, the wait ends when the clock reads 1500.
        // Each wait_for releases the lock, which lets StopLocked in to set the flag, and the 50 ms
        // limit bounds a missed wake-up.
        const std::uint64_t duration = wave.DurationMs();
        while (!stop && NowMs() - start < duration) changed.wait_for(guard, std::chrono::milliseconds(50));
        const bool completed = !stop;
        // Read as the sound ends, so a sound that came here for want of a device is kept only if
        // recording is on by then. A looping sound leaves one entry per pass, the cut-off one
        // included.
        if (recording) {
            PlayedSound sound { path, duration, completed };
            sound.frequency = frequency;
            played.push_back(std::move(sound));
        }
        return completed;
    }

    // Takes the player for a new sound, stopping the one that plays; with `keepPlaying`, null
    // instead while a sound plays. `start` is read under the lock that marks the sound playing, so
    // whoever sees it playing and moves the clock moves it after the sound's start.
    std::shared_ptr<std::atomic<bool>> Take(std::uint64_t& start, bool keepPlaying = false)
    {
        auto stop = std::make_shared<std::atomic<bool>>(false);
        std::unique_lock<std::mutex> guard(lock);
        // Returns before anything is changed, so the sound that plays goes on undisturbed.
        if (keepPlaying && playing) return nullptr;
        // May release the lock while it waits, but returns with it held and `playing` at zero.
        StopLocked(guard);
        currentStop = stop;
        ++playing;
        start = NowMs();
        return stop;
    }

    // `frequency` marks a Beep's tone in the record.
    void Run(const std::wstring& path, const WaveSound& wave, bool loop, std::uint64_t start,
             std::shared_ptr<std::atomic<bool>> stop, unsigned frequency = 0)
    {
        bool useDevice;
        {
            // The sink is chosen once per sound; switching recording later does not move a sound
            // already on the device.
            std::lock_guard<std::mutex> guard(lock);
            useDevice = !recording;
        }
        do {
            bool completed = false;
            if (!useDevice || !AlsaOutput::Get().Play(wave, *stop, completed)) {
                // Once the device has refused, the remaining passes of a loop stay silent and do
                // not try it again.
                useDevice = false;
                completed = PlaySilently(path, wave, start, *stop, frequency);
            }
            // The next pass counts from the planned end of this one, not from when the thread
            // woke, so delays do not add up: 300 ms from 1000 gives starts at 1000, 1300 and 1600.
            start += wave.DurationMs();
            if (!completed) break;
        } while (loop && !*stop);
        std::lock_guard<std::mutex> guard(lock);
        --playing;
        if (currentStop == stop) currentStop.reset();
        changed.notify_all();
    }

    // Stops the sound that plays and waits until it has let go of the device.
    void StopLocked(std::unique_lock<std::mutex>& guard)
    {
        if (currentStop) *currentStop = true;
        // Wakes a silent sound from its wait; a sound on the device sees the flag between slices.
        changed.notify_all();
        // The caller must hold the lock through `guard`. The wait gives it up meanwhile, which Run
        // needs in order to lower the count.
        changed.wait(guard, [&] { return playing == 0; });
    }
};

Player& GetPlayer()
{
    // Never deleted: detached sound threads and the clock listener keep using it.
    static Player* player = new Player;
    return *player;
}

// A sine tone in 16-bit mono, faded in and out over a few milliseconds so that it starts and
// ends without a click.
WaveSound Tone(unsigned frequency, std::uint64_t durationMs)
{
    constexpr unsigned Rate = 48000;
    constexpr double Amplitude = 0.3 * 32767;
    WaveSound wave;
    wave.channels = 1;
    wave.sampleRate = Rate;
    wave.bitsPerSample = 16;
    const std::size_t frames = static_cast<std::size_t>(durationMs * Rate / 1000);
    // 240 frames, or 5 ms, at each end; a shorter tone fades over its halves. With one frame or
    // none `fade` is 0, so the division below is never reached.
    const std::size_t fade = std::min<std::size_t>(Rate / 200, frames / 2);
    wave.samples.resize(frames * 2);
    const double step = 2 * std::numbers::pi * frequency / Rate;
    for (std::size_t i = 0; i < frames; ++i) {
        double level = Amplitude * std::sin(step * static_cast<double>(i));
        // Distance to the nearer end: frame 0 is silent, and frame 120 of a 240-frame fade has
        // half the level.
        const std::size_t edge = std::min(i, frames - 1 - i);
        if (edge < fade) level *= static_cast<double>(edge) / static_cast<double>(fade);
        const auto sample = static_cast<std::int16_t>(std::lround(level));
        wave.samples[2 * i] = static_cast<char>(sample & 0xFF);
        wave.samples[2 * i + 1] = static_cast<char>((sample >> 8) & 0xFF);
    }
    return wave;
}

}  // namespace

// Rounds down, and multiplies in 64 bits before dividing: 11025 frames at 22050 Hz give 500 ms. A
// missing format gives 0 instead of a division by zero.
std::uint64_t WaveSound::DurationMs() const
{
    const unsigned frameBytes = FrameBytes();
    if (!frameBytes || !sampleRate) return 0;
    return static_cast<std::uint64_t>(samples.size() / frameBytes) * 1000 / sampleRate;
}

// Walks the RIFF chunks up to the first "data" chunk, which must come after "fmt ". `out` is
// written only on success.
bool ReadWave(std::string_view b, WaveSound& out)
{
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return false;
    WaveSound wave;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint64_t size = Le32(b, at + 4);
        const size_t body = at + 8;
        // A chunk that claims more than the file holds is cut to what is there, so a truncated
        // recording still plays.
        const size_t available = std::min<std::uint64_t>(size, b.size() - body);
        if (id == "fmt ") {
            if (available < 16) return false;
            std::uint32_t tag = Le16(b, body);
            if (tag == 0xFFFE && available >= 26) tag = Le16(b, body + 24);  // extensible: the sub-format
            wave.channels = Le16(b, body + 2);
            wave.sampleRate = Le32(b, body + 4);
            wave.bitsPerSample = Le16(b, body + 14);
            const unsigned blockAlign = Le16(b, body + 12);
            // Only plain PCM passes. The stated block size must match the frame size that later
            // code divides by.
            if (tag != 1 || wave.channels < 1 || wave.channels > 8 || wave.sampleRate < 1000 ||
                wave.sampleRate > 384000 || (wave.bitsPerSample != 8 && wave.bitsPerSample != 16 &&
                                             wave.bitsPerSample != 24 && wave.bitsPerSample != 32) ||
                blockAlign != wave.FrameBytes()) {
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return false;
            // Drops a partial frame at the end: with 4-byte frames, 1003 bytes become 1000.
            wave.samples.assign(b.substr(body, available - available % wave.FrameBytes()));
            out = std::move(wave);
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to even lengths
        if (at > b.size()) break;
    }
    return false;
}

bool IsSoundPlaying()
{
    auto& p = GetPlayer();
    std::lock_guard<std::mutex> guard(p.lock);
    return p.playing > 0;
}

// Switching in either direction empties the record, so a new run starts without old entries.
void UseRecordingSoundSink(bool on)
{
    auto& p = GetPlayer();
    std::lock_guard<std::mutex> guard(p.lock);
    p.recording = on;
    p.played.clear();
}

std::vector<PlayedSound> TakePlayedSounds()
{
    auto& p = GetPlayer();
    std::lock_guard<std::mutex> guard(p.lock);
    return std::exchange(p.played, {});
}

}  // namespace platform

// Beeps play nothing yet; the recording sink keeps them so that tests see each one.
BOOL MessageBeep(UINT type)
{
    auto& p = platform::GetPlayer();
    std::lock_guard<std::mutex> guard(p.lock);
    // Does not go through Take, so a playing sound is neither stopped nor waited for.
    if (p.recording) {
        platform::PlayedSound beep;
        beep.completed = true;
        beep.beep = true;
        beep.beepType = type;
        p.played.push_back(std::move(beep));
    }
    return TRUE;
}

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags)
{
    auto& p = platform::GetPlayer();
    if (!sound || (flags & SND_PURGE)) {
        std::unique_lock<std::mutex> guard(p.lock);
        p.StopLocked(guard);
        return TRUE;
    }
    // With these flags `sound` is no file path, so it must be turned away before it is read as a
    // string.
    if ((flags & SND_MEMORY) || (flags & SND_RESOURCE) == SND_RESOURCE) return FALSE;
    std::string path = platform::WideToUtf8(sound);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::ifstream in(path, std::ios::binary);
    if (!in) return FALSE;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::WaveSound wave;
    // Reading and parsing come before Take, so a missing or malformed file leaves the current
    // sound playing.
    if (!platform::ReadWave(bytes, wave)) return FALSE;

    std::uint64_t start = 0;
    auto stop = p.Take(start, flags & SND_NOSTOP);
    if (!stop) return FALSE;
    const bool async = flags & SND_ASYNC;
    // Looping needs SND_ASYNC; a synchronous loop would hold the caller until another thread
    // stopped it.
    const bool loop = async && (flags & SND_LOOP);
    if (!async) {
        p.Run(sound, wave, false, start, stop);
        return TRUE;
    }
    // The thread owns its path and samples, because the caller's string and the local wave may be
    // gone before it runs.
    std::thread([&p, path = std::wstring(sound), wave = std::move(wave), loop, start, stop] {
        p.Run(path, wave, loop, start, stop);
    }).detach();
    return TRUE;
}

BOOL Beep(DWORD frequency, DWORD duration)
{
    if (frequency < 37 || frequency > 32767) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The cap bounds the buffer, which takes 96 bytes per millisecond.
    const platform::WaveSound tone = platform::Tone(frequency, std::min(duration, platform::BeepLongestMs));
    auto& p = platform::GetPlayer();
    std::uint64_t start = 0;
    // Without `keepPlaying` Take never returns null, so no check is needed.
    auto stop = p.Take(start);
    p.Run(std::wstring(), tone, false, start, stop, frequency);
    return TRUE;
}
