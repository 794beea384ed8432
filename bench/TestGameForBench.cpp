// The benchmarks drive the same headless game fixture as the tests; the bench target globs only bench/.
#include "../tests/TestGame.cpp"
