/*
 * Downloads a list of games and fills three slots with names, pictures and store links. Start
 * checks the address and fetches the list on a worker; the response is posted back to the main
 * thread, where OnList parses it and Fill writes each slot. A failed download or an unusable list
 * leaves the slots as they were.
 */
#include "game/promotion/MoreGameButton.h"

#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/MainThreadQueue.h"
#include "engine/Platform/WebRequest.h"
#include "engine/Platform/WebWorker.h"
#include "engine/Render/WebPicture.h"
#include "engine/UI/Button.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/Text.h"
#include "game/promotion/MoregameListReader.h"

namespace {

constexpr std::size_t kMaxListBytes = 256 * 1024;

}  // namespace

MoreGameButton::MoreGameButton() = default;
MoreGameButton::~MoreGameButton() = default;

void MoreGameButton::Start() {
    if (listAddress.empty()) {
        Engine::Log::Info("MoreGameButton: no list address is set; the slots stay empty");
        return;
    }
    // The reader's picture address test serves here as the http(s) test for the list too.
    if (!MoregameListReader::IsPictureAddress(listAddress)) {
        Engine::Log::Error("MoreGameButton: the list address is not http(s); not downloaded");
        return;
    }
    worker_ = std::make_unique<Engine::WebWorker>("More games list");
    const Engine::WebWorker* worker = worker_.get();
    // The job uses the worker's stop flag through a plain pointer, so the worker must outlive it.
    // The button is held by a Ref, since it may be destroyed while the download runs.
    worker_->Post([address = listAddress, worker, poster = Engine::MainThreadQueue::Current(),
                   self = Engine::Ref<MoreGameButton>(this)] {
        Engine::WebLimits limits;
        limits.maxBytes = kMaxListBytes;
        limits.allowFiles = false;
        Engine::WebResponse response =
            Engine::WebRequest::Get(address, limits, &worker->stopFlag());
        poster.Post([self, response = std::move(response)] {
            // Resolved on the main thread; if the button is gone, the response is dropped.
            if (MoreGameButton* button = self.Get()) {
                button->OnList(response.ok, response.body, response.error);
            }
        });
    });
}

void MoreGameButton::OnList(bool ok, const std::string& body, const std::string& error) {
    if (!ok) {
        Engine::Log::Warning("MoreGameButton: the list did not download: {}", error);
        return;
    }
    ConfigData data;
    // Parsing finishes before any slot is written, so a list that throws halfway changes nothing
    // on screen.
    try {
        std::vector<std::string> warnings;
        data = MoregameListReader::ReadConfigData(body, warnings);
        for (const std::string& warning : warnings) {
            Engine::Log::Warning("MoreGameButton: {}", warning);
        }
    } catch (const std::exception& problem) {
        Engine::Log::Warning("MoreGameButton: the list is not usable: {}", problem.what());
        return;
    }
    Fill(0, data.featured);
    // Slots 1 and 2 are drawn independently, so both can show the same game. With no further games
    // only the featured slot is filled.
    for (int slot = 1; slot < 3 && !data.moreGames.empty(); ++slot) {
        const int pick = Engine::Random::Range(0, static_cast<int>(data.moreGames.size()));
        Fill(slot, data.moreGames[static_cast<std::size_t>(pick)]);
    }
    filled_ = true;
}

void MoreGameButton::Fill(int slot, const MoreGameInfo& info) {
    const auto index = static_cast<std::size_t>(slot);
    slots_[index] = info;
    if (Engine::UI::Text* name = names[index].Get()) {
        name->SetText(info.name);
    }
    if (!info.icon.empty()) {
        // The callback holds its own copy of the icon's Ref, not the button: a picture arriving
        // after the image is gone is ignored, and a failed download keeps the current texture.
        Engine::WebPicture::Download(
            info.icon, [icon = icons[index]](Engine::PictureResult result) {
                if (Engine::UI::RawImage* image = icon.Get(); image && result.ok()) {
                    image->SetTexture(result.picture);
                }
            });
    }
    if (Engine::UI::Button* button = buttons[index].Get()) {
        // Without the clear, filling a slot again would add a second listener and one click would
        // open both links.
        button->onClick.Clear();
        // The link is built now and captured by value, so a click does not depend on slots_.
        button->onClick.Add(
            Engine::Action::WithTarget(this, [link = kStoreAppPrefix + info.bundleID] {
                Engine::Log::Info("MoreGameButton: opening {}", link);
                Engine::Application::OpenURL(link);
            }));
    }
}
