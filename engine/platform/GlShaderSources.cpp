/*
 * Supplies the GLSL text for four programs: lit surfaces, shadow depth, the sky gradient and the
 * interface. A complete shader is the text of Header followed by a body; the lit bodies also need
 * the lines of LitDefines between the two, since they test those macros without defining them.
 * Both lit stages must get the same defines, because v_shadow, v_light and v_clear exist under the
 * same conditions in each and have to match when the program is linked. HighlightPeak repeats the
 * highlight formula of the lit fragment body on the processor, so the two have to change together.
 */
#include "engine/platform/GlShaderSources.h"

#include <cmath>

namespace engine {

// The version line has to come before everything else in a shader but blanks and comments, so this
// text goes first and ends in a newline for the next piece. The embedded dialect also needs the
// precision lines: its fragment shaders have no default precision for floats, and shadow samplers
// have none in either stage.
std::string GlShaderSources::Header(GlDialect dialect) {
  if (dialect == GlDialect::Desktop) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
         "precision highp sampler2DShadow;\n";
}

// Vertex attributes shared by the lit and depth programs. Per-instance model and normal
// matrices come in as attributes; static batches are already in world space and get identity
// matrices as constant attribute values.
#define DRIVETOWN_MESH_INPUTS                  \
  "layout(location = 0) in vec3 a_position;\n" \
  "layout(location = 1) in vec3 a_normal;\n"   \
  "layout(location = 2) in vec2 a_uv;\n"       \
  "layout(location = 3) in vec4 a_model0;\n"   \
  "layout(location = 4) in vec4 a_model1;\n"   \
  "layout(location = 5) in vec4 a_model2;\n"   \
  "layout(location = 6) in vec4 a_model3;\n"   \
  "layout(location = 7) in vec3 a_normal0;\n"  \
  "layout(location = 8) in vec3 a_normal1;\n"  \
  "layout(location = 9) in vec3 a_normal2;\n"

// The lit program comes in variants chosen by lines put before the body:
//   VERTEX_LIGHT 1: light worked out at the corners and blended across (no highlight, no
//     shadow), about a third of the fragment work;
//   SHADOW_TAPS 0, 4 or 16: no shadow, the four texels round the point blended by where it
//     lies between them (an edge without stair steps, one filtered lookup), or a
//     three-texel-wide soft edge (sixteen texels in four lookups);
//   FOG 0 or 1: whether the distance fades into the fog colour. A variant rather than a
//     uniform, as a software renderer works out both sides of a branch for every pixel;
//   HIGHLIGHT 0 or 1: whether the sun's highlight is worked out, for surfaces too rough to
//     show one (the town's walls, streets and grass).
std::string GlShaderSources::LitDefines(bool vertexLight, int shadowTaps, bool fog,
                                        bool highlight) {
  // Vertex light forces the shadow taps and the highlight to 0, as that branch of the fragment
  // body uses neither; otherwise the vertex stage would work out a v_shadow that nobody reads.
  // LitDefines(true, 16, true, true) gives VERTEX_LIGHT 1, SHADOW_TAPS 0, FOG 1, HIGHLIGHT 0. Each
  // macro is written even when it is 0, because testing an undefined one is an error in GLSL ES. A
  // positive tap count other than 4 selects the wide box.
  return "#define VERTEX_LIGHT " + std::to_string(vertexLight ? 1 : 0) + "\n#define SHADOW_TAPS " +
         std::to_string(vertexLight ? 0 : shadowTaps) + "\n#define FOG " +
         std::to_string(fog ? 1 : 0) + "\n#define HIGHLIGHT " +
         std::to_string(highlight && !vertexLight ? 1 : 0) + "\n";
}

// With the normal along the halfway direction the power term is 1 whatever the shininess, so only
// the scale factors remain. For metallic 0 and smoothness 0.5 the specular colour is 0.04 and the
// shininess 64, giving 0.04 * 72 / 25 * 0.5 = 0.0576, or about 15 levels of 255 per unit of
// sunlight. At smoothness 0.1 it is 0.0019, about half a level.
float GlShaderSources::HighlightPeak(float metallic, float smoothness, float brightest) {
  // As the lit program works it out, where the surface faces the halfway direction squarely.
  const float specular = 0.04f + (brightest - 0.04f) * metallic;
  // Runs from 2 at smoothness 0 to 2048 at smoothness 1.
  const float shininess = std::exp2(10.0f * smoothness + 1.0f);
  // The last factor takes the peak to exactly 0 at smoothness 0, where the rest of the product
  // would still leave 0.016 for a non-metal.
  return specular * (shininess + 8.0f) / 25.0f * smoothness;
}

// Normals go through their own matrix and leave unnormalized, so each use normalizes them. The
// shadow position is passed on before the divide by w, which the fragment stage does. Under vertex
// light a normal facing away from the camera is turned round, so both sides of a thin surface are
// lit. v_clear is 1 up to the near end of the fog range and 0 from the far end: with a range of
// 100 to 300, a corner 150 away gets (300 - 150) / 200 = 0.75. The two ends must differ.
const char* GlShaderSources::LitVertex() {
  return DRIVETOWN_MESH_INPUTS
      R"(
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform vec3 u_cameraPosition;
// World metres a shadow lookup starts off the surface along its normal: the depth map's texels
// are that coarse, and a lookup at the surface itself would find the surface's own depth.
uniform float u_shadowNormalOffset;
uniform vec3 u_sunTravel;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec2 u_fogRange;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
#if SHADOW_TAPS > 0
out vec4 v_shadow;
#endif
#if VERTEX_LIGHT
out vec3 v_light;
out float v_clear;
#endif
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
  // Images keep row 0 at the top; texture coordinates count v up from the bottom.
  v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
#if SHADOW_TAPS > 0
  vec3 lookup = world.xyz + normalize(v_normal) * u_shadowNormalOffset;
  v_shadow = u_lightViewProjection * vec4(lookup, 1.0);
#endif
#if VERTEX_LIGHT
  vec3 normal = normalize(v_normal);
  if (dot(normal, u_cameraPosition - world.xyz) < 0.0) normal = -normal;
  v_light = u_ambient + u_sunColor * max(dot(normal, -u_sunTravel), 0.0);
  v_clear = 1.0;
#if FOG
  float distance = length(world.xyz - u_cameraPosition);
  v_clear = clamp((u_fogRange.y - distance) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
#endif
#endif
  gl_Position = u_viewProjection * world;
}
)";
}

