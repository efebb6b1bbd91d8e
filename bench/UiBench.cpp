// Costs of the interface per frame: building the canvases' draw lists, hit-testing the pointer,
// and laying out and meshing text.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Platform/Screen.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/CanvasSystem.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Font.h"
#include "engine/UI/Image.h"
#include "engine/UI/LayoutGroup.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// A shop-like screen: a scrolling grid of `tiles` tiles, each a picture, an icon and a price.
GameObject* BuildShop(int tiles) {
    UiStyle style;
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    ScrollRect* scroll =
        UiFactory::CreateScrollView(canvas->transform(), "Shop", {500, 800}, style);
    // The content takes the grid's preferred height, so it grows with the tile count. At three
    // tiles to a row (3 * 150 + 2 * 10 = 470 of the 500 width), 300 tiles make 100 rows, 100 * 180
    // + 99 * 10 = 18990 high against a view of 800.
    RectTransform* content = scroll->content();
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {150, 180};
    grid->spacing = {10, 10};
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < tiles; ++i) {
        Image* tile = UiFactory::CreatePanel(content, "Tile", {150, 180}, style);
        UiFactory::CreateImage(tile->transform(), "Icon", {90, 90});
        UiFactory::CreateText(tile->transform(), "Price", std::to_string(100 + i) + " coins",
                              {140, 40}, style);
    }
    return canvas;
}

void BM_CanvasDrawLists(benchmark::State& state) {
    // Must exist before BuildShop, which creates its objects without naming a world.
    Testing::TestWorld world;
    Screen::SetSize(1080, 1920);
    BuildShop(static_cast<int>(state.range(0)));
    // Untimed frames, so the new screen's first-time work isn't charged to the loop.
    world.Step(2);
    CanvasSystem& canvases = CanvasSystem::Get();
    for (auto _ : state) {
        // No frame is stepped between iterations and nothing changes, so the number is Render's
        // own cost on a still screen.
        canvases.Render();
        benchmark::DoNotOptimize(canvases.drawnCount());
    }
    state.counters["drawn"] = static_cast<double>(canvases.drawnCount());
    state.counters["culled"] = static_cast<double>(canvases.culledCount());
}
BENCHMARK(BM_CanvasDrawLists)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_PointerRaycast(benchmark::State& state) {
    Testing::TestWorld world;
    BuildShop(static_cast<int>(state.range(0)));
    world.Step(2);
    for (auto _ : state) {
        // The same point is tested every time; DoNotOptimize keeps the compiler from dropping a
        // query whose result nobody reads.
        benchmark::DoNotOptimize(EventSystem::RaycastTop({270, 600}));
    }
}
BENCHMARK(BM_PointerRaycast)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

