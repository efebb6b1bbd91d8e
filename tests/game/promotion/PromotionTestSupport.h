/*
 * Provides what promotion tests share: generated pictures, a local server for them, templates for
 * the panel and the slots, and a world that runs a more-games manager. A test puts bytes into
 * Files, builds list entries whose links point at that server, and hands the list to
 * PromotionWorld. It then steps frames until the downloads have had their effect, and reads the
 * panel, the request counts or the tracked events. The list entries hold addresses only, so the
 * Files object has to stay alive for as long as its pictures may be fetched.
 */
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <stb/stb_image_write.h>

#include "../ads/AdsTestSupport.h"
#include "engine/Platform/LoopbackHttpServer.h"
#include "engine/Platform/Packages.h"
#include "engine/Platform/Web.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/promotion/MoreGameFullManager.h"
#include "game/promotion/MoregameManager.h"
#include "game/promotion/MoregameScrollController.h"
#include "game/promotion/MoregameScrollSlotController.h"

namespace PromotionTest {

// A valid PNG of `width` x `height`.
inline std::string Png(int width, int height) {
    // The cast comes first so that the whole product is computed as std::size_t. Three bytes per
    // pixel, all 200, make a plain light grey: 8 x 8 needs 192 bytes.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3, 200);
    std::string bytes;
    // The writer takes a C callback, so the lambda captures nothing and gets the string through
    // `context`. It appends, because the output may arrive in several pieces. The last argument is
    // the row stride: rows are packed, 24 bytes for a width of 8.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &bytes, width, height, 3, rgb.data(), width * 3);
    return bytes;
}

// The same PNG with one byte of its pixel data changed (its checksum no longer matches).
inline std::string CorruptPng() {
    std::string bytes = Png(8, 8);
    // Exclusive-or with a non-zero value always changes the byte, and the length stays the same,
    // so the damage shows only to code that reads the content.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
    return bytes;
}

// Serves named files over loopback; other paths answer 404.
class Files {
public:
    // The body is copied into the response under the lock, so a later Put can replace the entry
    // without touching an answer already made. The whole path is the key: Put must spell it as the
    // request does.
    Files()
        : server_([this](const Engine::Testing::LoopbackHttpServer::Request& request) {
              Engine::Testing::LoopbackHttpServer::Response response;
              std::lock_guard lock(mutex_);
              const auto file = files_.find(request.path);
              if (file == files_.end()) {
                  response.status = 404;
              } else {
                  response.contentType = "image/png";
                  response.body = file->second;
              }
              return response;
          }) {}
    // Putting a path again replaces its bytes, so a test can change what later requests receive.
    void Put(const std::string& path, std::string bytes) {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(bytes);
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }
    // Counts from the server's own record and not from files_, so it needs no lock here.
    int Requests(const std::string& path) const {
        int count = 0;
        for (const auto& request : server_.requests()) {
            count += request.path == path ? 1 : 0;
        }
        return count;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    // Declared last on purpose: it is built after the mutex and the map that its handler uses, and
    // destroyed before them.
    Engine::Testing::LoopbackHttpServer server_;
};

// A promotion panel with its pictures and buttons.
inline std::shared_ptr<const Engine::Prefab> FullPanelTemplate() {
    return std::make_shared<Engine::Prefab>(Engine::Prefab{
        "MoregameFull",
        [](Engine::GameObject& root) {
            auto* full = root.AddComponent<MoreGameFullManager>();
            auto picture = [&](const char* name) {
                Engine::UI::RectTransform* rect =
                    Engine::UI::UiFactory::CreateElement(root.transform(), name, {100, 100});
                return rect->gameObject()->AddComponent<Engine::UI::RawImage>();
            };
            full->ImgPortrait = picture("Portrait");
            full->ImgLandscape = picture("Landscape");
            // Each content object is the picture's own object, so switching the content on or off
            // switches its picture too.
            full->portraitContent = full->ImgPortrait->gameObject();
            full->landscapeContent = full->ImgLandscape->gameObject();
            Engine::UI::UiStyle style;
            full->closeBtn =
                Engine::UI::UiFactory::CreateButton(root.transform(), "Close", "", {50, 50}, style);
            full->downloadBtn = Engine::UI::UiFactory::CreateButton(root.transform(), "Download",
                                                                    "", {50, 50}, style);
        },
        [] { return std::make_unique<Engine::UI::RectTransform>(); }});
}

// Icon and button sit on the root itself, so a slot made from this has no children.
inline std::shared_ptr<const Engine::Prefab> SlotTemplate() {
    return std::make_shared<Engine::Prefab>(
        Engine::Prefab{"MoregameSlot",
                       [](Engine::GameObject& root) {
                           auto* slot = root.AddComponent<MoregameScrollSlotController>();
                           slot->iconImage = root.AddComponent<Engine::UI::RawImage>();
                           slot->slotButton = root.AddComponent<Engine::UI::Button>();
                       },
                       [] { return std::make_unique<Engine::UI::RectTransform>(); }});
}

// The id in the store link is built from `name`, so games with different names get different
// links. Without `full`, FullLink keeps its default.
inline MoregameInfor GameAt(const Files& files, const std::string& name, const std::string& icon,
                            const std::string& full = {}) {
    MoregameInfor game;
    game.GameName = name;
    game.GameLink = "market://details?id=com.example." + name;
    game.IconLink = files.Url(icon);
    if (!full.empty()) {
        game.FullLink = files.Url(full);
    }
    return game;
}

// The world of the ads tests (remote configuration offline, tracking, player data, facade) with
// a more-games manager whose built-in list is `list` (so that is what the configuration serves).
class PromotionWorld {
public:
    // The static flag and the opened addresses outlive a world, so both are reset before the
    // manager exists. The manager is made before ads.Start(), which therefore runs with the list
    // already in place.
    explicit PromotionWorld(std::vector<MoregameInfor> list, bool strip = false)
        : ads(false, AdsTest::AdsFixture::DefaultApi(), StripSwitch(strip)) {
        MoregameManager::IsMoregameLoaded = false;
        Engine::Web::ClearOpenedUrls();
        Make(std::move(list));
        ads.Start();
    }
    // The installed packages are held outside this world, so they are emptied here or the next
    // test would inherit them.
    ~PromotionWorld() { Engine::Packages::SetInstalledForQa({}); }

