#include "platform/db/oracle_sql/text_hash.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

// text_hash_avx2.cpp: the same function built for processors with AVX2.
extern "C" XXH64_hash_t mavrenHashTextAvx2(const void* text, size_t size) noexcept;

namespace mavren::sql::detail {

std::uint64_t hashText(std::string_view text) noexcept
{
    // XXH3 gives the same value whichever instructions compute it.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? mavrenHashTextAvx2(text.data(), text.size()) : XXH3_64bits(text.data(), text.size());
}

} // namespace mavren::sql::detail
