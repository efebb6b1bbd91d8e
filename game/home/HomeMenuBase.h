#pragma once

#include <any>
#include <memory>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/SingletonUI.h"

namespace Engine {
class AudioClip;
class GameObject;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine

class CurrencyManager;
class PopupAnimatorController;

// The home screen (HomeMenu): play, the lucky wheel with its badge, settings, the skin shop,
// the collection, the tester's level field, the level text and the currency bar. Opened with
// {play the open animation (bool), the newly won item's interface element (optional)}: the
// element is handed to the collection, which flies it to its slot. Buttons whose screens the
// game does not have yet warn once and leave the menu as it is. Main thread only.
class HomeMenuBase : public Halvek::UIManager::SingletonUI<HomeMenuBase> {
public:
    // --- Set in the template (a missing button is skipped) ---
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    Engine::Ref<Engine::UI::Button> playBtn;
    Engine::Ref<Engine::UI::Button> spinBtn;
    Engine::Ref<Engine::UI::Button> settingBtn;
    Engine::Ref<Engine::UI::Button> skinShopBtn;
    Engine::Ref<Engine::UI::Button> dailyRewardBtn;
    Engine::Ref<Engine::UI::Button> collectionBtn;
    Engine::Ref<Engine::UI::Button> selectLevelBtn;
    Engine::Ref<Engine::GameObject> blockClickObj;
    Engine::Ref<Engine::GameObject> selectLevelContent;
    std::shared_ptr<const Engine::AudioClip> auctionMusic;
    Engine::Ref<Engine::GameObject> notiSpin;
    Engine::Ref<Engine::UI::Text> levelTxt;
    Engine::Ref<Engine::UI::Text> txtTypeControl;
    Engine::Ref<CurrencyManager> currency;

    void Init(const Halvek::UIManager::UIArgs& args) override;

    void PlayBtnClick();
    void SpinBtnClick();
    void SettingsBtnClick();
    void SkinShopBtnClick();
    void DailyRewardBtnClick();
    void CollectionBtnClick();
    void SelectLevelBtnClick();
    // Plays the close animation; the menu closes when it ends (and the level screen opens after
    // the play button).
    void CloseClick();
    void ActiveBlockClick(bool value);
    // Tester control: the gun's control scheme 0 -> 1 -> 2 -> 0.
    void SelectTypeControl();
    // The wheel badge shows while a free spin is ready (SpinPopup::FreeSpinReady: also once the
    // countdown has passed since the wheel was last shown); checked every second while shown.
    void RefreshSpinBadge();

    // Leaves for the level: the level view animates in, the menu closes, the level screen opens.
    void GoToLevel();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EventEndAnimClosePopup();
    void OnSpin(Engine::Component* sender, const std::any& payload);
    Engine::Routine WatchSpinBadge();
    // Pushes a screen the menu leads to, or warns once when the game has none yet.
    bool Open(eUIName name, const Halvek::UIManager::UIArgs& args = {});
    bool openLevelAfterClose_ = false;
    bool closing_ = false;
};
