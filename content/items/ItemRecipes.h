#pragma once

#include "content/items/ItemKit.h"

// Item recipes, one function per model key; each adds its parts and surfaces to the kit in world
// units, front facing -z (long items lie along x so their side faces the camera).
namespace Content::Recipes {

// Household pieces.
void FlowerVase(ItemKit& kit);
void Teapot(ItemKit& kit);
void MantelClock(ItemKit& kit);
void DeskLamp(ItemKit& kit);
void Candelabra(ItemKit& kit);
void PerfumeBottle(ItemKit& kit);
void Lantern(ItemKit& kit);
void Globe(ItemKit& kit);
void Gramophone(ItemKit& kit);
void CuckooClock(ItemKit& kit);
void VintageCamera(ItemKit& kit);

// Toys and keepsakes.
void RubberDuck(ItemKit& kit);
void PiggyBank(ItemKit& kit);
void ToyRobot(ItemKit& kit);
void PresentBox(ItemKit& kit);
void JackInTheBox(ItemKit& kit);
void RockingHorse(ItemKit& kit);
void ChessKing(ItemKit& kit);
void SnowGlobe(ItemKit& kit);
void ShipInBottle(ItemKit& kit);
void MusicBox(ItemKit& kit);
void Carousel(ItemKit& kit);

// Treasures and relics.
void Trophy(ItemKit& kit);
void RoyalCrown(ItemKit& kit);
void MagicLamp(ItemKit& kit);
void JewelleryBox(ItemKit& kit);
void TreasureChest(ItemKit& kit);
void GoldenIdol(ItemKit& kit);
void AncientAmulet(ItemKit& kit);
void GemStatue(ItemKit& kit);
void JadeCat(ItemKit& kit);
void AncientChalice(ItemKit& kit);
void RubyScarab(ItemKit& kit);

// Big pieces and decorations.
void Bicycle(ItemKit& kit);
void ClassicCar(ItemKit& kit);
void Armchair(ItemKit& kit);
void Sofa(ItemKit& kit);
void PottedPlant(ItemKit& kit);
void FloorLamp(ItemKit& kit);
void Painting(ItemKit& kit);

}  // namespace Content::Recipes
