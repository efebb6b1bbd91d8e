/*
 * Plays a recorded list of render commands through OpenGL ES 3.0. Init builds one mesh program per
 * material kind plus the shadow, gradient and interface programs; Execute then walks the list in
 * order, and uploads must come before the draws that use them. Draws go to the current target,
 * through a multisampled scratch buffer when samples are on, and FinishTarget resolves that buffer
 * when the target changes or the frame ends. Blend, depth write, culling and program are mirrored
 * in members to skip repeated calls, so code here must change them through the setters.
 */
#include "engine/Render/GlRenderBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <fmt/core.h>

#include "engine/Core/Log.h"
#include "engine/Render/GlShaders.h"
#include "engine/Render/Material.h"
#include "engine/Render/RenderCommandList.h"
#include "engine/Render/UiDrawList.h"

namespace Engine {
namespace {

constexpr int kKindCount = 6;
// Indexed by MaterialKind, so the order must match the enum. Each name becomes a #define ahead of
// the shared mesh shader source, which gives that kind its own variant.
const char* const kKindDefines[kKindCount] = {"KIND_LIT",  "KIND_UNLIT",    "KIND_WASHABLE",
                                              "KIND_FOAM", "KIND_FINISHED", "KIND_TRANSPARENT"};

int KindIndex(MaterialKind kind) {
    return static_cast<int>(kind);
}
// Transparent must stay the last kind: one inserted before it stops the build until the table
// grows, while one placed after it is not noticed by this check.
static_assert(static_cast<int>(MaterialKind::Transparent) == kKindCount - 1,
              "one shader variant per material kind");

// Returns 0 with the driver's log in `error` on failure; the failed shader is deleted here, so the
// caller has nothing to release. The log is cut to fit 2048 bytes, terminator included.
GLuint CompileShader(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages and links them. On failure it returns 0 with a message that names the
// program and the step, and frees whatever shaders it had made.
GLuint LinkProgram(const char* name, const std::string& defines, const char* vertex,
                   const char* fragment, std::string& error) {
    // GLSL ES wants the version line first, so the defines go after it and the source text itself
    // must not carry one.
    const std::string header = "#version 300 es\n" + defines;
    std::string stageError;
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, header + vertex, stageError);
    if (!vs) {
        error = fmt::format("the {} vertex shader does not compile: {}", name, stageError);
        return 0;
    }
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, header + fragment, stageError);
    if (!fs) {
        glDeleteShader(vs);
        error = fmt::format("the {} fragment shader does not compile: {}", name, stageError);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here: it lives on until the program is
    // deleted and needs no cleanup on either path below.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = fmt::format("the {} shaders do not link: {}", name, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// One linked variant with the locations of its uniforms. A uniform the variant does not use gets
// location -1, and glUniform calls with -1 are ignored, so DrawMesh can set the common ones
// without asking which exist.
struct MeshProgram {
    GLuint id = 0;
    GLint model, viewProjection, normalMatrix, uvTransform, cameraPosition, lightDirection,
        lightColor, ambientSky, ambientGround, color, texture, hasTexture, gloss, metallic,
        vertexTint, grimeColor, grimeTexture, hasGrimeTexture, grimeScale, grimeGrain, grimeGlow,
        grimeGlowColor, sheenColor, sheenSpeed, time;
    // Uniform values stay with their program, so the pass-wide ones need sending once per program
    // and pass. passIndex_ is raised before a pass draws, so -1 matches no pass and the first use
    // sends them.
    int passStamp = -1;  // the pass whose uniforms were last set

    // Call after `id` has been linked; locations hold for that link alone.
    void Locate() {
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        model = at("u_model");
        viewProjection = at("u_viewProjection");
        normalMatrix = at("u_normalMatrix");
        uvTransform = at("u_uvTransform");
        cameraPosition = at("u_cameraPosition");
        lightDirection = at("u_lightDirection");
        lightColor = at("u_lightColor");
        ambientSky = at("u_ambientSky");
        ambientGround = at("u_ambientGround");
        color = at("u_color");
        texture = at("u_texture");
        hasTexture = at("u_hasTexture");
        gloss = at("u_gloss");
        metallic = at("u_metallic");
        vertexTint = at("u_vertexTint");
        grimeColor = at("u_grimeColor");
        grimeTexture = at("u_grimeTexture");
        hasGrimeTexture = at("u_hasGrimeTexture");
        grimeScale = at("u_grimeScale");
        grimeGrain = at("u_grimeGrain");
        grimeGlow = at("u_grimeGlow");
        grimeGlowColor = at("u_grimeGlowColor");
        sheenColor = at("u_sheenColor");
        sheenSpeed = at("u_sheenSpeed");
        time = at("u_time");
    }
};

// A multisampled colour and depth buffer the size of a target; resolved into the target.
struct Scratch {
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    // The screen's format may differ from the scratch's, which a multisample resolve does not
    // allow: the screen is resolved here first, then copied.
    GLuint resolveFramebuffer = 0;
    GLuint resolveColor = 0;
};

// The delete calls ignore zero names, so a partly built scratch can go through here. The reset
// keeps a second call from deleting the same names again.
void DeleteScratch(Scratch& s) {
    glDeleteFramebuffers(1, &s.framebuffer);
    glDeleteRenderbuffers(1, &s.color);
    glDeleteRenderbuffers(1, &s.depth);
    glDeleteFramebuffers(1, &s.resolveFramebuffer);
    glDeleteRenderbuffers(1, &s.resolveColor);
    s = Scratch();
}

class GlRenderBackend final : public RenderBackend {
public:
    ~GlRenderBackend() override;
    bool Init(int msaaSamples, std::string& error);

    void Execute(const RenderCommandList& commands, const RenderFrameInfo& frame) override;
    bool ReadScreenPixels(int width, int height, std::vector<std::uint8_t>& rgba) override;

protected:
    void DeleteDeviceObjects(Mesh::GpuState& state) override;
    void DeleteDeviceObjects(Texture::GpuState& state) override;

private:
    // The framebuffer being drawn into and where its pixels end up. A null texture with
    // resolveFramebuffer 0 is the screen. Without multisampling both framebuffers are the same and
    // nothing is copied at the end.
    struct Target {
        bool bound = false;
        const Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        GLuint drawFramebuffer = 0;
        GLuint resolveFramebuffer = 0;
        // Points into scratch_, so it must not outlive a change to that vector.
        const Scratch* scratch = nullptr;  // multisampled drawing, resolved when finished
    };

    void UploadMesh(const Mesh& mesh);
    void UploadColors(const Mesh& mesh, Mesh::Range range);
    GLuint TextureHandle(const Texture* texture);
    bool EnsureRenderTarget(const Texture& texture);
    const Scratch* ScratchFor(int width, int height);
    bool BindTarget(const Texture* texture, int width, int height);
    void FinishTarget();
    void BeginPass(const PassCommand& pass);
    void DrawMesh(const DrawMeshCommand& draw);
    void DrawShadow(const ContactShadowCommand& shadow);
    void BeginInterface(const RenderFrameInfo& frame);
    void DrawInterface(const UiDrawList& list);

    void SetBlend(bool on);
    void SetDepthWrite(bool on);
    void SetCull(bool on);
    void UseProgram(GLuint program);

    std::array<MeshProgram, kKindCount> meshPrograms_;
    struct {
        GLuint id = 0;
        GLint viewProjection, center, radius, strength, tint;
    } shadow_;
    struct {
        GLuint id = 0;
        GLint inverseViewProjection, horizon, zenith;
    } gradient_;
    struct {
        GLuint id = 0;
        GLint screenSize, texture, alphaMask;
    } interface_;

    // Bound in place of a texture that is null or has no pixels, so a draw does not sample a stale
    // or missing one.
    GLuint whiteTexture_ = 0;
    // Has no enabled attributes; ES 3.0 drawing without vertex data still gets a vertex array of
    // its own this way.
    GLuint emptyVertexArray_ = 0;
    GLuint quadVertexArray_ = 0;
    GLuint quadBuffer_ = 0;
    GLuint interfaceVertexArray_ = 0;
    GLuint interfaceBuffers_[2] = {};
    // Allocated bytes of the vertex and index buffers, kept between frames and grown in
    // DrawInterface.
    std::size_t interfaceCapacity_[2] = {};
    // 0 means drawing straight into the target. Init sets it, and ScratchFor drops it to 0 when
    // the multisampled buffer cannot be built.
    int samples_ = 0;
    std::vector<Scratch> scratch_;

    // Frame state.
    Target target_;
    bool screenStarted_ = false;
    std::vector<const Texture*> targetsStarted_;
    // Points into the list given to Execute, so it is good for that call only. Null means no pass
    // can take draws, and DrawMesh and DrawShadow return at once.
    const PassCommand* pass_ = nullptr;
    // Runs on across frames without a reset, so a passStamp left from an earlier frame does not
    // match a new pass.
    int passIndex_ = 0;
    glm::mat4 viewProjection_{1.0f};
    float time_ = 0.0f;
    // This and the next three fields mirror GL state. They agree with GL only after the reset in
    // Execute and as long as changes go through the setters.
    GLuint program_ = 0;
    bool blend_ = false;
    bool depthWrite_ = true;
    bool cull_ = true;
    std::vector<std::uint32_t> indexScratch_;
    // Set by the first drawing error that is logged, be it a bad interface list or a GL error.
    // Later ones stay silent, so a fault repeated each frame does not flood the log.
    bool reportedError_ = false;
};

GlRenderBackend::~GlRenderBackend() {
    // Has to run here and not in the base destructor, where virtual calls to DeleteDeviceObjects
    // would no longer reach this class. Ids still 0 after a failed Init are ignored by the deletes
    // below.
    ReleaseAll();
    for (MeshProgram& program : meshPrograms_) {
        glDeleteProgram(program.id);
    }
    glDeleteProgram(shadow_.id);
    glDeleteProgram(gradient_.id);
    glDeleteProgram(interface_.id);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteVertexArrays(1, &emptyVertexArray_);
    glDeleteVertexArrays(1, &quadVertexArray_);
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteVertexArrays(1, &interfaceVertexArray_);
    glDeleteBuffers(2, interfaceBuffers_);
    for (Scratch& s : scratch_) {
        DeleteScratch(s);
    }
}

// Run once, before Execute. A false return leaves `error` set, and whatever was already created is
// left to the destructor.
bool GlRenderBackend::Init(int msaaSamples, std::string& error) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no OpenGL ES context is current";
        return false;
    }
    // The text is searched for inside the version string, so 3.1 and 3.2 contexts pass as well.
    if (std::strstr(version, "OpenGL ES 3") == nullptr) {
        error = fmt::format("OpenGL ES 3.0 is needed, the context is '{}'", version);
        return false;
    }
    for (int kind = 0; kind < kKindCount; ++kind) {
        const std::string defines = fmt::format("#define {}\n", kKindDefines[kind]);
        MeshProgram& program = meshPrograms_[static_cast<std::size_t>(kind)];
        program.id = LinkProgram(kKindDefines[kind], defines, GlShaders::kMeshVertex,
                                 GlShaders::kMeshFragment, error);
        if (!program.id) {
            return false;
        }
        program.Locate();
    }
    shadow_.id = LinkProgram("contact shadow", "", GlShaders::kShadowVertex,
                             GlShaders::kShadowFragment, error);
    // Each program is linked only when the one before succeeded, so the first failure's message is
    // not overwritten and a nonzero interface_.id proves all three.
    gradient_.id = shadow_.id ? LinkProgram("gradient", "", GlShaders::kGradientVertex,
                                            GlShaders::kGradientFragment, error)
                              : 0;
    interface_.id = gradient_.id ? LinkProgram("interface", "", GlShaders::kInterfaceVertex,
                                               GlShaders::kInterfaceFragment, error)
                                 : 0;
    if (!interface_.id) {
        return false;
    }
    shadow_.viewProjection = glGetUniformLocation(shadow_.id, "u_viewProjection");
    shadow_.center = glGetUniformLocation(shadow_.id, "u_center");
    shadow_.radius = glGetUniformLocation(shadow_.id, "u_radius");
    shadow_.strength = glGetUniformLocation(shadow_.id, "u_strength");
    shadow_.tint = glGetUniformLocation(shadow_.id, "u_tint");
    gradient_.inverseViewProjection = glGetUniformLocation(gradient_.id, "u_inverseViewProjection");
    gradient_.horizon = glGetUniformLocation(gradient_.id, "u_horizon");
    gradient_.zenith = glGetUniformLocation(gradient_.id, "u_zenith");
    interface_.screenSize = glGetUniformLocation(interface_.id, "u_screenSize");
    interface_.texture = glGetUniformLocation(interface_.id, "u_texture");
    interface_.alphaMask = glGetUniformLocation(interface_.id, "u_alphaMask");

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &emptyVertexArray_);

