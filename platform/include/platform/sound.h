// Wave sounds with PlaySoundW's behaviour: one sound at a time, asynchronous or blocking,
// stopped by the next sound or by PlaySoundW(nullptr, ...).
//
// Sounds go to the audio backend (ALSA, loaded at run time) when a device opens, else to a
// silent sink that records what played and takes the sound's duration on the layer's clock.
// Tests switch the recording sink on. Every call may come from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

constexpr DWORD SND_SYNC = 0x00000000;
constexpr DWORD SND_ASYNC = 0x00000001;
constexpr DWORD SND_NODEFAULT = 0x00000002;
constexpr DWORD SND_MEMORY = 0x00000004;
constexpr DWORD SND_LOOP = 0x00000008;
constexpr DWORD SND_NOSTOP = 0x00000010;
constexpr DWORD SND_PURGE = 0x00000040;
constexpr DWORD SND_FILENAME = 0x00020000;
constexpr DWORD SND_RESOURCE = 0x00040004;

// `sound` is a file path; null stops the sound that plays. SND_SYNC returns when the sound
// ends or is stopped. A missing or unreadable file gives FALSE (no default sound is played);
// with SND_NOSTOP a sound already playing makes the call fail.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);

// A tone of `frequency` hertz, played through the same player as PlaySoundW (it stops the sound
// that plays) and returning when it ends or is stopped. FALSE, playing nothing, for a frequency
// outside 37 to 32767 Hz, as on Windows. The tone is made whole before it plays, so durations
// are cut to platform::BeepLongestMs.
BOOL Beep(DWORD frequency, DWORD duration);

namespace platform {

constexpr DWORD BeepLongestMs = 60000;

// PCM samples of a RIFF/WAVE file: 8, 16, 24 or 32 bits, interleaved.
struct WaveSound {
    unsigned channels { 0 };
    unsigned sampleRate { 0 };
    unsigned bitsPerSample { 0 };
    std::string samples;

    unsigned FrameBytes() const { return channels * bitsPerSample / 8; }
    std::uint64_t DurationMs() const;
};
// False for anything but PCM wave data; a cut data chunk keeps its whole frames.
bool ReadWave(std::string_view bytes, WaveSound& out);

struct PlayedSound {
    std::wstring path;  // empty for a beep
    std::uint64_t durationMs { 0 };
    bool completed { false };  // false when the sound was stopped before its end
    bool beep { false };       // a MessageBeep; `beepType` is its MB_* type
    UINT beepType { 0 };
    unsigned frequency { 0 };  // a Beep's tone in hertz; 0 for every other sound
};

// True from the moment a PlaySoundW call takes the player until its sound ends or stops.
bool IsSoundPlaying();

// The silent sink even when a device exists; switching clears the record.
void UseRecordingSoundSink(bool on);
std::vector<PlayedSound> TakePlayedSounds();

}  // namespace platform
