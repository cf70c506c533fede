#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace ink {

// Content names a mesh by primitive name ("box", "capsule", ...; see Mesh::Primitive) or, for
// static level geometry, by a content path with a slash ("Meshes/Arena0"; see Mesh::Load).
template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx,
                     std::shared_ptr<const Mesh>& out, std::string& err);
};

// Draws a mesh with the entity's transform (its scale is the size). Content fields: `mesh`
// (primitive name, default "box") and `materials` (shared material names; empty draws the
// default grey). Extra materials beyond the first draw the mesh again on top, blended when
// transparent.
//
// Shared versus own materials: the shared ones may be used by many renderers, so changing one
// changes them all. `GetMaterial`/`GetMaterials` give this renderer its own copy of each slot on
// first access and return the copy from then on; changing it touches nothing else.
class MeshRenderer : public Component {
public:
    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }
    // False (logged) when no primitive has this name; the mesh is then unchanged.
    bool SetMesh(std::string_view primitiveName);

    // The first shared material; null when the list is empty.
    MaterialRef SharedMaterial() const;
    // Replaces the first slot (adds one to an empty list).
    void SetSharedMaterial(MaterialRef material);
    const std::vector<MaterialRef>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<MaterialRef> materials);

    // This renderer's own copy of the first slot (made now if needed). With an empty list it
    // first gets a default material of its own.
    MaterialRef GetMaterial();
    // Puts `material` in the first slot as it is (no copy).
    void SetMaterial(MaterialRef material);
    // Own copies of every slot.
    std::vector<MaterialRef> GetMaterials();
    void SetMaterials(std::vector<MaterialRef> materials);
    size_t MaterialCount() const { return _materials.size(); }

    // What drawing uses: the slot's material, whichever it is, or the default for an empty list.
    const Material& DrawMaterial(size_t slot) const;

    static void RegisterType(TypeRegistry& registry);

private:
    void MakeOwn(size_t slot);
    void SyncOwnFlags();

    std::shared_ptr<const Mesh> _mesh = Mesh::Primitive("box");
    std::vector<MaterialRef> _materials;
    // Per slot: the material there is this renderer's own copy.
    std::vector<bool> _own;
};

}  // namespace ink
