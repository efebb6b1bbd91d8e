/*
 * Turns a sprite, or a plain colour when there is none, into a quad, a nine-part grid or a
 * triangle fan. Property setters store their value and mark the mesh dirty, and OnPopulateMesh
 * later picks the builder for the current type. Positions and texture coordinates are cut side by
 * side, so a partial shape shows the matching part of the sprite. The sprite's size also serves as
 * the preferred size for layout.
 */
#include "engine/UI/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/UI/RectTransform.h"

namespace Engine::UI {

void Image::SetSprite(SpriteRef sprite) {
    if (sprite_ != sprite) {
        sprite_ = std::move(sprite);
        SetVerticesDirty();
    }
}

void Image::SetType(ImageType type) {
    type_ = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(FillOrigin origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamping comes before the comparison, so setting 1.3 on a full image counts as no change and
    // costs no rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (fillAmount_ != amount) {
        fillAmount_ = amount;
        SetVerticesDirty();
    }
}

void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool fill) {
    fillCenter_ = fill;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    // Sizes and borders are divided by this value, so zero and negative multipliers become 1.
    pixelsPerUnit_ = multiplier > 0.0f ? multiplier : 1.0f;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) {
        return;
    }
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite_->size / pixelsPerUnit_);
}

const Texture* Image::mainTexture() const {
    return sprite_ ? sprite_->texture.get() : nullptr;
}

float Image::preferredWidth() const {
    return sprite_ ? sprite_->size.x / pixelsPerUnit_ : 0.0f;
}

float Image::preferredHeight() const {
    return sprite_ ? sprite_->size.y / pixelsPerUnit_ : 0.0f;
}

// Shrinks one side of the rect to the sprite's aspect and leaves the pivot point where it was. A
// square sprite in a 200 by 100 rect gets width 100; with pivot.x at 0.5 the left edge moves in by
// 50, with 0 it stays. Empty sprites and rects return early, before their sizes are used as
// divisors.
Rect Image::DrawRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect_ || !sprite_ || sprite_->size.x <= 0 || sprite_->size.y <= 0 ||
        r.width <= 0 || r.height <= 0) {
        return r;
    }
    const glm::vec2 pivot = rectTransform()->pivot();
    const float spriteAspect = sprite_->size.x / sprite_->size.y;
    const float rectAspect = r.width / r.height;
    if (rectAspect > spriteAspect) {
        const float width = r.height * spriteAspect;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    } else {
        const float height = r.width / spriteAspect;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    }
    return r;
}

void Image::OnPopulateMesh(UiMesh& mesh, float /*scaleFactor*/) {
    if (!rectTransform()) {
        return;
    }
    const glm::vec4 uv = sprite_ ? sprite_->uv : glm::vec4(0, 0, 1, 1);
    switch (type_) {
        case ImageType::Sliced:
            if (sprite_ && sprite_->HasBorder()) {
                AddSliced(mesh, rectTransform()->rect());
            } else {
                AddSimple(mesh, rectTransform()->rect(), uv);
            }
            break;
        case ImageType::Filled:
            AddFilled(mesh, DrawRect());
            break;
        case ImageType::Simple:
            AddSimple(mesh, DrawRect(), uv);
            break;
    }
}

void Image::AddSimple(UiMesh& mesh, const Rect& r, const glm::vec4& uv) const {
    mesh.AddQuad(r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w}, color());
}

void Image::AddSliced(UiMesh& mesh, const Rect& r) const {
    const Sprite& s = *sprite_;
    // Border in canvas units: left, bottom, right, top; shrunk together when the rect is
    // smaller than the two borders of an axis.
    glm::vec4 border = s.border / pixelsPerUnit_;
    // Borders of 10 and 10 in a width of 16 are scaled by 0.8 to 8 each, so the inner edges meet
    // instead of crossing.
    const float scaleX = border.x + border.z > r.width ? r.width / (border.x + border.z) : 1.0f;
    const float scaleY = border.y + border.w > r.height ? r.height / (border.y + border.w) : 1.0f;
    border *= glm::vec4(scaleX, scaleY, scaleX, scaleY);

    const std::array<float, 4> xs{r.x, r.x + border.x, r.xMax() - border.z, r.xMax()};
    const std::array<float, 4> ys{r.y, r.y + border.y, r.yMax() - border.w, r.yMax()};
    const glm::vec2 uvSize(s.uv.z - s.uv.x, s.uv.w - s.uv.y);
    const glm::vec2 size = glm::max(s.size, glm::vec2(1e-6f));
    // Texture cuts use the unscaled border as a share of the sprite size: 8 pixels of 32 cut at a
    // quarter of the region, even when the drawn border was shrunk.
    const std::array<float, 4> us{s.uv.x, s.uv.x + uvSize.x * s.border.x / size.x,
                                  s.uv.z - uvSize.x * s.border.z / size.x, s.uv.z};
    const std::array<float, 4> vs{s.uv.y, s.uv.y + uvSize.y * s.border.y / size.y,
                                  s.uv.w - uvSize.y * s.border.w / size.y, s.uv.w};

    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            mesh.AddVertex({xs[col], ys[row]}, {us[col], vs[row]}, color());
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (!fillCenter_ && row == 1 && col == 1) {
                continue;
            }
            // Vertices lie four to a row, so the cell above is 4 further on: the centre cell uses
            // 5, 6, 10 and 9. Adding `first` keeps the indices right when the mesh already holds
            // vertices.
            const std::uint32_t bl = first + static_cast<std::uint32_t>(row * 4 + col);
            mesh.AddTriangle(bl, bl + 1, bl + 5);
            mesh.AddTriangle(bl + 5, bl + 4, bl);
        }
    }
}

