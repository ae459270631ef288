/*
 * Digests a page by mixing it eight bytes at a time, read as little-endian words, from a seed
 * built from the page number and size; a final mixing spreads every bit, and the result is never
 * `absent`.
 */
#include "core/store/PageDigest.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr quint64 kMultiplier = 0xc6a4a7935bd1e995ULL;
constexpr int kShift = 47;

quint64 mixed(quint64 word)
{
    word *= kMultiplier;
    word ^= word >> kShift;
    return word * kMultiplier;
}

} // namespace

quint64 PageDigest::of(QByteArrayView page, quint32 pageNumber)
{
    const qsizetype size = page.size();
    quint64 digest = (quint64(pageNumber) * 0x9e3779b97f4a7c15ULL) ^ (quint64(size) * kMultiplier);
    const char* bytes = page.data();
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        digest ^= mixed(qFromLittleEndian<quint64>(bytes + at));
        digest *= kMultiplier;
    }
    if (at < size) {
        // The last one to seven bytes fill a zeroed word, and the size in the seed keeps padded
        // pages apart.
        quint64 tail = 0;
        std::memcpy(&tail, bytes + at, size_t(size - at));
        digest ^= mixed(qFromLittleEndian(tail));
        digest *= kMultiplier;
    }
    digest ^= digest >> kShift;
    digest *= kMultiplier;
    digest ^= digest >> kShift;
    // Zero is kept for `absent`, so a digest that comes out as zero counts as 1.
    return digest == absent ? 1 : digest;
}
