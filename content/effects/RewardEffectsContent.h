#pragma once

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class AddItemEffectManager;
class CurrencyManager;

namespace Content {

// The pooled templates of the reward effects (their roots are interface elements).
// A currency icon with the amount in its first child: the reward banner.
void BuildRewardBanner(Engine::GameObject& root);
// A currency icon flying to its counter.
void BuildFlyingIcon(Engine::GameObject& root);
// A rounded message panel that fades as a group.
void BuildToast(Engine::GameObject& root);

// The reward-effects layer that lives for the run: the effect manager on its own canvas (icons
// and banners drawn just above the scene's screens), the toasts and the vibration service. Kept
// across scene loads; a later scene's copy destroys itself, so every scene that plays the game
// may call this.
AddItemEffectManager* BuildRewardEffects();

// The currency bar along the top of `parent` (a screen): coin and diamond counters with their
// plus badges and a settings button. Its counters show the displayed balances and, while the bar
// is shown, are where reward icons fly.
CurrencyManager* BuildCurrencyBar(Engine::Transform* parent);

}  // namespace Content
