#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace E2E {

// One run of the built game in a process of its own, with a data folder of its own (removed at
// the end) and a fixed device identifier, so its save files can be read back.
class GameProcess {
public:
    static constexpr const char* kDeviceId = "e2e-device-0001";

    GameProcess();
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Runs the game with `arguments` (after --headless --data-dir) to its end; returns the exit
    // code (-1 when it did not exit by itself, e.g. a crash).
    int Run(const std::vector<std::string>& arguments);

    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }
    // The lines of the game's log file (logs/shinebox.log) whose level is `level` ("error"...),
    // without their time stamp.
    std::vector<std::string> LogLines(const std::string& level) const;

private:
    std::filesystem::path dataFolder_;
    std::string out_;
    std::string err_;
};

}  // namespace E2E
