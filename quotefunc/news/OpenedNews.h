// The news the user opened in this run of the program: ids enter when their article is
// requested and are never saved. Every news list draws the rows of these ids in the colour of
// opened news.
//
// Threads: the user-interface thread only.
#pragma once

#include <cstdint>

namespace zrfunc {

void MarkNewsOpened(std::int64_t newsId);
bool IsNewsOpened(std::int64_t newsId);
void ForgetOpenedNewsForTesting();

}  // namespace zrfunc
