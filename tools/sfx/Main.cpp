// shinebox_sfx: synthesises every sound effect and music loop of the game into WAV files, checks
// a folder of them, or compares their encoded copies with them. The WAV files are the same, byte
// for byte, on every run.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Check.h"
#include "Compare.h"
#include "SoundTable.h"
#include "Wav.h"

namespace {

constexpr const char* kUsage =
    "usage: shinebox_sfx OUTPUT_DIR [NAME...]  write every sound as OUTPUT_DIR/<name>.wav;\n"
    "                                          NAMEs, when given, must be exactly its sounds\n"
    "       shinebox_sfx --check DIR           verify the WAV files in DIR\n"
    "       shinebox_sfx --compare WAV_DIR OGG_DIR [NAME...]\n"
    "                                          verify that each .ogg in OGG_DIR (or those of the\n"
    "                                          NAMEs) sounds as the WAV of its name in WAV_DIR "
    "does\n";

// The build lists the files it expects; a mismatch with the table must fail loudly.
bool NamesMatch(int argc, char** argv) {
    std::set<std::string, std::less<>> listed;
    for (int i = 2; i < argc; ++i) {
        listed.insert(argv[i]);
    }
    bool ok = true;
    for (const std::string& name : listed) {
        if (Sfx::FindSound(name) == nullptr) {
            std::cerr << "shinebox_sfx: no sound named " << name << "\n";
            ok = false;
        }
    }
    for (const Sfx::SoundDef& def : Sfx::AllSounds()) {
        if (listed.find(def.name) == listed.end()) {
            std::cerr << "shinebox_sfx: sound " << def.name << " is not in the list given\n";
            ok = false;
        }
    }
    return ok;
}

int Generate(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "shinebox_sfx: cannot create " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    // Every sound is independent, so they are made in parallel; the loops take longest and
    // start first. Each file's bytes depend only on its own synthesis.
    const auto sounds = Sfx::AllSounds();
    std::vector<std::size_t> order(sounds.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_partition(order.begin(), order.end(),
                          [&](std::size_t i) { return sounds[i].loop; });
    std::vector<std::string> errors(sounds.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k = next++; k < order.size(); k = next++) {
            const Sfx::SoundDef& def = sounds[order[k]];
            const Sfx::Buffer buffer = def.make();
            Sfx::WriteWav(dir / (std::string(def.name) + ".wav"), buffer, errors[order[k]]);
        }
    };
    const unsigned workers =
        std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(order.size()));
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& t : threads) {
        t.join();
    }
    int failed = 0;
    for (const std::string& error : errors) {
        if (!error.empty()) {
            std::cerr << "shinebox_sfx: " << error << "\n";
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string_view first = argv[1];
    if (first == "--check") {
        if (argc != 3) {
            std::cerr << kUsage;
            return 2;
        }
        return Sfx::CheckDirectory(argv[2], std::cout) == 0 ? 0 : 1;
    }
    if (first == "--compare") {
        if (argc < 4) {
            std::cerr << kUsage;
            return 2;
        }
        const std::vector<std::string> names(argv + 4, argv + argc);
        return Sfx::CompareEncoded(argv[2], argv[3], names, std::cout) == 0 ? 0 : 1;
    }
    if (first.starts_with("-")) {
        std::cerr << kUsage;
        return 2;
    }
    if (argc > 2 && !NamesMatch(argc, argv)) {
        return 1;
    }
    return Generate(first);
}
