#pragma once

namespace Shinebox {

// Parses the command line, runs the game (windowed or headless) and returns the exit code.
int RunApp(int argc, char** argv);

}  // namespace Shinebox
