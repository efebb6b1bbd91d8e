#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include <glm/gtc/matrix_transform.hpp>

#include "app/AutoplayAim.h"

using Shinebox::AimSteer;
using Shinebox::DirtPicker;

namespace {

// A unit sphere of rings, with its normals.
struct Sphere {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    Sphere() {
        constexpr int kRings = 24;
        constexpr int kSegments = 48;
        for (int r = 1; r < kRings; ++r) {
            const float theta = static_cast<float>(M_PI) * static_cast<float>(r) / kRings;
            for (int s = 0; s < kSegments; ++s) {
                const float phi =
                    2.0f * static_cast<float>(M_PI) * static_cast<float>(s) / kSegments;
                const glm::vec3 p(std::sin(theta) * std::cos(phi), std::cos(theta),
                                  std::sin(theta) * std::sin(phi));
                vertices.push_back(p);
                normals.push_back(p);
            }
        }
    }
};

const glm::vec4 kRed(1, 0, 0, 1);
const glm::vec4 kGreen(0, 1, 0, 1);
const glm::vec3 kMuzzle(0, 0, -10);
const auto kEverywhere = [](const glm::vec3&) { return true; };

TEST(DirtPicker, PicksTheDirtiestPatchFacingTheMuzzleThatTheStreamReaches) {
    const Sphere sphere;
    DirtPicker picker;
    picker.Setup(sphere.vertices, sphere.normals, 0.5f);
    ASSERT_TRUE(picker.ready());
    // Twice as big, standing at (0, 2.5, 0), as an item on the turntable.
    const glm::mat4 toWorld =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 2.5f, 0)), glm::vec3(2.0f));
    std::vector<glm::vec4> colors(sphere.vertices.size(), kRed);

    std::optional<DirtPicker::Choice> choice = picker.Pick(colors, toWorld, kMuzzle, kEverywhere);
    ASSERT_TRUE(choice);
    EXPECT_LT(choice->world.z, -1.5f) << "the patch facing the gun squarely comes first";
    EXPECT_NEAR(glm::distance(choice->world, glm::vec3(0, 2.5f, 0)), 2.0f, 1e-4f);
    EXPECT_TRUE(DirtPicker::IsDirty(colors[static_cast<std::size_t>(choice->vertex)]));

    // The front left is washed (green above 0.8), so the front right is the dirtiest part left.
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (sphere.vertices[i].x < 0.2f) {
            colors[i] = glm::vec4(0.1f, 0.81f, 0, 1);
        }
    }
    choice = picker.Pick(colors, toWorld, kMuzzle, kEverywhere);
    ASSERT_TRUE(choice);
    EXPECT_GT(choice->world.x, 0.0f);
    EXPECT_LT(choice->world.z, 0.0f);

    // Where the stream is blocked (the caller's ray test), another patch is taken.
    const auto lowOnly = [](const glm::vec3& p) { return p.y < 2.5f; };
    choice = picker.Pick(colors, toWorld, kMuzzle, lowOnly);
    ASSERT_TRUE(choice);
    EXPECT_LT(choice->world.y, 2.5f);

    // Where every patch's middle is hidden (a fold, a part in front) but its edge is not, the
    // edge is aimed at rather than nothing: the stream would stall with dirt in reach.
    std::vector<float> fromMiddle(sphere.vertices.size(), 0.0f);
    for (int patch = 0; patch < picker.patchCount(); ++patch) {
        const std::vector<int>& members = picker.PatchVertices(patch);
        glm::vec3 middle(0.0f);
        for (int i : members) {
            middle += sphere.vertices[static_cast<std::size_t>(i)];
        }
        middle /= static_cast<float>(members.size());
        for (int i : members) {
            fromMiddle[static_cast<std::size_t>(i)] =
                glm::distance(sphere.vertices[static_cast<std::size_t>(i)], middle);
        }
    }
    const auto edgesOnly = [&](const glm::vec3& p) {
        const glm::vec3 local = (p - glm::vec3(0, 2.5f, 0)) / 2.0f;
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < sphere.vertices.size(); ++i) {
            if (glm::distance(sphere.vertices[i], local) <
                glm::distance(sphere.vertices[nearest], local)) {
                nearest = i;
            }
        }
        return fromMiddle[nearest] > 0.15f;
    };
    std::fill(colors.begin(), colors.end(), kRed);
    choice = picker.Pick(colors, toWorld, kMuzzle, edgesOnly);
    ASSERT_TRUE(choice);
    EXPECT_TRUE(edgesOnly(choice->world));

    // A green of exactly 0.8 is still dirt; nothing reachable, or nothing dirty: no choice.
    std::fill(colors.begin(), colors.end(), kGreen);
    EXPECT_FALSE(picker.Pick(colors, toWorld, kMuzzle, kEverywhere));
    colors[0] = glm::vec4(0, 0.8f, 0, 1);
    EXPECT_TRUE(DirtPicker::IsDirty(colors[0]));
    std::fill(colors.begin(), colors.end(), kRed);
    EXPECT_FALSE(picker.Pick(colors, toWorld, kMuzzle, [](const glm::vec3&) { return false; }));
}

