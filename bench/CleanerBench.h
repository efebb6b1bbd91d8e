#pragma once

#include <string>

// Settings of the cleaner benchmarks, read from the command line before they are registered.
struct CleanerBenchOptions {
    // A model file (OBJ or glTF) measured like the synthetic items; empty for none.
    std::string meshPath;
    // World height every item is brought to (units; the paint radius is 1).
    float itemHeight = 20.0f;
};

// Registers Cleaner/Indexed/N, Cleaner/AllVertices/N and Cleaner/IndexBuild/N for the synthetic
// items and, with a model file, the same three for it (N then is the file's name). False when
// the model file cannot be used.
bool RegisterCleanerBenchmarks(const CleanerBenchOptions& options);
