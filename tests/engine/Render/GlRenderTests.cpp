#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Screen.h"
#include "engine/Platform/Window.h"
#include "engine/Render/Camera.h"
#include "engine/Render/GlRenderBackend.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Render/UiDrawList.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

struct Rgb {
    int r, g, b;
    // Brightness with green weighted most, in whole numbers: pure blue gives 255 / 10 = 25.
    int Luma() const { return (r * 3 + g * 6 + b) / 10; }
};

// Renders real frames offscreen (Mesa's software GL is enough); skipped where no GL ES 3.0
// context can be made.
class GlRenderTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        WindowOptions options;
        options.width = kSize;
        options.height = kSize;
        options.offscreen = true;
        std::string error;
        window = Window::Open(options, error);
        std::unique_ptr<RenderBackend> backend;
        // The backend needs the window's context, so it is not tried without one. Either failure
        // leaves backend null and its reason in error, and skipping here keeps the test body from
        // running with a null renderer.
        if (window) {
            backend = CreateGlRenderBackend(error);
        }
        if (!backend) {
            GTEST_SKIP() << "no OpenGL ES 3.0 context for offscreen rendering: " << error;
        }
        // The world takes ownership; the member is only a pointer for reading pixels back.
        renderer = test.world().AddSystem(std::make_unique<Renderer>(std::move(backend)));
    }

    Camera* AddCamera(glm::vec4 clear) {
        GameObject* object = GameObject::Create("Camera");
        // Five units back on z with the default rotation, so the camera faces quads placed at the
        // origin from a distance of 5.
        object->transform()->SetPosition({0, 0, -5});
        Camera* camera = object->AddComponent<Camera>();
        camera->backgroundColor = clear;
        return camera;
    }

    MeshRenderer* AddQuad(std::shared_ptr<Material> material, std::shared_ptr<Mesh> mesh,
                          int layer = 0) {
        GameObject* object = GameObject::Create("Quad");
        object->SetLayer(layer);
        object->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        auto* r = object->AddComponent<MeshRenderer>();
        r->SetMaterial(std::move(material));
        return r;
    }

    // Steps one frame and returns the pixel at (x, y), origin bottom-left.
    Rgb Pixel(int x, int y) {
        int width = 0, height = 0;
        // Reads what has already been drawn, so test.Step() has to run after a change to the scene
        // and before this.
        EXPECT_TRUE(renderer->ReadScreenPixels(pixels, width, height));
        EXPECT_EQ(width, kSize);
        // Four bytes per pixel, with row 0 at the bottom: pixel (32, 32) starts at (32 * 64 + 32)
        // * 4 = 8320. The alpha byte is left out of the result.
        const std::size_t at = (static_cast<std::size_t>(y) * kSize + x) * 4;
        return Rgb{pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    // Declared first so the world (and the renderer's device objects) goes before the context.
    std::unique_ptr<Window> window;
    Testing::TestWorld test;
    Renderer* renderer = nullptr;
    std::vector<std::uint8_t> pixels;
};

::testing::AssertionResult Is(const Rgb& c, int r, int g, int b, int tolerance = 3) {
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
        std::abs(c.b - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << c.r << ", " << c.g << ", " << c.b
                                         << "), want (" << r << ", " << g << ", " << b << ")";
}

TEST_F(GlRenderTest, RedQuadOnBlueClear) {
    AddCamera({0, 0, 1, 1});
    AddQuad(std::make_shared<Material>(MaterialKind::Unlit, glm::vec4(1, 0, 0, 1)),
            Primitives::Quad({2, 2}));
    test.Step();
    EXPECT_TRUE(Is(Pixel(32, 32), 255, 0, 0));
    EXPECT_TRUE(Is(Pixel(1, 1), 0, 0, 255));
    EXPECT_TRUE(Is(Pixel(62, 62), 0, 0, 255));
    // The quad spans 2 of the 5.77 world units the view is high at its distance.
    EXPECT_TRUE(Is(Pixel(32, 32 + 9), 255, 0, 0));
    EXPECT_TRUE(Is(Pixel(32, 32 + 14), 0, 0, 255));
}

TEST_F(GlRenderTest, AMeshAndTextureDrawTheSameOnceTheirCpuCopyIsFreed) {
    AddCamera({0, 0, 1, 1});
    renderer->freeCpuCopies = true;
    auto mesh = Primitives::Quad({2, 2});
    mesh->SetReadable(false);
    std::vector<std::uint8_t> green(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = green[i + 3] = 255;
    }
    auto texture = std::make_shared<Texture>(4, 4, std::move(green));
    texture->SetReadable(false);
    auto material = std::make_shared<Material>(MaterialKind::Unlit, glm::vec4(1));
    material->texture = texture;
    AddQuad(material, mesh);
    test.Step();
    EXPECT_TRUE(Is(Pixel(32, 32), 0, 255, 0));
    ASSERT_TRUE(mesh->cpuCopyReleased());
    ASSERT_TRUE(texture->pixelsReleased());
    test.Step();
    EXPECT_TRUE(Is(Pixel(32, 32), 0, 255, 0));
    EXPECT_TRUE(Is(Pixel(1, 1), 0, 0, 255));
    EXPECT_EQ(renderer->backend().lastFrameStats().triangles, 2);
}

TEST_F(GlRenderTest, FrameStatsCountTheDrawsTrianglesBindsAndProgramSwitches) {
    AddCamera({0, 0, 1, 1});
    auto lit = std::make_shared<Material>(MaterialKind::Lit, glm::vec4(1, 0, 0, 1));
    auto unlit = std::make_shared<Material>(MaterialKind::Unlit, glm::vec4(0, 1, 0, 1));
    for (int i = 0; i < 3; ++i) {
        AddQuad(lit, Primitives::Box({0.3f, 0.3f, 0.3f}))
            ->transform()
            ->SetPosition({-1.0f + static_cast<float>(i), 0.5f, 0.0f});
    }
    AddQuad(unlit, Primitives::Quad({0.5f, 0.5f}))->transform()->SetPosition({0, -1, 0});
    test.Step();
    const RenderStats& stats = renderer->backend().lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 4);
    EXPECT_EQ(stats.triangles, 3 * 12 + 2);
    EXPECT_EQ(stats.textureBinds, 4);    // one texture unit per draw (white when untextured)
    EXPECT_GE(stats.shaderSwitches, 2);  // the lit and the unlit program
    EXPECT_LE(stats.shaderSwitches, 3);
    // The next frame counts afresh.
    test.Step();
    EXPECT_EQ(renderer->backend().lastFrameStats().drawCalls, 4);
}

TEST_F(GlRenderTest, BatchedObjectsLookAsTheyDoDrawnOneByOne) {
    AddCamera({0.2f, 0.3f, 0.4f, 1});
    auto lit = std::make_shared<Material>(MaterialKind::Lit, glm::vec4(0.8f, 0.5f, 0.3f, 1));
    lit->gloss = 0.6f;
    std::vector<MeshRenderer*> chips;
    for (int i = 0; i < 5; ++i) {
        const float f = static_cast<float>(i);
        MeshRenderer* chip = AddQuad(lit, Primitives::Sphere(0.4f, 10, 6));
        chip->transform()->SetPosition({-1.6f + 0.8f * f, 0.3f * f - 0.6f, 0.2f * f});
        chip->transform()->SetLocalEulerAngles({20.0f * f, 35.0f * f, 10.0f});
        chip->transform()->SetLocalScale({1.0f + 0.2f * f, 1.0f, 0.7f});
        chips.push_back(chip);
    }
    test.Step();
    ASSERT_EQ(renderer->backend().lastFrameStats().drawCalls, 5);
    std::vector<std::uint8_t> alone;
    int width = 0, height = 0;
    ASSERT_TRUE(renderer->ReadScreenPixels(alone, width, height));

    for (MeshRenderer* chip : chips) {
        chip->SetBatched(true);
    }
    test.Step();
    EXPECT_EQ(renderer->backend().lastFrameStats().drawCalls, 1);
    EXPECT_EQ(renderer->backend().lastFrameStats().triangles,
              static_cast<long>(5 * chips[0]->mesh()->triangleCount()));
    std::vector<std::uint8_t> together;
    ASSERT_TRUE(renderer->ReadScreenPixels(together, width, height));
    int differing = 0;
    int largest = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        const int d = std::abs(alone[i] - together[i]);
        differing += d > 0;
        largest = std::max(largest, d);
    }
    // The same pixels, but for rounding of a few edge pixels at most.
    EXPECT_LE(largest, 2);
    EXPECT_LE(differing, 8);
}

