/*
 * Tests the sound service on generated wave files, with a virtual clock and a recording sink in
 * place of real time and output, and then the thread class by itself. A test queues requests, the
 * service's thread plays them, and the fixture polls the sink and gathers the finished sounds in
 * order. A long sound holds the queue until a test advances the clock or stops the service, while
 * sounds of zero length end without any advance. Polling deadlines use the real steady clock,
 * because the virtual one stands still.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ServiceFakes.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "sdk/matrix/Thread.h"
#include "system/SoundService.h"

using servicetest::ScratchFolder;
using servicetest::WriteFile;
using Veko::Platform::SoundService;
using Veko::Utility::Handle;

namespace {

// Appends the low byte first: 8000 is 0x1F40, so four bytes come out as 40 1F 00 00. `bytes` must
// not exceed 4, since a shift by 32 or more is undefined for this type.
void PutLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// 8-bit mono PCM at 8000 Hz: eight samples a millisecond.
std::string Wave(unsigned durationMs)
{
    // One byte a sample, so this is also the data size: 60000 ms gives 480000 bytes. It is a
    // multiple of 8, hence even, and the chunk needs no padding byte.
    const std::uint32_t samples = durationMs * 8;
    std::string w = "RIFF";
    // RIFF counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, plus the samples.
    PutLe(w, 36 + samples, 4);
    w += "WAVEfmt ";
    PutLe(w, 16, 4);
    PutLe(w, 1, 2);     // PCM
    PutLe(w, 1, 2);     // channels
    PutLe(w, 8000, 4);  // rate
    PutLe(w, 8000, 4);  // bytes a second
    PutLe(w, 1, 2);     // block
    PutLe(w, 8, 2);     // bits
    w += "data";
    PutLe(w, samples, 4);
    // Eight-bit PCM is unsigned, so silence is the midpoint 0x80 and not zero.
    w.append(samples, '\x80');
    return w;
}

std::wstring Backslashed(std::wstring path)
{
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

// A null id leaves the member out altogether, which lets a test send a request without any id.
Json::Value Request(const std::wstring& path, Json::Value id = Json::Value())
{
    Json::Value request(Json::objectValue);
    request[L"SoundPath"] = path;
    if (!id.isNull()) request[L"SoundId"] = id;
    return request;
}

// The folder is declared before the service and so is destroyed after it: the wave files outlast
// their user.
class Sounds : public testing::Test {
protected:
    Sounds()
    {
        platform::UseVirtualClock(true, 1000);
        platform::UseRecordingSoundSink(true);
    }
    ~Sounds() override
    {
        // Must come first: the service's thread may still be playing through the recording sink
        // and waiting on the virtual clock that the next lines switch off.
        m_service->OnStop();
        platform::UseRecordingSoundSink(false);
        platform::UseVirtualClock(false);
    }

    // With the default duration the file is a bare 44-byte header, which plays to its end at once.
    std::wstring File(const std::string& name, unsigned durationMs = 0)
    {
        WriteFile(m_folder / name, Wave(durationMs));
        return Path(name);
    }
    std::wstring Path(const std::string& name) { return ScratchFolder::Wide(m_folder / name); }

    // What played once `count` sounds have ended (or `patience` has passed).
    std::vector<platform::PlayedSound> WaitForPlayed(std::size_t count,
                                                     std::chrono::milliseconds patience = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        // Results pile up in m_played across calls, so a later wait for a higher count carries on
        // from the earlier one. One batch may bring more than `count`, and a timeout returns
        // fewer; the caller's comparison catches both.
        while (m_played.size() < count && std::chrono::steady_clock::now() < deadline) {
            for (auto& p : platform::TakePlayedSounds()) m_played.push_back(std::move(p));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return m_played;
    }

    std::vector<std::wstring> PlayedPaths(std::size_t count,
                                          std::chrono::milliseconds patience = std::chrono::seconds(5))
    {
        std::vector<std::wstring> paths;
        for (const auto& p : WaitForPlayed(count, patience)) paths.push_back(p.path);
        return paths;
    }

    // Starts a sound that lasts until the clock moves and waits until it plays.
    void BlockWithLongSound()
    {
        m_service->PlaySound(Request(File("long.wav", 60000)));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!platform::IsSoundPlaying() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(platform::IsSoundPlaying());
    }

    ScratchFolder m_folder;
    Handle<SoundService> m_service { new SoundService };
    std::vector<platform::PlayedSound> m_played;
};

}  // namespace

// Each case plays its request, then a marker, so that "nothing" is seen as the marker alone.
TEST_F(Sounds, ExtensionRuleAndMissingFiles)
{
    File("alarm.wav");
    File("plain");
    // Makes "dir.wav" a folder, so that a dot in a folder's name can be told apart from an
    // extension on the file itself.
    File("dir.wav/inside.wav");
    WriteFile(m_folder / "text.wav", "not a wave");
    struct Case {
        std::wstring request;
        std::wstring plays;  // empty: nothing
    } const cases[] = {
        { Path("alarm"), Path("alarm.wav") },
        { Path("alarm.wav"), Path("alarm.wav") },
        { Path("plain"), Path("plain") },
        { Backslashed(Path("alarm")), Backslashed(Path("alarm.wav")) },
        { Path("missing"), L"" },
        { Path("missing.wav"), L"" },
        { Path("dir.wav/missing"), L"" },
        { Path("text.wav"), L"" },
        { L"", L"" },
    };
    const std::wstring marker = File("marker.wav");
    m_service->OnStart();
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.request));
        // Leaves only this case's sounds to compare; the wait at the end of the previous round has
        // already collected that round's marker.
        m_played.clear();
        m_service->PlaySound(Request(c.request));
        m_service->PlaySound(Request(marker));
        // "alarm" expects alarm.wav and then the marker, "missing" the marker alone. A sound
        // played by mistake would come before the marker and break the match.
        std::vector<std::wstring> expected;
        if (!c.plays.empty()) expected.push_back(c.plays);
        expected.push_back(marker);
        EXPECT_EQ(PlayedPaths(expected.size()), expected);
    }
}

TEST_F(Sounds, NinthWaitingRequestIsDropped)
{
    m_service->OnStart();
    // The long sound must already be playing, not waiting, or it would take one of the eight
    // places.
    BlockWithLongSound();
    std::vector<std::wstring> expected { Path("long.wav") };
    for (int i = 0; i < 9; ++i) {
        const std::wstring path = File("s" + std::to_string(i) + ".wav");
        m_service->PlaySound(Request(path));
        // s0 to s7 fill the queue; s8 is the ninth and is not expected.
        if (i < 8) expected.push_back(path);
    }
    platform::AdvanceVirtualClock(60000);
    EXPECT_EQ(PlayedPaths(9), expected);
    // Asks for one sound too many, so the wait runs its full 100 ms and gives a wrongly kept s8
    // time to appear.
    EXPECT_EQ(PlayedPaths(10, std::chrono::milliseconds(100)), expected);
}

// Equal means the same path and the same id; an id that is not an unsigned number reads as 0.
TEST_F(Sounds, EqualWaitingRequestIsDropped)
{
    const std::wstring a = File("a.wav");
    m_service->OnStart();
    BlockWithLongSound();
    m_service->PlaySound(Request(a, 1));
    m_service->PlaySound(Request(a, 1));
    m_service->PlaySound(Request(a, 2));
    // The text, the -5 and the missing id all read as 0, so only this first one is kept. With ids
    // 1 and 2 that makes three plays of a.wav after the long sound.
    m_service->PlaySound(Request(a, L"x"));
    m_service->PlaySound(Request(a, -5));
    m_service->PlaySound(Request(a));
    platform::AdvanceVirtualClock(60000);
    EXPECT_EQ(PlayedPaths(4), (std::vector<std::wstring> { Path("long.wav"), a, a, a }));
    EXPECT_EQ(PlayedPaths(5, std::chrono::milliseconds(100)).size(), 4u);
}

TEST_F(Sounds, StopSilencesAndDiscardsWhatWaits)
{
    m_service->OnStart();
    BlockWithLongSound();
    m_service->PlaySound(Request(File("waiting.wav")));
    m_service->OnStop();  // returns although the clock never moves
    EXPECT_FALSE(platform::IsSoundPlaying());
    // A sound cut short is recorded too, with `completed` false.
    const auto played = WaitForPlayed(1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].path, Path("long.wav"));
    EXPECT_FALSE(played[0].completed);

    // While stopped a request only waits; after a start it plays once another one wakes the thread.
    m_played.clear();
    m_service->PlaySound(Request(File("queued.wav")));
    m_service->OnStart();
    // Also shows that waiting.wav was discarded by the stop and did not survive into the new run.
    EXPECT_TRUE(WaitForPlayed(1, std::chrono::milliseconds(100)).empty());
    m_service->PlaySound(Request(File("waker.wav")));
    EXPECT_EQ(PlayedPaths(2), (std::vector<std::wstring> { Path("queued.wav"), Path("waker.wav") }));
}

namespace {

// Counts its runs and wakes, and stays in Run until an event other than a wake arrives. The
// counters are atomic because the test polls them while the thread writes.
class CountingSink : public Veko::Matrix::IThreadSink {
public:
    std::atomic<int> runs { 0 };
    std::atomic<int> wakes { 0 };
    bool throwOnce { false };

    bool Run(Veko::Matrix::ThreadEvents& events, int userValue) override
    {
        EXPECT_EQ(userValue, 0);
        ++runs;
        if (throwOnce) {
            // Cleared before the throw, so the next run goes on to wait for events.
            throwOnce = false;
            throw std::runtime_error("sink failed");
        }
        while (events.WaitAny() == Veko::Matrix::ThreadEvents::Fired::Wake) ++wakes;
        return true;
    }
};

}  // namespace

TEST(MatrixThread, StartsOnceRunsTheSinkAndStops)
{
    Handle<Veko::Matrix::CThread> thread(new Veko::Matrix::CThread);
    CountingSink sink;
    EXPECT_FALSE(thread->Stop());
    thread->SetWakeEvent();  // no thread: nothing to wake

    ASSERT_TRUE(thread->Start(&sink));
    EXPECT_FALSE(thread->Start(&sink));
    thread->SetWakeEvent();
    // Stopping straight away could end the sink before it has counted the wake.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sink.wakes == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(sink.wakes, 1);
    EXPECT_FALSE(thread->WaitEnded(0));
    // The sink is declared after the thread and destroyed before it, so the run must be over
    // before the scope ends.
    EXPECT_TRUE(thread->Stop());
    EXPECT_TRUE(thread->WaitEnded(0));
    EXPECT_EQ(sink.runs, 1);
}

// An exception from the sink ends the thread like a false result; it may then start again.
TEST(MatrixThread, ThrowingSinkEndsTheThread)
{
    Handle<Veko::Matrix::CThread> thread(new Veko::Matrix::CThread);
    CountingSink sink;
    sink.throwOnce = true;
    ASSERT_TRUE(thread->Start(&sink));
    // The first run has to be over here, because a start is refused while a thread runs.
    EXPECT_TRUE(thread->WaitEnded(5000));
    ASSERT_TRUE(thread->Start(&sink));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sink.runs < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(sink.runs, 2);
    EXPECT_TRUE(thread->Stop());
}
