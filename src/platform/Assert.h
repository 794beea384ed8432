#pragma once
// NUBRA_ASSERT(cond && "what the caller got wrong"): checked in every build but the shipped release
// (configured with NUBRA_RELEASE), whatever NDEBUG says, so the tests and the sanitizer runs, which build
// RelWithDebInfo, check every invariant they pass through. A failure prints the place and the condition,
// which names the mistake, and aborts.
#include <cstdio>
#include <cstdlib>

namespace nubra_assert {
[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}
}  // namespace nubra_assert

#if defined(NUBRA_RELEASE)
// Not evaluated, but still compiled, so a variable used only by an assert stays used.
#define NUBRA_ASSERT(cond) ((void)sizeof(!(cond)))
#else
#define NUBRA_ASSERT(cond) ((cond) ? (void)0 : ::nubra_assert::Fail(#cond, __FILE__, __LINE__))
#endif
