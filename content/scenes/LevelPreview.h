#pragma once

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace Engine {
class Mesh;
class Transform;
}  // namespace Engine

namespace Content {

// How far washing has got in the level preview.
enum class PreviewStage {
    Start,    // as the level starts: dirty (foam levels: the foam gun out)
    Washing,  // part washed, the gun spraying at the edge of the clean part (foam levels: the
              // water pass, foam over the rest)
    Done,     // washed and finished
    // Rock levels (others show the start): the rock shattered in front of the hammer, as the
    // hammer phase begins; and ten strikes later, the item showing through the last pieces
    // with the hammer live (it strikes what its rays meet).
    Smash,
    Smashed,
    // The item washed and finished, under the rare-relic popup (shown for any level).
    Relic,
};

// Reads "start", "washing", "done", "smash", "smashed" or "relic"; nullopt for anything else.
std::optional<PreviewStage> ParsePreviewStage(std::string_view text);

// Registers "level-preview": the level set with level N's washable item on its turntable and
// the gun, for looking at levels and taking screenshots. N comes from SHINEBOX_PREVIEW_LEVEL
// (0 when unset; out-of-range or unreadable values fall back to 0 with a warning), the stage
// from SHINEBOX_PREVIEW_STAGE (default "start").
void RegisterLevelPreviewScene();

// Paints a washed patch: every vertex on the side of the plane through `center` facing away from
// `dirtyDirection` (item space) turns green, with a soft edge `edgeWidth` wide. For previews.
void PaintWashedPart(Engine::Mesh& mesh, glm::vec3 center, glm::vec3 dirtyDirection,
                     float edgeWidth);

}  // namespace Content
