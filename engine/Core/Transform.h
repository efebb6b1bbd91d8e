#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Component.h"

namespace Engine {

// Position, rotation and scale of an object relative to its parent, plus the hierarchy.
// The world is left-handed with +Y up and +Z forward; positive rotations follow the usual
// right-hand formulas (a +90 degree turn about Y takes +Z to +X). Euler angles are degrees and
// apply Z first, then X, then Y. World values are derived from the parents and cached.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // --- Local pose (relative to the parent) ---
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);

    // --- World pose ---
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale as the product of the local scales (exact without rotated non-uniform parents).
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    // Rotation only (no scale).
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    // Rotation and scale (no translation).
    glm::vec3 TransformVector(const glm::vec3& vector) const;
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    // Turns so forward points at `target` (world point) with `worldUp` as the up hint.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& offset, bool worldSpace = false);
    // Rotates by Euler degrees, in local space unless `worldSpace`.
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // --- Hierarchy ---
    Transform* parent() const { return parent_; }
    // Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    // Finds a descendant by a slash-separated path of names ("Panel/Title").
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Bumped whenever this transform's world matrix may have changed.
    std::uint64_t worldVersion() const;

    // The layer an object made with this kind of transform starts on (interface elements start
    // on the interface layer).
    virtual int defaultLayer() const { return 0; }

    static glm::quat EulerToQuaternion(const glm::vec3& degrees);
    // Euler degrees, each in [0, 360).
    static glm::vec3 QuaternionToEuler(const glm::quat& rotation);

protected:
    // Called after this transform or a parent moved (world pose changed).
    virtual void OnTransformChanged() {}
    // Called on a transform whose parent changed.
    virtual void OnParentChanged() {}

private:
    friend class World;
    friend class GameObject;
    void MarkDirty();
    void DetachFromParent();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;
};

}  // namespace Engine
