/*
 * Tests the prize wheel: the weighted choice, the angle it stops at, the length of a turn, its
 * callbacks and the saved resting angle. The fixture creates the player data and then a small
 * wheel, and a test seeds the random generator, sets the pieces and spins. Turns are either
 * completed at once through the tween or played out in world time. Positions are read from the
 * piece transforms, so they check the reported index independently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Random.h"
#include "engine/Core/Transform.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/RectTransform.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/rewards/PickerWheel.h"
#include "game/rewards/PieceController.h"

namespace {

using namespace DuraVediZozave::Spin;
using Engine::UI::RectTransform;

// All pieces carry the same prize and differ only in Rate, so a result can depend on nothing but
// weight and index. Indices follow the order of `rates`.
std::vector<SpinInfo> Pieces(const std::vector<float>& rates) {
    std::vector<SpinInfo> pieces;
    for (float rate : rates) {
        SpinInfo info;
        info.Configs.push_back(
            {Type::Currency, DuraVediZozave::Spin::CurrencyType::Gold, ItemTypes::None, 100});
        info.Rate = rate;
        pieces.push_back(info);
    }
    return pieces;
}

// Degrees into (-180, 180].
float Wrap180(float degrees) {
    // fmod keeps the sign of its first argument, so negative results are lifted by a full turn
    // first. -337.5 becomes 22.5, 270 becomes -90, and 180 stays 180.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

// A wheel with a label template of two children (the second is the label area), under the
// player data.
class PickerWheelTest : public ::testing::Test {
protected:
    // The player data is created before the wheel, which saves its resting angle there.
    void SetUp() override {
        Engine::World::BuildScope scope(test.world());
        data = Engine::GameObject::Create("GameData")->AddComponent<GameData>();
        wheel = MakeWheel();
    }

    PickerWheel* MakeWheel() {
        // Opens its own scope because a test also calls this outside SetUp.
        Engine::World::BuildScope scope(test.world());
        Engine::GameObject* root = Engine::GameObject::Create<RectTransform>("Wheel");
        Engine::GameObject* circle =
            Engine::GameObject::Create<RectTransform>("Circle", root->transform());
        // The pieces hang below the circle, so turning the circle carries them along, while the
        // pointer is a sibling and stays still.
        Engine::GameObject* pieces =
            Engine::GameObject::Create<RectTransform>("Pieces", circle->transform());
        Engine::GameObject* pointer =
            Engine::GameObject::Create<RectTransform>("Pointer", root->transform());
        auto piece = std::make_shared<Engine::Prefab>();
        piece->name = "Piece";
        piece->makeTransform = [] { return std::make_unique<RectTransform>(); };
        // The order of creation fixes the child indices: Centre is 0 and Label is 1. Both exist
        // before the controller is added.
        piece->build = [](Engine::GameObject& object) {
            Engine::GameObject::Create<RectTransform>("Centre", object.transform());
            Engine::GameObject::Create<RectTransform>("Label", object.transform());
            object.AddComponent<PieceController>();
        };
        auto* made = root->AddComponent<PickerWheel>();
        made->wheelCircle = static_cast<RectTransform*>(circle->transform());
        made->arrow = static_cast<RectTransform*>(pointer->transform());
        made->wheelPiecePrefab = piece;
        made->wheelPiecesParent = Engine::Ref<Engine::Transform>(pieces->transform());
        // The timed test relies on these two seconds, both for its waits and for the number of
        // whole turns.
        made->spinDuration = 2;
        return made;
    }

    // The world angle of piece `index` about the wheel's axis: 0 is under the pointer.
    float PieceAngle(int index) const {
        // Uses the world rotation, so the turn of the circle is included. Child order has to match
        // piece index.
        const Engine::Transform* parent = wheel->wheelPiecesParent.Get();
        return Wrap180(parent->GetChild(index)->eulerAngles().z);
    }

    // Spins and jumps to the end of the turn; returns the piece the wheel reported.
    int SpinToEnd() {
        // Stays -1 if the end callback never runs, which the callers' checks then catch. The
        // callback is registered for every spin because the wheel drops it when a turn ends.
        int chosen = -1;
        wheel->OnSpinEnd(
            PickerWheel::SpinEnd([&](const WheelPiece& piece) { chosen = piece.Index; }));
        wheel->Spin();
        Engine::Tween::Complete(wheel);
        return chosen;
    }

    Engine::Testing::TestWorld test;
    GameData* data = nullptr;
    PickerWheel* wheel = nullptr;
};

TEST_F(PickerWheelTest, TenThousandSpinsFollowTheWeightsAndStopUnderThePointer) {
    // A fixed seed makes the sequence repeatable, so the counts do not vary from run to run.
    Engine::Random::InitState(2027);
    wheel->SetData(Pieces({10, 30, 60}));
    std::vector<int> counts(3, 0);
    constexpr int kSpins = 10000;
    for (int i = 0; i < kSpins; ++i) {
        const int chosen = SpinToEnd();
        // Must stop the test on failure, as `chosen` is used as an index just below.
        ASSERT_GE(chosen, 0) << "spin " << i << " ended";
        ASSERT_FALSE(wheel->IsSpinning());
        ++counts[static_cast<std::size_t>(chosen)];
        // The chosen piece's centre stands under the pointer, and no other piece is nearer.
        ASSERT_NEAR(PieceAngle(chosen), 0.0f, 0.01f) << "spin " << i;
        ASSERT_EQ(wheel->PieceUnderPointer(), chosen);
    }
    const double expected[3] = {0.10, 0.30, 0.60};
    for (int piece = 0; piece < 3; ++piece) {
        SCOPED_TRACE(piece);
        // The tolerance of 0.02 is 200 spins in 10000. The standard deviation of the largest share
        // is about 0.005, so correct weights fit with room to spare.
        EXPECT_NEAR(counts[static_cast<std::size_t>(piece)] / static_cast<double>(kSpins),
                    expected[piece], 0.02);
    }
    // The saved angle is compared in the range from 0 up to 360: a wheel angle of -90 is expected
    // as 270.
    EXPECT_NEAR(data->StartAngleSpin(), std::fmod(wheel->Angle() + 360.0f, 360.0f), 0.01f)
        << "the resting angle is saved";
}

TEST_F(PickerWheelTest, APieceOfWeightZeroIsNeverChosenAndAllZeroFallsBackToTheFirst) {
    Engine::Random::InitState(7);
    // Zero weights stand first and between the others, so both the start of the range and an inner
    // boundary are tried.
    wheel->SetData(Pieces({0, 50, 0, 50}));
    for (int i = 0; i < 2000; ++i) {
        const int chosen = SpinToEnd();
        ASSERT_TRUE(chosen == 1 || chosen == 3) << chosen;
    }
    // Some zero weights are valid data and must not log the error expected below.
    EXPECT_EQ(test.log().Count(Engine::LogLevel::Error), 0);

    wheel->SetData(Pieces({0, 0, 0, 0}));
    EXPECT_EQ(SpinToEnd(), 0);
    int said = 0;
    for (const Engine::LogLine& line : test.log().Lines()) {
        said += line.level == Engine::LogLevel::Error &&
                line.text == "You can't set all pieces chance to zero";
    }
    // At least once: the test leaves open how often the message is repeated.
    EXPECT_GE(said, 1);
}

TEST_F(PickerWheelTest, TheTurnLastsItsDurationTicksOncePerPieceAndRestsWhereItStopped) {
    Engine::Random::InitState(11);
    wheel->SetData(Pieces({1, 1, 1, 1, 1, 1, 1, 1}));
    ASSERT_EQ(wheel->listSpinAngle.size(), 8u);
    EXPECT_FLOAT_EQ(wheel->pieceAngle, 45.0f);
    // Piece i's centre sits i x 45 + 22.5 degrees clockwise of the pointer at rest.
    for (int i = 0; i < 8; ++i) {
        // Piece 0 is expected at -22.5. Piece 4 gives -202.5, which wraps to 157.5.
        EXPECT_NEAR(PieceAngle(i), Wrap180(-(i * 45.0f + 22.5f)), 0.01f) << i;
    }

    int ends = 0;
    int starts = 0;
    wheel->OnSpinStart([&] { ++starts; });
    wheel->OnSpinEnd(PickerWheel::SpinEnd([&](const WheelPiece&) { ++ends; }));
    wheel->Spin();
    wheel->Spin();  // ignored while turning
    EXPECT_EQ(starts, 1);
    // 1.9 seconds is just short of the turn and the further 0.2 just past it, which brackets the
    // end.
    test.RunFor(1.9);
    EXPECT_TRUE(wheel->IsSpinning());
    EXPECT_EQ(ends, 0);
    test.RunFor(0.2);
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 1);

    // Clockwise, 2 x 2 - 1 whole turns and on to the piece; one tick per piece passed.
    const int passed = wheel->Ticks();
    // Three whole turns pass 24 pieces, and the remaining way to the chosen piece adds at most one
    // more turn, so 32 is the upper limit.
    EXPECT_GE(passed, 3 * 8);
    EXPECT_LE(passed, 4 * 8);

    // Callbacks are cleared at the end: another spin calls nobody.
    wheel->Spin();
    test.RunFor(2.2);
    EXPECT_EQ(ends, 1);

    // A wheel drawn later (the next opening, or the next run) rests at the saved angle.
    const float rest = data->StartAngleSpin();
    PickerWheel* again = MakeWheel();
    again->SetData(Pieces({1, 1, 1, 1, 1, 1, 1, 1}));
    // The difference is wrapped so that angles on either side of zero, such as 359.995 and 0.005,
    // count as close.
    EXPECT_NEAR(Wrap180(again->Angle() - rest), 0.0f, 0.01f);
}

}  // namespace
