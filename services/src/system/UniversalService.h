// One process-wide flag, read and written atomically from any thread; no lock.
#pragma once

#include <atomic>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/UniversalServiceI.h"

namespace Veko::Platform {

class UniversalService : public Kernel::ServiceInterface, public Interface::UniversalServiceI {
public:
    UniversalService();

    bool GetFlag() override;
    void SetFlag(bool flag) override;

private:
    std::atomic<bool> m_flag { false };
};

}  // namespace Veko::Platform
