/*
 * Stores a local pose and parent links, and derives world values from them on demand. Every pose
 * setter ends in MarkDirty, which invalidates the cached matrix of the whole subtree;
 * localToWorldMatrix rebuilds it at the next read. World setters convert their argument into the
 * parent's space and then use the local setters. Hierarchy changes also report to the World, which
 * keeps the root lists and scene membership in step.
 */
#include "engine/Core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"

namespace Engine {
namespace {

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod can return 360 for tiny negatives after the addition.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Transform::~Transform() = default;

glm::quat Transform::EulerToQuaternion(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first, which yields the Z, X, Y order.
    return qy * qx * qz;
}

glm::vec3 Transform::QuaternionToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; read the angles back from the matrix elements.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm is column-major: m[col][row].
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The clamp matters because rounding can push the sine just past 1, where asin gives NaN. asin
    // covers -90 to 90, so after wrapping X lies in [0, 90] or [270, 360).
    float x = std::asin(sinX);
    float y, z;
    // Beyond about 89.2 degrees of pitch the elements read here shrink towards zero, as they carry
    // a factor of cos X, and atan2 can no longer separate Y from Z.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole remaining turn into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return glm::vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
                     WrapDegrees(glm::degrees(z)));
}

void Transform::MarkDirty() {
    // Walk the subtree; a clean node below a dirty one cannot exist, so stop at dirty ones only
    // when their version was already bumped this round is not needed: the walk is cheap.
    dirty_ = true;
    // Flag and version change before the hook runs, so an override that reads this node's matrix
    // gets the new one.
    ++version_;
    OnTransformChanged();
    for (Transform* child : children_) {
        child->MarkDirty();
    }
}

// Sums versions up the parent chain. Moving a parent bumps both it and its child, so the child's
// sum grows by 2; compare results for equality and read nothing into the size of the step.
std::uint64_t Transform::worldVersion() const {
    std::uint64_t sum = version_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        sum += p->version_;
    }
    return sum;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Normalizing stops rounding errors from building up over repeated rotations and keeps scale
    // out of the matrix.
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return QuaternionToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuaternion(degrees));
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    MarkDirty();
}

// Recursion climbs only as far as the first clean ancestor. The returned reference is to the
// cache, so its contents change at a later rebuild.
const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
    // For an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local (2,
    // 0, 0).
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Transform::rotation() const {
    // Composed from quaternions instead of being read from the matrix, so scale does not distort
    // it.
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // Solves parent * local = rotation for local.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const {
    return QuaternionToEuler(rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuaternion(degrees));
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(vector, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 toTarget = target - position();
    // A target at this position gives no direction to normalize, so the rotation stays as it is.
    if (glm::dot(toTarget, toTarget) < 1e-12f) {
        return;
    }
    const glm::vec3 forwardAxis = glm::normalize(toTarget);
    // With up (0, 1, 0) and forward (0, 0, 1) this gives (1, 0, 0). The order of the operands
    // decides the sign.
    glm::vec3 rightAxis = glm::cross(worldUp, forwardAxis);
    if (glm::dot(rightAxis, rightAxis) < 1e-12f) {
        // Looking straight along the up hint: pick any perpendicular right.
        rightAxis = glm::cross(glm::vec3(0, 0, 1), forwardAxis);
        if (glm::dot(rightAxis, rightAxis) < 1e-12f) {
            rightAxis = glm::vec3(1, 0, 0);
        }
    }
    rightAxis = glm::normalize(rightAxis);
    // Both inputs are unit length and perpendicular, so the result needs no normalizing.
    const glm::vec3 upAxis = glm::cross(forwardAxis, rightAxis);
    // The columns are where local X, Y and Z end up in the world.
    SetRotation(glm::quat_cast(glm::mat3(rightAxis, upAxis, forwardAxis)));
}

void Transform::Translate(const glm::vec3& offset, bool worldSpace) {
    SetPosition(position() + (worldSpace ? offset : TransformDirection(offset)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat delta = EulerToQuaternion(eulerDegrees);
    if (worldSpace) {
        // A delta on the left turns about the world axes; on the right, as below, about the
        // object's own axes.
        SetRotation(delta * rotation());
    } else {
        SetLocalRotation(localRotation_ * delta);
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::dot(axis, axis) < 1e-12f) {
        return;
    }
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the position around the point, then turns the object by the same amount. A quarter
    // turn about Y through the origin takes (0, 0, 1) to (1, 0, 0).
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

// Only cuts the links; the caller must update the root lists and mark the matrix dirty.
void Transform::DetachFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Accepting itself or a descendant as parent would close a loop, and walks such as root()
    // would not end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) {
        return;
    }
    // Read before unlinking, because these values depend on the old parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    }
    if (worldPositionStays) {
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = parent ? glm::normalize(glm::inverse(parent->rotation()) * worldRotation)
                                : worldRotation;
        // Divides out the new parent's scale: world 6 under a parent of 2 becomes local 3. An axis
        // the parent flattens to zero cannot be recovered and gets 0.
        localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
    }
    World::Current().OnParentChanged(gameObject(), parent ? parent->gameObject() : nullptr);
    MarkDirty();
    OnParentChanged();
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    // at() throws on a bad index; a negative one converts to a huge value and throws as well.
    return children_.at(static_cast<std::size_t>(index));
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        return World::Current().RootSiblingIndex(gameObject());
    }
    const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        World::Current().SetRootSiblingIndex(gameObject(), index);
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // The index counts positions with this transform already removed: in A, B, C, moving A to 1
    // gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    World::Current().OnSiblingOrderChanged(parent_);
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Transform::SetAsLastSibling() {
    // Larger than any real child count; SetSiblingIndex clamps it to the end.
    SetSiblingIndex(1 << 30);
}

// A transform counts as a child of itself, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

// Follows one name per level and takes the first match among siblings, without going back to try
// another of the same name. "Panel/Title" looks for Panel here, then for Title beneath it. An
// empty path returns this transform, and a missing name ends the loop with null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
    // Each SetParent call erases the child from this list, so the loop shrinks it until it is
    // empty.
    while (!children_.empty()) {
        children_.back()->SetParent(nullptr, true);
    }
}

}  // namespace Engine