TEST(DirtPicker, StaysOnThePatchBeingWashedWhileItIsStillWorthIt) {
    const Sphere sphere;
    DirtPicker picker;
    picker.Setup(sphere.vertices, sphere.normals, 0.5f);
    const glm::mat4 toWorld(1.0f);
    std::vector<glm::vec4> colors(sphere.vertices.size(), kRed);
    const DirtPicker::Choice first = *picker.Pick(colors, toWorld, kMuzzle, kEverywhere);

    // Wash a third of the first patch: it is no longer the best, but close to it.
    const std::vector<int>& members = picker.PatchVertices(first.patch);
    ASSERT_GE(members.size(), 6u);
    colors[static_cast<std::size_t>(first.vertex)] = kGreen;
    for (std::size_t i = 0; i < members.size() / 3; ++i) {
        colors[static_cast<std::size_t>(members[i])] = kGreen;
    }
    const DirtPicker::Choice stay =
        *picker.Pick(colors, toWorld, kMuzzle, kEverywhere, first.patch, 0.6f);
    EXPECT_EQ(stay.patch, first.patch);
    EXPECT_NE(stay.vertex, first.vertex) << "a washed vertex is not aimed at again";
    const DirtPicker::Choice leave =
        *picker.Pick(colors, toWorld, kMuzzle, kEverywhere, first.patch, 0.9f);
    EXPECT_NE(leave.patch, first.patch);
    EXPECT_GT(leave.score, stay.score);
}

// Where the stream hits on screen, for a pointer: an unknown linear map of the drag, seen two
// frames late, that only starts once the pointer has moved 10 pixels from the press.
struct GunOnScreen {
    glm::mat2 map;
    glm::vec2 rest{270, 480};
    glm::vec2 press{0.0f};
    bool dragging = false;
    std::deque<glm::vec2> late;

    void Press(glm::vec2 at) {
        press = at;
        dragging = false;
        late.assign(2, Hit(at));
    }
    glm::vec2 Hit(glm::vec2 pointer) {
        dragging = dragging || glm::distance(pointer, press) >= 10.0f;
        return dragging ? rest + map * (pointer - press) : rest;
    }
    glm::vec2 Seen(glm::vec2 pointer) {
        late.push_back(Hit(pointer));
        const glm::vec2 seen = late.front();
        late.pop_front();
        return seen;
    }
};

TEST(AimSteer, LearnsTheDragMapAndBringsTheStreamOntoAMovingTarget) {
    struct Case {
        const char* name;
        glm::mat2 map;
    };
    const float c = std::cos(0.5f);
    const float s = std::sin(0.5f);
    const Case cases[] = {
        {"plain", glm::mat2(1.0f)},
        {"fast", glm::mat2(3.0f)},
        {"slow and uneven", glm::mat2(glm::vec2(0.3f, 0), glm::vec2(0, 1.5f))},
        {"upside down", glm::mat2(glm::vec2(1, 0), glm::vec2(0, -1))},
        {"turned", glm::mat2(glm::vec2(c, s), glm::vec2(-s, c)) * 2.0f},
    };
    for (const Case& test : cases) {
        GunOnScreen gun{test.map, {270, 480}, {}, false, {}};
        AimSteer steer;
        glm::vec2 pointer(270, 300);
        gun.Press(pointer);
        steer.OnPress();
        glm::vec2 seen = gun.Seen(pointer);
        float error = 0.0f;
        for (int frame = 0; frame < 240; ++frame) {
            // The target drifts as the turntable turns the item.
            const glm::vec2 target(330.0f + 0.2f * static_cast<float>(frame), 560.0f);
            pointer = steer.Step(pointer, seen, target);
            seen = gun.Seen(pointer);
            error = glm::distance(seen, target);
        }
        EXPECT_TRUE(steer.calibrated()) << test.name;
        EXPECT_LT(error, 10.0f) << test.name;
        EXPECT_EQ(steer.probes(), 1) << test.name;
    }
}

TEST(AimSteer, HoldsTheStreamOnTargetWhileTheCameraFollowsTheDrag) {
    // The camera eases towards a shift against the drag (5 % of the way a frame), moving
    // everything on screen, the target too; the hit alone would seem to go the wrong way.
    GunOnScreen gun{glm::mat2(0.8f), {270, 480}, {}, false, {}};
    AimSteer steer;
    glm::vec2 pointer(270, 300);
    gun.Press(pointer);
    steer.OnPress();
    glm::vec2 camera(0.0f);
    glm::vec2 seen = gun.Seen(pointer);
    const glm::vec2 target(380, 620);
    float miss = 0.0f;
    for (int frame = 0; frame < 400; ++frame) {
        pointer = steer.Step(pointer, seen + camera, target + camera);
        camera += (-1.5f * (pointer - gun.press) - camera) * 0.05f;
        seen = gun.Seen(pointer);
        miss = glm::distance(seen, target);
    }
    EXPECT_LT(miss, 10.0f);
}

TEST(AimSteer, LearnsAgainWhenTheMapChangesUnderIt) {
    GunOnScreen gun{glm::mat2(1.0f), {270, 480}, {}, false, {}};
    AimSteer steer;
    glm::vec2 pointer(270, 300);
    gun.Press(pointer);
    steer.OnPress();
    glm::vec2 seen = gun.Seen(pointer);
    const glm::vec2 target(350, 600);
    for (int frame = 0; frame < 120; ++frame) {
        pointer = steer.Step(pointer, seen, target);
        seen = gun.Seen(pointer);
    }
    ASSERT_LT(glm::distance(seen, target), 10.0f);
    // The response turns round (another control scheme): the steer notices and learns anew.
    gun.rest = seen;
    gun.press = pointer;
    gun.map = glm::mat2(-1.0f);
    const glm::vec2 next(200, 420);
    for (int frame = 0; frame < 400; ++frame) {
        pointer = steer.Step(pointer, seen, next);
        seen = gun.Seen(pointer);
    }
    EXPECT_GE(steer.probes(), 2);
    EXPECT_LT(glm::distance(seen, next), 10.0f);
}

}  // namespace
