#pragma once

// GLSL ES 3.00 sources of the GL back end. Internal to engine/Render.
namespace Engine::GlShaders {

// Mesh vertex stage shared by every material kind.
extern const char* const kMeshVertex;
// Mesh fragment stage; compiled once per kind with one of KIND_LIT, KIND_UNLIT, KIND_WASHABLE,
// KIND_FOAM, KIND_FINISHED, KIND_TRANSPARENT defined.
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kGradientVertex;
extern const char* const kGradientFragment;
extern const char* const kInterfaceVertex;
extern const char* const kInterfaceFragment;

}  // namespace Engine::GlShaders
