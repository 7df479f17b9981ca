#include "gateway/StepApiCallback.h"

#include "gateway/StepResponseSinkI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UniversalServiceI.h"

extern "C" int StepApiCallback(int user, int response)
{
    using namespace Veko;
    // Nothing may unwind into the library's C frames.
    try {
        if (const auto universal = Kernel::GetNamedService<Interface::UniversalServiceI, L"UniversalService">();
            universal && universal->GetFlag())
            return -1;
        const auto manager = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
        const auto sink = Utility::Handle<Account::StepResponseSinkI>::DynamicCast(manager);
        if (!sink) return -1;
        return sink->DispatchStepResponse(user, response);
    } catch (...) {
        return -1;
    }
}
