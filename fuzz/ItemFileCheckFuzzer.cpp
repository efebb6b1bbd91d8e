// The check a model file from the player's items folder passes before a model reader sees it:
// any bytes under any of the three names are passed or refused with a reason, never a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/items/ItemFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"item.obj", "item.gltf", "item.glb"}) {
        const auto refused = Content::CheckItemFileBytes(name, bytes);
        if (refused && refused->empty()) {
            std::abort();  // a refusal always says why
        }
    }
    return 0;
}
