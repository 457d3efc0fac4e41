// Built with -mavx2 and called only on processors that have it (text_hash.cpp asks). It
// includes nothing but xxHash's C header, whose functions stay internal to this file, so that
// no code built for AVX2 can stand in for a shared inline function elsewhere.

#define XXH_INLINE_ALL
#include <xxhash.h>

extern "C" XXH64_hash_t mavrenHashTextAvx2(const void* text, size_t size) noexcept
{
    return XXH3_64bits(text, size);
}