    // Corners in triangle strip order: the first three make one triangle and the last three the
    // other.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &quadVertexArray_);
    glGenBuffers(1, &quadBuffer_);
    glBindVertexArray(quadVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &interfaceVertexArray_);
    glGenBuffers(2, interfaceBuffers_);
    glBindVertexArray(interfaceVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, interfaceBuffers_[0]);
    // The index buffer binding is stored in the vertex array, so it is made while that array is
    // current.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, interfaceBuffers_[1]);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request of 8 where the driver allows 4 gives 4; a negative one gives 0, which switches
    // multisampling off.
    samples_ = std::clamp(msaaSamples, 0, static_cast<int>(maxSamples));

    glFrontFace(GL_CW);  // clockwise as seen = facing the camera (left-handed world)
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    // Colour is weighted by source alpha, while alpha adds up as coverage: 0.5 drawn over 0 stores
    // 0.5, and over 0.5 stores 0.75. Weighting alpha by itself too would store 0.25 in the first
    // case and leave render textures too transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Pixel rows are tightly packed: an Alpha8 row 5 pixels wide takes 5 bytes, where the default
    // alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The setup calls above are not checked one by one; an error flag raised by them is picked up
    // here.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = fmt::format("GL error 0x{:x} while setting up the renderer", e);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Resources

void GlRenderBackend::DeleteDeviceObjects(Mesh::GpuState& state) {
    glDeleteVertexArrays(1, &state.vertexArray);
    glDeleteBuffers(5, state.buffers);
}

void GlRenderBackend::DeleteDeviceObjects(Texture::GpuState& state) {
    glDeleteTextures(1, &state.handle);
    glDeleteFramebuffers(1, &state.framebuffer);
    glDeleteRenderbuffers(1, &state.depth);
}

// Rebuilds all device data of a mesh: attributes, indices and sub-mesh ranges. The GpuState is
// written through a const Mesh, as a cache beside its content. Vertex array 0 is bound at the end,
// so drawing code must bind its own again.
void GlRenderBackend::UploadMesh(const Mesh& mesh) {
    Adopt(mesh.gpu);
    Mesh::GpuState& g = mesh.gpu;
    // Names are made at the first upload and reused afterwards; glBufferData replaces the contents
    // whatever the new size.
    if (!g.vertexArray) {
        glGenVertexArrays(1, &g.vertexArray);
        glGenBuffers(5, g.buffers);
    }
    glBindVertexArray(g.vertexArray);
    const std::size_t n = mesh.vertexCount();
    // `slot` is both the attribute location in the shader and the index into buffers. An array
    // counts only with exactly one entry per vertex: 99 normals for 100 vertices are treated as
    // none, and the attribute is switched off so that DrawMesh's constant applies.
    auto attribute = [&](int slot, int components, std::size_t size, const void* data,
                         GLenum usage) {
        const bool present = size == n && n > 0;
        if (present) {
            glBindBuffer(GL_ARRAY_BUFFER, g.buffers[slot]);
            glBufferData(
                GL_ARRAY_BUFFER,
                static_cast<GLsizeiptr>(n * sizeof(float) * static_cast<std::size_t>(components)),
                data, usage);
            // Stores the buffer bound just above in the vertex array, so the bind must come first.
            glVertexAttribPointer(static_cast<GLuint>(slot), components, GL_FLOAT, GL_FALSE, 0,
                                  nullptr);
            glEnableVertexAttribArray(static_cast<GLuint>(slot));
        } else {
            glDisableVertexAttribArray(static_cast<GLuint>(slot));
        }
        return present;
    };
    attribute(0, 3, mesh.vertices().size(), mesh.vertices().data(), GL_STATIC_DRAW);
    g.hasNormals = attribute(1, 3, mesh.normals().size(), mesh.normals().data(), GL_STATIC_DRAW);
    g.hasUV = attribute(2, 2, mesh.uv().size(), mesh.uv().data(), GL_STATIC_DRAW);
    // Marked dynamic because UploadColors rewrites parts of this buffer.
    g.hasColors = attribute(3, 4, mesh.colors().size(), mesh.colors().data(), GL_DYNAMIC_DRAW);
    g.uploadedColorCount = g.hasColors ? n : 0;

    indexScratch_.clear();
    // One entry per sub-mesh, bad ones included, so DrawMesh can look a range up by sub-mesh
    // number.
    g.subMeshes.assign(static_cast<std::size_t>(mesh.subMeshCount()), {});
    bool bad = false;
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& indices = mesh.GetTriangles(sub);
        const bool inRange =
            std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
        Mesh::GpuState::SubMeshRange& range = g.subMeshes[static_cast<std::size_t>(sub)];
        range.firstIndex = static_cast<std::uint32_t>(indexScratch_.size());
        // The entry keeps an index count of 0, which DrawMesh skips, and these indices stay out of
        // the shared buffer. Drawing with them would read past the end of the attribute buffers.
        if (!inRange) {
            bad = true;
            continue;
        }
        // Drops an incomplete last triangle: 8 indices give 6. The sub-meshes lie one after
        // another, so two with 6 and 9 indices start at 0 and 6.
        range.indexCount = static_cast<std::uint32_t>(indices.size() / 3 * 3);
        indexScratch_.insert(indexScratch_.end(), indices.begin(),
                             indices.begin() + static_cast<std::ptrdiff_t>(range.indexCount));
    }
    if (bad) {
        Log::Error(
            "Mesh '{}' has triangle indices past its {} vertices; those sub-meshes are not "
            "drawn",
            mesh.name, n);
    }
    // Must happen before the vertex array is unbound below, or the array would not remember its
    // index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.uploadedGeometryVersion = mesh.geometryVersion();
    g.uploadedVertexCount = n;
}

