// The loopback server of the tests, for the service benchmarks.
#include "../tests/support/LoopbackHttpServer.cpp"
