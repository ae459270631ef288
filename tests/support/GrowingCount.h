#pragma once

#include <functional>

// Waits until count() reaches target while it keeps changing: a check run on
// two busy cores is slow, but one whose count stays the same for stallMs has
// stopped. Also ends when stopped() says so. Returns the last count read.
int waitForGrowingCount(const std::function<int()>& count, int target, int stallMs,
                        const std::function<bool()>& stopped = {});
