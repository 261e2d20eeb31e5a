// The one entry point of pairdrop-bench: every bench/*.cpp registers its benchmarks statically.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