// A paragraph re-meshed every iteration (its glyphs are cached after the first).
void BM_TextRebuild(benchmark::State& state) {
    Testing::TestWorld world;
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    Text* text = UiFactory::CreateText(canvas->transform(), "Body", "", {480, 600}, UiStyle{});
    const std::string a =
        "Wash the dirty treasure until it shines, then put it on a shelf in your collection. "
        "Every clean item pays coins; three stars pay the most. Spin the lucky wheel daily!";
    // One trailing space makes the two strings differ while the visible glyphs stay the same, so
    // each SetText brings a change and not a repeat of the current text.
    const std::string b = a + " ";
    bool flip = false;
    for (auto _ : state) {
        // The passes set b, a, b and so on; the label starts empty, so the first one is a change
        // too.
        text->SetText(flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(text->GetMesh(2.0f).vertices.data());
    }
    // Counts the characters of a, spaces included, for every pass, leaving out b's extra space;
    // kIsRate divides the total by the elapsed time.
    state.counters["glyphs/s"] =
        benchmark::Counter(static_cast<double>(a.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextRebuild)->Unit(benchmark::kMicrosecond);

// The language list (every language's name in its own script) and a line of Japanese and of
// Arabic, at two sizes, meshed again each iteration; the counters give the glyph atlas they
// leave (run this benchmark alone: the atlas is shared by the process).
void BM_TextsInEveryScript(benchmark::State& state) {
    Testing::TestWorld world;
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    const char* const lines[] = {
        "English",
        "Français",
        "Deutsch",
        "Español",
        "Português",
        "Italiano",
        "Русский",
        "日本語",
        "한국어",
        "中文",
        "Tiếng Việt",
        "Türkçe",
        "Bahasa Indonesia",
        "ไทย",
        "العربية",
        "हिन्दी",
        "汚れた宝物をピカピカになるまで洗おう！",
        "اغسل الكنز المتسخ حتى يلمع!",
    };
    std::vector<Text*> texts;
    for (const int size : {36, 60}) {
        for (const char* line : lines) {
            Text* text =
                UiFactory::CreateText(canvas->transform(), "Label", line, {520, 90}, UiStyle{});
            text->SetFontSize(size);
            texts.push_back(text);
        }
    }
    bool flip = false;
    for (auto _ : state) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i]->SetText(std::string(lines[i % std::size(lines)]) + (flip ? " " : ""));
            benchmark::DoNotOptimize(texts[i]->GetMesh(2.0f).vertices.data());
        }
        flip = !flip;
    }
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    atlas.texture();
    state.counters["atlasKiB"] = static_cast<double>(atlas.bytes()) / 1024.0;
    state.counters["atlasHeight"] = atlas.height();
}
BENCHMARK(BM_TextsInEveryScript)->Unit(benchmark::kMicrosecond);

// The texts of a settings-like screen laid out anew (a language change): a best-fit title, labels,
// buttons, a wrapped paragraph and the version line, each set and meshed once per iteration.
void BM_ScreenTextsLayout(benchmark::State& state) {
    Testing::TestWorld world;
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    struct Sample {
        const char* text;
        glm::vec2 size;
        bool bestFit;
    };
    const Sample samples[] = {
        {"Settings", {400, 80}, true},
        {"Sound", {200, 50}, false},
        {"Music", {200, 50}, false},
        {"Vibration", {200, 50}, false},
        {"Language", {200, 50}, false},
        {"English", {260, 50}, false},
        {"Replay", {180, 60}, true},
        {"Home", {180, 60}, true},
        {"Privacy policy", {300, 40}, false},
        {"We use your data to show you ads that fit you and to improve the game. You can change "
         "your choice at any time in the settings.",
         {460, 200},
         false},
        {"V 0.1.0 (12)", {300, 30}, false},
        {"Close", {160, 60}, true},
    };
    std::vector<Text*> texts;
    for (const Sample& sample : samples) {
        Text* text =
            UiFactory::CreateText(canvas->transform(), "Label", "", sample.size, UiStyle{});
        text->SetResizeTextForBestFit(sample.bestFit);
        texts.push_back(text);
    }
    bool flip = false;
    for (auto _ : state) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i]->SetText(std::string(samples[i].text) + (flip ? " " : ""));
            benchmark::DoNotOptimize(texts[i]->GetMesh(2.0f).vertices.data());
        }
        flip = !flip;
    }
}
BENCHMARK(BM_ScreenTextsLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Whole frames of a screen of `buttons` buttons (their pressed/disabled looks update each frame).
void BM_FrameWithButtons(benchmark::State& state) {
    Testing::TestWorld world;
    UiStyle style;
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    GameObject* panel =
        UiFactory::CreatePanel(canvas->transform(), "Panel", {520, 900}, style)->gameObject();
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 60};
    for (int i = 0; i < state.range(0); ++i) {
        UiFactory::CreateButton(panel->transform(), "Button", "Go", {100, 60}, style);
    }
    world.Step(2);
    for (auto _ : state) {
        // The whole world steps here, so the time includes work that doesn't depend on the
        // buttons; compare the runs with 10 and 100 to see what each button adds.
        world.Step();
    }
}
BENCHMARK(BM_FrameWithButtons)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
