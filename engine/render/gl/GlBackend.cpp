/*
 * Draws meshes through OpenGL, keeping GPU copies of meshes and textures keyed by uid and
 * refreshed when their version changes. A frame runs beginFrame, then for each view a viewport, an
 * optional clear and setView, then draws, and finally endFrame, which frees copies that have gone
 * unused for long. Off-screen rendering brackets this: beginOffscreen installs a framebuffer that
 * beginFrame binds, readOffscreen copies it back, and endOffscreen returns to the default target.
 * The context has to be current during these calls.
 */
#include "engine/render/gl/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/Shaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

// A copy last used in frame 100 survives frame 400 and is freed at the end of frame 401.
constexpr long kEvictAfterFrames = 300;

// One interleaved vertex as it lies in the GPU buffer. The attribute calls in upload() take their
// offsets from this struct, so a changed field needs a matching change there.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
// 12 + 12 + 8 + 4 bytes; catches padding or a new field that would change the stride.
static_assert(sizeof(Vertex) == 36);

// Colours outside 0 to 1 saturate, so a vertex colour cannot carry values brighter than 1.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(math::clamp01(v) * 255.0f + 0.5f); }

// Returns 0 after logging when compilation fails, which is never a valid shader name. The log is
// cut to fit the 2048-byte buffer.
GLuint compileShader(GLenum stage, const std::string& source) {
    const GLuint shader = gl::CreateShader(stage);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof(message), nullptr, message);
        log::error("Shader does not compile: {}", message);
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

// A linked program with its uniform locations. A location of -1 means the program has no such
// active uniform, which is normal here because both programs look up the same names.
struct Program {
    GLuint id = 0;
    GLint model = -1, viewProjection = -1, normalMatrix = -1, color = -1, texture = -1, useVertexColor = -1,
          lit = -1, dissolve = -1, lightDirection = -1, lightColor = -1, ambient = -1, fogEnabled = -1,
          fogColor = -1, fogRange = -1, cameraPosition = -1, time = -1, wave = -1, fresnelColor = -1;

    bool build(const char* vertexBody, const char* fragmentBody, bool gles) {
        // Both stages are compiled before either result is checked, so errors in both show up in
        // one run.
        const GLuint vertex = compileShader(GL_VERTEX_SHADER, shaders::withHeader(vertexBody, gles, false));
        const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, shaders::withHeader(fragmentBody, gles, true));
        if (!vertex || !fragment) return false;
        id = gl::CreateProgram();
        gl::AttachShader(id, vertex);
        gl::AttachShader(id, fragment);
        gl::LinkProgram(id);
        // An attached shader is only marked for deletion and goes away with the program.
        gl::DeleteShader(vertex);
        gl::DeleteShader(fragment);
        GLint ok = 0;
        gl::GetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char message[2048] = {};
            gl::GetProgramInfoLog(id, sizeof(message), nullptr, message);
            log::error("Shader program does not link: {}", message);
            return false;
        }
        // Locations are assigned by linking, so they can be looked up only from here on.
        const auto at = [this](const char* name) { return gl::GetUniformLocation(id, name); };
        model = at("uModel");
        viewProjection = at("uViewProjection");
        normalMatrix = at("uNormalMatrix");
        color = at("uColor");
        texture = at("uTexture");
        useVertexColor = at("uUseVertexColor");
        lit = at("uLit");
        dissolve = at("uDissolve");
        lightDirection = at("uLightDirection");
        lightColor = at("uLightColor");
        ambient = at("uAmbient");
        fogEnabled = at("uFogEnabled");
        fogColor = at("uFogColor");
        fogRange = at("uFogRange");
        cameraPosition = at("uCameraPosition");
        time = at("uTime");
        wave = at("uWave");
        fresnelColor = at("uFresnelColor");
        return true;
    }
};

// The GPU copy of one mesh. A version that matches the mesh means the buffers are current; valid
// is false when that version was rejected, so it is neither drawn nor checked again.
struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    std::uint64_t version = 0;
    bool valid = false;
    long lastUsed = 0;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    long lastUsed = 0;
};

