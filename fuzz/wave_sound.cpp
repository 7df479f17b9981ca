// Sound files as the alerts and the user's chosen sounds hold them (RIFF WAVE): the input read
// as the player reads a file. A sound read holds whole frames of the format it names.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::WaveSound sound;
    if (!platform::ReadWave(std::string_view(reinterpret_cast<const char*>(data), size), sound)) return 0;
    const unsigned frame = sound.FrameBytes();
    if (frame == 0 || sound.samples.size() % frame != 0 || sound.samples.size() > size) std::abort();
    if (sound.sampleRate < 1000 || sound.channels < 1 || sound.channels > 8) std::abort();
    sound.DurationMs();
    return 0;
}