// The shadow is looked up only where the surface faces the sun; elsewhere lambert is 0 and removes
// the sunlight anyway. Points outside the shadow map count as lit. The strength then blends the
// result towards 1: half lit at strength 0.8 gives 0.6. Fog changes the colour but not the alpha.
const char* GlShaderSources::LitFragment() {
  // The wide shadow box relies on the map's linear filtering to weigh each pair of texels. With f
  // = 0.25 the weights along an axis are 0.75, 1, 1, 0.25, so the pairs weigh 1.75 and 1.25. The
  // first lookup sits 1 / 1.75 = 0.57 of the way from texel -1 to texel 0, the second 0.25 / 1.25
  // = 0.2 of the way from texel 1 to texel 2. Each axis sums to 3, hence the division by 9.
  return R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
#if SHADOW_TAPS > 0
in vec4 v_shadow;
#endif
#if VERTEX_LIGHT
in vec3 v_light;
in float v_clear;
#endif
out vec4 o_color;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform float u_metallic;
uniform float u_smoothness;
uniform vec3 u_emission;
uniform vec3 u_sunTravel;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform float u_shadowStrength;
uniform float u_shadowTexel;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
#if SHADOW_TAPS > 0
uniform sampler2DShadow u_shadowMap;

// How much of the 2x2 texels round `at` (in texels from the map's corner) is farther from the
// sun than `depth`, each texel weighted by how near `at` lies to it: the map is filtered, so
// one lookup compares four texels and blends the comparisons.
float ShadowLookup(vec2 at, float depth) {
  return texture(u_shadowMap, vec3(at * u_shadowTexel, depth));
}

float SunVisibility() {
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Half a texel of depth is left for what the normal offset does not cover: the slope across
  // one texel of a face nearly edge-on to the sun.
  p.z -= u_shadowTexel * 0.5;
#if SHADOW_TAPS == 4
  // The four texels round the point, blended by where it lies between them.
  float lit = ShadowLookup(p.xy / u_shadowTexel, p.z);
#else
  // A box three texels wide centred on the point: the outer texels count by how much of them
  // it covers. Along each axis the weights of texels -1..2 from the corner are 1-f, 1, 1, f;
  // each pair is one filtered lookup placed between its texels by their weights, so four
  // lookups cover the sixteen texels.
  vec2 t = p.xy / u_shadowTexel - 0.5;
  vec2 corner = floor(t);
  vec2 f = t - corner;
  vec2 nearWeight = 2.0 - f;
  vec2 farWeight = 1.0 + f;
  vec2 nearAt = corner - 0.5 + 1.0 / nearWeight;
  vec2 farAt = corner + 1.5 + f / farWeight;
  float lit = (nearWeight.x * nearWeight.y * ShadowLookup(nearAt, p.z) +
               farWeight.x * nearWeight.y * ShadowLookup(vec2(farAt.x, nearAt.y), p.z) +
               nearWeight.x * farWeight.y * ShadowLookup(vec2(nearAt.x, farAt.y), p.z) +
               farWeight.x * farWeight.y * ShadowLookup(farAt, p.z)) / 9.0;
#endif
  return mix(1.0, lit, u_shadowStrength);
}
#endif

void main() {
  vec4 texel = texture(u_mainTex, v_uv);
  vec3 albedo = u_color.rgb * texel.rgb;
  vec3 diffuseColor = albedo * (1.0 - u_metallic);
  vec3 specularColor = mix(vec3(0.04), albedo, u_metallic);
#if VERTEX_LIGHT
  vec3 color = diffuseColor * v_light + specularColor * u_ambient * 0.5 + u_emission;
#if FOG
  color = mix(u_fogColor, color, v_clear);
#endif
#else
  vec3 normal = normalize(v_normal);
  vec3 toSun = -u_sunTravel;
  vec3 toEye = u_cameraPosition - v_world;
  if (dot(normal, toEye) < 0.0) normal = -normal;

  float lambert = max(dot(normal, toSun), 0.0);
#if HIGHLIGHT
  // Blinn-Phong with a metalness workflow: metals tint their highlight and lose their diffuse
  // colour, smoother surfaces get tighter and brighter highlights.
  float shininess = exp2(10.0 * u_smoothness + 1.0);
  vec3 halfway = normalize(toSun + normalize(toEye));
  float highlight = pow(max(dot(normal, halfway), 0.0), shininess) * (shininess + 8.0) / 25.0;
  vec3 sunlit = diffuseColor + specularColor * highlight * u_smoothness;
#else
  vec3 sunlit = diffuseColor;
#endif
#if SHADOW_TAPS > 0
  float visible = lambert > 0.0 ? SunVisibility() : 0.0;
#else
  float visible = 1.0;
#endif
  vec3 color = u_ambient * (diffuseColor + specularColor * 0.5)
             + sunlit * u_sunColor * lambert * visible
             + u_emission;
#if FOG
  float distance = length(v_world - u_cameraPosition);
  float clear = clamp((u_fogRange.y - distance) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
  color = mix(u_fogColor, color, clear);
#endif
#endif
  o_color = vec4(color, u_color.a * texel.a);
}
)";
}

