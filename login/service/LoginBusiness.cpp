/*
 * Gathers what the post-login work needs in one run object, and lets the login thread's
 * offlineMode flag choose which of the two sequences gets it.
 */
#include "service/LoginBusiness.h"

#include "business/BusinessRun.h"
#include "business/Sequences.h"
#include "component/ThisComponent.h"
#include "service/LoginThreads.h"

namespace Veko::Login {

bool RunLoginBusiness(LoginThread& thread)
{
    ThisComponent* component = ThisComponent::Instance();
    if (!component) return false;
    BusinessRun run(thread, *component);
    if (!run.Ready()) return false;
    run.shortNames = ReadShortNameSwitch();
    return thread.offlineMode ? RunOfflineSequence(run) : RunNormalSequence(run);
}

}  // namespace Veko::Login