// These helpers write to the program in use, so use() must come first. GL ignores location -1
// anyway; the test spares the call.
void uniform3(GLint location, const glm::vec3& v) {
    if (location >= 0) gl::Uniform3f(location, v.x, v.y, v.z);
}
void uniform3(GLint location, const Color& c) {
    if (location >= 0) gl::Uniform3f(location, c.r, c.g, c.b);
}
void uniform1(GLint location, float v) {
    if (location >= 0) gl::Uniform1f(location, v);
}

} // namespace

struct GlBackend::Impl {
    Options options;
    Program standard;
    Program water;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    ViewUniforms view;
    glm::mat4 viewProjection{1.0f};
    long frame = 0;
    // Points at standard or water, and lets use() skip redundant switches. Binding a program
    // elsewhere without updating this would send uniforms to the wrong program.
    const Program* boundProgram = nullptr;
    // Zero names the default framebuffer, so beginFrame() can bind this value whether or not an
    // off-screen target is active.
    GLuint offscreenFramebuffer = 0, offscreenColor = 0, offscreenDepth = 0;
    glm::ivec2 offscreenSize{0};
    // Kept between uploads so that its memory is reused.
    std::vector<Vertex> scratch;

    // Tells whether the owner of the context still holds its token; once that has expired, GL must
    // not be called.
    bool contextAlive() const { return !options.contextAlive.expired(); }

    void use(const Program& program) {
        if (boundProgram == &program) return;
        gl::UseProgram(program.id);
        boundProgram = &program;
    }

    // Uniform values belong to a program, so a new view has to be applied to each program
    // separately. This leaves the given program bound.
    void applyView(const Program& program) {
        use(program);
        if (program.viewProjection >= 0)
            gl::UniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        // Screen-space views ignore the scene's lighting: the light goes black, the ambient white
        // and the fog off.
        const bool lit = view.hasLight && !view.screenSpace;
        uniform3(program.lightDirection, math::normalizeSafe(view.lightDirection));
        uniform3(program.lightColor, lit ? view.lightColor : Color::black());
        uniform3(program.ambient, view.screenSpace ? Color::white() : view.environment.ambientColor);
        // A default for the view only; draw() sets it again for each item because a material can
        // opt out of fog.
        uniform1(program.fogEnabled, view.environment.fog && !view.screenSpace ? 1.0f : 0.0f);
        uniform3(program.fogColor, view.environment.fogColor);
        if (program.fogRange >= 0) gl::Uniform2f(program.fogRange, view.environment.fogStart, view.environment.fogEnd);
        uniform3(program.cameraPosition, view.cameraPosition);
        uniform1(program.time, view.time);
        if (program.texture >= 0) gl::Uniform1i(program.texture, 0);
    }

