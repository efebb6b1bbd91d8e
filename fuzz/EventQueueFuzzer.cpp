// The analytics upload queue's loader: whatever the file holds, every line it keeps is an event
// and every batch made of kept lines is valid JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/Cloud/EventQueue.h"
#include "engine/Serialization/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t skipped = 0;
    const std::vector<std::string> lines = Engine::Cloud::ReadEventQueue(text, skipped);
    std::vector<std::string_view> batch;
    for (const std::string& line : lines) {
        if (line.find('\n') != std::string::npos) {
            std::abort();
        }
        batch.emplace_back(line);
        if (batch.size() == 50) {
            break;
        }
    }
    try {
        const Engine::Json::Document body = Engine::Json::Parse(Engine::Cloud::EventBatch(batch));
        if (body.Root().Member("events")->ArraySize() != batch.size()) {
            std::abort();
        }
    } catch (const Engine::Json::Error&) {
        std::abort();  // a batch that is not valid JSON would be sent
    }
    return 0;
}
