#include "sdk/core/VekoTask.h"

namespace Veko::Utility {

template class CMessageQueue<Json::Value>;
template class CVekoTask<Json::Value>;

}  // namespace Veko::Utility