TEST_F(GlRenderTest, WashableShowsGrimeWhereTheVertexColourIsRedUntilPaintedGreen) {
    AddCamera({1, 1, 1, 1});
    auto mesh = Primitives::Plane({2.4f, 2.4f}, 16);
    // Face the camera: the plane's +Y normal turned to -Z.
    auto colors = std::vector<glm::vec4>(mesh->vertexCount());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Splits the mesh at x = 0 into a red left half and a green right half. The later turn is
        // about the x axis, so left stays left on the screen.
        colors[i] = mesh->vertices()[i].x < 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1);
    }
    mesh->SetColors(colors);
    auto material =
        std::make_shared<Material>(MaterialKind::Washable, glm::vec4(0.9f, 0.9f, 0.95f, 1));
    MeshRenderer* plane = AddQuad(material, mesh);
    // Without this turn the plane would be seen edge-on and cover no usable area.
    plane->transform()->SetEulerAngles({-90, 0, 0});
    test.Step();
    // The plane is about 27 pixels wide here (2.4 units at 11 each) and reaches from roughly 19 to
    // 45, so columns 20 and 44 lie near its outer edges, far from the blend at the middle.
    const Rgb dirty = Pixel(20, 32);
    const Rgb clean = Pixel(44, 32);
    EXPECT_LT(dirty.Luma() + 60, clean.Luma()) << "grime darkens the dirty half";
    EXPECT_GT(dirty.r, dirty.b + 15) << "grime is brown, not grey or red";
    EXPECT_LT(dirty.r, 200) << "grime is not the vertex colour's red";
    EXPECT_LT(std::abs(clean.r - clean.b), 30) << "the clean half shows the base colour";

    // The cleaner paints the left half green: only that range goes up, and the grime is gone.
    auto& painted = mesh->MutableColors();
    // Starts as an empty range, with first past the end, and grows to hold the lowest and highest
    // changed index. The left half is sure to have a vertex to change, so first does end up at or
    // below last.
    std::size_t first = painted.size(), last = 0;
    for (std::size_t i = 0; i < painted.size(); ++i) {
        if (painted[i].g < 0.5f) {
            painted[i] = glm::vec4(0, 1, 0, 1);
            first = std::min(first, i);
            last = i;
        }
    }
    // The second argument is a count, so both ends are included by the + 1. Unchanged vertices
    // between them may be covered too, which does no harm to the picture.
    mesh->MarkColorsChanged(first, last - first + 1);
    test.Step();
    const Rgb washed = Pixel(20, 32);
    // Compared with the clean half from the earlier frame. If the new colours had not reached the
    // GPU, this pixel would still be at least 60 darker.
    EXPECT_NEAR(washed.Luma(), clean.Luma(), 12);
}

