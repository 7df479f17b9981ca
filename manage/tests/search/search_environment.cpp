// The program's installation, then the search's sources in it: registered in this order, so
// the sources come up once the installation runs.
#include "SearchFixture.h"

namespace managetest {

namespace {

const testing::Environment* const installation = ManageInstallation::Register("manage_search");
const testing::Environment* const sources = SearchSources::Register();

}  // namespace

}  // namespace managetest
