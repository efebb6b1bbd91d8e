/*
 * Starts the game as a child process, waits for it to end and keeps its output for tests to query.
 * The constructor makes a unique temporary folder, Run puts the game's data and both output
 * streams there, and the destructor deletes it all. LogLines therefore has to be called after Run
 * and while the object is alive.
 */
#include "e2e/GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace E2E {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

GameProcess::GameProcess() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shinebox-e2e-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so afterwards `pattern` holds the
    // real folder name.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a data folder");
    }
    dataFolder_ = pattern;
}

GameProcess::~GameProcess() {
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the test program.
    std::filesystem::remove_all(dataFolder_, ignored);
}

int GameProcess::Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {SHINEBOX_APP, "--headless", "--data-dir",
                                        (dataFolder_ / "data").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& part : command) {
        // These pointers lead into the strings of `command`, which must not change or go away
        // before posix_spawn has returned. The same holds for `variables` and envp.
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = {std::string("SHINEBOX_DEVICE_ID=") + kDeviceId};
    for (char** variable = environ; *variable; ++variable) {
        // An inherited value is dropped so that the child gets a single entry, the fixed one
        // placed first.
        if (std::string_view(*variable).rfind("SHINEBOX_DEVICE_ID=", 0) != 0) {
            variables.emplace_back(*variable);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    const std::filesystem::path outFile = dataFolder_ / "stdout.txt";
    const std::filesystem::path errFile = dataFolder_ / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Output goes to files and not pipes, so the child cannot block on a full pipe while the
    // parent sits in waitpid.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and gives 0 on success.
    if (spawned != 0) {
        throw std::runtime_error(std::string("cannot start ") + SHINEBOX_APP);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    out_ = ReadAll(outFile);
    err_ = ReadAll(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> GameProcess::LogLines(const std::string& level) const {
    std::ifstream in(dataFolder_ / "data" / "logs" / "shinebox.log");
    std::vector<std::string> lines;
    const std::string tag = "[" + level + "] ";
    for (std::string line; std::getline(in, line);) {
        // With level "error", a line such as "12:00 [error] no file" yields "no file". Lines
        // without the tag are skipped.
        if (const std::size_t at = line.find(tag); at != std::string::npos) {
            lines.push_back(line.substr(at + tag.size()));
        }
    }
    return lines;
}

}  // namespace E2E
