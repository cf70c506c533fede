#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace ink {

class Camera;
class Material;
class Mesh;
class World;

// One frame's worth of what the main camera sees, gathered on the CPU with no graphics calls,
// so what would be drawn can be checked headless. RenderSystem turns it into draw calls.
// Whatever lies wholly outside the camera's view is left out, and meshes that draw alike (the
// same mesh, material, outline and winding) are gathered into batches, each drawn as one
// instanced call.
//
// Every entity with a RigBone draws as the bone's capsule or sphere; a MeshRenderer on the
// same entity gives it its materials (its mesh is not drawn), else it is dark.
class DrawList {
public:
    struct MeshDraw {
        const Mesh* mesh = nullptr;
        glm::mat4 model{1.0f};
        const Material* material = nullptr;
        float distance = 0.0f;  // from the camera to the object's origin
        glm::vec4 rim{0.0f};    // outline colour, alpha its strength (RimLight)
    };
    // Where one copy of a batch's mesh is drawn.
    struct Instance {
        glm::mat4 model{1.0f};
        glm::mat3 normal{1.0f};  // the inverse transpose of the model's rotation and scale
    };
    // Instances [first, first + count) of Instances(), all drawn with one mesh and material.
    struct Batch {
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        glm::vec4 rim{0.0f};
        bool mirrored = false;  // the model turns the winding inside out
        size_t first = 0;
        size_t count = 0;
    };
    struct ShadowDraw {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        float opacity = 0.0f;
    };
    struct ParticleVertex {
        glm::vec3 position;
        glm::vec3 uv;  // z = 1 for a round particle, 0 for a square one
        glm::vec4 color;
    };

    void Build(World& world, const Camera& camera);
    void Clear();

    const std::vector<MeshDraw>& Opaque() const { return _opaque; }
    // Far to near, so blending layers correctly.
    const std::vector<MeshDraw>& Transparent() const { return _transparent; }
    // Opaque batches in the order their first mesh came, then the transparent ones, far to
    // near: only neighbours in that order share a batch, so blending keeps its layers.
    const std::vector<Batch>& OpaqueBatches() const { return _opaqueBatches; }
    const std::vector<Batch>& TransparentBatches() const { return _transparentBatches; }
    const std::vector<Instance>& Instances() const { return _instances; }
    const std::vector<ShadowDraw>& Shadows() const { return _shadows; }
    // Camera-facing quads, six vertices each, split by how they blend.
    const std::vector<ParticleVertex>& BlendedParticles() const { return _blended; }
    const std::vector<ParticleVertex>& AdditiveParticles() const { return _additive; }
    size_t ParticleCount() const { return (_blended.size() + _additive.size()) / 6; }

private:
    void AddMesh(const Mesh* mesh, const glm::mat4& model, const Material& material,
                 const glm::vec3& cameraPosition, const glm::vec4& rim = glm::vec4(0.0f));
    bool InView(const Mesh& mesh, const glm::mat4& model) const;
    void Gather();

    glm::vec4 _planes[6];  // the camera's view, inside where dot(plane, (p, 1)) >= 0

    std::vector<MeshDraw> _opaque;
    std::vector<MeshDraw> _transparent;
    std::vector<Batch> _opaqueBatches;
    std::vector<Batch> _transparentBatches;
    std::vector<Instance> _instances;
    std::vector<ShadowDraw> _shadows;
    std::vector<ParticleVertex> _blended;
    std::vector<ParticleVertex> _additive;
};

}  // namespace ink