    // Returns the up-to-date GPU copy, or null if the mesh cannot be drawn. The pointer refers
    // into the map: later insertions leave it valid, but releaseUnused() may erase the entry.
    GpuMesh* upload(const Mesh& mesh, RenderStats& stats) {
        GpuMesh& gpu = meshes[mesh.uid()];
        gpu.lastUsed = frame;
        // The version is stored before the checks below, so a broken mesh is reported once per
        // version and not on every draw.
        if (gpu.vao && gpu.version == mesh.version()) return gpu.valid ? &gpu : nullptr;
        if (!gpu.vao) {
            gl::GenVertexArrays(1, &gpu.vao);
            gl::GenBuffers(1, &gpu.vertexBuffer);
            gl::GenBuffers(1, &gpu.indexBuffer);
        }
        gpu.version = mesh.version();
        const std::size_t count = mesh.vertices.size();
        std::uint32_t largest = 0;
        for (std::uint32_t index : mesh.indices) largest = std::max(largest, index);
        // With 4 vertices the highest allowed index is 3. A larger one would make the GPU read
        // past the vertex buffer.
        gpu.valid = count > 0 && !mesh.indices.empty() && largest < count;
        // A mesh without indices is treated as empty and skipped silently; only indices without
        // matching vertices are an error.
        if (!gpu.valid) {
            if (!mesh.indices.empty())
                log::error("Mesh '{}' has an index ({}) past its {} vertices; not drawn", mesh.name, largest, count);
            return nullptr;
        }
        scratch.resize(count);
        // An optional stream counts only if it has one entry per vertex. Otherwise the whole
        // stream falls back to an up normal, zero uv or white.
        const bool hasNormals = mesh.normals.size() == count, hasUv = mesh.uv.size() == count,
                   hasColors = mesh.colors.size() == count;
        for (std::size_t i = 0; i < count; ++i) {
            Vertex& v = scratch[i];
            std::memcpy(v.position, &mesh.vertices[i], sizeof(v.position));
            const glm::vec3 n = hasNormals ? mesh.normals[i] : glm::vec3(0, 1, 0);
            std::memcpy(v.normal, &n, sizeof(v.normal));
            const glm::vec2 uv = hasUv ? mesh.uv[i] : glm::vec2(0.0f);
            std::memcpy(v.uv, &uv, sizeof(v.uv));
            const Color c = hasColors ? mesh.colors[i] : Color::white();
            v.color[0] = toByte(c.r);
            v.color[1] = toByte(c.g);
            v.color[2] = toByte(c.b);
            v.color[3] = toByte(c.a);
        }
        // The vertex array must be bound first, because it records the index buffer binding and
        // the attribute setup that follow.
        gl::BindVertexArray(gpu.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        const auto vertexBytes = static_cast<GLsizeiptr>(count * sizeof(Vertex));
        // Allocates fresh storage each time, so a new version may have a different vertex count.
        gl::BufferData(GL_ARRAY_BUFFER, vertexBytes, scratch.data(), GL_STATIC_DRAW);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        const auto indexBytes = static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t));
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, mesh.indices.data(), GL_STATIC_DRAW);
        // VertexAttribPointer() captures the buffer currently bound to GL_ARRAY_BUFFER, and its
        // last argument is a byte offset into that buffer.
        const auto attribute = [](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
            gl::EnableVertexAttribArray(index);
            gl::VertexAttribPointer(index, size, type, normalized, sizeof(Vertex), reinterpret_cast<const void*>(offset));
        };
        // build() binds no attribute locations, so slots 0 to 3 must agree with those in the
        // vertex shaders.
        attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
        attribute(1, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal));
        attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
        // Normalised: the shader receives byte 255 as 1.0.
        attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
        stats.bytesUploaded += vertexBytes + indexBytes;
        ++stats.meshUploads;
        return &gpu;
    }

    // Leaves the texture bound to unit 0, the unit applyView() gives the sampler. Filter, wrap and
    // mipmap settings are read only during an upload, so changing them on a texture already in use
    // takes effect once its version moves.
    void bindTexture(const Texture& texture, RenderStats& stats) {
        GpuTexture& gpu = textures[texture.uid()];
        gpu.lastUsed = frame;
        gl::ActiveTexture(GL_TEXTURE0);
        if (gpu.id && gpu.version == texture.version()) {
            gl::BindTexture(GL_TEXTURE_2D, gpu.id);
            return;
        }
        if (!gpu.id) gl::GenTextures(1, &gpu.id);
        gpu.version = texture.version();
        gl::BindTexture(GL_TEXTURE_2D, gpu.id);
        const Bitmap& image = texture.image();
        // Bottom row first, so v = 0 is the bottom of the picture.
        std::vector<std::uint8_t> flipped(static_cast<std::size_t>(image.width) * image.height * 4);
        const std::size_t row = static_cast<std::size_t>(image.width) * 4;
        // In a picture 4 rows high, row 0 lands in row 3. An image without exactly 4 channels
        // skips the copy and uploads as zeros.
        for (int y = 0; y < image.height && image.channels == 4; ++y)
            std::memcpy(&flipped[static_cast<std::size_t>(image.height - 1 - y) * row], image.at(0, y), row);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        const bool nearest = texture.filter == TextureFilter::Nearest;
        const GLint magnify = nearest ? GL_NEAREST : GL_LINEAR;
        // Without mipmaps the minifying filter must not ask for them, or GL treats the texture as
        // incomplete. Magnification has no mipmap modes.
        const GLint minify = texture.mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : magnify;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
        const GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Derives the smaller levels from level 0, so it has to follow TexImage2D().
        if (texture.mipmaps) gl::GenerateMipmap(GL_TEXTURE_2D);
        stats.bytesUploaded += static_cast<std::int64_t>(flipped.size());
        ++stats.textureUploads;
    }

    // Sets blending, depth and culling in full for each draw, as GL state carries over from the
    // item before.
    void applyState(const Material& material) {
        if (material.blend == BlendMode::Opaque) {
            gl::Disable(GL_BLEND);
        } else {
            gl::Enable(GL_BLEND);
            // Additive blending leaves the target's alpha alone. Normal blending accumulates
            // coverage: alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            if (material.blend == BlendMode::Additive)
                gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        // Later items cover earlier ones here, so submission order decides what is on top. With
        // the depth test off GL writes no depth either, so the depth mask does not matter.
        if (view.screenSpace) {
            gl::Disable(GL_DEPTH_TEST);
            gl::Disable(GL_CULL_FACE);
            return;
        }
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthMask(material.depthWrite ? GL_TRUE : GL_FALSE);
        if (material.doubleSided) gl::Disable(GL_CULL_FACE);
        else gl::Enable(GL_CULL_FACE);
    }

    // Erasing the entry is enough to bring an item back later: its next use creates a new entry
    // with zero names and uploads again.
    void releaseUnused() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed <= kEvictAfterFrames) {
                ++it;
                continue;
            }
            deleteMesh(it->second);
            it = meshes.erase(it);
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed <= kEvictAfterFrames) {
                ++it;
                continue;
            }
            gl::DeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        }
    }

    static void deleteMesh(GpuMesh& gpu) {
        gl::DeleteVertexArrays(1, &gpu.vao);
        gl::DeleteBuffers(1, &gpu.vertexBuffer);
        gl::DeleteBuffers(1, &gpu.indexBuffer);
    }

    // Does nothing for names that are zero, so it can be called repeatedly. Zeroing them sends the
    // next beginFrame() to the default framebuffer.
    void releaseOffscreen() {
        if (offscreenFramebuffer) gl::DeleteFramebuffers(1, &offscreenFramebuffer);
        if (offscreenColor) gl::DeleteRenderbuffers(1, &offscreenColor);
        if (offscreenDepth) gl::DeleteRenderbuffers(1, &offscreenDepth);
        offscreenFramebuffer = offscreenColor = offscreenDepth = 0;
        offscreenSize = glm::ivec2(0);
    }

    // Reads from whichever framebuffer is bound. GL returns the bottom row first while Bitmap
    // starts at the top, so for a height of 4 the output row 0 comes from row 3.
    Bitmap readPixels(glm::ivec2 size) const {
        Bitmap image;
        image.width = size.x;
        image.height = size.y;
        image.channels = 4;
        image.pixels.resize(static_cast<std::size_t>(size.x) * size.y * 4);
        std::vector<std::uint8_t> bottomUp(image.pixels.size());
        gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        const std::size_t row = static_cast<std::size_t>(size.x) * 4;
        for (int y = 0; y < size.y; ++y)
            std::memcpy(&image.pixels[static_cast<std::size_t>(y) * row],
                        &bottomUp[static_cast<std::size_t>(size.y - 1 - y) * row], row);
        return image;
    }
};

