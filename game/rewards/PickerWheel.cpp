/*
 * Lays out a wheel of equal pieces and turns it to a result chosen beforehand. SetData builds the
 * pieces and Draw places them, recording each centre in listSpinAngle; Spin picks an index by
 * weight, TargetAngle turns it into an end angle, and a tween drives SetAngle until EndSpin saves
 * the rest position and reports the piece. Meanwhile Update compares angle_ with the piece edges
 * to tick. wheelPieces, listSpinAngle and listPieceController share one index, so they must keep
 * the same order and length.
 */
#include "game/rewards/PickerWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/Transform.h"
#include "engine/Easing/Ease.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/RectTransform.h"
#include "game/Audio/AudioManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/rewards/PieceController.h"

namespace {

constexpr const char* kAllZero = "You can't set all pieces chance to zero";

// Degrees into [0, 360).
float Wrap360(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and needs a turn added to become 270.
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// Degrees into (-180, 180].
float Wrap180(float degrees) {
    const float wrapped = Wrap360(degrees);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

}  // namespace

void PickerWheel::SetData(const std::vector<DuraVediZozave::Spin::SpinInfo>& pieces) {
    itemSpinDataInfo = pieces;
    wheelPieces.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        WheelPiece piece;
        piece.Chance = pieces[i].Rate;
        piece.Index = static_cast<int>(i);
        wheelPieces.push_back(piece);
    }
    // With an unchanged piece count the layout still fits, so only the labels are refreshed and
    // the wheel keeps its angle. A different count falls through to a full redraw.
    if (drawn_ && listPieceController.size() == pieces.size()) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (PieceController* label = listPieceController[i].Get()) {
                label->coinRewardFullSkin = coinRewardFullSkin;
                label->Setup(pieces[i]);
                label->UpdateDisplay();
            }
        }
        return;
    }
    Draw();
}

void PickerWheel::Draw() {
    drawn_ = true;
    listPieceController.clear();
    listSpinAngle.clear();
    if (Engine::Transform* parent = wheelPiecesParent.Get()) {
        // Loops over a copy of the child list, so destroying children cannot disturb the
        // iteration.
        for (Engine::Transform* child : std::vector<Engine::Transform*>(parent->children())) {
            Engine::Destroy(child->gameObject());
        }
    }
    const int count = static_cast<int>(wheelPieces.size());
    if (count == 0) {
        Engine::Log::Error("PickerWheel: the wheel has no pieces");
        return;
    }
    pieceAngle = maxAngle / static_cast<float>(count);
    halfPieceAngle = pieceAngle / 2.0f;

    // Fewer pieces get larger labels. With limits 2 and 12, 8 pieces give t = 0.6, so the label is
    // 40% of the way from the smallest to the largest size: 106.2 by 172.8.
    const float t = std::clamp(
        static_cast<float>(count - piecesMin) / static_cast<float>(piecesMax - piecesMin), 0.0f,
        1.0f);
    const glm::vec2 labelSize = pieceMinSize + (pieceMaxSize - pieceMinSize) * (1.0f - t);

    for (int i = 0; i < count; ++i) {
        // Centres lie half a piece past each edge. With 8 pieces of 45 degrees, piece 0 is at 22.5
        // clockwise, stored as -22.5, and piece 5 is at 247.5, stored as 112.5.
        const float clockwise = static_cast<float>(i) * pieceAngle + halfPieceAngle;
        listSpinAngle.push_back(Wrap180(-clockwise));
        if (!wheelPiecePrefab || !wheelPiecesParent) {
            // An empty entry keeps the label list aligned with the pieces; the angles are still
            // recorded, so a spin can work without visuals.
            listPieceController.emplace_back();
            continue;
        }
        Engine::GameObject* piece = Engine::Instantiate(*wheelPiecePrefab, wheelPiecesParent.Get());
        piece->transform()->SetLocalEulerAngles({0.0f, 0.0f, -clockwise});
        if (piece->transform()->childCount() > 1) {
            if (auto* area =
                    dynamic_cast<Engine::UI::RectTransform*>(piece->transform()->GetChild(1))) {
                area->SetSizeDelta(labelSize);
            }
        }
        PieceController* label = piece->GetComponentInChildren<PieceController>(true);
        if (label) {
            label->coinRewardFullSkin = coinRewardFullSkin;
            label->Setup(itemSpinDataInfo[static_cast<std::size_t>(i)]);
            label->UpdateDisplay();
        }
        listPieceController.emplace_back(label);
    }

    CalculateWeightsAndIndices();
    const GameData* data = GameData::TryInstance();
    SetAngle(data ? data->StartAngleSpin() : 0.0f);
}

void PickerWheel::CalculateWeightsAndIndices() {
    accumulatedWeight = 0.0;
    nonZeroChancesIndices.clear();
    for (std::size_t i = 0; i < wheelPieces.size(); ++i) {
        WheelPiece& piece = wheelPieces[i];
        accumulatedWeight += piece.Chance;
        // The totals never fall as long as chances are not negative, which the search in
        // GetRandomPieceIndex relies on.
        piece._weight = accumulatedWeight;
        piece.Index = static_cast<int>(i);
        if (piece.Chance > 0.0f) {
            nonZeroChancesIndices.push_back(static_cast<int>(i));
        }
    }
    if (nonZeroChancesIndices.empty()) {
        Engine::Log::Error(kAllZero);
    }
}

int PickerWheel::GetRandomPieceIndex(float unit) const {
    const double r = static_cast<double>(unit) * accumulatedWeight;
    for (std::size_t i = 0; i < wheelPieces.size(); ++i) {
        if (wheelPieces[i]._weight >= r) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

float PickerWheel::TargetAngle(float from, int index) const {
    // Turning the wheel by the opposite of a piece's own angle brings its centre to the pointer.
    const float rest = -listSpinAngle[static_cast<std::size_t>(index)];
    // The clockwise distance to that rest angle, below one turn. From 0 to piece 0 of 8, rest is
    // 22.5 and the distance 337.5; with 15 whole turns for 8 seconds the target is -5737.5, which
    // wraps back to 22.5.
    const float onTheWay = Wrap360(from - rest);
    const float wholeTurns = static_cast<float>(2 * spinDuration - 1);
    return from - onTheWay - maxAngle * wholeTurns;
}

int PickerWheel::PieceUnderPointer() const {
    int best = 0;
    float nearest = 1000.0f;
    for (std::size_t i = 0; i < listSpinAngle.size(); ++i) {
        // Wrapping the offset makes 350 count as 10 degrees away. On a tie the lower index stays,
        // and an empty wheel gives 0.
        const float off = std::abs(Wrap180(angle_ + listSpinAngle[i]));
        if (off < nearest) {
            nearest = off;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void PickerWheel::Spin() {
    if (isSpinning_ || wheelPieces.empty()) {
        return;
    }
    isSpinning_ = true;
    if (onSpinStartEvent_) {
        onSpinStartEvent_();
    }
    CalculateWeightsAndIndices();
    int index = GetRandomPieceIndex(Engine::Random::value());
    // A unit of exactly 0 matches a leading piece of zero chance, because its total is also 0. The
    // pick is then repeated among the pieces that can win, ignoring their weights; if there are
    // none, piece 0 stands.
    if (wheelPieces[static_cast<std::size_t>(index)].Chance <= 0.0f &&
        !nonZeroChancesIndices.empty()) {
        index = nonZeroChancesIndices[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(nonZeroChancesIndices.size())))];
    }

    // EndSpin wraps the angle by whole turns, so the edge is taken afresh; otherwise that jump
    // would count as passed pieces.
    lastEdge_ = static_cast<int>(std::floor(angle_ / pieceAngle));
    const float target = TargetAngle(angle_, index);
    Engine::Tween::Value(angle_, target, static_cast<float>(spinDuration),
                         [this](float degrees) { SetAngle(degrees); })
        .SetEase(Engine::Ease::InOutQuart)
        .SetTarget(this)
        .OnComplete([this, index] { EndSpin(index); });
}

void PickerWheel::EndSpin(int index) {
    isSpinning_ = false;
    // The callbacks are taken out and cleared before the end callback runs, so it can set new
    // ones, or start another spin, without having them wiped afterwards.
    SpinEnd onEnd = std::move(onSpinEndEvent_);
    onSpinEndEvent_ = nullptr;
    onSpinStartEvent_ = nullptr;
    // Drops the whole turns without moving the picture, so the saved angle stays within one turn.
    SetAngle(Wrap360(angle_));
    if (GameData* data = GameData::TryInstance()) {
        data->SetStartAngleSpin(angle_);
    }
    if (onEnd) {
        onEnd(wheelPieces[static_cast<std::size_t>(index)]);
    }
}

void PickerWheel::SetAngle(float degrees) {
    angle_ = degrees;
    if (Engine::UI::RectTransform* circle = wheelCircle.Get()) {
        circle->SetLocalEulerAngles({0.0f, 0.0f, degrees});
    }
}

void PickerWheel::Update() {
    if (!isSpinning_ || pieceAngle <= 0.0f) {
        return;
    }
    // Every piece edge that went past the pointer since the last update counts; the sound and
    // the flick come at most once per update.
    const int edge = static_cast<int>(std::floor(angle_ / pieceAngle));
    // With 45-degree pieces, going from 10 to -50 in one update moves the edge from 0 to -2 and
    // counts 2. floor matters here: truncation would put 10 and -10 on the same edge.
    const int passed = std::abs(edge - lastEdge_);
    if (passed == 0) {
        return;
    }
    lastEdge_ = edge;
    ticks_ += passed;
    Tick();
}

void PickerWheel::Tick() {
    if (Halvek::Audio::AudioManager* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::Tick);
    }
    Engine::UI::RectTransform* pointer = arrow.Get();
    if (!pointer) {
        return;
    }
    // A flick may still be running when the next edge passes; it is stopped and the pointer set
    // upright, so flicks neither overlap nor add up.
    Engine::Tween::Kill(pointer);
    // The time of one way: 10 degrees at 150 per second is about 0.07 seconds, and the return
    // takes as long again.
    const float seconds = std::abs(arrowFlickAngle) / arrowFlickSpeed;
    pointer->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    Engine::Tween::LocalRotate(pointer, {0.0f, 0.0f, arrowFlickAngle}, seconds)
        .OnComplete([pointer, seconds] {
            Engine::Tween::LocalRotate(pointer, {0.0f, 0.0f, 0.0f}, seconds);
        });
}
