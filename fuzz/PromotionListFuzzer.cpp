// The readers of the promotion lists (the remote "moregameInfor" text and the three-slot
// strip's download): any bytes are read, with warnings for what was dropped, or refused with
// MoregameListReader::Error; what is kept obeys the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Log.h"
#include "game/promotion/MoregameListReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MoregameListReader::Limits limits;
    std::vector<std::string> warnings;
    try {
        const MoregameInfors infors =
            MoregameListReader::ReadMoregameInfors(text, warnings, limits);
        if (infors.Moregames.size() > limits.maxGames) {
            std::abort();
        }
        for (const MoregameInfor& game : infors.Moregames) {
            if (game.GameName.empty() || game.GameLink.empty() ||
                game.GameName.size() > limits.maxFieldLength) {
                std::abort();
            }
        }
    } catch (const MoregameListReader::Error&) {
    }
    try {
        const ConfigData config = MoregameListReader::ReadConfigData(text, warnings, limits);
        if (config.moreGames.size() > limits.maxGames) {
            std::abort();
        }
    } catch (const MoregameListReader::Error&) {
    }
    return 0;
}
