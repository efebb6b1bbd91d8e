/*
 * Declares the entry points that turn fixed recipes into audio, one function per sound and none
 * taking arguments. Each result is returned by value and belongs to the caller, who reads its
 * channel count, length and looped flag from the buffer itself.
 */
#pragma once

#include "Buffer.h"

// Synthesis of each sound; every function returns a finished buffer (peak -1 dBFS).
namespace Sfx {

Buffer MakeButtonClick();
Buffer MakeTick();
Buffer MakeUIPopup();
Buffer MakeLightOn();
Buffer MakeLose();

Buffer MakeCollectCoin();
Buffer MakeCollectDiamond();
Buffer MakeCollectionSell();
Buffer MakeCollectionUpgrade();
Buffer MakeShopPurchase();
Buffer MakeNewItemAppear();
Buffer MakeGiftOpen();

Buffer MakeVictory();
Buffer MakeSuccessReward();
Buffer MakeStarObtained();
Buffer MakeWinStar1();
Buffer MakeWinStar2();
Buffer MakeWinStar3();
Buffer MakeFirework();

Buffer MakeAuctionCrowdCheering();
Buffer MakeAuctionGravelHit();
Buffer MakeAuctionPriceWhoosh();
Buffer MakeAuctionEggCrackling();
Buffer MakeAuctionEggCracklingCrunch();
Buffer MakeAuctionRareRelicFound();

Buffer MakeLongSpray();
Buffer MakeSprayLayer();

Buffer MakeHomeMusic();
Buffer MakeAuctionMusic();

}  // namespace Sfx
