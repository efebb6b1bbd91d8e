/*
 * Turns a wheel piece's first prize into an icon and a text. Setup only stores the piece, so
 * UpdateDisplay has to follow it, with coinRewardFullSkin already set because a tool piece may
 * show that amount. The display methods end in Show, which skips an image or text that is not set.
 */
#include "game/rewards/PieceController.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "game/rewards/PrizeGrant.h"

using namespace DuraVediZozave::Spin;
namespace Kit = DuraVediZozave::Spin;

void PieceController::Setup(const SpinInfo& info) {
    itemSpin = info;
}

void PieceController::Show(const Engine::SpriteRef& icon, const std::string& text) {
    if (Engine::UI::Image* image = img_icon.Get()) {
        // A null icon hides the whole image object, so an old sprite does not stay visible.
        image->gameObject()->SetActive(icon != nullptr);
        if (icon) {
            image->SetSprite(icon);
        }
    }
    if (Engine::UI::Text* value = txt_value.Get()) {
        value->SetText(text);
    }
}

void PieceController::UpdateDisplay() {
    const SpinItemConfig prize = itemSpin.First();
    if (prize.Type == Type::Currency) {
        switch (prize.CurrencyType) {
            case Kit::CurrencyType::Gold:
                Show(coinIcon, std::to_string(prize.RewardValue));
                return;
            case Kit::CurrencyType::Diamond:
                Show(diamondIcon, std::to_string(prize.RewardValue));
                return;
            case Kit::CurrencyType::None:
                Show(nullptr, "");
                return;
        }
        return;
    }
    const auto tool = [&](ItemResourceType kind, const Engine::SpriteRef& icon) {
        // A gun, knife or hammer piece shows its own icon while something of that kind is still
        // locked; once all are owned it shows the replacement coins.
        if (PrizeGrant::AnyLocked(kind)) {
            Show(icon, "");
        } else {
            Show(coinIcon, std::to_string(coinRewardFullSkin));
        }
    };
    switch (prize.ItemTypes) {
        case ItemTypes::Gun:
            tool(ItemResourceType::Gun, gunIcon);
            return;
        case ItemTypes::Knife:
            tool(ItemResourceType::Knife, knifeIcon);
            return;
        case ItemTypes::Hammer:
            tool(ItemResourceType::Hammer, hammerIcon);
            return;
        case ItemTypes::Skin:
            // The piece's own skin picture (the editor's label).
            Show(skinIcon, "");
            return;
        // Leaves the label as it was, unlike a currency of None, which clears it.
        case ItemTypes::None:
            return;
    }
}
