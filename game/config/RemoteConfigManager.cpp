/*
 * Carries the remote records from their defaults to the server's values, handing over between two
 * threads. Awake fills the shared slots and passes them to the cloud check, whose callback
 * requests the fetch. The completion raises a flag that a main-thread routine polls; that routine
 * then turns the defaults into JSON and registers them, and the completion of that step reads the
 * records back. The worker-thread steps are static and work on the shared block, not on the
 * holder, so they can finish after it is destroyed.
 */
#include "game/config/RemoteConfigManager.h"

#include <chrono>
#include <optional>

#include <fmt/core.h>

#include "engine/Cloud/IsoTime.h"
#include "engine/Cloud/RemoteConfig.h"
#include "engine/Core/Log.h"
#include "engine/Serialization/Json.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/RemoteService/APIExtention.h"
#include "game/config/RemoteService/CloudBootstrap.h"

namespace Halvek::RemoteService {

using Engine::Cloud::FetchFailureReason;
using Engine::Cloud::LastFetchStatus;
using Engine::Cloud::RemoteConfig;

void RemoteConfigManager::ApiDebug(std::string_view content) {
    Engine::Log::Info("Tag Halvek log {}", content);
}

bool RemoteConfigManager::IsFetchCompleted() const {
    return shared_ && shared_->fetchCompleted.load(std::memory_order_acquire);
}

void RemoteConfigManager::Awake() {
    SingletonComponent::Awake();
    if (Instance() != this) {
        return;  // a duplicate: it is on its way out
    }
    // A new holder is a new run of the sequence.
    isGetDataCompleted_.store(false, std::memory_order_release);
    // Created only past the duplicate check, so a non-null shared_ marks the holder that completed
    // this setup; OnDestroy relies on that.
    shared_ = std::make_shared<Shared>();
    ForEachRecordType([&]<class T>(std::type_identity<T>) {
        std::shared_ptr<const T>& defaultCopy = DefaultCopy<T>();
        // Fills the field itself, so SetDefaultsThenRead can later dereference each default copy
        // without a null test.
        if (!defaultCopy) {
            defaultCopy = std::make_shared<const T>();
        }
        shared_->Live<T>().Store(defaultCopy);
    });
    // Installed after the slots are filled, so Load() has a record to return. The weak pointer
    // keeps this source from prolonging the slots' life; once they are gone it yields an empty
    // list.
    GameData::SetListTotalSkinSource(
        [shared = std::weak_ptr<Shared>(shared_)]() -> GameData::IdList {
            if (const std::shared_ptr<Shared> live = shared.lock()) {
                return live->Live<SkinConfig>().Load()->ListTotalSkin;
            }
            return {};
        });

    config_ = &RemoteConfig::Instance();
    // The callback owns a reference to the slots, so a check that ends late still has somewhere to
    // write.
    CloudBootstrap::CheckAndTryInit(
        [shared = shared_, config = config_] { RequestFetch(shared, *config); });
    StartRoutine(WaitForFetchThenSetDefaults(), "WaitForFetch");
}

void RemoteConfigManager::OnDestroy() {
    // A duplicate never got its slots, so its destruction leaves the live holder's skin source in
    // place.
    if (shared_) {
        GameData::SetListTotalSkinSource({});
    }
}

// Main thread, when the cloud check has ended. The completion runs where the service ends the
// task: its worker thread.
void RemoteConfigManager::RequestFetch(const std::shared_ptr<Shared>& shared,
                                       RemoteConfig& config) {
    config.FetchAsync(std::chrono::seconds(0))
        .ContinueWith([shared, &config](const Engine::Cloud::Task<>& fetch) {
            // The task's outcome is only logged; whether to activate is decided by the fetch
            // status below.
            if (fetch.isCanceled()) {
                ApiDebug("Fetch canceled.");
            } else if (fetch.isFaulted()) {
                ApiDebug("Fetch encountered an error.");
            } else if (fetch.isCompletedSuccessfully()) {
                ApiDebug("Fetch completed successfully!");
            }
            const Engine::Cloud::ConfigInfo info = config.info();
            switch (info.lastFetchStatus) {
                case LastFetchStatus::Success:
                    config.ActivateAsync();  // queued ahead of the defaults, so read after it
                    ApiDebug(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                         Engine::Cloud::FormatIsoTime(info.fetchTime)));
                    break;
                case LastFetchStatus::Failure:
                    if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
                        ApiDebug("Fetch throttled until " +
                                 Engine::Cloud::FormatIsoTime(info.throttledEndTime));
                    } else if (info.lastFetchFailureReason == FetchFailureReason::Error) {
                        ApiDebug("Fetch failed for unknown reason");
                    }
                    break;
                case LastFetchStatus::Pending:
                    ApiDebug("Latest Fetch call still pending.");
                    break;
            }
            // Set on every outcome, failure included, or the waiting routine would never go on to
            // register the defaults. It comes after the activation request, which keeps the two in
            // order.
            shared->fetchCompleted.store(true, std::memory_order_release);
        });
}

