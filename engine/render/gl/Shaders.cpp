/*
 * Holds the GLSL text of two shader pairs, one for lit and textured surfaces and one for animated
 * water, and puts the version line in front of a body. Both fragment bodies begin with the same
 * block of uniforms and functions, so light and fog agree between the pairs. The out variables of
 * a vertex body must match the in variables of its fragment body in name and type. The bodies stay
 * within the GLSL that 3.30 core and ES 3.00 have in common.
 */
#include "engine/render/gl/Shaders.h"

namespace engine::shaders {

// GLSL wants the version line ahead of any other code, so the bodies carry none and the header is
// joined on at the front.
std::string withHeader(const char* body, bool gles, bool fragment) {
    std::string source = gles ? "#version 300 es\n" : "#version 330 core\n";
    // GLSL ES gives fragment shaders no default float precision, so a fragment body would not
    // compile without this line.
    if (gles) source += fragment ? "precision highp float;\nprecision mediump sampler2D;\n" : "precision highp float;\n";
    return source + body;
}

namespace {

// Lighting, fog and dissolve, shared by both fragment stages.
#define ENGINE_SHADER_COMMON                                                                               \
    "uniform vec3 uLightDirection;\n"                                                                      \
    "uniform vec3 uLightColor;\n"                                                                          \
    "uniform vec3 uAmbient;\n"                                                                             \
    "uniform float uFogEnabled;\n"                                                                         \
    "uniform vec3 uFogColor;\n"                                                                            \
    "uniform vec2 uFogRange;\n"                                                                            \
    "uniform vec3 uCameraPosition;\n"                                                                      \
    "vec3 applyFog(vec3 color, vec3 worldPosition) {\n"                                                    \
    "    if (uFogEnabled < 0.5) return color;\n"                                                           \
    "    float distanceToEye = length(worldPosition - uCameraPosition);\n"                                 \
    "    float visible = clamp((uFogRange.y - distanceToEye) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);\n" \
    "    return mix(uFogColor, color, visible);\n"                                                         \
    "}\n"                                                                                                  \
    "vec3 diffuseLight(vec3 normal) {\n"                                                                   \
    "    float facing = max(dot(normal, -uLightDirection), 0.0);\n"                                        \
    "    float sky = 0.8 + 0.2 * normal.y;\n"                                                              \
    "    return uAmbient * sky + uLightColor * facing;\n"                                                  \
    "}\n"

} // namespace

// The position passes through world space because fog and dissolve are computed there. The normal
// has a matrix of its own and may arrive at any length; the fragment stage normalises it.
const char* const standardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* const standardFragment = ENGINE_SHADER_COMMON R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uUseVertexColor;
uniform float uLit;
uniform float uDissolve;
layout(location = 0) out vec4 fragColor;
float cellNoise(vec3 p) {
    return fract(sin(dot(floor(p * 6.0), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}
void main() {
    if (uDissolve > 0.0 && cellNoise(vWorldPosition) < uDissolve) discard;
    vec4 color = uColor * texture(uTexture, vUv);
    if (uUseVertexColor > 0.5) color *= vColor;
    vec3 rgb = color.rgb;
    if (uLit > 0.5) rgb *= diffuseLight(normalize(vNormal));
    fragColor = vec4(applyFog(rgb, vWorldPosition), color.a);
}
)";

// The three sine weights add up to 1, so the height stays within plus or minus uWave.x and vCrest
// within -1 to 1. Waves are sampled at world x and z, so adjoining meshes with the same uniforms
// meet without a step. The normal comes from the height differences over a step of 0.1 along x and
// z.
const char* const waterVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform float uTime;
uniform vec3 uWave; // height, length, speed
out vec3 vWorldPosition;
out vec3 vNormal;
out float vCrest;
float waveHeight(vec2 p) {
    float k = 6.2831853 / max(uWave.y, 0.01);
    float t = uTime * uWave.z;
    float a = sin(dot(p, vec2(0.8, 0.6)) * k + t * 1.3);
    float b = sin(dot(p, vec2(-0.45, 0.9)) * k * 1.7 + t * 1.9);
    float c = sin(dot(p, vec2(0.2, -1.0)) * k * 0.6 + t * 0.8);
    return uWave.x * (0.55 * a + 0.3 * b + 0.15 * c);
}
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    float h = waveHeight(world.xz);
    float e = 0.1;
    float dx = waveHeight(world.xz + vec2(e, 0.0)) - h;
    float dz = waveHeight(world.xz + vec2(0.0, e)) - h;
    world.y += h;
    vWorldPosition = world.xyz;
    vNormal = normalize(vec3(-dx, e, -dz));
    vCrest = uWave.x > 0.0 ? h / uWave.x : 0.0;
    gl_Position = uViewProjection * world;
}
)";

// The blend towards uFresnelColor is 0.15 when looking straight down and 1.0 at a grazing angle; a
// dot product of 0.5 gives 0.15 + 0.85 * 0.125, about 0.26. The light direction points away from
// the light, so reflect takes it as it is. Crests whiten only above 0.55 of the wave height, by 35
// percent at most.
const char* const waterFragment = ENGINE_SHADER_COMMON R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in float vCrest;
uniform vec4 uColor;
uniform vec3 uFresnelColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 normal = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    float fresnel = pow(1.0 - max(dot(normal, toEye), 0.0), 3.0);
    vec3 rgb = mix(uColor.rgb, uFresnelColor, clamp(0.15 + 0.85 * fresnel, 0.0, 1.0));
    rgb *= diffuseLight(normal) * 0.6 + 0.4;
    vec3 mirrored = reflect(uLightDirection, normal);
    rgb += uLightColor * pow(max(dot(mirrored, toEye), 0.0), 48.0) * 0.6;
    rgb = mix(rgb, vec3(0.92, 0.97, 1.0), smoothstep(0.55, 1.0, vCrest) * 0.35);
    fragColor = vec4(applyFog(rgb, vWorldPosition), uColor.a);
}
)";

} // namespace engine::shaders
