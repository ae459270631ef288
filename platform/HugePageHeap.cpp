#include "platform/HugePageHeap.h"

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
// glibc's own top pad, as mallopt(3) gives it.
constexpr int kUsualTopPadBytes = 128 * 1024;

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

struct Mapping
{
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    // Memory of its own: no file, no named area such as "[heap]".
    bool anonymous = false;
};

// The mapping that holds the address, as /proc/self/maps lists it.
Mapping mappingHolding(std::uintptr_t address)
{
    Mapping found;
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return found;
    // "start-end perms offset device inode [name]"; a longer line (a long
    // file name) is read in pieces, of which only the first counts.
    char line[512];
    bool atLineStart = true;
    while (std::fgets(line, sizeof line, maps)) {
        const bool wasLineStart = atLineStart;
        atLineStart = std::strchr(line, '\n') != nullptr;
        std::uintmax_t start = 0;
        std::uintmax_t end = 0;
        unsigned long long inode = 0;
        int nameAt = 0;
        if (!wasLineStart ||
            std::sscanf(line, "%" SCNxMAX "-%" SCNxMAX " %*s %*s %*s %llu %n", &start, &end, &inode, &nameAt) < 3)
            continue;
        if (address < start || address >= end)
            continue;
        found.start = std::uintptr_t(start);
        found.end = std::uintptr_t(end);
        found.anonymous = inode == 0 && (nameAt == 0 || line[nameAt] == '\0' || line[nameAt] == '\n');
        break;
    }
    std::fclose(maps);
    return found;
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

bool HugePageHeap::adviseThreadHeap()
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // A block of the thread's arena tells where its heap lies; the main
    // heap ("[heap]", not anonymous here) has its advice already.
    void* const probe = std::malloc(64);
    if (!probe)
        return false;
    const Mapping heap = mappingHolding(reinterpret_cast<std::uintptr_t>(probe));
    std::free(probe);
    if (!heap.anonymous || heap.end <= heap.start)
        return false;
    return ::madvise(reinterpret_cast<void*>(heap.start), heap.end - heap.start, MADV_HUGEPAGE) == 0;
#else
    return false;
#endif
}

void HugePageHeap::endOfStart()
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    ::mallopt(M_TOP_PAD, kUsualTopPadBytes);
#endif
}
