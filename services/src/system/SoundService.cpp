#include "system/SoundService.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/sound.h"
#include "sdk/core/Lock.h"

namespace Veko::Platform {

namespace {

using Lock = Utility::LockT<Utility::RecMutex>;

bool FileExists(const std::wstring& path)
{
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::exists(platform::ToFileSystemPath(path), ec);
}

// The request's "SoundId" as an unsigned number; anything else reads as 0.
Json::UInt SoundIdOf(const Json::Value& request)
{
    if (!request.isObject()) return 0;
    const Json::Value id = request.get(L"SoundId", Json::Value());
    return id.isUInt() ? id.asUInt() : 0;
}

std::wstring SoundPathOf(const Json::Value& request)
{
    if (!request.isObject()) return {};
    const Json::Value path = request.get(L"SoundPath", Json::Value());
    return path.isString() ? path.asString() : std::wstring();
}

}  // namespace

SoundService::SoundService() : ServiceInterface(L"Veko.Platform.Service.SoundService", 1) {}

SoundService::~SoundService() { m_thread->Stop(); }

void SoundService::PlaySound(const Json::Value& request)
{
    std::wstring path = SoundPathOf(request);
    if (!FileExists(path) && path.find(L".wav") == std::wstring::npos) path += L".wav";
    if (!FileExists(path)) return;

    Json::Value entry(Json::objectValue);
    entry[L"SoundPath"] = path;
    entry[L"SoundId"] = SoundIdOf(request);

    Lock lock(m_lock);
    if (m_pending.size() >= MaxPending) return;
    for (const Json::Value& pending : m_pending) {
        if (pending == entry) return;
    }
    m_pending.push_back(std::move(entry));
    m_thread->SetWakeEvent();
}

void SoundService::OnStart() { m_thread->Start(this); }

void SoundService::OnStop()
{
    {
        Lock lock(m_lock);
        m_pending.clear();
    }
    m_thread->SetStopEvent();
    // The sound thread may take its next sound just as the first silence lands; silence
    // again until it has seen the stop event.
    do {
        PlaySoundW(nullptr, nullptr, 0);
    } while (!m_thread->WaitEnded(20));
    m_thread->Stop();
    Lock lock(m_lock);
    m_pending.clear();
}

bool SoundService::TakeNext(std::wstring& path)
{
    Lock lock(m_lock);
    if (m_pending.empty()) return false;
    path = SoundPathOf(m_pending.front());
    m_pending.pop_front();
    return true;
}

bool SoundService::Run(Matrix::ThreadEvents& events, int)
{
    for (;;) {
        if (events.WaitAny() == Matrix::ThreadEvents::Fired::Stop) return true;
        std::wstring path;
        while (TakeNext(path)) {
            // Paths written with '\' are opened with '/'; a file that does not play is skipped.
            PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT);
            if (events.IsStopSet()) return true;
        }
    }
}

}  // namespace Veko::Platform
