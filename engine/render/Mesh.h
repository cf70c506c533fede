#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace ink {

// Triangle data in object space. Every triangle owns its three vertices and carries its face
// normal, which gives the flat-shaded, faceted look without any shader tricks. Triangles are
// wound so that cross(b - a, c - a) points out of the solid.
class Mesh {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
    };

    const std::string& Name() const { return _name; }
    const std::vector<Vertex>& Vertices() const { return _vertices; }
    size_t TriangleCount() const { return _vertices.size() / 3; }
    const glm::vec3& BoundsMin() const { return _min; }
    const glm::vec3& BoundsMax() const { return _max; }

    // The shared primitive of this name, or null. Names are case-insensitive; sizes are unit
    // sizes so the transform's scale is the object's size:
    //   "box" (alias "cube")  1 x 1 x 1, centred
    //   "sphere"              diameter 1, centred
    //   "capsule"             height 2, diameter 1, along Y, centred
    //   "cylinder"            height 2, diameter 1, along Y, centred
    //   "cone"                height 2, base diameter 1, tip up along Y, centred
    //   "plane"               1 x 1 in XZ at y = 0, facing +Y
    //   "ramp"                the unit box cut diagonally: the slope rises from the bottom at
    //                         z = -0.5 to the top at z = +0.5 (walk up it going forward)
    //   "quad"                1 x 1 in XY at z = 0, facing -Z (towards a camera looking forward)
    static std::shared_ptr<const Mesh> Primitive(std::string_view name);
    static std::vector<std::string> PrimitiveNames();
    // A capsule of radius 1 along Y whose straight middle runs from -halfLength to +halfLength:
    // drawn scaled evenly, its ends stay round at any proportion (rig bones). Shared per length,
    // rounded to 1/16.
    static std::shared_ptr<const Mesh> Capsule(float halfLength);

    // Static level geometry from content, shared per path: `<path>.json` under the content
    // root ("Meshes/Arena0") holding
    //   { "vertices": [[x, y, z], ...], "triangles": [[a, b, c], ...] }
    // with each triangle's indices wound so that cross(b - a, c - a) faces out. Null when the
    // file is missing or broken: the fault goes to `error`.
    static std::shared_ptr<const Mesh> Load(std::string_view path, std::string& error);
    // Reads the format above; false with `error` naming the JSON path of the fault.
    static bool FromJson(const nlohmann::json& json, Mesh& out, std::string& error);

    // Builders, public so tools and tests can make their own shapes.
    void SetName(std::string name) { _name = std::move(name); }
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                     const glm::vec2& ua = {0, 0}, const glm::vec2& ub = {1, 0},
                     const glm::vec2& uc = {1, 1});
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec2& ua = {0, 0}, const glm::vec2& ub = {1, 0},
                 const glm::vec2& uc = {1, 1}, const glm::vec2& ud = {0, 1});

    static Mesh MakeBox();
    static Mesh MakeSphere(int segments, int rings);
    static Mesh MakeCapsule(int segments, int capRings, float radius, float halfLength);
    static Mesh MakeCylinder(int segments);
    static Mesh MakeCone(int segments);
    static Mesh MakePlane();
    static Mesh MakeRamp();
    static Mesh MakeQuad();

private:
    std::string _name;
    std::vector<Vertex> _vertices;
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
};

}  // namespace ink
