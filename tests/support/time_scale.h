#pragma once

// How long a test waits for something that takes real time (processes starting, sessions
// reaching a lock), scaled for the sanitizer builds, which run the same work about twice as
// slowly here: the limit is there to end a hung test, not to time the code.
namespace mavren::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kTimeScale = 4;
#else
inline constexpr int kTimeScale = 1;
#endif

constexpr int scaledMilliseconds(int milliseconds)
{
    return milliseconds * kTimeScale;
}

} // namespace mavren::test
