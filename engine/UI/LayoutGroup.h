#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

class LayoutElement;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Base of the groups that place their active children (those not ignoring layout) inside the
// element's rect less `padding`, aligned by `childAlignment`. Children are anchored to the
// parent's top-left corner. Runs in the layout pass; also reports its preferred size (for
// size fitters and enclosing groups).
class LayoutGroup : public UiBehaviour, public ILayoutController, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* rectTransform() const;
    // The fraction (0, 0.5, 1) of free space left before the children along `axis`.
    float AlignmentFraction(int axis) const;

private:
    struct Child {
        RectTransform* rect;
        const LayoutElement* element;
    };
    // The children that are interface elements, re-read when the hierarchy or the interface
    // components change; whether each is active or ignored is checked on every use.
    mutable std::vector<Child> children_;
    mutable std::uint64_t childrenHierarchy_ = ~0ull;
    mutable std::uint64_t childrenStructure_ = ~0ull;
};

// Lays its children out in a row (horizontal) or a column (vertical), `spacing` apart.
// With childControl the group sets the children's sizes along that axis to their preferred
// sizes, sharing any space left among flexible children (every child counts as flexible with
// childForceExpand); without it children keep their own size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout() override;
    float preferredWidth() const override { return PreferredAlong(0); }
    float preferredHeight() const override { return PreferredAlong(1); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    float PreferredAlong(int axis) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Lays its children out in cells of `cellSize`, `spacing` apart, filling rows (or columns)
// from `startCorner`. The number of columns (or rows) is fixed by the constraint, or as many as
// fit the rect when Flexible.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    // Columns and rows for `count` children in the current rect.
    glm::ivec2 GridSize(int count) const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own element to what the layout elements on it ask for (a list's content to its
// layout group, a label's background to its text). Keeps the anchors.
class ContentSizeFitter : public UiBehaviour, public ILayoutController {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout() override;
    int layoutPhase() const override { return 0; }
};

}  // namespace Engine::UI
