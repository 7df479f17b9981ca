// The cloud thread: takes every queued request of the cloud service, runs them all at once on
// one libcurl multi handle, and delivers each answer once (CloudResult.h), successful or not.
// Requests queued while transfers run join them at once (Wake ends the thread's wait on the
// sockets), so no request waits behind a slow one; a stop is seen once the running transfers
// have ended (at most their 30-second time-out).
//
// Waits go through curl_multi_poll (at most 1 s), which has no descriptor limit; a failing wait
// answers every running transfer with an error instead of leaving it unanswered. An answer
// above 16 MiB ends its transfer with libcurl's write error. TLS 1.2 is the lowest version, and
// the peer and its host name are always verified: against the system's store, or against the
// installation's "Cfg/CloudCA.pem" when that file exists.
//
// Threads: Run on the thread of its CThread only; every libcurl handle lives there. Wake from
// any thread; m_multiLock guards the multi handle while Run publishes and ends it.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "sdk/component/CloudServiceI.h"
#include "sdk/matrix/Thread.h"

namespace zrcloud {

inline constexpr std::size_t MaxAnswerBytes = std::size_t(16) << 20;
inline constexpr long TransferSeconds = 30;

class CloudThread : public Veko::Matrix::IThreadSink {
public:
    // `service` outlives the thread: its OnStop stops the thread first. `caFile` empty: the
    // system's certificate store.
    CloudThread(Veko::Interface::CloudServiceI& service, std::string caFile);

    bool Run(Veko::Matrix::ThreadEvents& events, int userValue) override;
    // Ends a wait on the sockets so that newly queued requests start.
    void Wake();

    // The installation's authority file when it exists, else empty.
    static std::string InstalledAuthority();

private:
    Veko::Interface::CloudServiceI& m_service;
    const std::string m_caFile;
    std::mutex m_multiLock;
    void* m_multi { nullptr };
};

}  // namespace zrcloud
