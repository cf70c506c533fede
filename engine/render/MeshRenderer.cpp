/*
 * Turns mesh names from content into meshes and manages a renderer's material slots. A parallel
 * flag per slot records whether the material there is a private copy: the shared setters clear it,
 * MakeOwn sets it when it clones, and DrawMaterial reads a slot without cloning. The type registry
 * binds directly to the material list, which can therefore change length without the flags, so
 * code that indexes the flags calls SyncOwnFlags first.
 */
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace ink {

bool FieldCodec<std::shared_ptr<const Mesh>>::Read(const nlohmann::json& j, const FieldContext&,
                                                   std::shared_ptr<const Mesh>& out,
                                                   std::string& err) {
    if (!j.is_string()) {
        err = "expected a mesh name, found " + JsonKindName(j);
        return false;
    }
    const std::string name = j.get<std::string>();
    // The slash decides: "Meshes/Arena0" is loaded as a path, "box" is looked up as a primitive. A
    // failed load leaves `out` null, while an unknown primitive name leaves it untouched.
    if (name.find('/') != std::string::npos) {
        out = Mesh::Load(name, err);
        return out != nullptr;
    }
    auto mesh = Mesh::Primitive(name);
    if (!mesh) {
        err = "unknown mesh \"" + name + "\"; the primitives are";
        for (const std::string& primitive : Mesh::PrimitiveNames()) {
            err += " " + primitive;
        }
        return false;
    }
    out = std::move(mesh);
    return true;
}

bool MeshRenderer::SetMesh(std::string_view primitiveName) {
    auto mesh = Mesh::Primitive(primitiveName);
    if (!mesh) {
        Log::Error("MeshRenderer on ", GetEntity().Name(), ": no mesh is named \"", primitiveName,
                   "\"");
        return false;
    }
    _mesh = std::move(mesh);
    return true;
}

// Existing flags keep their slots and added slots start as shared: one flag beside three materials
// becomes {old, false, false}.
void MeshRenderer::SyncOwnFlags() {
    _own.resize(_materials.size(), false);
}

MaterialRef MeshRenderer::SharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
    SyncOwnFlags();
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _own.push_back(false);
    } else {
        _materials.front() = std::move(material);
        _own.front() = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialRef> materials) {
    _materials = std::move(materials);
    _own.assign(_materials.size(), false);
}

// `slot` must be below the material count, since it is indexed unchecked. A slot already owned is
// left alone, so repeated calls keep handing out the same copy.
void MeshRenderer::MakeOwn(size_t slot) {
    SyncOwnFlags();
    if (_own[slot]) {
        return;
    }
    const MaterialRef& source = _materials[slot];
    auto copy = source ? std::make_shared<Material>(*source) : Material::Default();
    // `source` refers to the slot itself, so its name has to be read before the slot is
    // overwritten below. "Steel" becomes "Steel (Instance)".
    copy->SetName((source ? source->Name() : std::string("Default")) + " (Instance)");
    _materials[slot] = std::move(copy);
    _own[slot] = true;
}

MaterialRef MeshRenderer::GetMaterial() {
    if (_materials.empty()) {
        // MakeOwn needs a slot to index, so reading from an empty list grows it to one.
        _materials.push_back(nullptr);
    }
    MakeOwn(0);
    return _materials.front();
}

void MeshRenderer::SetMaterial(MaterialRef material) {
    SyncOwnFlags();
    // Worked out before `material` is moved from. Putting back the renderer's own copy keeps the
    // flag; a different material counts as shared, so the next GetMaterial clones it.
    const bool own = !_materials.empty() && _own.front() && _materials.front() == material;
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _own.push_back(own);
    } else {
        _materials.front() = std::move(material);
        _own.front() = own;
    }
}

std::vector<MaterialRef> MeshRenderer::GetMaterials() {
    for (size_t i = 0; i < _materials.size(); ++i) {
        MakeOwn(i);
    }
    return _materials;
}

void MeshRenderer::SetMaterials(std::vector<MaterialRef> materials) {
    SyncOwnFlags();
    // A material this renderer already owns stays its own when put back in the list.
    std::vector<bool> own(materials.size(), false);
    // Matches by pointer against the old list, so an owned copy may move to another slot and stay
    // owned. This must finish before `_materials` is replaced.
    for (size_t i = 0; i < materials.size(); ++i) {
        for (size_t k = 0; k < _materials.size(); ++k) {
            if (_own[k] && _materials[k] == materials[i]) {
                own[i] = true;
            }
        }
    }
    _materials = std::move(materials);
    _own = std::move(own);
}

const Material& MeshRenderer::DrawMaterial(size_t slot) const {
    // Built at the first call and shared by all renderers, so an empty or missing slot costs no
    // new material per draw.
    static const MaterialRef fallback = Material::Default();
    if (slot < _materials.size() && _materials[slot]) {
        return *_materials[slot];
    }
    return *fallback;
}

void MeshRenderer::RegisterType(TypeRegistry& registry) {
    registry.Add<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::_mesh)
        .Field("materials", &MeshRenderer::_materials);
}

}  // namespace ink
