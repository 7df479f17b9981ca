/*
 * Checks the reading of PCM waves and the playing of files, message beeps and tones. Waves are
 * built in memory and written to a temporary folder. A recording sink takes the place of the sound
 * device, and lengths run on the virtual clock, which the tests move by hand. Playing happens on
 * another thread or blocks its caller, so tests wait in real time for a sound to start or to be
 * recorded.
 */
#include "platform/sound.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/clock.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace sound_test {

namespace fs = std::filesystem;
using platform::WaveSound;

namespace {

// Writes the low byte first, as RIFF files need: 8000, or 0x1F40, becomes 40 1F.
void Put16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first, so 8000 becomes 40 1F 00 00.
void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A PCM wave: `extra` goes between the format and the data chunk.
std::string Wave(unsigned channels, unsigned rate, unsigned bits, size_t dataBytes, const std::string& extra = {})
{
    // The format fields add up to 16 bytes, so without an extra chunk the samples begin at byte
    // 44: 12 for the RIFF header, 24 for the format chunk and 8 for the data chunk's header.
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, channels);
    Put32(fmt, rate);
    // Bytes per second, from which a length follows: two channels of 16 bits at 8000 Hz make
    // 32000, so 3200 bytes last 100 ms.
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, channels * bits / 8);
    Put16(fmt, bits);
    std::string body = "WAVEfmt ";
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt + extra + "data";
    Put32(body, static_cast<std::uint32_t>(dataBytes));
    body += std::string(dataBytes, '\x80');
    std::string riff = "RIFF";
    // The RIFF size counts what follows the size field, including the extra chunk.
    Put32(riff, static_cast<std::uint32_t>(body.size()));
    return riff + body;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::UseVirtualClock(true, 0);
        platform::UseRecordingSoundSink(true);
        m_folder = fs::temp_directory_path() / ("sound_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // Stops a sound that a failed test left playing, while the recording sink and the virtual
        // clock are still in place.
        PlaySoundW(nullptr, HMODULE(), 0);
        platform::UseRecordingSoundSink(false);
        platform::UseVirtualClock(false);
        fs::remove_all(m_folder);
    }

    std::wstring File(const char* name, const std::string& bytes)
    {
        const fs::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.wstring();
    }

    // The player runs on its own thread; give it real time to record.
    std::vector<platform::PlayedSound> Played(size_t count)
    {
        // Taking the records empties the player's list, so they are gathered here over several
        // rounds. After about two seconds it returns what it has, perhaps fewer than asked, so
        // callers check the size before indexing.
        std::vector<platform::PlayedSound> all;
        for (int i = 0; i < 1000 && all.size() < count; ++i) {
            for (auto& p : platform::TakePlayedSounds()) all.push_back(p);
            if (all.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return all;
    }

    fs::path m_folder;
};

}  // namespace

TEST(Wave, ReadsPcmAndRejectsTheRest)
{
    WaveSound w;
    ASSERT_TRUE(platform::ReadWave(Wave(2, 8000, 16, 3200), w));
    EXPECT_EQ(w.channels, 2u);
    EXPECT_EQ(w.DurationMs(), 100u);

    std::string odd = "LIST";
    // The size says 3 and leaves out the pad byte. A reader that skipped just 3 bytes would miss
    // the data chunk after it.
    Put32(odd, 3);
    odd += "abc";
    odd += '\0';  // the pad byte of an odd chunk
    ASSERT_TRUE(platform::ReadWave(Wave(1, 8000, 8, 800, odd), w));
    EXPECT_EQ(w.samples.size(), 800u);

    // The header promises 400 bytes but 103 are there. A frame takes 4 bytes, so 25 whole frames,
    // or 100 bytes, remain.
    const std::string cut = Wave(2, 8000, 16, 400).substr(0, 44 + 103);
    ASSERT_TRUE(platform::ReadWave(cut, w));
    EXPECT_EQ(w.samples.size(), 100u) << "whole frames only";

    // Refused in turn are a sample size of 12 bits, a wave without channels, and a file that ends
    // at byte 30, inside the format fields.
    EXPECT_FALSE(platform::ReadWave(Wave(1, 8000, 12, 100), w));
    EXPECT_FALSE(platform::ReadWave(Wave(0, 8000, 8, 100), w));
    EXPECT_FALSE(platform::ReadWave(Wave(1, 8000, 8, 100).substr(0, 30), w));
    EXPECT_FALSE(platform::ReadWave("RIFF\x04\0\0\0WAVX", w));
    std::string adpcm = Wave(1, 8000, 16, 100);
    // Byte 20 is the low byte of the format tag, after 12 bytes of RIFF header and 8 of chunk
    // header; PCM has 1 there.
    adpcm[20] = 2;
    EXPECT_FALSE(platform::ReadWave(adpcm, w));
}

TEST_F(SoundTest, AsynchronousSoundPlaysItsLengthOnTheClock)
{
    const std::wstring path = File("a.wav", Wave(1, 8000, 8, 800));
    ASSERT_TRUE(PlaySoundW(path.c_str(), HMODULE(), SND_FILENAME | SND_ASYNC));
    // The player thread may not have begun yet, so the 100 ms must count from the call and not
    // from the thread's start.
    platform::AdvanceVirtualClock(100);
    const auto played = Played(1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].path, path);
    EXPECT_EQ(played[0].durationMs, 100u);
    EXPECT_TRUE(played[0].completed);
}

