#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The outside world as the game sees it: opening addresses (pictures are downloaded with
// WebPicture).
class Web {
public:
    // Opens an http, https or store-app address ("market://details?id=...") with the desktop's
    // opener: started with posix_spawnp and an argument vector, never through a shell. Other
    // schemes are refused and logged as errors. Returns whether the address was accepted.
    // Accepted addresses are logged and recorded in openedUrls(); they are launched only when a
    // launcher is set (the windowed app sets "xdg-open"; tests and headless runs record only).
    static bool OpenURL(std::string_view address);
    static bool IsOpenableAddress(std::string_view address);
    // The program OpenURL starts with the address as its one argument; empty: record only.
    static void SetUrlLauncher(std::string program);
    static std::vector<std::string> openedUrls();
    static void ClearOpenedUrls();
};

}  // namespace Engine