// Refreshes the vertex colours alone, which spares the other buffers when nothing else changed. It
// handles four cases in turn: no device data yet, no usable colours, a changed count, and the
// plain update of `range`.
void GlRenderBackend::UploadColors(const Mesh& mesh, Mesh::Range range) {
    Mesh::GpuState& g = mesh.gpu;
    // With no buffers to patch, the full upload is made instead; it sends the colours too.
    if (!Owns(g) || !g.vertexArray) {
        UploadMesh(mesh);
        return;
    }
    const std::size_t n = mesh.vertexCount();
    const auto& colors = mesh.colors();
    if (colors.size() != n || n == 0) {
        if (g.hasColors) {
            glBindVertexArray(g.vertexArray);
            // With the array off, the constant white set in DrawMesh takes over. The count of 0
            // below makes the next valid colours allocate their storage again.
            glDisableVertexAttribArray(3);
            glBindVertexArray(0);
            g.hasColors = false;
            g.uploadedColorCount = 0;
        }
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.buffers[3]);
    // A different count needs new storage, so the whole array is sent and `range` is ignored.
    if (g.uploadedColorCount != n) {
        glBindVertexArray(g.vertexArray);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(glm::vec4)), colors.data(),
                     GL_DYNAMIC_DRAW);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(3);
        glBindVertexArray(0);
        g.hasColors = true;
        g.uploadedColorCount = n;
        return;
    }
    // Clamps the range to the array: with 100 colours, first 90 and count 50 send 10, and first
    // 200 sends none. Subtracting the clamped `first` keeps the unsigned result from wrapping.
    const std::size_t first = std::min(range.first, n);
    const std::size_t count = std::min(range.count, n - first);
    if (count > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(glm::vec4)),
                        static_cast<GLsizeiptr>(count * sizeof(glm::vec4)), colors.data() + first);
    }
}

