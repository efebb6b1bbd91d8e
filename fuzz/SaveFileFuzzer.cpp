// The save store's reader of one key's file text, for every value type a key holds: any bytes
// either read as {"value":<T>} or are refused with Json::Error, and what reads writes back to
// text that reads to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Serialization/Json.h"
#include "game/GameData/Scripts/ItemColorData.h"
#include "game/GameData/Scripts/LevelPlayInfoData.h"
#include "game/GameData/Scripts/SaveUtility.h"
#include "game/GameData/Scripts/SkinAdsProgress.h"
#include "game/core/Color.h"
#include "game/core/Dict.h"

namespace {

using Halvek::SaveData::SaveUtility;

template <class T>
void Check(std::string_view text) {
    T value;
    try {
        value = SaveUtility<T>::ReadValue(text);
    } catch (const Engine::Json::Error&) {
        return;  // refused: the store keeps the current value and rewrites the file
    }
    SaveUtility<T> wrapper;
    wrapper.value = value;
    std::string written;
    try {
        written = Engine::Json::ToJson(wrapper);
    } catch (const Engine::Json::Error&) {
        std::abort();  // a value that was read must be writable
    }
    if (!(SaveUtility<T>::ReadValue(written) == value)) {
        std::abort();  // the round trip changed the value
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);  // a duplicate level key is logged on every read
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check<bool>(text);
    Check<std::int32_t>(text);
    Check<std::int64_t>(text);
    Check<float>(text);
    Check<std::vector<std::int32_t>>(text);
    Check<Halvek::Helper::Dict<std::int32_t, Halvek::SaveData::LevelPlayInfoData>>(text);
    Check<std::vector<Halvek::SaveData::SkinAdsProgress>>(text);
    Check<std::vector<Halvek::Color>>(text);
    Check<std::vector<ItemColorData>>(text);
    return 0;
}