void Image::AddFilled(UiMesh& mesh, const Rect& r) const {
    if (fillAmount_ <= 0.0f) {
        return;
    }
    glm::vec4 uv = sprite_ ? sprite_->uv : glm::vec4(0, 0, 1, 1);
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        // An origin that doesn't belong to the axis counts as the near side, so Horizontal with
        // Bottom fills from the left.
        const bool fromFar = fillOrigin_ == (axis == 0 ? FillOrigin::Right : FillOrigin::Top);
        glm::vec2 lo = r.min(), hi = r.max();
        glm::vec2 uvLo(uv.x, uv.y), uvHi(uv.z, uv.w);
        if (fromFar) {
            lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * fillAmount_;
            uvLo[axis] = uvHi[axis] - (uvHi[axis] - uvLo[axis]) * fillAmount_;
        } else {
            // Rect and texture range are cut by the same share, so the sprite is revealed rather
            // than squeezed: 0.25 of a 200 wide rect draws 50 units with the first quarter of the
            // sprite.
            hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * fillAmount_;
            uvHi[axis] = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * fillAmount_;
        }
        mesh.AddQuad(lo, hi, uvLo, uvHi, color());
        return;
    }
    // A full turn would end on its own starting point, so a plain quad stands in for it.
    if (fillAmount_ >= 1.0f) {
        AddSimple(mesh, r, uv);
        return;
    }
    // Radial: sweep in the unit square [-1, 1]² so a quarter fill is always one quadrant, then
    // map the fan onto the rect and the sprite region.
    float startDegrees = 270.0f;
    switch (fillOrigin_) {
        case FillOrigin::Right:
            startDegrees = 0.0f;
            break;
        case FillOrigin::Top:
            startDegrees = 90.0f;
            break;
        case FillOrigin::Left:
            startDegrees = 180.0f;
            break;
        case FillOrigin::Bottom:
            break;
    }
    const float direction = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = fillAmount_ * 360.0f;
    // Dividing by the larger component pushes the direction out to the edge of the square: 0
    // degrees gives (1, 0) and 45 degrees gives (1, 1).
    auto boundary = [](float degrees) {
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        const glm::vec2 d(std::cos(a), std::sin(a));
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    std::vector<glm::vec2> points{boundary(startDegrees)};
    std::array<float, 4> cornerOffsets{};
    for (int k = 0; k < 4; ++k) {
        const float corner = 45.0f + 90.0f * static_cast<float>(k);
        // Angle from the start to this corner, measured in the sweep direction; the added 720
        // keeps the input of fmod positive. From Bottom clockwise, the corner at 45 degrees gives
        // (45 - 270) * -1 + 720 = 945, which wraps to 225.
        cornerOffsets[k] = std::fmod((corner - startDegrees) * direction + 720.0f, 360.0f);
    }
    std::sort(cornerOffsets.begin(), cornerOffsets.end());
    for (float offset : cornerOffsets) {
        // Corners inside the sweep become fan points, otherwise the edge would cut straight across
        // them. At fill 0.5 from Bottom clockwise the sweep is 180, so offsets 45 and 135 are
        // added and the fan covers the left half.
        if (offset > 0.0f && offset < sweep) {
            points.push_back(boundary(startDegrees + direction * offset));
        }
    }
    points.push_back(boundary(startDegrees + direction * sweep));

    const glm::vec2 center = r.center();
    const glm::vec2 half = r.size() * 0.5f;
    const glm::vec2 uvCenter((uv.x + uv.z) * 0.5f, (uv.y + uv.w) * 0.5f);
    const glm::vec2 uvHalf((uv.z - uv.x) * 0.5f, (uv.w - uv.y) * 0.5f);
    const std::uint32_t hub = mesh.AddVertex(center, uvCenter, color());
    for (const glm::vec2& p : points) {
        mesh.AddVertex(center + p * half, uvCenter + p * uvHalf, color());
    }
    // Counter-clockwise triangles whatever the sweep direction.
    const auto count = static_cast<std::uint32_t>(points.size());
    for (std::uint32_t i = 1; i < count; ++i) {
        if (fillClockwise_) {
            mesh.AddTriangle(hub, hub + i + 1, hub + i);
        } else {
            mesh.AddTriangle(hub, hub + i, hub + i + 1);
        }
    }
}

}  // namespace Engine::UI