// Takes the same attribute locations and builds the world position the same way as LitVertex, so
// the same geometry can feed both and shadows line up with the surfaces casting them.
const char* GlShaderSources::DepthVertex() {
  return DRIVETOWN_MESH_INPUTS
      R"(
uniform mat4 u_lightViewProjection;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  gl_Position = u_lightViewProjection * (model * vec4(a_position, 1.0));
}
)";
}

// The body is empty because depth comes from the position the vertex stage wrote, and the shadow
// framebuffers have no colour buffer to write to.
const char* GlShaderSources::DepthFragment() {
  return R"(
void main() {}
)";
}

// With z and w both 1 the sky lands exactly on the far plane. If depth testing is on, a strict
// less-than comparison would reject it against a buffer cleared to 1.
const char* GlShaderSources::SkyVertex() {
  return R"(
layout(location = 0) in vec2 a_corner;
out float v_screenY;
void main() {
  // Corners of rectangles of the screen, -1..1 across and up.
  v_screenY = a_corner.y;
  gl_Position = vec4(a_corner, 1.0, 1.0);
}
)";
}

// The angle is worked out per pixel because it does not grow evenly up the screen. Rows at or
// below the horizon clamp to the horizon colour, and from 0.9 radians up the colour is the
// zenith's. The square root makes the change fastest near the horizon: a quarter of the way up, at
// 0.225 radians, the colour is already halfway.
const char* GlShaderSources::SkyFragment() {
  return R"(
in float v_screenY;
out vec4 o_color;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform float u_pitch;
uniform float u_tanHalf;
void main() {
  // How far above the horizon this row of the screen looks, in radians.
  float elevation = u_pitch + atan(v_screenY * u_tanHalf);
  float overhead = clamp(elevation / 0.9, 0.0, 1.0);
  o_color = vec4(mix(u_horizon, u_zenith, sqrt(overhead)), 1.0);
}
)";
}

// Positions and u_screen must be in the same units: on a screen 1280 wide, x = 320 becomes 320 /
// 1280 * 2 - 1 = -0.5. Unlike LitVertex this does not flip v, so v = 0 samples the first row
// uploaded.
const char* GlShaderSources::UiVertex() {
  return R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  // Interface pixels count from the lower-left corner, as clip space does.
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// A glyph takes its colour from the vertices and only its alpha from the atlas: coverage 0.5 under
// a vertex alpha of 0.8 gives 0.4. The colour is not multiplied by the alpha here, which leaves
// that to the blending.
const char* GlShaderSources::UiFragment() {
  return R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_texture;
// 0: the texture's colour, 1: the font atlas, whose red channel is coverage.
uniform int u_mode;
void main() {
  vec4 texel = texture(u_texture, v_uv);
  if (u_mode == 1) texel = vec4(1.0, 1.0, 1.0, texel.r);
  o_color = v_color * texel;
}
)";
}

#undef DRIVETOWN_MESH_INPUTS

}  // namespace engine
