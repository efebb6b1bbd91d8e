// The remote configuration's readers: the source document (and the cache of activated values),
// then each key's text as the records read it. Any bytes are read or refused, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "engine/Cloud/RemoteDocument.h"
#include "engine/Serialization/Json.h"
#include "game/config/RemoteRecords.h"
#include "game/config/RemoteService/APIExtention.h"

namespace {

using namespace Halvek::RemoteService;

template <class T>
void ReadRecord(const std::string& text) {
    const std::optional<std::string> corrected = APIExtention::CorrectString(text);
    if (!corrected) {
        return;
    }
    try {
        const T record = Engine::Json::FromJson<T>(*corrected);
        // The record's own text reads back to it, as the defaults do.
        if (!(Engine::Json::FromJson<T>(Engine::Json::ToJson(record)) == record)) {
            std::abort();
        }
    } catch (const Engine::Json::Error&) {
        // Malformed for this record: it keeps its default.
    }
}

void ReadRecords(const Engine::Cloud::RemoteValues& values) {
    for (const auto& [key, text] : values) {
        ReadRecord<ApiInfor>(text);
        ReadRecord<GameRemote>(text);
        ReadRecord<SpinConfig>(text);
        ReadRecord<DailyRewardConfig>(text);
        ReadRecord<SkinConfig>(text);
        ReadRecord<CoinAdsConfig>(text);
        ReadRecord<CollectionConfig>(text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::Cloud::RemoteValues values;
    if (Engine::Cloud::ReadRemoteDocument(text, values).empty()) {
        ReadRecords(values);
    }
    std::int64_t fetchTime = 0;
    Engine::Cloud::RemoteValues cached;
    if (Engine::Cloud::ReadRemoteCache(text, fetchTime, cached).empty()) {
        ReadRecords(cached);
    }
    return 0;
}
