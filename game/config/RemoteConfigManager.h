#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/Core/Delegate.h"
#include "engine/Core/Routine.h"
#include "game/config/RemoteRecords.h"
#include "game/core/SingletonComponent.h"

namespace Engine::Cloud {
class RemoteConfig;
}

namespace Halvek::RemoteService {

// The defaults registered with the remote-configuration service: key → value text.
using DefaultsMap = std::map<std::string, std::string>;

// Holds the seven remote records: a default copy of each, wired by content before the holder
// wakes and never changed afterwards, and a live copy that the rest of the game reads. At first
// the live copy is the default copy itself (the same object). Once the cloud SDK's check has
// ended, the server's values are fetched once; when the fetch has ended, the defaults are
// registered and every record is read back and, where its text parses, replaced by a newly parsed
// record. Values are read once per run.
//
// Threads: the fetch completion and the read of the records run on the service's worker thread.
// Each live record is replaced by one atomic pointer swap, never edited, so a reader on any
// thread sees either the old record or the new one whole. IsFetchCompleted and
// IsGetDataCompleted are set (release) only after everything they announce is in place; a reader
// that sees them set (acquire) sees those writes.
//
// Callers call an accessor at the moment of use and keep the returned pointer no longer than
// that use: the next read may replace the record.
class RemoteConfigManager : public SingletonComponent<RemoteConfigManager> {
public:
    // The records in key order; every walk over them follows it.
    using RecordTypes = std::tuple<ApiInfor, GameRemote, SpinConfig, DailyRewardConfig, SkinConfig,
                                   CoinAdsConfig, CollectionConfig>;
    static constexpr std::array<std::string_view, 7> kKeys = {
        ApiInfor::kRemoteKey,          GameRemote::kRemoteKey, SpinConfig::kRemoteKey,
        DailyRewardConfig::kRemoteKey, SkinConfig::kRemoteKey, CoinAdsConfig::kRemoteKey,
        CollectionConfig::kRemoteKey};

    // --- Default copies (set before Awake; a missing one is a fresh record) ---
    std::shared_ptr<const ApiInfor> apiInforDF;
    std::shared_ptr<const GameRemote> gameRemoteDF;
    std::shared_ptr<const SpinConfig> spinConfigDF;
    std::shared_ptr<const DailyRewardConfig> dailyRewardConfigDF;
    std::shared_ptr<const SkinConfig> skinConfigDF;
    std::shared_ptr<const CoinAdsConfig> coinAdsConfigDF;
    std::shared_ptr<const CollectionConfig> collectionconfigDF;

    // --- The live records (never null; safe from any thread) ---
    template <class T>
    std::shared_ptr<const T> Get() const;
    std::shared_ptr<const ApiInfor> GetApiInfor() const { return Get<ApiInfor>(); }
    std::shared_ptr<const GameRemote> GetGameRemote() const { return Get<GameRemote>(); }
    std::shared_ptr<const SpinConfig> GetSpinConfig() const { return Get<SpinConfig>(); }
    std::shared_ptr<const DailyRewardConfig> GetDailyRewardConfig() const {
        return Get<DailyRewardConfig>();
    }
    std::shared_ptr<const SkinConfig> GetSkinConfig() const { return Get<SkinConfig>(); }
    std::shared_ptr<const CoinAdsConfig> GetCoinAdsConfig() const { return Get<CoinAdsConfig>(); }
    std::shared_ptr<const CollectionConfig> GetCollectionConfig() const {
        return Get<CollectionConfig>();
    }

    // The default record at `index` of the key order as JSON text, for pasting into the
    // service's console; empty for an index out of range.
    std::string CopyDefaultValue(int index) const;
    // One JSON object whose members are the seven keys in order, each holding its live record.
    std::string LiveRecordsJson() const;

    // Writes "Tag Halvek log <content>". Any thread.
    static void ApiDebug(std::string_view content);

    // Called with the defaults map just before it is registered; subscribers may add entries for
    // keys of their own. Subscribe before the fetch ends. Main thread.
    using DefaultsListener = Engine::Event<DefaultsMap&>::Listener;
    static inline Engine::Event<DefaultsMap&> OnSetDefault;

