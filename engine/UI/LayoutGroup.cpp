/*
 * Places child rects in a row, a column or a grid, and fits an element to its own content. The
 * groups gather the children that take part, take sizes from LayoutUtility, the child's rect or a
 * fixed cell, and then set each child's inset and size from the parent's left and top edges.
 * Placement reads the group's current rect, so that rect has to have its size before SetLayout
 * runs.
 */
#include "engine/UI/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/UI/LayoutElement.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    const std::uint64_t hierarchy = World::Current().hierarchyVersion();
    const std::uint64_t structure = structureVersion();
    // The child list is rebuilt when either version number differs from the stored one, which
    // spares the other calls a cast and a component lookup per child.
    if (hierarchy != childrenHierarchy_ || structure != childrenStructure_) {
        children_.clear();
        for (Transform* child : transform()->children()) {
            if (auto* rect = dynamic_cast<RectTransform*>(child)) {
                children_.push_back({rect, rect->gameObject()->GetComponent<LayoutElement>()});
            }
        }
        childrenHierarchy_ = hierarchy;
        childrenStructure_ = structure;
    }
    std::vector<RectTransform*> children;
    children.reserve(children_.size());
    for (const Child& child : children_) {
        const GameObject* object = child.rect->gameObject();
        // The ignore flag and the active state are read on every call instead of being cached, so
        // flipping them takes effect without a rebuild of the list.
        const bool ignored =
            child.element && child.element->isActiveAndEnabled() && child.element->ignoreLayout;
        if (object->activeSelf() && !object->isDestroying() && !ignored) {
            children.push_back(child.rect);
        }
    }
    return children;
}

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

float LayoutGroup::AlignmentFraction(int axis) const {
    const int index = static_cast<int>(childAlignment);
    // Reads the alignment as a cell of a 3 by 3 grid counted row by row: value 5 is column 2 and
    // row 1, giving 1.0 horizontally and 0.5 vertically. The enumerators must keep that order.
    const int step = axis == 0 ? index % 3 : index / 3;
    return static_cast<float>(step) * 0.5f;
}

// Adds up the children along the group's direction and takes the largest across it. In a row,
// widths 50 and 30 with spacing 10 ask for 90, and heights 20 and 40 ask for 40, both before
// padding.
float HorizontalOrVerticalLayoutGroup::PreferredAlong(int axis) const {
    const bool along = (axis == 1) == vertical_;
    float size = 0.0f;
    const std::vector<RectTransform*> children = LayoutChildren();
    for (const RectTransform* child : children) {
        const float s = LayoutUtility::GetPreferredSize(child, axis);
        size = along ? size + s : std::max(size, s);
    }
    if (along && children.size() > 1) {
        size += spacing * static_cast<float>(children.size() - 1);
    }
    return size + (axis == 0 ? padding.horizontal() : padding.vertical());
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (!self) {
        return;
    }
    const std::vector<RectTransform*> children = LayoutChildren();
    const std::size_t n = children.size();
    if (n == 0) {
        return;
    }
    const int along = vertical_ ? 1 : 0;
    const int across = 1 - along;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const glm::vec2 inner(self->rect().width - padding.horizontal(),
                          self->rect().height - padding.vertical());

    std::vector<float> sizes(n);
    float total = spacing * static_cast<float>(n - 1);
    for (std::size_t i = 0; i < n; ++i) {
        sizes[i] = control[along] ? LayoutUtility::GetPreferredSize(children[i], along)
                                  : children[i]->rect().size()[along];
        total += sizes[i];
    }
    // Negative when the children don't fit. Sizes are not shrunk then, and the alignment decides
    // which side overflows: at -40 with centred alignment the first child starts 20 before the
    // padding.
    float surplus = inner[along] - total;
    if (control[along] && surplus > 0.0f) {
        std::vector<float> flex(n);
        float totalFlex = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            flex[i] = LayoutUtility::GetFlexibleSize(children[i], along);
            if (expand[along]) {
                // Forced expansion gives rigid children a weight of 1, while larger weights keep
                // their value.
                flex[i] = std::max(flex[i], 1.0f);
            }
            totalFlex += flex[i];
        }
        if (totalFlex > 0.0f) {
            for (std::size_t i = 0; i < n; ++i) {
                // Spare space is shared by weight on top of the preferred size: 140 spare with
                // weights 1 and 3 adds 35 and 105.
                sizes[i] += surplus * flex[i] / totalFlex;
            }
            // The children now fill the group, so the alignment below must not move them.
            surplus = 0.0f;
        }
    }
    // Rows start at the left; columns at the top.
    const float startPadding = vertical_ ? padding.top : padding.left;
    const float alignAlong = AlignmentFraction(along);
    float position = startPadding + surplus * alignAlong;
    const float acrossPadding = vertical_ ? padding.left : padding.top;
    const float alignAcross = AlignmentFraction(across);
    for (std::size_t i = 0; i < n; ++i) {
        RectTransform* child = children[i];
        float acrossSize = child->rect().size()[across];
        if (control[across]) {
            const float flexible = LayoutUtility::GetFlexibleSize(child, across);
            // A controlled child that is flexible or force-expanded fills the group across;
            // another keeps its preferred size, cut to the inner size so it can't stick out.
            acrossSize =
                expand[across] || flexible > 0.0f
                    ? inner[across]
                    : std::min(LayoutUtility::GetPreferredSize(child, across), inner[across]);
        }
        const float acrossOffset = acrossPadding + (inner[across] - acrossSize) * alignAcross;
        if (vertical_) {
            child->SetInsetAndSizeFromParentEdge(Edge::Top, position, sizes[i]);
            child->SetInsetAndSizeFromParentEdge(Edge::Left, acrossOffset, acrossSize);
        } else {
            child->SetInsetAndSizeFromParentEdge(Edge::Left, position, sizes[i]);
            child->SetInsetAndSizeFromParentEdge(Edge::Top, acrossOffset, acrossSize);
        }
        position += sizes[i] + spacing;
    }
}

