// The benchmark binary's entry point. Besides Google Benchmark's own options it knows one of
// its own: the start-up benchmark runs this binary again with "--startup-probe" to time a
// fresh process from nothing to the main menu's first frame.
#include "FrameBench.hpp"

#include <benchmark/benchmark.h>

#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--startup-probe") == 0)
        return bench::runStartUpProbe(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::endMatches();
    return 0;
}
