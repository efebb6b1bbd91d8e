/*
 * Supplies two fixed lists, the reward icons with their texts and the selectable languages with
 * their flags. Each is filled by a lambda the first time its function is called and then kept for
 * the life of the program, so every caller shares one read-only object.
 */
#include "content/config/Catalogues.h"

namespace Content {

std::shared_ptr<const ItemResourceData> RewardIconCatalogue() {
    static const std::shared_ptr<const ItemResourceData> catalogue = [] {
        auto icons = std::make_shared<ItemResourceData>();
        // Each row gives a title, the resource type, an icon name and a line of description, in
        // that order.
        icons->listItemResource = {
            {"Coins", ItemResourceType::Coin, "coin", "Spend them on skins, slots and cabinets."},
            {"Diamonds", ItemResourceType::Diamond, "diamond", "Rare gems for special rewards."},
            {"Skin", ItemResourceType::Skin, "skin", "A new look."},
            {"Water Gun", ItemResourceType::Gun, "water_gun", "A new look for your water gun."},
            {"Knife", ItemResourceType::Knife, "knife", "A new look for your knife."},
            {"Hammer", ItemResourceType::Hammer, "hammer", "A new look for your hammer."},
        };
        return icons;
    }();
    return catalogue;
}

std::shared_ptr<const LanguageResources> LanguageCatalogue() {
    static const std::shared_ptr<const LanguageResources> catalogue = [] {
        auto languages = std::make_shared<LanguageResources>();
        // Names are written in their own language and script, so an editor must keep the text
        // encoding of these literals intact.
        languages->listLanguage = {
            {"English", "flag_en"},          {"Français", "flag_fr"},
            {"Deutsch", "flag_de"},          {"Español", "flag_es"},
            {"Português", "flag_pt"},        {"Italiano", "flag_it"},
            {"Русский", "flag_ru"},          {"日本語", "flag_ja"},
            {"한국어", "flag_ko"},           {"中文", "flag_zh"},
            {"Tiếng Việt", "flag_vi"},       {"Türkçe", "flag_tr"},
            {"Bahasa Indonesia", "flag_id"}, {"ไทย", "flag_th"},
            {"العربية", "flag_ar"},          {"हिन्दी", "flag_hi"},
        };
        return languages;
    }();
    return catalogue;
}

}  // namespace Content