// Textured dirt must read without hue: in a greyscale copy of the frame, a brown item half dirty
// shows its dirt as grain (a wide spread of brightness) against an even, glossy clean half.
TEST_F(GlRenderTest, TexturedDirtDiffersFromCleanInGreyscale) {
    AddCamera({1, 1, 1, 1});
    auto mesh = Primitives::Plane({2.4f, 2.4f}, 16);
    auto colors = std::vector<glm::vec4>(mesh->vertexCount());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] = mesh->vertices()[i].x < 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1);
    }
    mesh->SetColors(colors);
    // A wooden brown close to the mud's own colour: by hue alone, dirt hardly shows on it.
    auto material =
        std::make_shared<Material>(MaterialKind::Washable, glm::vec4(0.36f, 0.26f, 0.16f, 1));
    // Features as large on this small frame as on an item filling the game's screen.
    material->grimeScale = 0.5f;
    MeshRenderer* plane = AddQuad(material, mesh);
    plane->transform()->SetEulerAngles({-90, 0, 0});

    struct Spread {
        double mean = 0.0;
        double deviation = 0.0;
    };
    // The greyscale (luma) mean and standard deviation over a block of the frame.
    auto spreadOf = [&](int x0, int x1) {
        int width = 0, height = 0;
        EXPECT_TRUE(renderer->ReadScreenPixels(pixels, width, height));
        double sum = 0.0, squares = 0.0;
        int count = 0;
        for (int y = 21; y < 43; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * kSize + x) * 4;
                const double luma = Rgb{pixels[at], pixels[at + 1], pixels[at + 2]}.Luma();
                sum += luma;
                squares += luma * luma;
                ++count;
            }
        }
        const double mean = sum / count;
        return Spread{mean, std::sqrt(std::max(0.0, squares / count - mean * mean))};
    };
    test.Step();
    const Spread plainDirty = spreadOf(20, 31);
    material->grimeGrain = 1.0f;
    test.Step();
    const Spread dirty = spreadOf(20, 31);
    const Spread clean = spreadOf(33, 44);
    EXPECT_GT(dirty.deviation, 2.0 * plainDirty.deviation) << "the grain adds texture";
    EXPECT_GT(dirty.deviation, clean.deviation + 15.0) << "dirt is grainy, clean is even";
}