Engine::Routine RemoteConfigManager::WaitForFetchThenSetDefaults() {
    // Captures only `this` (the routine ends with the holder): GCC 12 mishandles awaited
    // temporaries that own resources.
    co_await Engine::WaitUntil([this] { return IsFetchCompleted(); });
    SetDefaultsThenRead();
}

void RemoteConfigManager::SetDefaultsThenRead() {
    DefaultsMap defaults;
    ForEachRecordType([&]<class T>(std::type_identity<T>) {
        defaults[std::string(T::kRemoteKey)] = Engine::Json::ToJson(*DefaultCopy<T>());
    });
    // Listeners edit the map in place, so they must run before it is moved into the service call
    // below.
    if (!OnSetDefault.empty()) {
        OnSetDefault.Invoke(defaults);
    }
    RemoteConfig& config = *config_;
    // Captures the slots rather than the holder, since the completion may run after the holder is
    // gone.
    config.SetDefaultsAsync(std::move(defaults))
        .ContinueWith([shared = shared_, &config](const Engine::Cloud::Task<>&) {
            ReadRecords(*shared, config);
        });
}

// Worker thread. Each key on its own: a text that is empty or does not parse keeps the record.
void RemoteConfigManager::ReadRecords(Shared& shared, const RemoteConfig& config) {
    ForEachRecordType([&]<class T>(std::type_identity<T>) {
        const std::optional<std::string> text =
            APIExtention::CorrectString(config.GetValue(T::kRemoteKey).stringValue);
        ApiDebug(fmt::format("Remote {} : {}", T::kRemoteKey, text.value_or("")));
        if (!text) {
            return;
        }
        try {
            // Parsing finishes before the store, so a throw leaves the slot untouched and the walk
            // goes on: one bad text out of seven still lets the other six be replaced.
            shared.Live<T>().Store(std::make_shared<const T>(Engine::Json::FromJson<T>(*text)));
        } catch (const Engine::Json::Error&) {
            // The record keeps what it had; the diagnostic line above shows the text.
        }
    });
    // Raised after the whole walk, even when some records kept their earlier value.
    isGetDataCompleted_.store(true, std::memory_order_release);
}

std::string RemoteConfigManager::CopyDefaultValue(int index) const {
    std::string text;
    int at = 0;
    ForEachRecordType([&]<class T>(std::type_identity<T>) {
        // Counts through the key order: index 2 matches on the third step and gives the SpinConfig
        // default. A negative index or one above 6 matches nothing, leaving the text empty.
        if (at++ == index) {
            const std::shared_ptr<const T>& defaultCopy = DefaultCopy<T>();
            text = Engine::Json::ToJson(defaultCopy ? *defaultCopy : T{});
        }
    });
    return text;
}

std::string RemoteConfigManager::LiveRecordsJson() const {
    std::string json = "{";
    ForEachRecordType([&]<class T>(std::type_identity<T>) {
        // Only the opening brace is there before the first member, so a length above 1 means a
        // comma is needed.
        if (json.size() > 1) {
            json += ',';
        }
        json += Engine::Json::Quote(T::kRemoteKey);
        json += ':';
        // Each record is loaded on its own, so a call made during the read-back can mix old and
        // new records.
        json += Engine::Json::ToJson(*Get<T>());
    });
    json += '}';
    return json;
}

}  // namespace Halvek::RemoteService
