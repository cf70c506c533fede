/*
 * Turns a world and a camera into CPU-side lists of mesh, shadow and particle draws. Build empties
 * the old lists, then passes over renderers and bones, both sending their draws through AddMesh,
 * which files them as opaque or transparent. The transparent list is sorted after both passes, so
 * renderers and bones share one order. Shadows and particles come last, and stay empty when their
 * render setting is off. Mesh draws hold raw pointers, so the meshes and materials must outlive
 * the use of the list.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/RigBone.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RimLight.h"

namespace ink {

namespace {

// Stick figures are dark unless their content paints them.
const Material& RigMaterial() {
    // Static because AddMesh stores the material's address; a local would leave the draw pointing
    // at a dead object.
    static const Material material = [] {
        Material m("Rig");
        m.SetColor({0.07f, 0.07f, 0.09f, 1.0f});
        return m;
    }();
    return material;
}

bool DrawsAsBone(const Entity& entity) {
    const RigBone* bone = entity.GetComponent<RigBone>();
    return bone && bone->Shape() != BoneShape::None;
}

// Places a mesh built along +Y with radius 1 (or diameter 1 for the sphere) on the bone.
glm::mat4 BoneMatrix(const glm::vec3& start, const glm::vec3& end, float scale) {
    // The bone's direction becomes the matrix's Y axis. When start and end coincide, as for a
    // sphere, there is no direction, so up stands in and the division by zero is avoided.
    const glm::vec3 d = end - start;
    const float length = glm::length(d);
    const glm::vec3 y = length > 1e-6f ? d / length : glm::vec3(0, 1, 0);
    // The helper must not be parallel to y, or the cross product below would be zero and normalize
    // would give NaN. A bone along X has |y.x| = 1, so it takes Z instead.
    const glm::vec3 helper = std::abs(y.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 x = glm::normalize(glm::cross(y, helper));
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x * scale, 0);
    m[1] = glm::vec4(y * scale, 0);
    m[2] = glm::vec4(z * scale, 0);
    // The mesh is centred on its own origin, so it goes to the bone's midpoint.
    m[3] = glm::vec4(0.5f * (start + end), 1);
    return m;
}

}  // namespace

void DrawList::Clear() {
    _opaque.clear();
    _transparent.clear();
    _shadows.clear();
    _blended.clear();
    _additive.clear();
}

void DrawList::AddMesh(const Mesh* mesh, const glm::mat4& model, const Material& material,
                       const glm::vec3& cameraPosition, const glm::vec4& rim) {
    MeshDraw draw;
    draw.rim = rim;
    draw.mesh = mesh;
    draw.model = model;
    draw.material = &material;
    // Column 3 of the model matrix is its translation, so the sort distance is measured to the
    // origin, not to the nearest surface.
    draw.distance = glm::distance(glm::vec3(model[3]), cameraPosition);
    (material.IsTransparent() ? _transparent : _opaque).push_back(draw);
}

void DrawList::Build(World& world, const Camera& camera) {
    Clear();
    const Transform& view = camera.GetTransform();
    const glm::vec3 eye = view.Position();
    const glm::vec3 right = view.Right();
    const glm::vec3 up = view.Up();

    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->GetMesh() || DrawsAsBone(r->GetEntity())) {
            continue;
        }
        const glm::mat4 model = r->GetTransform().LocalToWorld();
        // At least one pass, so a renderer with no materials is still drawn, with whatever
        // DrawMaterial(0) returns. Each further slot draws the whole mesh again.
        const size_t slots = std::max<size_t>(r->MaterialCount(), 1);
        for (size_t slot = 0; slot < slots; ++slot) {
            AddMesh(r->GetMesh().get(), model, r->DrawMaterial(slot), eye);
        }
    }
    // A bone is drawn as its shape, painted with the materials of a renderer on the same
    // entity (a disabled renderer hides it).
    for (RigBone* bone : world.FindObjectsOfType<RigBone>()) {
        if (bone->Shape() == BoneShape::None) {
            continue;
        }
        const MeshRenderer* paint = bone->GetComponent<MeshRenderer>();
        if (paint && !paint->IsActiveAndEnabled()) {
            continue;
        }
        const float radius = bone->WorldRadius();
        const glm::vec3 start = bone->WorldStart();
        const Mesh* mesh = nullptr;
        glm::mat4 model;
        if (bone->Shape() == BoneShape::Sphere) {
            // The raw pointer stays valid because Primitive keeps the mesh in a static cache.
            mesh = Mesh::Primitive("sphere").get();
            // The sphere mesh has radius 0.5, so the scale is the diameter.
            model = BoneMatrix(start, start, 2.0f * radius);
        } else {
            const glm::vec3 end = bone->WorldEnd();
            // The capsule mesh has radius 1 and is scaled evenly by the bone's radius, so its half
            // length is given in radii. A bone 2 long with radius 0.25 asks for 0.5 * 2 / 0.25 =
            // 4, which scales back to 1. The floor on the radius avoids dividing by zero.
            mesh = Mesh::Capsule(0.5f * glm::distance(start, end) / std::max(radius, 1e-4f)).get();
            model = BoneMatrix(start, end, radius);
        }
        // Zero both without a renderer and with one that has no materials; either way the loop
        // below runs once with RigMaterial.
        const size_t painted = paint ? paint->MaterialCount() : 0;
        const RimLight* rimLight = bone->GetComponentInParent<RimLight>();
        const glm::vec4 rim =
            rimLight && rimLight->IsActiveAndEnabled() ? rimLight->Color() : glm::vec4(0.0f);
        for (size_t slot = 0; slot < std::max<size_t>(painted, 1); ++slot) {
            AddMesh(mesh, model, painted ? paint->DrawMaterial(slot) : RigMaterial(), eye, rim);
        }
    }
    // Stable, so extra material slots of one renderer keep drawing after its first slot.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

    for (BlobShadow* s : RenderSettings::Shadows() ? world.FindObjectsOfType<BlobShadow>()
                                                   : std::vector<BlobShadow*>{}) {
        if (auto placement = s->Place()) {
            _shadows.push_back({placement->centre, placement->radius, placement->opacity});
        }
    }

    for (ParticleSystem* system : RenderSettings::Particles()
                                      ? world.FindObjectsOfType<ParticleSystem>()
                                      : std::vector<ParticleSystem*>{}) {
        const glm::mat4 toWorld = system->GetTransform().LocalToWorld();
        // The blend mode belongs to the system, so its particles all go to one list.
        std::vector<ParticleVertex>& out = system->Additive() ? _additive : _blended;
        const float round = system->Round() ? 1.0f : 0.0f;
        for (const Particle& p : system->Particles()) {
            // World-space particles are already placed; local ones follow the system's transform.
            // Only the position is transformed, so the transform's scale does not change the
            // quad's size.
            const glm::vec3 centre =
                system->WorldSpace() ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1));
            const float half = 0.5f * system->SizeOf(p);
            const glm::vec4 color = system->ColorOf(p);
            // Offsets along the camera's right and up make the quad face the camera. A size of 0.2
            // puts each corner 0.1 from the centre along both axes.
            const glm::vec3 r = right * half, u = up * half;
            const ParticleVertex a{centre - r - u, {0, 0, round}, color};
            const ParticleVertex b{centre + r - u, {1, 0, round}, color};
            const ParticleVertex c{centre + r + u, {1, 1, round}, color};
            const ParticleVertex d{centre - r + u, {0, 1, round}, color};
            // Two triangles sharing the a-c diagonal; ParticleCount relies on six vertices per
            // particle.
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
}

}  // namespace ink
