/*
 * Builds triangle meshes from formulas or JSON and caches the results. Round solids are an outline
 * turned about the Y axis by Revolve, while boxes, planes, ramps and quads are put together from
 * faces; all of them end in AddTriangle, which sets the flat normals and grows the bounds.
 * Primitive and Capsule keep finished meshes in static maps behind a mutex, and Load uses the
 * resource cache. Meshes are handed out as shared pointers to const, since many users hold the
 * same instance.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"

namespace ink {

namespace {

// One point of the outline that Revolve turns: its distance from the Y axis and its height.
struct ProfilePoint {
    float radius;
    float y;
};

// Adds a triangle of a convex solid, flipped when needed so its normal faces away from the
// solid's centre. Saves hand-checking the winding of every generated facet.
void AddOutward(Mesh& mesh, const glm::vec3& centre, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                glm::vec2 ua, glm::vec2 ub, glm::vec2 uc) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    // The cross product is twice the triangle's area long, so this drops areas below about 5e-7,
    // whose normal would be unreliable.
    if (glm::dot(n, n) < 1e-12f) {
        return;  // degenerate (a pole of a sphere)
    }
    // Compares the normal with the direction from the solid's centre to the facet's centroid. This
    // works only if the solid is convex and `centre` lies strictly inside it.
    if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0.0f) {
        std::swap(b, c);
        // The texture coordinates must move with their corners, or the pattern would be mirrored
        // on flipped facets.
        std::swap(ub, uc);
    }
    mesh.AddTriangle(a, b, c, ua, ub, uc);
}

// Revolves a profile (top to bottom) about the Y axis.
Mesh Revolve(const std::vector<ProfilePoint>& profile, int segments) {
    Mesh mesh;
    float total = 0.0f;
    // Distance travelled along the outline up to each point. Using it for v keeps a pattern evenly
    // spread where outline points are unevenly spaced.
    std::vector<float> along(profile.size(), 0.0f);
    for (size_t k = 1; k < profile.size(); ++k) {
        total +=
            std::hypot(profile[k].radius - profile[k - 1].radius, profile[k].y - profile[k - 1].y);
        along[k] = total;
    }
    auto point = [&](size_t k, int j) {
        // j runs up to `segments`, a full turn. That last column lies on the first but has u = 1
        // rather than 0, so the texture does not run backwards across the closing facet.
        const float phi = glm::two_pi<float>() * float(j) / float(segments);
        return glm::vec3(profile[k].radius * std::cos(phi), profile[k].y,
                         profile[k].radius * std::sin(phi));
    };
    auto uv = [&](size_t k, int j) {
        // v falls from 1 at the top to 0 at the bottom. For the cylinder the distances 0, 0.5, 2.5
        // and 3 give 1, 0.83, 0.17 and 0. The floor avoids dividing by zero when the outline has
        // no length.
        return glm::vec2(float(j) / float(segments), 1.0f - along[k] / std::max(total, 1e-6f));
    };
    // The origin serves as the inside point for AddOutward, so the profile has to enclose it.
    const glm::vec3 centre(0.0f);
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int j = 0; j < segments; ++j) {
            // The four corners between two outline points and two angles. Where one of the points
            // is on the axis, two corners meet and AddOutward drops the empty triangle, leaving a
            // single one.
            const glm::vec3 a = point(k, j), b = point(k, j + 1), c = point(k + 1, j + 1),
                            d = point(k + 1, j);
            AddOutward(mesh, centre, a, b, c, uv(k, j), uv(k, j + 1), uv(k + 1, j + 1));
            AddOutward(mesh, centre, a, c, d, uv(k, j), uv(k + 1, j + 1), uv(k + 1, j));
        }
    }
    return mesh;
}

// One face of an axis-aligned box: `u` and `v` span it with cross(u, v) along the normal.
void AddBoxFace(Mesh& mesh, const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v) {
    // The first two edges give a cross product of 4 * cross(u, v), so the order of u and v decides
    // which side is the front.
    mesh.AddQuad(centre - u - v, centre + u - v, centre + u + v, centre - u + v);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char matters: std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

// Vertices are never shared between triangles: each triangle appends three of its own with one
// common normal, which gives hard-edged facets.
void Mesh::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec2& ua, const glm::vec2& ub, const glm::vec2& uc) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle without area gets an up normal instead of NaN from dividing by zero.
    n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    // The first corner seeds the bounds, so they enclose only the mesh's own points.
    if (_vertices.empty()) {
        _min = _max = a;
    }
    for (const glm::vec3* p : {&a, &b, &c}) {
        _min = glm::min(_min, *p);
        _max = glm::max(_max, *p);
    }
    _vertices.push_back({a, n, ua});
    _vertices.push_back({b, n, ub});
    _vertices.push_back({c, n, uc});
}

// Splits along the a-c diagonal, so the corners must be given in order around the edge. Both
// halves then wind the same way.
void Mesh::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                   const glm::vec2& ua, const glm::vec2& ub, const glm::vec2& uc,
                   const glm::vec2& ud) {
    AddTriangle(a, b, c, ua, ub, uc);
    AddTriangle(a, c, d, ua, uc, ud);
}

Mesh Mesh::MakeBox() {
    Mesh m;
    const float h = 0.5f;
    // Half-length axes, so the box is 1 on each side. Opposite faces swap the spanning vectors:
    // cross(Y, Z) points along X and cross(Z, Y) along -X.
    const glm::vec3 X(h, 0, 0), Y(0, h, 0), Z(0, 0, h);
    AddBoxFace(m, X, Y, Z);
    AddBoxFace(m, -X, Z, Y);
    AddBoxFace(m, Y, Z, X);
    AddBoxFace(m, -Y, X, Z);
    AddBoxFace(m, Z, X, Y);
    AddBoxFace(m, -Z, Y, X);
    return m;
}

Mesh Mesh::MakeSphere(int segments, int rings) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        // Sweeps from the top pole to the bottom one. With 9 rings the step is 20 degrees and the
        // outline has 10 points, both ends on the axis.
        const float theta = glm::pi<float>() * float(i) / float(rings);
        profile.push_back({0.5f * std::sin(theta), 0.5f * std::cos(theta)});
    }
    return Revolve(profile, segments);
}

Mesh Mesh::MakeCapsule(int segments, int capRings, float radius, float halfLength) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= capRings; ++i) {
        const float theta = glm::half_pi<float>() * float(i) / float(capRings);
        profile.push_back({radius * std::sin(theta), halfLength + radius * std::cos(theta)});
    }
    // The lower cap starts at the angle where the upper one ended, but shifted down, so the gap
    // between those two points becomes the straight wall. With a half length of 0 they coincide
    // and the empty facets are dropped, leaving a sphere.
    for (int i = 0; i <= capRings; ++i) {
        const float theta = glm::half_pi<float>() + glm::half_pi<float>() * float(i) / capRings;
        profile.push_back({radius * std::sin(theta), -halfLength + radius * std::cos(theta)});
    }
    return Revolve(profile, segments);
}

Mesh Mesh::MakeCylinder(int segments) {
    // Starting and ending at radius 0 closes the two ends with discs. The result has radius 0.5
    // and height 2.
    return Revolve({{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, -1.0f}, {0.0f, -1.0f}}, segments);
}

Mesh Mesh::MakeCone(int segments) {
    return Revolve({{0.0f, 1.0f}, {0.5f, -1.0f}, {0.0f, -1.0f}}, segments);
}

Mesh Mesh::MakePlane() {
    Mesh m;
    // One face at y = 0, 1 by 1; cross(Z, X) is +Y, so it faces up and has no underside.
    AddBoxFace(m, glm::vec3(0), glm::vec3(0, 0, 0.5f), glm::vec3(0.5f, 0, 0));
    return m;
}

Mesh Mesh::MakeRamp() {
    Mesh m;
    const float h = 0.5f;
    // The wedge's centroid. The origin would not do as the inside point, because it lies on the
    // slope itself (the plane y = z) and the sign test in AddOutward would come out near zero.
    const glm::vec3 centre(0.0f, -h / 3.0f, h / 3.0f);
    const glm::vec3 b0(-h, -h, -h), b1(h, -h, -h), b2(h, -h, h), b3(-h, -h, h);  // bottom
    const glm::vec3 t2(h, h, h), t3(-h, h, h);                                   // top edge
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        AddOutward(m, centre, a, b, c, {0, 0}, {1, 0}, {1, 1});
        AddOutward(m, centre, a, c, d, {0, 0}, {1, 1}, {0, 1});
    };
    quad(b0, b1, b2, b3);  // bottom
    quad(b3, b2, t2, t3);  // back wall
    quad(b0, b1, t2, t3);  // slope
    AddOutward(m, centre, b1, b2, t2, {0, 0}, {1, 0}, {1, 1});
    AddOutward(m, centre, b0, b3, t3, {0, 0}, {1, 0}, {1, 1});
    return m;
}

Mesh Mesh::MakeQuad() {
    Mesh m;
    // This corner order gives a normal of (0, 0, -1), so the quad faces -Z.
    m.AddQuad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0},
              {0, 1}, {1, 1}, {1, 0});
    return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Mesh>> cache;
    std::string key = Lower(name);
    // An alias, resolved before the lookup so both names share one cached mesh.
    if (key == "cube") {
        key = "box";
    }
    // Held while the mesh is built, so two threads asking for the same new shape cannot both
    // create it.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    Mesh mesh;
    // Low tessellation on purpose: the facets are the look.
    if (key == "box") {
        mesh = MakeBox();
    } else if (key == "sphere") {
        mesh = MakeSphere(14, 9);
    } else if (key == "capsule") {
        mesh = MakeCapsule(12, 4, 0.5f, 0.5f);
    } else if (key == "cylinder") {
        mesh = MakeCylinder(12);
    } else if (key == "cone") {
        mesh = MakeCone(12);
    } else if (key == "plane") {
        mesh = MakePlane();
    } else if (key == "ramp") {
        mesh = MakeRamp();
    } else if (key == "quad") {
        mesh = MakeQuad();
    } else {
        return nullptr;
    }
    mesh.SetName(key);
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    cache[key] = shared;
    return shared;
}

// Builds into a local mesh and moves it to `out` at the end, so a failure leaves `out` unchanged.
bool Mesh::FromJson(const nlohmann::json& json, Mesh& out, std::string& error) {
    if (!json.is_object() || !json.contains("vertices") || !json.contains("triangles")) {
        error = "a mesh file holds an object with \"vertices\" and \"triangles\"";
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "vertices" && it.key() != "triangles") {
            error = "/" + it.key() + ": unknown mesh key";
            return false;
        }
    }
    const nlohmann::json& vertices = json["vertices"];
    const nlohmann::json& triangles = json["triangles"];
    if (!vertices.is_array() || !triangles.is_array()) {
        error = "/vertices and /triangles must be arrays";
        return false;
    }
    std::vector<glm::vec3> points;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const nlohmann::json& v = vertices[i];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
            !v[2].is_number()) {
            error = "/vertices/" + std::to_string(i) + ": expected three numbers [x, y, z]";
            return false;
        }
        points.emplace_back(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
    Mesh mesh;
    for (size_t i = 0; i < triangles.size(); ++i) {
        const nlohmann::json& t = triangles[i];
        bool ok = t.is_array() && t.size() == 3;
        for (size_t k = 0; ok && k < 3; ++k) {
            // The kind is tested before the value is read, which turns away negative and
            // fractional indices. With 4 points the highest index accepted is 3.
            ok = t[k].is_number_unsigned() && t[k].get<size_t>() < points.size();
        }
        if (!ok) {
            error = "/triangles/" + std::to_string(i) + ": expected three vertex indices below " +
                    std::to_string(points.size());
            return false;
        }
        const glm::vec3 &a = points[t[0].get<size_t>()], &b = points[t[1].get<size_t>()],
                        &c = points[t[2].get<size_t>()];
        // World-aligned texture coordinates, so patterns line up across neighbouring faces.
        const glm::vec3 n = glm::abs(glm::cross(b - a, c - a));
        auto uv = [&](const glm::vec3& p) {
            // Drops the axis the face points along most and uses the other two as texture
            // coordinates: a floor takes (x, z), a wall facing X takes (z, y). On a tie y wins,
            // then x.
            if (n.y >= n.x && n.y >= n.z) {
                return glm::vec2(p.x, p.z);
            }
            return n.x >= n.z ? glm::vec2(p.z, p.y) : glm::vec2(p.x, p.y);
        };
        mesh.AddTriangle(a, b, c, uv(a), uv(b), uv(c));
    }
    out = std::move(mesh);
    return true;
}

std::shared_ptr<const Mesh> Mesh::Load(std::string_view path, std::string& error) {
    if (std::shared_ptr<const Mesh> cached = ResourceCache::Find<const Mesh>(path)) {
        return cached;
    }
    const std::string file = std::string(path) + ".json";
    if (!Resources::Exists(file)) {
        error = "the mesh \"" + std::string(path) + "\" does not exist (" +
                Resources::Path(file).string() + ")";
        return nullptr;
    }
    std::optional<nlohmann::json> json = Resources::ReadJson(file);
    if (!json) {
        error = "the mesh file " + Resources::Path(file).string() + " cannot be read";
        return nullptr;
    }
    Mesh mesh;
    if (!FromJson(*json, mesh, error)) {
        // FromJson reports only the place inside the JSON, so the path is put in front.
        error = Resources::Path(file).string() + ": " + error;
        return nullptr;
    }
    mesh.SetName(std::string(path));
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    ResourceCache::Store(path, shared);
    return shared;
}

// Bones of nearly equal proportions share a mesh, which keeps the cache small while bones change
// length. Entries are never removed, so a raw pointer to one stays valid.
std::shared_ptr<const Mesh> Mesh::Capsule(float halfLength) {
    static std::mutex mutex;
    static std::map<int, std::shared_ptr<const Mesh>> cache;
    // Rounds to sixteenths of the radius: 0.9 * 16 = 14.4 becomes key 14, and the mesh is built
    // with 14 / 16 = 0.875. Building from the key, not the argument, makes the result independent
    // of who asked first.
    const int key = std::max(0, int(std::lround(halfLength * 16.0f)));
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    Mesh mesh = MakeCapsule(10, 3, 1.0f, float(key) / 16.0f);
    mesh.SetName("bone capsule");
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    cache.emplace(key, shared);
    return shared;
}

std::vector<std::string> Mesh::PrimitiveNames() {
    // These are the keys Primitive can build, so a new shape has to be added in both places.
    // "cube" is left to the alias for "box".
    return {"box", "sphere", "capsule", "cylinder", "cone", "plane", "ramp", "quad"};
}

}  // namespace ink