    // Static, because it runs in the initialiser list while `ads` is still to be built.
    static Halvek::RemoteService::GameRemote StripSwitch(bool on) {
        Halvek::RemoteService::GameRemote game;
        game.ShowMoregameVictory = on;
        return game;
    }

    // A manager as a later start makes it (the first-open mark is kept in the preferences).
    void Make(std::vector<MoregameInfor> list) {
        // The list and the prefab are assigned while the scope is still open. Calling Make again
        // points `manager` at the new one, and Panel then searches only below that.
        Engine::World::BuildScope scope(ads.test.world());
        manager = Engine::GameObject::Create("MoregameManager")->AddComponent<MoregameManager>();
        manager->MoregameInforsDF.Moregames = std::move(list);
        manager->MoregameFullPrefab = FullPanelTemplate();
    }

    // Steps frames until `done` (the downloads run on worker threads), at most 3 s of wall time.
    bool Until(const std::function<bool()>& done) {
        // The limit is measured on the steady clock and not in game time, since the workers run in
        // real time. The short sleep gives them a chance to run between frames.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done() && std::chrono::steady_clock::now() < end) {
            ads.test.Step(1, 0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a result reached by the last step still counts. `done` must
        // therefore be repeatable without side effects.
        return done();
    }

    // Searches on each call, so it finds a panel made since the last one; null without a manager.
    MoreGameFullManager* Panel() const {
        return manager ? manager->GetComponentInChildren<MoreGameFullManager>() : nullptr;
    }

    int Sent(const std::string& name) const {
        int count = 0;
        for (const auto& event : ads.mainSink->received) {
            count += event.name == name ? 1 : 0;
        }
        return count;
    }

    AdsTest::AdsFixture ads;
    // Not owned: the object lives in the world inside `ads`.
    MoregameManager* manager = nullptr;
};

}  // namespace PromotionTest
