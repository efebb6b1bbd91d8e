#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Render/Mesh.h"

namespace Content {

// One modelled part before it is merged into a mesh: positions, normals, uv and a triangle list.
// Triangles face outward: for (a, b, c) the cross product of (b - a) and (c - a) points out of
// the part, the convention `Engine::Mesh::RecalculateNormals` uses.
struct MeshPart {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }

    // Moves every vertex by `matrix`; normals follow by the inverse transpose, and a mirroring
    // matrix flips the triangles so they keep facing outward.
    MeshPart& Transform(const glm::mat4& matrix);
    MeshPart& Translate(const glm::vec3& offset);
    // Rotation by `radians` about `axis` through the origin.
    MeshPart& Rotate(float radians, const glm::vec3& axis);
    MeshPart& Scale(const glm::vec3& factors);
    MeshPart& Scale(float factor) { return Scale(glm::vec3(factor)); }
    // Moves every vertex through `deform`; normals follow its numerical Jacobian, so creases stay
    // sharp. The deformation must keep orientation (positive Jacobian determinant).
    MeshPart& Deform(const std::function<glm::vec3(const glm::vec3&)>& deform);
    // Appends `other`'s vertices and triangles.
    MeshPart& Append(const MeshPart& other);

    // Signed enclosed volume (positive for a closed part whose triangles face outward).
    double SignedVolume() const;
};

// A 2D point list. For lathes x is the radius and y the height; for outlines and paths it is
// the plane of the shape.
using Curve2 = std::vector<glm::vec2>;
using Curve3 = std::vector<glm::vec3>;

// A corner of a rounded polyline: the corner at `point` is replaced by an arc of radius `round`
// (0 keeps it sharp). The arc is shrunk where the neighbouring segments are too short.
struct CornerKey {
    glm::vec2 point{0.0f};
    float round = 0.0f;
};

namespace Shapes {
// Polyline through the keys with each corner filleted; the ends stay where they are.
Curve2 RoundedPolyline(const std::vector<CornerKey>& keys, int arcSteps = 8);
// Closed polygon through the keys with every corner filleted (the last key joins the first).
Curve2 RoundedPolygon(const std::vector<CornerKey>& keys, int arcSteps = 8);
// Smooth Catmull-Rom curve through the points (ends included), `steps` samples per span.
Curve2 Spline(const Curve2& points, int steps = 12);
Curve3 Spline(const Curve3& points, int steps = 12);
// Closed smooth curve through the points (the last point joins the first).
Curve2 ClosedSpline(const Curve2& points, int steps = 12);
// Arc from `fromRadians` to `toRadians` (counter-clockwise when to > from).
Curve2 Arc(const glm::vec2& center, float radius, float fromRadians, float toRadians,
           int steps = 24);
// Closed outlines, counter-clockwise, centred on the origin (the last point is not repeated).
Curve2 Circle(float radius, int steps = 48);
Curve2 Ellipse(const glm::vec2& radii, int steps = 48);
Curve2 RoundedRect(const glm::vec2& size, float round, int arcSteps = 8);
Curve2 Star(int tips, float outerRadius, float innerRadius, float round = 0.0f);
Curve2 Heart(float size, int steps = 64);
// A leaf shape along +y from the origin: `length` long, `width` wide at its widest.
Curve2 Leaf(float length, float width, int steps = 40);
// A 3D path along a circular arc in the XY plane.
Curve3 ArcPath(const glm::vec3& center, float radius, float fromRadians, float toRadians,
               int steps = 32);
}  // namespace Shapes

enum class CapStyle { None, Flat, Round };

struct LatheOptions {
    int segments = 0;             // around the axis; 0 picks from the largest radius
    float creaseDegrees = 40.0f;  // profile corners sharper than this keep a hard edge
    bool capStart = true;         // close an open start (radius > 0) with a flat disc
    bool capEnd = true;           // close an open end the same way
    bool faceted = false;         // flat facets between segments (cut gems; no caps added)
};

