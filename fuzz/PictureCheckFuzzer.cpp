// The check downloaded pictures pass before a decoder sees them: any bytes are passed or
// refused, and what passes has a size within the bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Render/PictureCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kMaxSide = 4096;
    Engine::PictureFacts facts;
    const std::string problem = Engine::CheckPicture(
        std::string_view(reinterpret_cast<const char*>(data), size), kMaxSide, facts);
    if (problem.empty() && (facts.width <= 0 || facts.height <= 0 || facts.width > kMaxSide ||
                            facts.height > kMaxSide)) {
        std::abort();
    }
    return 0;
}