TEST_F(SoundTest, NextSoundStopsThePreviousOne)
{
    // At 8000 bytes a second this one lasts 1000 ms and the next 10 ms.
    const std::wstring a = File("a.wav", Wave(1, 8000, 8, 8000));
    const std::wstring b = File("b.wav", Wave(1, 8000, 8, 80));
    ASSERT_TRUE(PlaySoundW(a.c_str(), HMODULE(), SND_FILENAME | SND_ASYNC));
    // With SND_NOSTOP the call fails instead of cutting off the sound that plays, so the first
    // sound goes on until the next call.
    EXPECT_FALSE(PlaySoundW(b.c_str(), HMODULE(), SND_FILENAME | SND_ASYNC | SND_NOSTOP));
    ASSERT_TRUE(PlaySoundW(b.c_str(), HMODULE(), SND_FILENAME | SND_ASYNC));
    platform::AdvanceVirtualClock(10);
    const auto played = Played(2);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].path, a);
    EXPECT_FALSE(played[0].completed);
    EXPECT_EQ(played[1].path, b);
    EXPECT_TRUE(played[1].completed);
}

TEST_F(SoundTest, BlockingSoundReturnsWhenStopped)
{
    const std::wstring path = File("long.wav", Wave(1, 8000, 8, 80000));
    std::atomic<bool> returned { false };
    std::thread service([&] {
        PlaySoundW(path.c_str(), HMODULE(), SND_FILENAME | SND_SYNC);
        returned = true;
    });
    // The clock may move only after the sound has started on the other thread, or the check for
    // half its length would mean nothing.
    for (int i = 0; i < 5000 && !platform::IsSoundPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(platform::IsSoundPlaying());
    platform::AdvanceVirtualClock(5000);  // half of the sound
    // Real time in which a call that returns too early would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(returned.load());
    // A null name stops the current sound, which lets the blocked thread return. Without it the
    // join would wait for ever, as the clock stands still.
    EXPECT_TRUE(PlaySoundW(nullptr, HMODULE(), SND_FILENAME));
    service.join();
    const auto played = Played(1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FALSE(played[0].completed);
}

TEST_F(SoundTest, MissingOrBrokenFilesPlayNothing)
{
    EXPECT_FALSE(PlaySoundW((m_folder / "none.wav").wstring().c_str(), HMODULE(), SND_FILENAME | SND_ASYNC));
    const std::wstring text = File("text.wav", "not a wave at all");
    EXPECT_FALSE(PlaySoundW(text.c_str(), HMODULE(), SND_FILENAME | SND_SYNC));
    EXPECT_TRUE(platform::TakePlayedSounds().empty());
}

TEST_F(SoundTest, BeepsAreRecordedWithTheirType)
{
    EXPECT_TRUE(MessageBeep(MB_ICONASTERISK));
    EXPECT_TRUE(MessageBeep(0));
    // Beeps are recorded before MessageBeep returns, so no waiting is needed here.
    const auto played = platform::TakePlayedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[0].beep);
    EXPECT_EQ(played[0].beepType, MB_ICONASTERISK);
    EXPECT_TRUE(played[0].path.empty());
    EXPECT_TRUE(played[1].beep);
    EXPECT_EQ(played[1].beepType, 0u);
    platform::UseRecordingSoundSink(false);
    MessageBeep(MB_ICONASTERISK);
    EXPECT_TRUE(platform::TakePlayedSounds().empty());
}

TEST_F(SoundTest, BeepsPlayTheirToneToItsEndOnTheClock)
{
    // The tone blocks its caller for its length on the layer's clock.
    std::atomic<bool> returned { false };
    std::thread caller([&] {
        EXPECT_TRUE(Beep(2000, 1000));
        returned = true;
    });
    for (int i = 0; i < 5000 && !platform::IsSoundPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(platform::IsSoundPlaying());
    // One millisecond short of the tone's length, so the caller must still be blocked; the next
    // step ends it exactly.
    platform::AdvanceVirtualClock(999);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(returned.load());
    platform::AdvanceVirtualClock(1);
    caller.join();
    auto played = Played(1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].frequency, 2000u);
    EXPECT_EQ(played[0].durationMs, 1000u);
    EXPECT_TRUE(played[0].completed);
    EXPECT_TRUE(played[0].path.empty());
    // This flag marks message beeps; a tone is known by its frequency instead.
    EXPECT_FALSE(played[0].beep);

    // Outside the range Windows plays: nothing at all.
    for (const DWORD frequency : { 0u, 36u, 32768u, 0xFFFFFFFFu }) {
        // 36 and 32768 lie just outside the accepted range of 37 to 32767.
        EXPECT_FALSE(Beep(frequency, 10)) << frequency;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_TRUE(platform::TakePlayedSounds().empty());

    // The edges of the range: a tone of no length returns at once, and a long one is cut to the
    // longest the layer makes.
    EXPECT_TRUE(Beep(37, 0));
    std::thread longest([] { EXPECT_TRUE(Beep(32767, 0xFFFFFFFFu)); });
    for (int i = 0; i < 5000 && !platform::IsSoundPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Moving the clock by the longest length is enough to end a tone that was asked to last
    // 0xFFFFFFFF ms.
    platform::AdvanceVirtualClock(platform::BeepLongestMs);
    longest.join();
    // The tone of no length is recorded as well, hence two entries.
    played = Played(2);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].frequency, 37u);
    EXPECT_EQ(played[0].durationMs, 0u);
    EXPECT_EQ(played[1].frequency, 32767u);
    EXPECT_EQ(played[1].durationMs, platform::BeepLongestMs);
    EXPECT_TRUE(played[1].completed);
}

}  // namespace sound_test