// Returns null if the loader is absent, a GL function is missing or a program fails to build. The
// functions are loaded first because building the programs already calls them.
std::unique_ptr<GlBackend> GlBackend::create(Options options) {
    if (!options.loader || !loadGlFunctions(options.loader)) return nullptr;
    std::unique_ptr<GlBackend> backend(new GlBackend(std::move(options)));
    Impl& impl = *backend->impl_;
    // On failure the backend is destroyed on return, and its destructor deletes any program that
    // was created.
    if (!impl.standard.build(shaders::standardVertex, shaders::standardFragment, impl.options.gles) ||
        !impl.water.build(shaders::waterVertex, shaders::waterFragment, impl.options.gles))
        return nullptr;
    log::info("GL renderer: {} / {}", reinterpret_cast<const char*>(gl::GetString(GL_VERSION)),
              reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    return backend;
}

GlBackend::GlBackend(Options options) : impl_(std::make_unique<Impl>()) { impl_->options = std::move(options); }

GlBackend::~GlBackend() {
    // The GPU objects went away with their context, so there is nothing left to delete and no
    // context to call into.
    if (!impl_->contextAlive()) return;
    for (auto& [id, mesh] : impl_->meshes) Impl::deleteMesh(mesh);
    for (auto& [id, texture] : impl_->textures) gl::DeleteTextures(1, &texture.id);
    impl_->releaseOffscreen();
    if (impl_->standard.id) gl::DeleteProgram(impl_->standard.id);
    if (impl_->water.id) gl::DeleteProgram(impl_->water.id);
}

glm::ivec2 GlBackend::drawableSize() const {
    return impl_->options.drawableSize ? impl_->options.drawableSize() : glm::ivec2(1);
}

// The size argument is unused; setViewport() defines the drawing area.
void GlBackend::beginFrame(glm::ivec2) {
    ++impl_->frame;
    // Other code may have bound its own program between frames, so the cached one is forgotten.
    impl_->boundProgram = nullptr;
    gl::BindFramebuffer(GL_FRAMEBUFFER, impl_->offscreenFramebuffer);
    gl::Enable(GL_DEPTH_TEST);
    // Equal depth passes, so a surface drawn again at the same depth replaces the earlier one.
    gl::DepthFunc(GL_LEQUAL);
    gl::FrontFace(GL_CW); // content winds its front faces clockwise (left-handed)
    gl::CullFace(GL_BACK);
}

// Only stores the scissor rectangle; clear() turns the test on for its own duration.
void GlBackend::setViewport(glm::ivec4 rect) {
    gl::Viewport(rect.x, rect.y, rect.z, rect.w);
    gl::Scissor(rect.x, rect.y, rect.z, rect.w);
}

void GlBackend::clear(bool color, Color clearColor, bool depth) {
    if (!color && !depth) return;
    gl::Enable(GL_SCISSOR_TEST); // clears follow the viewport, not the whole target
    GLbitfield mask = 0;
    if (color) {
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The alpha of clearColor is ignored and the target is cleared opaque.
        gl::ClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // GL honours the depth mask when clearing, and the previous material may have switched it
        // off.
        gl::DepthMask(GL_TRUE);
        gl::ClearDepthf(1.0f);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    gl::Clear(mask);
    gl::Disable(GL_SCISSOR_TEST);
}

void GlBackend::setView(const ViewUniforms& view) {
    impl_->view = view;
    // The view matrix applies first, then the projection.
    impl_->viewProjection = view.projection * view.view;
    impl_->applyView(impl_->standard);
    impl_->applyView(impl_->water);
}

// Items without a mesh, a material or drawable indices are skipped and do not count as draw calls.
void GlBackend::draw(const DrawItem& item) {
    if (!item.mesh || !item.material) return;
    Impl& impl = *impl_;
    const Material& material = *item.material;
    GpuMesh* gpu = impl.upload(*item.mesh, stats_);
    if (!gpu) return;
    const Mesh::SubMesh range = item.subMesh < item.mesh->subMeshCount() ? item.mesh->subMesh(item.subMesh) : Mesh::SubMesh{};
    // Clamps the range to the real index list: start 6 and count 12 in a list of 12 indices draws
    // only the last 6.
    const std::size_t end = std::min<std::size_t>(range.indexStart + range.indexCount, item.mesh->indices.size());
    if (end <= range.indexStart) return;

    // In a screen-space view a water material falls back to the standard program.
    const bool isWater = material.shader == ShaderKind::Water && !impl.view.screenSpace;
    const Program& program = isWater ? impl.water : impl.standard;
    impl.use(program);
    impl.applyState(material);
    gl::UniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (program.normalMatrix >= 0) {
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // scales a normal's x by 0.5.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        gl::UniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    if (program.color >= 0) gl::Uniform4f(program.color, material.color.r, material.color.g, material.color.b, material.color.a);
    uniform1(program.useVertexColor, material.vertexColors ? 1.0f : 0.0f);
    uniform1(program.lit, material.shader == ShaderKind::Lit && !impl.view.screenSpace ? 1.0f : 0.0f);
    uniform1(program.dissolve, material.getFloat(materialProperty::dissolve, 0.0f));
    // Written on each draw, since the value left by the previous item would otherwise persist.
    uniform1(program.fogEnabled, impl.view.environment.fog && material.fog && !impl.view.screenSpace ? 1.0f : 0.0f);
    if (isWater) {
        // The fallbacks equal WaterSurface's defaults, for water materials that never had these
        // values set.
        uniform3(program.wave, glm::vec3(material.getFloat(materialProperty::waveHeight, 0.25f),
                                         material.getFloat(materialProperty::waveLength, 9.0f),
                                         material.getFloat(materialProperty::waveSpeed, 1.2f)));
        uniform3(program.fresnelColor, material.getColor(materialProperty::fresnelColor, Color::white()));
    } else {
        // White leaves the material and vertex colours unchanged when multiplied in.
        impl.bindTexture(material.texture ? *material.texture : *Texture::white(), stats_);
    }
    // Needed even after upload(), which binds nothing when the copy is already current.
    gl::BindVertexArray(gpu->vao);
    const auto count = static_cast<GLsizei>(end - range.indexStart);
    // The last argument is a byte offset into the bound index buffer: indexStart 6 means byte 24.
    gl::DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::size_t>(range.indexStart) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
}

// Unbinding the vertex array keeps later index buffer bindings from altering the last mesh drawn.
void GlBackend::endFrame() {
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    impl_->releaseUnused();
}

// Blocks until the GPU has finished the commands issued so far.
void GlBackend::waitIdle() { gl::Finish(); }

// Replaces any earlier target and must precede beginFrame() to take effect for that frame. Returns
// false after logging if the size is not positive, exceeds the GPU's limit or yields an incomplete
// framebuffer; the target names are then zero again.
bool GlBackend::beginOffscreen(glm::ivec2 size) {
    Impl& impl = *impl_;
    impl.releaseOffscreen();
    GLint largest = 0;
    gl::GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (size.x <= 0 || size.y <= 0 || size.x > largest || size.y > largest) {
        log::error("Off-screen target {}x{} is beyond the GPU's limit of {}", size.x, size.y, largest);
        return false;
    }
    gl::GenFramebuffers(1, &impl.offscreenFramebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, impl.offscreenFramebuffer);
    gl::GenRenderbuffers(1, &impl.offscreenColor);
    gl::BindRenderbuffer(GL_RENDERBUFFER, impl.offscreenColor);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl.offscreenColor);
    gl::GenRenderbuffers(1, &impl.offscreenDepth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, impl.offscreenDepth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, impl.offscreenDepth);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("Off-screen target {}x{} is incomplete", size.x, size.y);
        impl.releaseOffscreen();
        // Puts the default framebuffer back, so that drawing can continue without the failed
        // target.
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    impl.offscreenSize = size;
    return true;
}

// Returns nothing when no off-screen target exists. It can be called after endFrame(), as the
// target lives until endOffscreen() or the next beginOffscreen().
std::optional<Bitmap> GlBackend::readOffscreen() {
    if (!impl_->offscreenFramebuffer) return std::nullopt;
    gl::BindFramebuffer(GL_FRAMEBUFFER, impl_->offscreenFramebuffer);
    return impl_->readPixels(impl_->offscreenSize);
}

void GlBackend::endOffscreen() {
    impl_->releaseOffscreen();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine
