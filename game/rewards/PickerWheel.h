#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"
#include "game/rewards/SpinConfigResources.h"

namespace Engine {
class Transform;
namespace UI {
class RectTransform;
}
}  // namespace Engine

class PieceController;

// One piece of the wheel as the pick sees it.
struct WheelPiece {
    float Chance = 100.0f;  // the weight
    int Index = 0;          // position on the wheel
    double _weight = 0.0;   // running total of the chances up to and including this piece
};

// Draws the lucky wheel from its pieces and turns it. A spin picks a piece by weight first, then
// turns the wheel clockwise so that exactly that piece stops with its centre under the pointer
// (the wheel's zero direction, straight up), ticking once per piece passed. The resting angle is
// saved (StartAngleSpin) and restored when the wheel is drawn. Angles are degrees about the
// wheel's axis, counter-clockwise positive. Main thread only.
class PickerWheel : public Engine::Component {
public:
    using SpinEnd = Engine::Callback<void(const WheelPiece&)>;

    // --- Set in the template ---
    Engine::Ref<Engine::UI::RectTransform> wheelCircle;  // turns
    Engine::Ref<Engine::UI::RectTransform> arrow;        // the pointer; flicks on every piece
    // A piece: a wheel-sized element whose second child is the label area (resized).
    Engine::PrefabRef wheelPiecePrefab;
    Engine::Ref<Engine::Transform> wheelPiecesParent;
    int spinDuration = 8;  // seconds per spin
    float maxAngle = 360.0f;
    glm::vec2 pieceMinSize{81.0f, 146.0f};
    glm::vec2 pieceMaxSize{144.0f, 213.0f};
    int piecesMin = 2;
    int piecesMax = 12;
    float arrowFlickAngle = -10.0f;  // degrees
    float arrowFlickSpeed = 150.0f;  // degrees per second
    // Coins an item piece shows when its kind is all owned (the popup sets it from its asset).
    int coinRewardFullSkin = 0;

    // --- State ---
    std::vector<DuraVediZozave::Spin::SpinInfo> itemSpinDataInfo;
    std::vector<WheelPiece> wheelPieces;
    std::vector<Engine::Ref<PieceController>> listPieceController;
    // Per piece: the wheel angle of the piece itself, in -180..180.
    std::vector<float> listSpinAngle;
    float pieceAngle = 0.0f;
    float halfPieceAngle = 0.0f;
    double accumulatedWeight = 0.0;
    std::vector<int> nonZeroChancesIndices;

    // Keeps the pieces; the first call draws the wheel (labels, angles, the saved resting
    // angle), later calls only give the labels their new pieces.
    void SetData(const std::vector<DuraVediZozave::Spin::SpinInfo>& pieces);
    // Starts a spin unless one is running: start callback, pick, turn of spinDuration seconds,
    // end callback with the chosen piece (both callbacks are cleared at the end).
    void Spin();
    bool IsSpinning() const { return isSpinning_; }
    void OnSpinStart(Engine::Action callback) { onSpinStartEvent_ = std::move(callback); }
    void OnSpinEnd(SpinEnd callback) { onSpinEndEvent_ = std::move(callback); }

    // Running totals and the pieces with a chance above 0; logs an error when there are none.
    void CalculateWeightsAndIndices();
    // The first piece whose running total reaches `unit` x the total weight (unit in 0..1); 0
    // when none does.
    int GetRandomPieceIndex(float unit) const;
    // The wheel angle at which piece `index` stands under the pointer after a spin from `from`:
    // the wheel turns clockwise 2 x spinDuration - 1 whole turns and on to the piece.
    float TargetAngle(float from, int index) const;
    // The wheel's current angle (unbounded while turning).
    float Angle() const { return angle_; }
    // The piece whose centre is nearest to the pointer.
    int PieceUnderPointer() const;
    // Pieces that went past the pointer while turning, since the wheel was made (one tick each).
    int Ticks() const { return ticks_; }

protected:
    void Update() override;

private:
    void Draw();
    void SetAngle(float degrees);
    void EndSpin(int index);
    void Tick();

    Engine::Action onSpinStartEvent_;
    SpinEnd onSpinEndEvent_;
    bool isSpinning_ = false;
    bool drawn_ = false;
    float angle_ = 0.0f;
    int lastEdge_ = 0;  // the piece edge last past the pointer
    int ticks_ = 0;
};