// Creates the texture, depth buffer and framebuffer behind a render texture on first need.
// BindTarget calls it, but so does TextureHandle when a draw samples a target, so it can run in
// the middle of a pass.
bool GlRenderBackend::EnsureRenderTarget(const Texture& texture) {
    Texture::GpuState& g = texture.gpu;
    if (Owns(g) && g.framebuffer) {
        return true;
    }
    Adopt(g);
    if (texture.width() <= 0 || texture.height() <= 0) {
        return false;
    }
    glGenTextures(1, &g.handle);
    glBindTexture(GL_TEXTURE_2D, g.handle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps are made for targets, so Trilinear becomes plain linear; a mipmap filter would
    // leave the texture incomplete.
    const GLint filter = texture.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.width(), texture.height());
    glGenFramebuffers(1, &g.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.handle, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Start transparent so a preview that has not drawn yet shows nothing.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Puts back the framebuffer of the pass in progress, so that a call from TextureHandle does
    // not redirect the draws after it.
    glBindFramebuffer(GL_FRAMEBUFFER, target_.bound ? target_.drawFramebuffer : 0);
    if (!complete) {
        Log::Error("Render target '{}' ({}x{}) cannot be drawn into", texture.name, texture.width(),
                   texture.height());
    }
    g.uploadedVersion = texture.version();
    return complete;
}

// Returns a GL name that can be bound, uploading the pixels first when they are new or their
// version has changed. An upload binds the texture on the active unit, so callers choose the unit
// before calling.
GLuint GlRenderBackend::TextureHandle(const Texture* texture) {
    if (!texture) {
        return whiteTexture_;
    }
    // Targets are filled by the GPU and not from pixels(), so they skip the upload below.
    if (texture->renderTarget()) {
        EnsureRenderTarget(*texture);
        return texture->gpu.handle ? texture->gpu.handle : whiteTexture_;
    }
    Texture::GpuState& g = texture->gpu;
    // Filter and wrap are applied together with the pixels, so a change to them takes effect at
    // the next upload.
    if (Owns(g) && g.handle && g.uploadedVersion == texture->version()) {
        return g.handle;
    }
    if (texture->width() <= 0 || texture->height() <= 0 || texture->pixels().empty()) {
        return whiteTexture_;
    }
    Adopt(g);
    if (!g.handle) {
        glGenTextures(1, &g.handle);
    }
    glBindTexture(GL_TEXTURE_2D, g.handle);
    if (texture->format() == TextureFormat::Alpha8) {
        // One byte a pixel (rows packed: the unpack alignment is 1), read as (1, 1, 1,
        // coverage) by every shader.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->width(), texture->height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
        // Set back explicitly, because a reused texture object keeps the swizzle of an earlier
        // Alpha8 upload.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_GREEN);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ALPHA);
    }
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    if (texture->filter == TextureFilter::Point) {
        minFilter = magFilter = GL_NEAREST;
    } else if (texture->filter == TextureFilter::Trilinear) {
        // Mipmaps are computed from level 0, so this has to follow glTexImage2D. Magnification has
        // no mipmap modes and stays linear.
        minFilter = GL_LINEAR_MIPMAP_LINEAR;
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    const GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.uploadedVersion = texture->version();
    return g.handle;
}

// Returns a multisampled buffer of exactly this size, or null when drawing should go straight to
// the target. Targets of equal size share one, which works because a single target is bound at a
// time.
const Scratch* GlRenderBackend::ScratchFor(int width, int height) {
    if (samples_ <= 0) {
        return nullptr;
    }
    for (const Scratch& s : scratch_) {
        if (s.width == width && s.height == height) {
            return &s;
        }
    }
    // Sizes come and go with window resizes; keep the few most recent.
    if (scratch_.size() >= 4) {
        // The front is the one created first; finding a buffer again does not move it back.
        // BindTarget has finished the old target by now, so target_ does not point at what is
        // deleted.
        DeleteScratch(scratch_.front());
        scratch_.erase(scratch_.begin());
    }
    Scratch s;
    s.width = width;
    s.height = height;
    glGenRenderbuffers(1, &s.color);
    glBindRenderbuffer(GL_RENDERBUFFER, s.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &s.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                     height);
    glGenFramebuffers(1, &s.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenRenderbuffers(1, &s.resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, s.resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &s.resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s.resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              s.resolveColor);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        Log::Warning("Multisampled drawing ({} samples) is not available; drawing without it",
                     samples_);
        DeleteScratch(s);
        // Switches multisampling off for the rest of this backend's life, so the attempt is not
        // repeated and the warning appears once.
        samples_ = 0;
        return nullptr;
    }
    scratch_.push_back(s);
    // Valid until scratch_ changes, which cannot happen before the next call of this function.
    return &scratch_.back();
}

// ---------------------------------------------------------------------------------------------
// Targets and state

void GlRenderBackend::SetBlend(bool on) {
    if (blend_ != on) {
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blend_ = on;
    }
}

// The depth mask limits glClear as well as draws, so a depth clear needs writes switched on first.
void GlRenderBackend::SetDepthWrite(bool on) {
    if (depthWrite_ != on) {
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        depthWrite_ = on;
    }
}

void GlRenderBackend::SetCull(bool on) {
    if (cull_ != on) {
        on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        cull_ = on;
    }
}

void GlRenderBackend::UseProgram(GLuint program) {
    if (program_ != program) {
        glUseProgram(program);
        program_ = program;
        ++stats_.shaderSwitches;
    }
}

// Makes a texture, or the screen when null, the current target. False means the target is unusable
// and none is bound. Consecutive passes on one target return early, so they draw into the same
// buffer and are resolved together.
bool GlRenderBackend::BindTarget(const Texture* texture, int width, int height) {
    if (target_.bound && target_.texture == texture) {
        return true;
    }
    // Must come before ScratchFor, which may delete or move the buffer the old target still points
    // to.
    FinishTarget();
    Target next;
    next.bound = true;
    next.texture = texture;
    next.width = width;
    next.height = height;
    if (texture) {
        if (!EnsureRenderTarget(*texture)) {
            return false;
        }
        next.resolveFramebuffer = texture->gpu.framebuffer;
    }
    const Scratch* scratch = ScratchFor(width, height);
    next.scratch = scratch;
    // For the screen without multisampling this is 0, the default framebuffer.
    next.drawFramebuffer = scratch ? scratch->framebuffer : next.resolveFramebuffer;
    target_ = next;
    glBindFramebuffer(GL_FRAMEBUFFER, target_.drawFramebuffer);

    // The first use of a target in a frame starts it empty: black for the screen, transparent
    // for render textures.
    bool first = false;
    if (!texture) {
        first = !screenStarted_;
        screenStarted_ = true;
    } else if (std::find(targetsStarted_.begin(), targetsStarted_.end(), texture) ==
               targetsStarted_.end()) {
        targetsStarted_.push_back(texture);
        first = true;
    }
    if (first) {
        // The scissor box and the depth mask both limit glClear; either one left over from an
        // earlier pass would let old contents survive.
        glDisable(GL_SCISSOR_TEST);
        SetDepthWrite(true);
        glClearColor(0.0f, 0.0f, 0.0f, texture ? 0.0f : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    return true;
}

// Copies the multisampled colour into the real target and leaves no target bound. Depth is not
// copied. Without a scratch buffer the draws already went to the target, and only the record is
// reset.
void GlRenderBackend::FinishTarget() {
    if (!target_.bound) {
        return;
    }
    if (const Scratch* scratch = target_.scratch) {
        const int w = target_.width;
        const int h = target_.height;
        const bool screen = target_.texture == nullptr;
        // The scissor box cuts blits too, so a partial view drawn last would otherwise limit the
        // copy to its own rectangle.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scratch->framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER,
                          screen ? scratch->resolveFramebuffer : target_.resolveFramebuffer);
        // Averages the samples. A multisample resolve needs identical source and destination
        // rectangles, which is why a scratch buffer has exactly its target's size.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (screen) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scratch->resolveFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        const GLenum discard[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glBindFramebuffer(GL_FRAMEBUFFER, target_.drawFramebuffer);
        // The samples have been resolved, so the driver may drop them instead of writing them out
        // to memory, which saves bandwidth on tile-based GPUs.
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, discard);
    }
    target_ = Target();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void GlRenderBackend::BeginPass(const PassCommand& pass) {
    pass_ = nullptr;  // draws of a pass without a target are skipped
    if (!BindTarget(pass.target, pass.targetWidth, pass.targetHeight)) {
        return;
    }
    pass_ = &pass;
    // A new number makes the stamp of each mesh program stale, so its first draw in this pass
    // sends camera and light again.
    ++passIndex_;
    // With column vectors the right-hand matrix applies first: world to view, then view to clip.
    viewProjection_ = pass.projection * pass.view;
    glViewport(pass.x, pass.y, pass.width, pass.height);
    // glClear ignores the viewport, so a view covering part of the target needs the scissor. On a
    // 540x960 target, a pass of 540x480 at 0,0 then clears just the lower half.
    const bool partial = pass.x != 0 || pass.y != 0 || pass.width != pass.targetWidth ||
                         pass.height != pass.targetHeight;
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(pass.x, pass.y, pass.width, pass.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // A blended draw may have left depth writes off, which would block the depth clears below.
    SetDepthWrite(true);
    switch (pass.clear) {
        case CameraClearFlags::SolidColor:
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b,
                         pass.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Gradient:
            SetBlend(false);
            SetCull(false);
            glDisable(GL_DEPTH_TEST);
            UseProgram(gradient_.id);
            {
                // The sky turns with the camera but does not move with it: the translation column
                // is removed before inverting, so clip positions map back to directions and not to
                // points in the world.
                glm::mat4 rotation = pass.view;
                rotation[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
                const glm::mat4 inverse = glm::inverse(pass.projection * rotation);
                glUniformMatrix4fv(gradient_.inverseViewProjection, 1, GL_FALSE, &inverse[0][0]);
            }
            glUniform4fv(gradient_.horizon, 1, &pass.clearColor.x);
            glUniform4fv(gradient_.zenith, 1, &pass.clearTopColor.x);
            // No attributes are supplied, so the vertex shader has to place the three corners from
            // the vertex number.
            glBindVertexArray(emptyVertexArray_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats_.drawCalls;
            stats_.triangles += 1;
            glEnable(GL_DEPTH_TEST);
            // With the depth test off the sky wrote no depth, so what an earlier pass left there
            // still has to go.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

void GlRenderBackend::DrawMesh(const DrawMeshCommand& draw) {
    const Mesh& mesh = *draw.mesh;
    const Mesh::GpuState& g = mesh.gpu;
    // Skips the draw when no pass is open, when Owns rejects the mesh's device data, or when the
    // sub-mesh is unknown. A negative sub-mesh number becomes huge in the cast and fails the same
    // comparison.
    if (!pass_ || !Owns(g) || static_cast<std::size_t>(draw.subMesh) >= g.subMeshes.size()) {
        return;
    }
    const auto range = g.subMeshes[static_cast<std::size_t>(draw.subMesh)];
    if (range.indexCount == 0) {
        return;
    }
    const Material& m = *draw.material;
    MeshProgram& p = meshPrograms_[static_cast<std::size_t>(KindIndex(m.kind))];
    UseProgram(p.id);
    // Values shared by the whole pass go in this block; those after it can differ from draw to
    // draw and are sent each time.
    if (p.passStamp != passIndex_) {
        p.passStamp = passIndex_;
        const LightSetup& light = pass_->light;
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection_[0][0]);
        glUniform3fv(p.cameraPosition, 1, &pass_->cameraPosition.x);
        glUniform3fv(p.lightDirection, 1, &light.direction.x);
        glUniform3fv(p.lightColor, 1, &light.color.x);
        glUniform3fv(p.ambientSky, 1, &light.ambientSky.x);
        glUniform3fv(p.ambientGround, 1, &light.ambientGround.x);
        glUniform1f(p.time, time_);
        glUniform1i(p.texture, 0);
        glUniform1i(p.grimeTexture, 1);
    }
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: with
    // scale (2, 1, 1) a normal (1, 1, 0) becomes (0.5, 1, 0). A scale of 0 on an axis has no
    // inverse.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &draw.model[0][0]);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    const glm::vec4 uvTransform(m.textureScale, m.textureOffset);
    glUniform4fv(p.uvTransform, 1, &uvTransform.x);
    glUniform4fv(p.color, 1, &m.color.x);
    glUniform1f(p.gloss, std::clamp(m.gloss, 0.0f, 1.0f));
    glUniform1f(p.metallic, std::clamp(m.metallic, 0.0f, 1.0f));
    glUniform1f(p.vertexTint, m.vertexColorTint ? 1.0f : 0.0f);
    glUniform1f(p.hasTexture, m.texture ? 1.0f : 0.0f);
    // The unit is chosen before TextureHandle runs, because an upload in there binds on whichever
    // unit is active.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureHandle(m.texture.get()));
    ++stats_.textureBinds;
    if (m.kind == MaterialKind::Washable || m.kind == MaterialKind::Foam) {
        glUniform4fv(p.grimeColor, 1, &m.grimeColor.x);
        glUniform1f(p.grimeScale, m.grimeScale);
        glUniform1f(p.grimeGrain, std::clamp(m.grimeGrain, 0.0f, 1.0f));
        glUniform1f(p.grimeGlow, std::clamp(m.grimeGlow, 0.0f, 1.0f));
        glUniform4fv(p.grimeGlowColor, 1, &m.grimeGlowColor.x);
        glUniform1f(p.hasGrimeTexture, m.grimeTexture ? 1.0f : 0.0f);
        // With unit 0 still active, this bind would replace the base texture. Unit 0 is made
        // active again afterwards for the code that follows.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureHandle(m.grimeTexture.get()));
        ++stats_.textureBinds;
        glActiveTexture(GL_TEXTURE0);
    } else if (m.kind == MaterialKind::Finished) {
        glUniform4fv(p.sheenColor, 1, &m.sheenColor.x);
        glUniform1f(p.sheenSpeed, m.sheenSpeed);
    }
    const bool blended = m.transparent();
    SetBlend(blended);
    // Blended surfaces are tested against depth but do not write it, so something drawn later
    // behind them is not rejected.
    SetDepthWrite(!blended);
    SetCull(!m.doubleSided);
    glBindVertexArray(g.vertexArray);
    // A switched-off attribute reads one constant for all vertices. That constant is context state
    // and not part of the vertex array, so it is set before each draw that needs it: normal
    // straight up, uv 0, colour white.
    if (!g.hasNormals) {
        glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
    }
    if (!g.hasUV) {
        glVertexAttrib2f(2, 0.0f, 0.0f);
    }
    if (!g.hasColors) {
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    // The last argument is a byte offset into the bound index buffer: first index 6 gives 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.firstIndex) *
                                                 sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(range.indexCount / 3);
}

void GlRenderBackend::DrawShadow(const ContactShadowCommand& shadow) {
    if (!pass_) {
        return;
    }
    UseProgram(shadow_.id);
    glUniformMatrix4fv(shadow_.viewProjection, 1, GL_FALSE, &viewProjection_[0][0]);
    // Raised by 0.2% of the radius, so 0.004 for a radius of 2. Together with the negative polygon
    // offset below, which pulls depth towards the viewer, this keeps the quad from flickering
    // against the surface it lies on.
    const glm::vec3 center = shadow.center + glm::vec3(0.0f, 0.002f * shadow.radius, 0.0f);
    glUniform3fv(shadow_.center, 1, &center.x);
    glUniform1f(shadow_.radius, shadow.radius);
    glUniform1f(shadow_.strength, std::clamp(shadow.strength, 0.0f, 1.0f));
    glUniform3f(shadow_.tint, 0.06f, 0.07f, 0.12f);
    SetBlend(true);
    SetDepthWrite(false);
    SetCull(false);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(quadVertexArray_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.drawCalls;
    stats_.triangles += 2;
    // The other draw functions do not set this state, so it has to be off again before they run.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Switches from camera drawing to the flat interface layer. When the screen is already the target
// it is kept, so the interface lands on top of the last camera in the same buffer and is resolved
// with it.
void GlRenderBackend::BeginInterface(const RenderFrameInfo& frame) {
    BindTarget(nullptr, frame.screenWidth, frame.screenHeight);
    // Mesh and shadow draws are skipped from here until another pass begins.
    pass_ = nullptr;
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    // Draw order alone decides what ends up on top. Execute switches the test on again at the end
    // of the frame.
    glDisable(GL_DEPTH_TEST);
    SetDepthWrite(false);
    SetCull(false);
    SetBlend(true);
    UseProgram(interface_.id);
    glUniform2f(interface_.screenSize, static_cast<float>(frame.screenWidth),
                static_cast<float>(frame.screenHeight));
    glUniform1i(interface_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(interfaceVertexArray_);
}

// Uploads one list of triangles and draws its commands in order. It relies on the viewport,
// blending and screen size that BeginInterface has set.
void GlRenderBackend::DrawInterface(const UiDrawList& list) {
    if (list.vertices.empty() || list.indices.empty()) {
        return;
    }
    const std::size_t vertexCount = list.vertices.size();
    // The whole list is checked before anything is uploaded; a single index past the vertices
    // drops all of it.
    if (!std::all_of(list.indices.begin(), list.indices.end(),
                     [vertexCount](std::uint32_t i) { return i < vertexCount; })) {
        if (!reportedError_) {
            reportedError_ = true;
            Log::Error("An interface draw list has indices past its {} vertices; not drawn",
                       vertexCount);
        }
        return;
    }
    UseProgram(interface_.id);
    // Bound again because a mesh upload in between leaves array 0 bound, and the index buffer bind
    // below is stored in whichever array is current.
    glBindVertexArray(interfaceVertexArray_);
    const std::size_t sizes[2] = {vertexCount * sizeof(UiVertex),
                                  list.indices.size() * sizeof(std::uint32_t)};
    const void* data[2] = {list.vertices.data(), list.indices.data()};
    const GLenum kinds[2] = {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER};
    for (int i = 0; i < 2; ++i) {
        glBindBuffer(kinds[i], interfaceBuffers_[i]);
        // Grows to the larger of the need and twice the old size: 1000 bytes with 1200 needed
        // become 2000, with 5000 needed 5000. The storage does not shrink, so steady frames reuse
        // it.
        if (sizes[i] > interfaceCapacity_[i]) {
            interfaceCapacity_[i] = std::max(sizes[i], interfaceCapacity_[i] * 2);
            glBufferData(kinds[i], static_cast<GLsizeiptr>(interfaceCapacity_[i]), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(kinds[i], 0, static_cast<GLsizeiptr>(sizes[i]), data[i]);
    }
    bool alphaMask = false;
    // The uniform still holds the value from the last list, so it is reset together with the local
    // copy that tracks it.
    glUniform1f(interface_.alphaMask, 0.0f);
    for (const UiDrawCommand& command : list.commands) {
        // Skips empty commands and ranges past the end: first index 4 with count 6 in a list of 8
        // gives 10 > 8. The other commands are still drawn.
        if (command.indexCount == 0 ||
            std::size_t{command.firstIndex} + command.indexCount > list.indices.size()) {
            continue;
        }
        if (command.clip) {
            const int x = static_cast<int>(std::floor(command.clipRect.x));
            const int y = static_cast<int>(std::floor(command.clipRect.y));
            // Rounds outwards so that partly covered pixels are kept: x 10.4 with width 20.3 ends
            // at 30.7, which gives 10 to 31, a width of 21. The rectangle goes to glScissor
            // unflipped, so it must be in target pixels from the bottom-left.
            const int x1 = static_cast<int>(std::ceil(command.clipRect.x + command.clipRect.z));
            const int y1 = static_cast<int>(std::ceil(command.clipRect.y + command.clipRect.w));
            glEnable(GL_SCISSOR_TEST);
            // glScissor rejects negative sizes, so an inverted rectangle becomes an empty one and
            // nothing is drawn.
            glScissor(x, y, std::max(0, x1 - x), std::max(0, y1 - y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (command.alphaMask != alphaMask) {
            alphaMask = command.alphaMask;
            glUniform1f(interface_.alphaMask, alphaMask ? 1.0f : 0.0f);
        }
        glBindTexture(GL_TEXTURE_2D, TextureHandle(command.texture));
        ++stats_.textureBinds;
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long>(command.indexCount / 3);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(command.firstIndex) *
                                          sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
}

// Draws one frame. `command.index` refers to the array that belongs to the command's type, so the
// two must be read together. The result ends up in the default framebuffer; presenting it is left
// to the caller.
void GlRenderBackend::Execute(const RenderCommandList& list, const RenderFrameInfo& frame) {
    stats_ = RenderStats{};
    time_ = frame.time;
    screenStarted_ = false;
    targetsStarted_.clear();
    target_ = Target();
    pass_ = nullptr;
    // GL state may have been changed outside (texture creation); start from a known state.
    program_ = 0;
    glUseProgram(0);
    blend_ = false;
    glDisable(GL_BLEND);
    depthWrite_ = true;
    glDepthMask(GL_TRUE);
    cull_ = true;
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);

    for (const RenderCommand& command : list.commands) {
        switch (command.type) {
            case RenderCommandType::UploadMesh:
                UploadMesh(*list.uploads[command.index].mesh);
                break;
            case RenderCommandType::UploadColors: {
                const MeshUploadCommand& upload = list.uploads[command.index];
                UploadColors(*upload.mesh, upload.colors);
                break;
            }
            case RenderCommandType::BeginPass:
                BeginPass(list.passes[command.index]);
                break;
            case RenderCommandType::DrawMesh:
                DrawMesh(list.draws[command.index]);
                break;
            case RenderCommandType::DrawContactShadow:
                DrawShadow(list.shadows[command.index]);
                break;
            case RenderCommandType::BeginInterface:
                BeginInterface(frame);
                break;
            case RenderCommandType::DrawInterface:
                DrawInterface(*list.interfaceLists[command.index]);
                break;
        }
    }
    // A frame in which nothing drew to the screen still clears it to black, so old buffer contents
    // do not show.
    if (!screenStarted_) {
        BindTarget(nullptr, frame.screenWidth, frame.screenHeight);
    }
    // No further target follows to trigger the last one's resolve, so it is done here.
    FinishTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR && !reportedError_) {
        reportedError_ = true;
        Log::Error("GL error 0x{:x} while drawing frame {}", e, frame.frame);
    }
}

// Reads the screen as RGBA, 4 bytes a pixel, rows from the bottom up; 540x960 takes 2,073,600
// bytes. Call it after Execute, which has resolved the samples, and before the buffers are
// swapped, as a swap may leave the back buffer undefined.
bool GlRenderBackend::ReadScreenPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Also false when an earlier GL error was still pending. `rgba` has been resized by then in
    // either case.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace

// Needs an OpenGL ES 3 context current on this thread, and current again when the backend is
// destroyed. When Init fails it returns null with `error` set, and destroying the half-built
// backend deletes what Init had made.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(std::string& error, int msaaSamples) {
    auto backend = std::make_unique<GlRenderBackend>();
    if (!backend->Init(msaaSamples, error)) {
        return nullptr;
    }
    return backend;
}

}  // namespace Engine
