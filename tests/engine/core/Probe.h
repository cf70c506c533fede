#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink::test {

// A component that writes every callback it receives into a shared journal as "name:Callback".
class Probe : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    int valueSeenAtStart = -1;
    int value = 0;

    void Ping() { Note("Ping"); }
    void Tick() { Note("Tick"); }

    static void Register() {
        TypeRegistry::Instance()
            .Add<Probe>("Probe")
            .Field("label", &Probe::label)
            .Field("value", &Probe::value)
            .Method("Ping", &Probe::Ping)
            .Method("Tick", &Probe::Tick);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        valueSeenAtStart = value;
        Note("Start");
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) {
            journal->push_back(label + ":" + what);
        }
    }
};

// Records the system hooks in the same journal, so frame order can be read off one list.
class ProbeSystem : public WorldSystem {
public:
    explicit ProbeSystem(std::vector<std::string>& journal) : _journal(journal) {}
    void BeginFrame(World&) override { _journal.push_back("sys:BeginFrame"); }
    void FixedStep(World&, float) override { _journal.push_back("sys:FixedStep"); }
    void Animate(World&, float) override { _journal.push_back("sys:Animate"); }
    void Render(World&) override { _journal.push_back("sys:Render"); }

private:
    std::vector<std::string>& _journal;
};

inline Probe* AddProbe(Entity& e, std::vector<std::string>& journal, std::string label) {
    // The journal must be in place before Awake, which AddComponent runs at once; a batch holds
    // the callbacks back until it is set.
    World& world = e.GetWorld();
    world.BeginBatch();
    Probe* p = e.AddComponent<Probe>();
    p->journal = &journal;
    p->label = std::move(label);
    world.EndBatch();
    return p;
}

}  // namespace ink::test
