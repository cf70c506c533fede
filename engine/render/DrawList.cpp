/*
 * Collects one frame's meshes, rig bones, ground shadows and particles into plain lists, then
 * packs the meshes into instanced batches. Build drives it all: it empties the lists, works out
 * the view planes, and passes renderers and bones through AddMesh, which drops what is out of view
 * and splits the rest into opaque and transparent. The transparent list is sorted before Gather
 * turns both lists into batches over one shared instance array. Meshes and materials are held by
 * bare pointer, so they must outlive the use of the list.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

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
    // Static, because each MeshDraw painted with it keeps its address after Build returns.
    static const Material material = [] {
        Material m("Rig");
        m.SetColor({0.07f, 0.07f, 0.09f, 1.0f});
        return m;
    }();
    return material;
}

// Lets Build skip the renderer's own mesh where the bone loop draws a shape instead. With
// BoneShape::None the renderer's mesh draws as usual.
bool DrawsAsBone(const Entity& entity) {
    const RigBone* bone = entity.GetComponent<RigBone>();
    return bone && bone->Shape() != BoneShape::None;
}

// Places a mesh built along +Y with radius 1 (or diameter 1 for the sphere) on the bone.
glm::mat4 BoneMatrix(const glm::vec3& start, const glm::vec3& end, float scale) {
    const glm::vec3 d = end - start;
    const float length = glm::length(d);
    // A sphere passes the same point twice, so the length is 0 and there is no direction to
    // normalise; straight up stands in.
    const glm::vec3 y = length > 1e-6f ? d / length : glm::vec3(0, 1, 0);
    // The helper must not be nearly parallel to y, or the cross product shrinks towards zero and
    // can't be normalised. A bone along X therefore takes Z.
    const glm::vec3 helper = std::abs(y.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 x = glm::normalize(glm::cross(y, helper));
    // This order makes a right-handed basis, so a positive scale never counts as mirrored in
    // Gather.
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x * scale, 0);
    m[1] = glm::vec4(y * scale, 0);
    m[2] = glm::vec4(z * scale, 0);
    m[3] = glm::vec4(0.5f * (start + end), 1);
    return m;
}

}  // namespace

// Clearing a vector keeps its capacity, so a list rebuilt every frame can reuse its memory.
void DrawList::Clear() {
    _opaque.clear();
    _transparent.clear();
    _opaqueBatches.clear();
    _transparentBatches.clear();
    _instances.clear();
    _shadows.clear();
    _blended.clear();
    _additive.clear();
}

bool DrawList::InView(const Mesh& mesh, const glm::mat4& model) const {
    // The mesh's box in the world, as a centre and the half size along each world axis.
    const glm::vec3 centre =
        glm::vec3(model * glm::vec4(0.5f * (mesh.BoundsMin() + mesh.BoundsMax()), 1.0f));
    // Taking absolute values of the model's axes gives a world box that holds the mesh however it
    // is turned or mirrored.
    const glm::vec3 half = 0.5f * (mesh.BoundsMax() - mesh.BoundsMin());
    const glm::mat3 axes(model);
    const glm::vec3 extent =
        glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    for (const glm::vec4& plane : _planes) {
        const glm::vec3 n(plane);
        // The mesh is out only when its box lies wholly behind one plane: with n = (1, 0, 0) and w
        // = 0, a centre at x = -2 with extent 1 is dropped, one at x = -0.5 is kept. The planes
        // needn't be unit length, since both sides scale with n.
        if (glm::dot(n, centre) + plane.w < -glm::dot(glm::abs(n), extent)) {
            return false;
        }
    }
    return true;
}

void DrawList::AddMesh(const Mesh* mesh, const glm::mat4& model, const Material& material,
                       const glm::vec3& cameraPosition, const glm::vec4& rim) {
    if (!InView(*mesh, model)) {
        return;
    }
    MeshDraw draw;
    draw.rim = rim;
    draw.mesh = mesh;
    draw.model = model;
    draw.material = &material;
    // Measured to the model's origin, not its nearest surface; Build sorts the transparent draws
    // by it.
    draw.distance = glm::distance(glm::vec3(model[3]), cameraPosition);
    (material.IsTransparent() ? _transparent : _opaque).push_back(draw);
}

void DrawList::Build(World& world, const Camera& camera) {
    Clear();
    // The six sides of the view from the rows of its projection: left, right, bottom, top,
    // near, far.
    const glm::mat4 rows = glm::transpose(camera.ViewProjection(Camera::ViewportAspect()));
    // A point is in view when -w <= x <= w in clip space, and likewise for y and z. Each limit
    // becomes one plane, w + x >= 0 and w - x >= 0. This has to come before the first AddMesh,
    // which tests against these planes.
    for (int i = 0; i < 3; ++i) {
        _planes[2 * i] = rows[3] + rows[i];
        _planes[2 * i + 1] = rows[3] - rows[i];
    }
    const Transform& view = camera.GetTransform();
    const glm::vec3 eye = view.Position();
    const glm::vec3 right = view.Right();
    const glm::vec3 up = view.Up();

    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->GetMesh() || DrawsAsBone(r->GetEntity())) {
            continue;
        }
        const glm::mat4 model = r->GetTransform().LocalToWorld();
        // An empty material list still gives one pass, in which DrawMaterial(0) supplies the
        // default.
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
            mesh = Mesh::Primitive("sphere").get();
            // The sphere mesh has diameter 1, so it is scaled by twice the radius.
            model = BoneMatrix(start, start, 2.0f * radius);
        } else {
            const glm::vec3 end = bone->WorldEnd();
            // The length is asked for in units of the radius, because BoneMatrix scales the mesh
            // by the radius again. A bone 1 long with radius 0.1 asks for half length 5, which
            // scales back to 0.5 each way. The lower limit avoids dividing by a zero radius.
            mesh = Mesh::Capsule(0.5f * glm::distance(start, end) / std::max(radius, 1e-4f)).get();
            model = BoneMatrix(start, end, radius);
        }
        // A renderer with no materials counts as no paint: the bone then gets the dark rig
        // material, not the renderer's default.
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
    // Has to follow the sort, since transparent batches are formed from neighbours in the sorted
    // order.
    Gather();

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
        std::vector<ParticleVertex>& out = system->Additive() ? _additive : _blended;
        const float round = system->Round() ? 1.0f : 0.0f;
        for (const Particle& p : system->Particles()) {
            // World-space particles are already placed; the others follow the entity's transform.
            const glm::vec3 centre =
                system->WorldSpace() ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1));
            const float half = 0.5f * system->SizeOf(p);
            const glm::vec4 color = system->ColorOf(p);
            // Built from the camera's own right and up, so the quad faces the picture whatever way
            // the entity is turned.
            const glm::vec3 r = right * half, u = up * half;
            const ParticleVertex a{centre - r - u, {0, 0, round}, color};
            const ParticleVertex b{centre + r - u, {1, 0, round}, color};
            const ParticleVertex c{centre + r + u, {1, 1, round}, color};
            const ParticleVertex d{centre - r + u, {0, 1, round}, color};
            // Two triangles sharing the diagonal a-c. ParticleCount relies on there being six
            // vertices for each particle.
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
}

void DrawList::Gather() {
    auto batchOf = [](const MeshDraw& d) {
        Batch b;
        b.mesh = d.mesh;
        b.material = d.material;
        b.rim = d.rim;
        // An odd number of negative scale axes flips the winding: scale (-1, 1, 1) has determinant
        // -1, while two negative axes cancel out.
        b.mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
        return b;
    };
    // Materials are told apart by what they draw, not by which object they are: props made
    // from one template each carry a copy of its material.
    auto look = [](const Batch& b) {
        const Material& m = *b.material;
        const glm::vec2 offset = m.MainTextureOffset();
        // A batch draws with the material of its first mesh, so whatever affects the look must be
        // in this key. A new Material property left out of it would let different materials merge.
        // The array size has to grow with it.
        return std::array<float, 19>{m.Color().r,
                                     m.Color().g,
                                     m.Color().b,
                                     m.Color().a,
                                     float(m.Pattern()),
                                     m.PatternColor().r,
                                     m.PatternColor().g,
                                     m.PatternColor().b,
                                     m.PatternColor().a,
                                     m.PatternScale().x,
                                     m.PatternScale().y,
                                     offset.x,
                                     offset.y,
                                     float(m.Unlit()),
                                     b.rim.r,
                                     b.rim.g,
                                     b.rim.b,
                                     b.rim.a,
                                     float(b.mirrored)};
    };
    auto alike = [&](const Batch& a, const Batch& b) {
        return a.mesh == b.mesh && look(a) == look(b);
    };
    auto instanceOf = [](const MeshDraw& d) {
        // The inverse transpose keeps normals at right angles to the surface under uneven scale: a
        // model stretched by 2 along x shrinks the normal's x to 0.5.
        return Instance{d.model, glm::transpose(glm::inverse(glm::mat3(d.model)))};
    };
    // Opaque meshes draw in any order the depth test sorts out: alike ones anywhere in the list
    // share a batch, placed where the first of them came.
    std::map<std::pair<const Mesh*, std::array<float, 19>>, size_t> batches;
    std::vector<size_t> batchOfDraw(_opaque.size());
    for (size_t i = 0; i < _opaque.size(); ++i) {
        const Batch b = batchOf(_opaque[i]);
        // The index offered is the one a new batch would get; for a key already present it is
        // ignored and the earlier index stands.
        const auto [it, added] = batches.try_emplace({b.mesh, look(b)}, _opaqueBatches.size());
        if (added) {
            _opaqueBatches.push_back(b);
        }
        ++_opaqueBatches[it->second].count;
        batchOfDraw[i] = it->second;
    }
    size_t next = 0;
    for (Batch& b : _opaqueBatches) {
        // The counts from the first pass become start offsets: counts 2 and 1 give first 0 and 2,
        // and 3 instances in total. The count is then zeroed to serve as the write position below.
        b.first = next;
        next += b.count;
        b.count = 0;
    }
    _instances.resize(next);
    for (size_t i = 0; i < _opaque.size(); ++i) {
        Batch& b = _opaqueBatches[batchOfDraw[i]];
        // Fills each batch's range in list order, and brings count back to its full value by the
        // end.
        _instances[b.first + b.count++] = instanceOf(_opaque[i]);
    }
    for (const MeshDraw& d : _transparent) {
        const Batch b = batchOf(d);
        // Only the last batch is compared, so draws A, A, B, A make three batches. Merging the
        // final A into the first would draw it before B and break the far to near order.
        if (_transparentBatches.empty() || !alike(_transparentBatches.back(), b)) {
            _transparentBatches.push_back(b);
            // Transparent instances follow the opaque ones in the same array, so with 3 opaque
            // instances the first transparent batch starts at 3.
            _transparentBatches.back().first = _instances.size();
        }
        ++_transparentBatches.back().count;
        _instances.push_back(instanceOf(d));
    }
}

}  // namespace ink