TEST_F(GlRenderTest, AnAlpha8TextureIsWhiteWithItsCoverageAsAlpha) {
    AddCamera({0, 0, 1, 1});
    // Two texels of coverage, full on the left and a quarter on the right, over the whole screen.
    auto mask = std::make_shared<Texture>();
    mask->SetPixels(2, 1, {255, 64}, TextureFormat::Alpha8);
    mask->filter = TextureFilter::Point;
    UiDrawList list;
    const glm::vec4 red(1, 0, 0, 1);
    list.vertices = {{{0, 0}, {0, 0}, red},
                     {{kSize, 0}, {1, 0}, red},
                     {{kSize, kSize}, {1, 1}, red},
                     {{0, kSize}, {0, 1}, red}};
    list.indices = {0, 2, 1, 0, 3, 2};
    list.commands.push_back(UiDrawCommand{mask.get(), 0, 6});
    for (const bool alphaMask : {false, true}) {  // an image, and a text's coverage mask
        SCOPED_TRACE(alphaMask ? "as a mask" : "as a picture");
        list.commands[0].alphaMask = alphaMask;
        UiDrawQueue::Submit(&list);
        test.Step();
        EXPECT_TRUE(Is(Pixel(16, 32), 255, 0, 0));
        EXPECT_TRUE(Is(Pixel(48, 32), 64, 0, 191));
    }
    // The same texture with colours again samples them as they are (red times magenta at half
    // alpha over the blue).
    mask->SetPixels(1, 1, {255, 0, 255, 128});
    list.commands[0].alphaMask = false;
    UiDrawQueue::Submit(&list);
    test.Step();
    EXPECT_TRUE(Is(Pixel(48, 32), 128, 0, 127));
}

TEST_F(GlRenderTest, CameraRendersIntoATextureTheInterfaceShows) {
    // The main camera skips layer 8, where the green quad lives, so green on the screen can only
    // have come through the texture.
    AddCamera({0, 0, 1, 1})->cullingMask = ~(1u << 8);
    GameObject* previewObject = GameObject::Create("Preview Camera");
    previewObject->transform()->SetPosition({0, 0, -5});
    Camera* preview = previewObject->AddComponent<Camera>();
    preview->cullingMask = 1u << 8;
    preview->backgroundColor = glm::vec4(0, 0, 0, 0);
    preview->targetTexture = Texture::CreateRenderTarget(32, 32);
    preview->orthographic = true;
    // The view is 4 units high on 32 pixels, so the 2 unit quad fills the middle half of the
    // texture. Stretched over the 64 pixel screen it covers 16 to 48.
    preview->orthographicSize = 2.0f;
    AddQuad(std::make_shared<Material>(MaterialKind::Unlit, glm::vec4(0, 1, 0, 1)),
            Primitives::Quad({2, 2}), 8);  // seen only by the preview camera

    // The whole screen shows the texture; its clear part stays see-through.
    UiDrawList list;
    const glm::vec4 white(1.0f);
    list.vertices = {{{0, 0}, {0, 0}, white},
                     {{kSize, 0}, {1, 0}, white},
                     {{kSize, kSize}, {1, 1}, white},
                     {{0, kSize}, {0, 1}, white}};
    // Two triangles share the diagonal from corner 0 to corner 2 and are wound the same way.
    list.indices = {0, 2, 1, 0, 3, 2};
    list.commands.push_back(UiDrawCommand{preview->targetTexture.get(), 0, 6});
    UiDrawQueue::Submit(&list);
    test.Step();
    EXPECT_TRUE(Is(Pixel(32, 32), 0, 255, 0));
    EXPECT_TRUE(Is(Pixel(2, 2), 0, 0, 255));

    // Clipped to the left half, and faded to half alpha over the blue.
    list.commands[0].clip = true;
    // Keeps the left 32 columns. The samples at 28 and 36 both lie within the green area of 16 to
    // 48, so blue at 36 comes from clipping and not from the quad's edge.
    list.commands[0].clipRect = glm::vec4(0, 0, kSize / 2, kSize);
    for (UiVertex& v : list.vertices) {
        v.color.a = 0.5f;
    }
    UiDrawQueue::Submit(&list);
    test.Step();
    // Half of green 255 over half of blue 255 gives about 128 of each.
    EXPECT_TRUE(Is(Pixel(28, 32), 0, 128, 128, 4));
    EXPECT_TRUE(Is(Pixel(36, 32), 0, 0, 255));
}

}  // namespace
