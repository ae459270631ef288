#include "platform/HugePageHeap.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
constexpr std::uintptr_t kHugePageBytes = std::uintptr_t(2) << 20;
// Blocks that come from the heap itself rather than from a mapping of their
// own (glibc maps blocks from 128 KiB up).
constexpr std::size_t kGrowthProbeBytes = 96 * 1024;
constexpr std::size_t kMostGrowthProbes = 128;

char* programBreak()
{
    return static_cast<char*>(::sbrk(0));
}

// Allocates until the heap has taken its next step, then frees what it took:
// the step stays, as the top of the heap is kept up to heapStepBytes.
void growHeapOnce()
{
    std::array<void*, kMostGrowthProbes> probes{};
    std::size_t taken = 0;
    char* const before = programBreak();
    while (taken < probes.size() && programBreak() == before) {
        probes[taken] = std::malloc(kGrowthProbeBytes);
        if (!probes[taken])
            break;
        ++taken;
    }
    for (std::size_t i = 0; i < taken; ++i)
        std::free(probes[i]);
}
#endif

} // namespace

bool HugePageHeap::adviseProcessHeap()
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    if (::mallopt(M_TOP_PAD, int(heapStepBytes)) != 1)
        return false;
    char* const before = programBreak();
    growHeapOnce();
    char* const after = programBreak();
    // Huge pages cover whole aligned 2 MiB spans of the heap; the part below
    // the first such span stays as it is.
    const std::uintptr_t from =
        (reinterpret_cast<std::uintptr_t>(before) + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after);
    if (to <= from)
        return false;
    return ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
#else
    return false;
#endif
}