    // The fetch request has ended, whatever its outcome. Any thread.
    bool IsFetchCompleted() const;
    // Every record has been read back from the service (this run). Any thread.
    static bool IsGetDataCompleted() { return isGetDataCompleted_.load(std::memory_order_acquire); }

protected:
    // Registers as the singleton, points every live record at its default copy, asks the cloud
    // gate for the fetch and starts waiting for its end.
    void Awake() override;
    void OnDestroy() override;

private:
    // One live record, replaced whole by one pointer swap. The shared_ptr atomic operations are
    // used rather than std::atomic<std::shared_ptr>: libstdc++ 12 releases that one's internal
    // lock with relaxed order after a load, which ThreadSanitizer rightly reports as a race
    // with the next store.
    template <class T>
    class Slot {
    public:
        std::shared_ptr<const T> Load() const {
            return std::atomic_load_explicit(&live_, std::memory_order_acquire);
        }
        void Store(std::shared_ptr<const T> record) {
            std::atomic_store_explicit(&live_, std::move(record), std::memory_order_release);
        }

    private:
        std::shared_ptr<const T> live_;
    };
    // What the worker-thread steps write; shared with them so it outlives the holder.
    struct Shared {
        std::tuple<Slot<ApiInfor>, Slot<GameRemote>, Slot<SpinConfig>, Slot<DailyRewardConfig>,
                   Slot<SkinConfig>, Slot<CoinAdsConfig>, Slot<CollectionConfig>>
            slots;
        std::atomic<bool> fetchCompleted{false};

        template <class T>
        Slot<T>& Live() {
            return std::get<Slot<T>>(slots);
        }
    };

    template <class F>
    static void ForEachRecordType(F&& f) {
        [&]<class... T>(std::type_identity<std::tuple<T...>>) {
            (f(std::type_identity<T>{}), ...);
        }(std::type_identity<RecordTypes>{});
    }
    template <class T>
    std::shared_ptr<const T>& DefaultCopy();
    template <class T>
    const std::shared_ptr<const T>& DefaultCopy() const {
        return const_cast<RemoteConfigManager*>(this)->DefaultCopy<T>();
    }

    static void RequestFetch(const std::shared_ptr<Shared>& shared,
                             Engine::Cloud::RemoteConfig& config);
    static void ReadRecords(Shared& shared, const Engine::Cloud::RemoteConfig& config);
    Engine::Routine WaitForFetchThenSetDefaults();
    void SetDefaultsThenRead();

    std::shared_ptr<Shared> shared_;  // set once this holder is the live one
    Engine::Cloud::RemoteConfig* config_ = nullptr;

    inline static std::atomic<bool> isGetDataCompleted_{false};
};

template <class T>
std::shared_ptr<const T>& RemoteConfigManager::DefaultCopy() {
    if constexpr (std::is_same_v<T, ApiInfor>) {
        return apiInforDF;
    } else if constexpr (std::is_same_v<T, GameRemote>) {
        return gameRemoteDF;
    } else if constexpr (std::is_same_v<T, SpinConfig>) {
        return spinConfigDF;
    } else if constexpr (std::is_same_v<T, DailyRewardConfig>) {
        return dailyRewardConfigDF;
    } else if constexpr (std::is_same_v<T, SkinConfig>) {
        return skinConfigDF;
    } else if constexpr (std::is_same_v<T, CoinAdsConfig>) {
        return coinAdsConfigDF;
    } else {
        static_assert(std::is_same_v<T, CollectionConfig>, "not a remote record");
        return collectionconfigDF;
    }
}

template <class T>
std::shared_ptr<const T> RemoteConfigManager::Get() const {
    if (shared_) {
        if (std::shared_ptr<const T> live = shared_->Live<T>().Load()) {
            return live;
        }
    }
    if (const std::shared_ptr<const T>& fallback = DefaultCopy<T>()) {
        return fallback;
    }
    static const std::shared_ptr<const T> fresh = std::make_shared<const T>();
    return fresh;
}

}  // namespace Halvek::RemoteService
