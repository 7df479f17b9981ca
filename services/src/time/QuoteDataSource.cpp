#include "time/QuoteDataSource.h"

namespace Veko::Platform {

// The base quote data service's interface is not declared yet, so no component can offer it:
// every market is missing until it is, as when the data component has not started.
std::shared_ptr<QuoteDataSource> FindBaseQuoteData() { return nullptr; }

}  // namespace Veko::Platform
