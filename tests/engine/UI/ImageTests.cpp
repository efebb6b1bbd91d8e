/*
 * Checks the meshes an Image generates for sliced, filled and aspect-preserving drawing, along
 * with its native size. Each test sets properties on one shared 100x60 image, asks GetMesh for the
 * geometry at scale 1 and compares vertices and covered area. Positions are relative to the centre
 * of the rectangle, so they run from -50 to 50 and from -30 to 30. The signed area helper also
 * checks the winding of each triangle as it adds them up.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

// A 64x32 sprite region in the middle of a 128x64 texture.
SpriteRef MakeSprite(glm::vec4 border = glm::vec4(0)) {
    auto texture = std::make_shared<Texture>(128, 64, std::vector<std::uint8_t>(128 * 64 * 4, 255));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->uv = {0.25f, 0.25f, 0.75f, 0.75f};
    sprite->size = {64, 32};
    // The order is left, bottom, right, top, as the column and row lines in the slicing test show.
    sprite->border = border;
    return sprite;
}

// Twice the area of a mesh's triangles, signed: positive for counter-clockwise.
float SignedArea2(const UiMesh& mesh) {
    float sum = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        // The cross product of two edges is twice the triangle's area and turns negative when the
        // corners run clockwise. The small tolerance admits triangles squashed to no area.
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GE(cross, -1e-3f) << "triangle " << i / 3 << " is clockwise";
        sum += cross;
    }
    return sum;
}

class ImageTest : public UiTest {
protected:
    // Initialised after the base fixture is constructed, so the canvas already exists at this
    // point.
    Image* image = Box("Image", canvas, {0, 0}, {100, 60});
};

TEST_F(ImageTest, SlicedKeepsCornersAndStretchesTheRest) {
    image->SetSprite(MakeSprite({10, 6, 20, 8}));
    image->SetType(ImageType::Sliced);
    const UiMesh& mesh = image->GetMesh(1.0f);
    // Four column lines by four row lines give 16 shared vertices, and the nine cells between them
    // take six indices each, 54 in all.
    ASSERT_EQ(mesh.vertices.size(), 16u);
    EXPECT_EQ(mesh.indices.size(), 54u);
    // Column and row lines: the rect's edges and the borders in from them.
    const float xs[] = {-50, -40, 30, 50};
    const float ys[] = {-30, -24, 22, 30};
    // Texture lines: borders as fractions of the 64x32 region (half the texture each way).
    const float us[] = {0.25f, 0.25f + 0.5f * 10 / 64, 0.75f - 0.5f * 20 / 64, 0.75f};
    // The region covers half the texture, so a left border of 10 out of 64 texels moves u by 0.5 *
    // 10 / 64 = 0.078, from 0.25 to 0.328.
    const float vs[] = {0.25f, 0.25f + 0.5f * 6 / 32, 0.75f - 0.5f * 8 / 32, 0.75f};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const UiVertex& v = mesh.vertices[row * 4 + col];
            EXPECT_FLOAT_EQ(v.position.x, xs[col]);
            EXPECT_FLOAT_EQ(v.position.y, ys[row]);
            EXPECT_FLOAT_EQ(v.uv.x, us[col]);
            EXPECT_FLOAT_EQ(v.uv.y, vs[row]);
        }
    }
    EXPECT_FLOAT_EQ(SignedArea2(mesh), 2 * 100 * 60);

    image->SetFillCenter(false);
    const UiMesh& frame = image->GetMesh(1.0f);
    // Leaving out the middle cell takes away its six indices. That cell runs from -40 to 30 and
    // from -24 to 22, the 70x46 hole in the area below.
    EXPECT_EQ(frame.indices.size(), 48u);
    EXPECT_FLOAT_EQ(SignedArea2(frame), 2 * (100 * 60 - 70 * 46));

    // Smaller than its borders: they shrink in proportion and the middle column vanishes.
    RT(image->gameObject())->SetSizeDelta({15, 60});
    const UiMesh& narrow = image->GetMesh(1.0f);
    // The borders want 10 + 20 = 30 units but have 15, so both are halved to 5 and 10. The left
    // line is at -7.5 + 5 and the right one at 7.5 - 10, both -2.5.
    EXPECT_FLOAT_EQ(narrow.vertices[1].position.x, -7.5f + 5);
    EXPECT_FLOAT_EQ(narrow.vertices[2].position.x, -7.5f + 5);
}

TEST_F(ImageTest, SlicedWithoutABorderIsOneQuad) {
    image->SetSprite(MakeSprite());
    image->SetType(ImageType::Sliced);
    // With zero borders the slice lines would fall on the outer edges, so a single quad covers the
    // same area.
    EXPECT_EQ(image->GetMesh(1.0f).vertices.size(), 4u);
}

struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    std::size_t vertices;
    float area;  // fraction of the rect covered
};

TEST_F(ImageTest, FilledCoversTheFilledFraction) {
    const FillCase cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, FillOrigin::Left, true, 0.25f, 4,
         0.25f},
        {"vertical from the top", FillMethod::Vertical, FillOrigin::Top, true, 0.6f, 4, 0.6f},
        {"radial eighth", FillMethod::Radial360, FillOrigin::Bottom, true, 0.125f, 3, 0.125f},
        {"radial half from the bottom", FillMethod::Radial360, FillOrigin::Bottom, true, 0.5f, 5,
         0.5f},
        {"radial three quarters counter-clockwise", FillMethod::Radial360, FillOrigin::Right, false,
         0.75f, 6, 0.75f},
        {"radial full", FillMethod::Radial360, FillOrigin::Top, true, 1.0f, 4, 1.0f},
        {"empty", FillMethod::Radial360, FillOrigin::Top, true, 0.0f, 0, 0.0f},
    };
    image->SetType(ImageType::Filled);
    // A partial radial fill has the centre, the start point, the corners it passes and the end
    // point. Half from the bottom clockwise is centre, bottom middle, two left corners and top
    // middle, so 5. An eighth ends exactly on a corner, even though the rectangle is not square:
    // 50 * 30 / 2 = 750 is an eighth of 6000.
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const UiMesh& mesh = image->GetMesh(1.0f);
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_NEAR(SignedArea2(mesh) / 2, c.area * 100 * 60, 1e-2f);
    }
}

TEST_F(ImageTest, RadialFillSweepsFromItsOrigin) {
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(FillOrigin::Bottom);
    image->SetFillClockwise(true);
    image->SetFillAmount(0.25f);
    // A clockwise quarter from the bottom fills the bottom-left quadrant.
    for (const UiVertex& v : image->GetMesh(1.0f).vertices) {
        EXPECT_LE(v.position.x, 1e-4f);
        EXPECT_LE(v.position.y, 1e-4f);
    }
    // Reversing the direction mirrors the quarter into the bottom-right quadrant, with the same
    // starting edge.
    image->SetFillClockwise(false);
    for (const UiVertex& v : image->GetMesh(1.0f).vertices) {
        EXPECT_GE(v.position.x, -1e-4f);
        EXPECT_LE(v.position.y, 1e-4f);
    }
}

TEST_F(ImageTest, PreserveAspectAndNativeSize) {
    image->SetSprite(MakeSprite());  // 2:1
    image->SetPreserveAspect(true);
    const UiMesh& mesh = image->GetMesh(1.0f);
    // 100x60 rect → 100x50 centred.
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.y, -25);
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.y, 25);
    // The texture coordinates still begin at the sprite's edge: the quad shrinks to fit and the
    // picture is not cropped.
    EXPECT_FLOAT_EQ(mesh.vertices[0].uv.x, 0.25f);

    // Starts from stretched anchors, where the size also depends on the parent. SetNativeSize has
    // to bring the anchors together so that the size it sets is the final one.
    RT(image->gameObject())->Stretch();
    image->SetPixelsPerUnitMultiplier(2);
    image->SetNativeSize();
    EXPECT_EQ(RT(image->gameObject())->anchorMin(), RT(image->gameObject())->anchorMax());
    // The 64x32 sprite at a multiplier of 2 gives 32x16.
    EXPECT_EQ(RT(image->gameObject())->rect().size(), glm::vec2(32, 16));
}

}  // namespace
