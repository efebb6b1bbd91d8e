#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The platform's package manager: is an application installed and launchable? The desktop has
// none of the phone's applications, so every id is absent unless named for QA with
// --installed-apps a,b. Safe from any thread.
class Packages {
public:
    static bool IsInstalled(std::string_view packageId);
    // The ids that count as installed (replaces the previous list).
    static void SetInstalledForQa(std::vector<std::string> packageIds);
    // "a, b,,c" gives {"a", "b", "c"}: split at commas, blanks trimmed, empty parts dropped.
    static std::vector<std::string> ParseList(std::string_view commaSeparated);
};

}  // namespace Engine