glm::ivec2 GridLayoutGroup::GridSize(int count) const {
    // An empty grid counts as one cell, which keeps both results at 1 or more for the divisions
    // that follow.
    count = std::max(count, 1);
    const RectTransform* self = rectTransform();
    const glm::vec2 inner = self ? glm::vec2(self->rect().width - padding.horizontal(),
                                             self->rect().height - padding.vertical())
                                 : glm::vec2(0.0f);
    auto fit = [](float space, float cell, float gap) {
        // Counting one extra gap makes n cells take n * (cell + gap): 320 units hold three cells
        // of 100 with gaps of 10, since 330 / 110 = 3. The small addition stops rounding from
        // losing a cell that fits exactly.
        return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    // Rounds up, so a partly filled line still gets its place: 7 items in 3 columns need (7 + 2) /
    // 3 = 3 rows.
    auto divide = [](int total, int parts) { return (total + parts - 1) / parts; };
    int columns = 1, rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = std::max(1, constraintCount);
            rows = divide(count, columns);
            break;
        case Constraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            columns = divide(count, rows);
            break;
        case Constraint::Flexible:
            if (startAxis == Axis::Horizontal) {
                columns = std::min(count, fit(inner.x, cellSize.x, spacing.x));
                rows = divide(count, columns);
            } else {
                rows = std::min(count, fit(inner.y, cellSize.y, spacing.y));
                columns = divide(count, rows);
            }
            break;
    }
    return {columns, rows};
}

float GridLayoutGroup::preferredWidth() const {
    const int n = static_cast<int>(LayoutChildren().size());
    int columns = GridSize(n).x;
    if (constraint == Constraint::Flexible && startAxis == Axis::Horizontal) {
        // Without a width to fit, a square-ish grid.
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    }
    return padding.horizontal() + cellSize.x * columns + spacing.x * std::max(0, columns - 1);
}

float GridLayoutGroup::preferredHeight() const {
    // In a flexible grid that fills rows first, the row count comes from the current width, so the
    // width must be settled before this is asked.
    const int rows = GridSize(static_cast<int>(LayoutChildren().size())).y;
    return padding.vertical() + cellSize.y * rows + spacing.y * std::max(0, rows - 1);
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (!self) {
        return;
    }
    const std::vector<RectTransform*> children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) {
        return;
    }
    const glm::ivec2 grid = GridSize(n);
    const glm::vec2 block(cellSize.x * grid.x + spacing.x * (grid.x - 1),
                          cellSize.y * grid.y + spacing.y * (grid.y - 1));
    const glm::vec2 inner(self->rect().width - padding.horizontal(),
                          self->rect().height - padding.vertical());
    // The block of cells is aligned as a whole, so a partly filled last line isn't centred on its
    // own.
    const glm::vec2 start(padding.left + (inner.x - block.x) * AlignmentFraction(0),
                          padding.top + (inner.y - block.y) * AlignmentFraction(1));
    const bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int column = startAxis == Axis::Horizontal ? i % grid.x : i / grid.y;
        int row = startAxis == Axis::Horizontal ? i / grid.x : i % grid.y;
        if (flipX) {
            // Mirrors the cell within the grid. With five children in 3 columns and 2 rows, filled
            // by rows from the upper right, child 0 lands in column 2 and the empty cell ends up
            // at the lower left.
            column = grid.x - 1 - column;
        }
        if (flipY) {
            row = grid.y - 1 - row;
        }
        children[static_cast<std::size_t>(i)]->SetInsetAndSizeFromParentEdge(
            Edge::Left, start.x + column * (cellSize.x + spacing.x), cellSize.x);
        children[static_cast<std::size_t>(i)]->SetInsetAndSizeFromParentEdge(
            Edge::Top, start.y + row * (cellSize.y + spacing.y), cellSize.y);
    }
}

void ContentSizeFitter::SetLayout() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) {
        return;
    }
    const FitMode modes[2] = {horizontalFit, verticalFit};
    // Width is set before height is read, so a preferred height that depends on the width can
    // follow the new one.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) {
            continue;
        }
        const float size = modes[axis] == FitMode::MinSize
                               ? LayoutUtility::GetMinSize(self, axis)
                               : LayoutUtility::GetPreferredSize(self, axis);
        self->SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size);
    }
}

}  // namespace Engine::UI
