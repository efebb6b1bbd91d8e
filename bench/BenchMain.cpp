// shinebox_bench: Google Benchmark's own options, plus
//   --mesh FILE          also measure the cleaner on a model file (OBJ or glTF)
//   --item-height UNITS  world height of the benchmark items (default 20; the paint radius is 1)
// After the runs a summary of the cleaner's goals goes to the error stream.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CleanerBench.h"

namespace {

// Shows the runs as the chosen format does and keeps each run's real time for the summary.
class SummaryReporter : public benchmark::BenchmarkReporter {
public:
    SummaryReporter() : display_(benchmark::CreateDefaultDisplayReporter()) {}

    // The library knows only this reporter, so the wrapped one is given the same streams here,
    // before it prints anything.
    bool ReportContext(const Context& context) override {
        display_->SetOutputStream(&GetOutputStream());
        display_->SetErrorStream(&GetErrorStream());
        return display_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Failed runs have no usable time. They stay out of the summary but are still
            // displayed, as the whole list is passed on below.
            if (run.error_occurred) {
                continue;
            }
            // The adjusted time is per iteration in the run's own unit; dividing by units per
            // second gives seconds, so 250 us becomes 250 / 1e6 = 0.00025. This makes microsecond
            // and millisecond benchmarks comparable.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // The run name carries no aggregate suffix, so a median lands under the same key as
            // its repetitions.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // Once a median is stored, later single runs of that name no longer replace it.
                // Without one, the last run wins.
                medians_.insert(name);
                seconds_[name] = seconds;  // with repetitions, the median speaks for the runs
            } else if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
                seconds_[name] = seconds;
            }
        }
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }

    // Speed-ups of the indexed form and index build times, against the goals.
    void PrintSummary() const {
        bool any = false;
        for (const auto& [name, indexed] : seconds_) {
            constexpr std::string_view prefix = "Cleaner/Indexed/";
            // Only the indexed runs start a row; the other forms are looked up by the same item
            // suffix. If a filter left out the indexed runs, nothing is printed, not even the
            // header.
            if (name.rfind(prefix, 0) != 0) {
                continue;
            }
            const std::string item = name.substr(prefix.size());
            const auto all = seconds_.find("Cleaner/AllVertices/" + item);
            const auto build = seconds_.find("Cleaner/IndexBuild/" + item);
            if (!any) {
                std::fprintf(stderr, "\n%-16s %14s %14s %10s %12s\n", "item", "indexed us",
                             "all us", "speed-up", "build ms");
                any = true;
            }
            std::fprintf(stderr, "%-16s %14.2f", item.c_str(), indexed * 1e6);
            if (all != seconds_.end()) {
                // Times are stored in seconds and scaled for print: 0.0015 s against 0.00001 s
                // shows as 1500.00 us and 150.0x.
                std::fprintf(stderr, " %14.2f %9.1fx", all->second * 1e6, all->second / indexed);
            } else {
                std::fprintf(stderr, " %14s %10s", "-", "-");
            }
            if (build != seconds_.end()) {
                std::fprintf(stderr, " %12.2f", build->second * 1e3);
            }
            std::fprintf(stderr, "\n");
        }
        if (any) {
            std::fprintf(stderr,
                         "goals: indexed >= 150x faster at 1000000, never slower at 10000, "
                         "build <= 50 ms at 1000000\n");
        }
    }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> display_;
    std::map<std::string, double> seconds_;
    std::set<std::string> medians_;
};

// Takes our own options out of argv, leaving the rest for Google Benchmark.
bool ReadOwnOptions(int& argc, char** argv, CleanerBenchOptions& options) {
    // argv[0], the program's name, stays in place. The kept count never passes i, so compacting in
    // place overwrites no argument that is still to be read.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Accepts both "--name value" and "--name=value", and returns null when the argument is
        // neither. The first form advances the loop's own i, so the value is not read again as an
        // option.
        const auto value = [&](std::string_view name) -> const char* {
            if (arg == name && i + 1 < argc) {
                return argv[++i];
            }
            // The size check asks for at least one character after '='. For "--mesh=a.obj" the
            // result points 7 characters in, at "a.obj".
            if (arg.size() > name.size() + 1 && arg.substr(0, name.size()) == name &&
                arg[name.size()] == '=') {
                return argv[i] + name.size() + 1;
            }
            return nullptr;
        };
        if (const char* mesh = value("--mesh")) {
            options.meshPath = mesh;
        } else if (const char* height = value("--item-height")) {
            char* end = nullptr;
            options.itemHeight = std::strtof(height, &end);
            // The whole text must be a number, so "20cm" is refused at the 'c'. The negated
            // comparison refuses NaN as well as zero and negatives.
            if (*end != '\0' || !(options.itemHeight > 0.0f)) {
                std::fprintf(stderr, "--item-height: not a positive number: %s\n", height);
                return false;
            }
        } else if (arg == "--help") {
            std::printf(
                "shinebox_bench [--mesh FILE] [--item-height UNITS] [benchmark options]\n"
                "  --mesh FILE          also measure the cleaner on a model (.obj, .gltf, .glb)\n"
                "  --item-height UNITS  world height of every item (default %g; radius 1)\n\n",
                static_cast<double>(options.itemHeight));
            // --help is kept so that Google Benchmark prints its own options after these.
            argv[kept++] = argv[i];
        } else if (arg == "--mesh" || arg == "--item-height") {
            // Reached only when the option is the last argument, with no value after it.
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            return false;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CleanerBenchOptions options;
    if (!ReadOwnOptions(argc, argv, options)) {
        return 2;
    }
    // Initialize removes the flags it knows, so whatever remains for the next check belongs to
    // nobody. Our own options must be gone before that, or they would be reported as unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    // Benchmarks must be registered before the run below. Exit code 1 means the model could not be
    // used; 2 means a bad command line.
    if (!RegisterCleanerBenchmarks(options)) {
        return 1;
    }
    // Created after Initialize, because the default display follows the format chosen by the
    // parsed flags.
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
