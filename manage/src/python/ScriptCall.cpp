#include <boost/python.hpp>

#include "manage/python/ScriptCall.h"
#include "vekopython/Gil.h"
#include "vekopython/PyErrors.h"
#include "vekopython/ScriptWatchdog.h"

namespace Veko::Strategy {

ScriptCallResult CallScript(std::uint32_t limitMs, const std::function<std::int32_t()>& call, std::int32_t fallback,
                            std::function<void()> onExpiry)
{
    Python::GilGuard gil;
    Python::ScriptCallGuard guard(limitMs, std::move(onExpiry));
    ScriptCallResult result;
    try {
        result.value = call();
    } catch (const boost::python::error_already_set&) {
        Python::ReportPythonError();
        result.value = fallback;
    }
    result.expired = guard.Expired();
    return result;
}

void InterruptScriptCalls() { Python::InterruptAllScriptCalls(); }

}  // namespace Veko::Strategy