struct TubeOptions {
    int segments = 0;  // around the tube; 0 picks from the largest radius
    bool closed = false;
    CapStyle capStart = CapStyle::Round;
    CapStyle capEnd = CapStyle::Round;
};

// How a flat span of a rounded box is cut. Sampled keeps the edge length across it, which
// washing and painting need (they write vertex colours); Whole leaves it one quad, enough for a
// surface that is only lit, since the lighting is per pixel and its normal and uv are linear.
enum class FlatSpans { Sampled, Whole };

// Procedural modelling at one vertex density: every primitive is sampled so that no edge is much
// longer than `edgeLength` (world units), which keeps vertex painting smooth. Parts are added to
// material slots; Build merges them into one mesh with one sub-mesh per slot and every vertex
// colour dirty red (1, 0, 0, 1).
class MeshBuilder {
public:
    explicit MeshBuilder(float edgeLength = 0.03f, FlatSpans flatSpans = FlatSpans::Sampled);

    float edgeLength() const { return edgeLength_; }
    FlatSpans flatSpans() const { return flatSpans_; }

    // Revolves `profile` (x = radius >= 0, y = height) about the Y axis; u runs around, v along
    // the profile. Points on the axis close the surface; open ends get flat caps.
    MeshPart Lathe(const Curve2& profile, const LatheOptions& options = {}) const;
    // A tube along `path` with a radius that may vary along it (`radius(t)`, t in 0..1 of length).
    MeshPart Tube(const Curve3& path, const std::function<float(float)>& radius,
                  const TubeOptions& options = {}) const;
    MeshPart Tube(const Curve3& path, float radius, const TubeOptions& options = {}) const;
    // A ring about the Y axis: `majorRadius` to the tube's centre, `minorRadius` of the tube.
    MeshPart Torus(float majorRadius, float minorRadius) const;
    // A box of `size` centred on the origin, edges rounded with `round`; its flat spans are cut
    // as `flatSpans()` says.
    MeshPart RoundedBox(const glm::vec3& size, float round) const;
    MeshPart Sphere(float radius) const;
    MeshPart Ellipsoid(const glm::vec3& radii) const;
    // A cylinder standing on y = 0 with its edges rounded by `bevel`.
    MeshPart Cylinder(float radius, float height, float bevel = 0.0f) const;
    // A cone or frustum standing on y = 0.
    MeshPart Cone(float bottomRadius, float topRadius, float height, float bevel = 0.0f) const;
    // A capsule between two points.
    MeshPart Capsule(const glm::vec3& from, const glm::vec3& to, float radius) const;
    // Extrudes a closed counter-clockwise outline in the XY plane through z = -depth/2..depth/2
    // with rounded edges. The outline must be star-shaped about `center` (each outline point seen
    // from it), which holds for circles, stars, hearts, leaves and rounded rectangles.
    MeshPart Extrude(const Curve2& outline, float depth, float bevel,
                     glm::vec2 center = glm::vec2(0.0f)) const;

    // Adds a part to a material slot (sub-mesh index).
    void Add(const MeshPart& part, int material);
    int materialCount() const { return static_cast<int>(slots_.size()); }
    // Vertices added so far.
    std::size_t vertexCount() const;
    // Every vertex of every slot in one part (for measuring and reshaping before Build).
    MeshPart Merged() const;
    // The box of every vertex added so far (without copying them); false when there is none.
    bool Bounds(glm::vec3& lo, glm::vec3& hi) const;
    // Applies `matrix` to everything added so far.
    void TransformAll(const glm::mat4& matrix);

    std::shared_ptr<Engine::Mesh> Build(const std::string& name) const;

private:
    int SegmentsFor(float radius, int requested) const;

    float edgeLength_;
    FlatSpans flatSpans_;
    std::vector<MeshPart> slots_;
};

}  // namespace Content
