// Wave files played one after another on the service's own sound thread.
//
// Callers on any thread append requests under m_lock and set the wake event; the sound
// thread takes the oldest request under m_lock and plays it outside the lock, blocking until
// the sound ends. OnStart and OnStop run on the thread that starts and stops the component.
#pragma once

#include <deque>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/SoundServiceI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/matrix/Thread.h"

namespace Veko::Platform {

class SoundService : public Kernel::ServiceInterface,
                     public Interface::SoundServiceI,
                     public Matrix::IThreadSink {
public:
    static constexpr std::size_t MaxPending = 8;

    SoundService();
    ~SoundService() override;

    void PlaySound(const Json::Value& request) override;

    // Starts the sound thread.
    void OnStart() override;
    // Silences the sound that plays, stops the thread and discards what is pending.
    void OnStop() override;

protected:
    bool Run(Matrix::ThreadEvents& events, int userValue) override;

private:
    // The oldest pending request's path, taken off the list; false when none is left.
    bool TakeNext(std::wstring& path);

    Utility::RecMutex m_lock;
    std::deque<Json::Value> m_pending;  // {"SoundPath", "SoundId"}, oldest first
    Utility::Handle<Matrix::CThread> m_thread { new Matrix::CThread };
};

}  // namespace Veko::Platform
