/*
 * Keeps the ids in one set shared by all callers and made on first use; marking an id twice
 * changes nothing.
 */
#include "news/OpenedNews.h"

#include <set>

namespace zrfunc {
namespace {

std::set<std::int64_t>& OpenedNewsIds()
{
    static std::set<std::int64_t> ids;
    return ids;
}

}  // namespace

void MarkNewsOpened(std::int64_t newsId) { OpenedNewsIds().insert(newsId); }
bool IsNewsOpened(std::int64_t newsId) { return OpenedNewsIds().count(newsId) != 0; }
void ForgetOpenedNewsForTesting() { OpenedNewsIds().clear(); }

}  // namespace zrfunc
