// The main of the Google Benchmark programs, in place of BENCHMARK_MAIN():
// the command line is read the tools' way first (common/CommandLine.h), so
// --help says what the program measures, and every word it does not know is
// handed on to Google Benchmark, whose own flags (--benchmark_filter=REGEX,
// --benchmark_format=json, ...) keep working; a word neither knows is refused.
#pragma once

#include "common/CommandLine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace velmora::bench {

inline int runGoogleBenchmarks(int argc, char** argv, const std::string& program, const std::string& description)
{
    const std::string usage = "usage: " + program + " [--benchmark_NAME=VALUE...]";
    CLI::App app(program + ": " + description, program);
    tools::useToolConventions(app, usage);
    app.footer("Google Benchmark's own flags are passed on to it, for instance --benchmark_filter=REGEX, "
               "--benchmark_repetitions=N, --benchmark_format=json, --benchmark_list_tests=true.");
    const std::vector<std::string> args = tools::argumentsOf(argc, argv);
    if (tools::asksForHelp(args)) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    }
    try {
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "%s: %s (%s)\n", program.c_str(), error.what(), usage.c_str());
        return 2;
    }
    // Google Benchmark reads the words left, and takes out those it knows.
    std::vector<std::string> left = app.remaining();
    std::vector<char*> passedOn{argv[0]};
    for (std::string& word : left) {
        passedOn.push_back(word.data());
    }
    int count = static_cast<int>(passedOn.size());
    benchmark::Initialize(&count, passedOn.data());
    if (benchmark::ReportUnrecognizedArguments(count, passedOn.data())) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace velmora::bench
