#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/content/ContentLoader.h"
#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshHole.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TempContent.h"
#include "tests/support/TempFolder.h"

namespace ink::test {
namespace {

// A 20 m square floor (top at y = 0) split by a wall along x = 0 from z = -6 to z = 6.
class NavTest : public ::testing::Test {
protected:
    NavTest()
        : nav(world.AddSystem(std::make_unique<NavWorld>())),
          physics(world.AddSystem(std::make_unique<PhysicsWorld>())) {}

    BoxCollider* Box(const std::string& name, const glm::vec3& centre, const glm::vec3& size) {
        Entity* e = world.CreateEntity(name);
        e->GetTransform().SetPosition(centre);
        auto* box = e->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    void Level() {
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        Box("Wall", {0, 1, 0}, {1, 2, 12});
    }
    NavAgent* Agent(const std::string& name, const glm::vec3& position) {
        Entity* e = world.CreateEntity(name);
        e->GetTransform().SetPosition(position);
        return e->AddComponent<NavAgent>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Frame(World::FIXED_STEP);
        }
    }
    static bool InWall(const glm::vec3& p, float margin) {
        return std::abs(p.x) < 0.5f + margin && std::abs(p.z) < 6.0f + margin;
    }

    World world;
    NavWorld& nav;
    PhysicsWorld& physics;
};

TEST_F(NavTest, MeshCoversStaticGroundOnlyAndLeavesMovingThingsOut) {
    Level();
    // None of these may cut holes in the mesh.
    Box("Crate", {5, 0.5f, 5}, glm::vec3(2))->GetEntity().AddComponent<Rigidbody>();
    Box("Zone", {-5, 0.5f, 5}, glm::vec3(2))->SetTrigger(true);
    world.CreateEntity("Player")->AddComponent<CharacterMover>();
    ASSERT_TRUE(nav.Build(world));
    EXPECT_GT(nav.PolygonCount(), 0);

    glm::vec3 onMesh;
    for (const glm::vec3& free :
         {glm::vec3(5, 0, 5), glm::vec3(-5, 0, 5), glm::vec3(-1.5f, 0, 0)}) {
        ASSERT_TRUE(nav.SamplePosition(free, 0.3f, onMesh)) << free.x << " " << free.z;
        EXPECT_NEAR(onMesh.y, 0.0f, 0.15f);
    }
    // The wall's foot and the floor's rim (within the agent radius) are off the mesh.
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.3f, onMesh));
    EXPECT_FALSE(nav.SamplePosition({9.9f, 0, 0}, 0.3f, onMesh));
    EXPECT_FALSE(nav.SamplePosition({0, 0, 30}, 2.0f, onMesh));
    ASSERT_TRUE(nav.NearestPoint({9.9f, 0, 0}, onMesh));
    EXPECT_NEAR(onMesh.x, 10.0f - 0.4f, 0.25f);
}

// A host scene before its level arrives: a box to stand on and nothing an agent could use. No
// mesh is built; a floor barely large enough for one region still gets one.
TEST_F(NavTest, TooLittleWalkableGroundBuildsNoMeshQuietly) {
    Box("Pedestal", {0, -0.5f, 0}, {2, 1, 2});
    EXPECT_FALSE(nav.Build(world));
    EXPECT_FALSE(nav.HasNavMesh());
    EXPECT_EQ(Log::LastLine().rfind("No navmesh", 0), 0u);

    Box("Yard", {10, -0.5f, 0}, {4, 1, 4});
    EXPECT_TRUE(nav.Build(world));
}

TEST_F(NavTest, PathsGoAroundTheWall) {
    Level();
    ASSERT_TRUE(nav.Build(world));
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav.FindPath({-4, 0, 0}, {4, 0, 0}, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(glm::distance(corners.front(), glm::vec3(-4, 0, 0)), 0.0f, 0.2f);
    EXPECT_NEAR(glm::distance(corners.back(), glm::vec3(4, 0, 0)), 0.0f, 0.2f);
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
        // Every leg passes the end of the wall, never through it.
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            EXPECT_FALSE(InWall(glm::mix(corners[i - 1], corners[i], t), 0.2f));
        }
    }
    EXPECT_GT(length, 13.0f);

    // Off the mesh at either end: no path.
    EXPECT_FALSE(nav.FindPath({-4, 0, 0}, {4, 0, 40}, corners));
    EXPECT_TRUE(corners.empty());
}

// Burning ground: a trigger box the mesh leaves out, so paths take the dry way round it (here the
// gap at its east end) though nothing solid stands there.
TEST_F(NavTest, PathsGoRoundAHoleTheyCouldWalkThrough) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider* fire = Box("Fire", {-2, 0.5f, 0}, {16, 1, 2});
    fire->SetTrigger(true);
    fire->GetEntity().AddComponent<NavMeshHole>();
    ASSERT_TRUE(nav.Build(world));
    glm::vec3 onMesh;
    EXPECT_FALSE(nav.SamplePosition({-2, 0, 0}, 0.3f, onMesh));
    EXPECT_TRUE(nav.SamplePosition({8, 0, 0}, 0.3f, onMesh));
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav.FindPath({0, 0, -5}, {0, 0, 5}, corners));
    for (size_t i = 1; i < corners.size(); ++i) {
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            const glm::vec3 p = glm::mix(corners[i - 1], corners[i], t);
            EXPECT_FALSE(p.x < 6.0f && std::abs(p.z) < 1.0f) << p.x << " " << p.z;
        }
    }

    // Without a collider to give it a box, a hole leaves nothing out.
    world.Destroy(fire);
    Step();
    ASSERT_TRUE(nav.Build(world));
    EXPECT_TRUE(nav.SamplePosition({-2, 0, 0}, 0.3f, onMesh));
}

// Meshes are kept by what they were built from: the same level again gets the same mesh at
// once, and any change to its static geometry or settings builds one that shows the change.
TEST_F(NavTest, RebuildingTheSameLevelReusesItsMeshAndAnyChangeBuildsAfresh) {
    Level();
    ASSERT_TRUE(nav.Build(world));
    const int polygons = nav.PolygonCount();
    ASSERT_TRUE(nav.Build(world));
    EXPECT_TRUE(nav.LastBuildCached());
    EXPECT_EQ(nav.PolygonCount(), polygons);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav.FindPath({-4, 0, 0}, {4, 0, 0}, corners));
    EXPECT_GE(corners.size(), 3u);  // still round the wall

    Entity* wall = world.Find("Wall");
    glm::vec3 onMesh;
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<bool()> shows;  // the new mesh has the change in it
    };
    const Change changes[] = {
        {"the wall moved",
         [&] {
             wall->GetTransform().SetPosition({3.3f, 1, 0});
         },
         [&] {
             return nav.SamplePosition({0, 0, 0}, 0.3f, onMesh) &&
                    !nav.SamplePosition({3.3f, 0, 0}, 0.3f, onMesh);
         }},
        {"a block was added",
         [&] {
             Box("Block", {-5, 1, 5}, glm::vec3(2));
         },
         [&] {
             return !nav.SamplePosition({-5, 0, 5}, 0.3f, onMesh);
         }},
        {"the agents grew",
         [&] {
             world.CreateEntity("Settings")
                 ->AddComponent<NavMeshSettings>()
                 ->SetAgent(1.2f, 1.8f, 0.4f, 45.0f);
         },
         [&] {
             return !nav.SamplePosition({2.0f, 0, 0}, 0.3f, onMesh);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        ASSERT_TRUE(nav.Build(world));
        EXPECT_FALSE(nav.LastBuildCached());
        EXPECT_TRUE(c.shows());
    }
}

// A mesh file's payload: the polygon count, then Detour's tile, whose header's eighth int is its
// vertex count; the polygons follow the header and the vertices.
constexpr size_t TILE_AT = sizeof(int32_t);
constexpr size_t VERT_COUNT_AT = TILE_AT + 7 * sizeof(int32_t);
constexpr size_t HEADER_BYTES = 100;  // sizeof(dtMeshHeader), four-byte aligned

// The mesh file `f` with `value` written over the payload at `at` and its checksum made right
// again.
void Rechecked(const std::filesystem::path& f, size_t at, uint32_t value) {
    std::ifstream in(f, std::ios::binary);
    uint32_t header[4] = {};
    in.read(reinterpret_cast<char*>(header), sizeof(header));
    in.close();
    const uint64_t key = uint64_t(header[2]) | uint64_t(header[3]) << 32;
    const DiskCache::Kind kind{"NavMeshes", header[1]};
    DiskCache::Entry entry = DiskCache::Read(f.parent_path().parent_path(), kind, key);
    ASSERT_EQ(entry.status, DiskCache::Status::Found);
    ASSERT_LT(at + sizeof(value), entry.bytes.size());
    std::memcpy(entry.bytes.data() + at, &value, sizeof(value));
    ASSERT_TRUE(DiskCache::Write(f.parent_path().parent_path(), kind, key, entry.bytes));
}

// Where the first polygon's vertex indices begin (after its first-link word).
size_t FirstPolygonAt(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    in.seekg(std::streamoff(32 + VERT_COUNT_AT));  // DiskCache's header is 32 bytes
    int32_t vertices = 0;
    in.read(reinterpret_cast<char*>(&vertices), sizeof(vertices));
    return TILE_AT + HEADER_BYTES + 12 * size_t(vertices) + sizeof(uint32_t);
}

// Meshes in files let a later run skip Recast, whether baked into the content or kept by an
// earlier run; a damaged or foreign file must never give a wrong mesh, only cost a build, and
// the log says which file was passed over.
TEST_F(NavTest, MeshFilesServeALaterRunAndDamagedOnesAreBuiltAgain) {
    TempContent content;
    TempFolder data;
    DiskCache::SetFolder(data.Path());
    const std::string log = data.File("run.log");
    ASSERT_TRUE(Log::OpenFile(log));
    Level();
    Box("Pillar", {-6.1f, 1, -6.3f}, {1, 2, 1});  // a level no other test builds
    NavWorld::ForgetMeshes();
    ASSERT_TRUE(nav.Build(world));
    EXPECT_FALSE(nav.LastBuildCached());
    const int polygons = nav.PolygonCount();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path() / "NavMeshes")) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    const std::filesystem::path kept = files[0];
    const std::filesystem::path baked = content.Path("NavMeshes") / kept.filename();
    std::filesystem::create_directories(baked.parent_path());
    std::filesystem::copy_file(kept, data.Path() / "good");

    const std::function<void(const std::filesystem::path&)> damages[] = {
        [](const std::filesystem::path&) {},  // none: the file serves
        [](const std::filesystem::path& f) {
            std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
        },
        [](const std::filesystem::path& f) {
            // A few bytes deep in the polygons, where Detour itself would not notice.
            std::fstream out(f, std::ios::in | std::ios::out | std::ios::binary);
            out.seekp(std::streamoff(std::filesystem::file_size(f) / 2));
            out.write("garbage", 7);
        },
        [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << "not a mesh"; },
        // Rightly checksummed, with a header count (the vertices) far past the data, or a
        // polygon's first vertex pointing past the tile's vertices: Detour would take either.
        [&](const std::filesystem::path& f) { Rechecked(f, VERT_COUNT_AT, 1u << 28); },
        [&](const std::filesystem::path& f) { Rechecked(f, FirstPolygonAt(f), 0xfff0); },
        [](const std::filesystem::path& f) {
            // Whole and rightly checksummed, but nothing Detour can read: as from another
            // Detour's mesh format.
            std::ifstream in(f, std::ios::binary);
            uint32_t header[4] = {};
            in.read(reinterpret_cast<char*>(header), sizeof(header));
            in.close();
            const uint64_t key = uint64_t(header[2]) | uint64_t(header[3]) << 32;
            const std::string bytes = std::string("\x05\0\0\0", 4) + std::string(600, 'x');
            ASSERT_TRUE(DiskCache::Write(
                f.parent_path().parent_path(), {"NavMeshes", header[1]}, key,
                {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}));
        },
    };
    for (const std::filesystem::path& file : {kept, baked}) {
        for (size_t i = 0; i < std::size(damages); ++i) {
            SCOPED_TRACE(file.string() + " damage " + std::to_string(i));
            std::filesystem::remove(kept);
            std::filesystem::copy_file(data.Path() / "good", file,
                                       std::filesystem::copy_options::overwrite_existing);
            damages[i](file);
            NavWorld::ForgetMeshes();  // as a new run would start
            ASSERT_TRUE(nav.Build(world));
            EXPECT_EQ(nav.LastBuildCached(), i == 0);
            EXPECT_EQ(nav.PolygonCount(), polygons);
            std::vector<glm::vec3> corners;
            ASSERT_TRUE(nav.FindPath({-4, 0, 0}, {4, 0, 0}, corners));
            EXPECT_GE(corners.size(), 3u);
            Log::Flush();
            std::ifstream in(log);
            const std::string lines((std::istreambuf_iterator<char>(in)), {});
            const bool passedOver =
                lines.find(file.string() + " is damaged") != std::string::npos ||
                lines.find(file.filename().string() + " does not load") != std::string::npos;
            EXPECT_EQ(passedOver, i > 0) << lines;
            std::ofstream(log, std::ios::trunc).flush();
            std::filesystem::remove(baked);
        }
    }
    // The last build kept its mesh again: it serves the next run.
    NavWorld::ForgetMeshes();
    ASSERT_TRUE(nav.Build(world));
    EXPECT_TRUE(nav.LastBuildCached());
    Log::CloseFile();
    DiskCache::SetFolder({});
}

TEST_F(NavTest, AgentWalksAroundTheWallToItsDestinationAndFacesTheWayItGoes) {
    Level();
    nav.Build(world);
    NavAgent* agent = Agent("Runner", {-4, 0, 0});
    agent->SetSpeed(5.0f);
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    Step();
    EXPECT_GT(agent->RemainingDistance(), 13.0f);

    bool facedTheWay = false;
    for (int i = 0; i < 500 && agent->RemainingDistance() > 0.0f; ++i) {
        Step();
        const glm::vec3 p = agent->GetTransform().Position();
        ASSERT_FALSE(InWall(p, 0.3f)) << p.x << " " << p.z;
        const glm::vec3 v = agent->Velocity();
        if (glm::length(v) > 2.0f &&
            glm::dot(glm::normalize(v), agent->GetTransform().Forward()) > 0.9f) {
            facedTheWay = true;
        }
    }
    EXPECT_NEAR(glm::distance(agent->GetTransform().Position(), glm::vec3(4, 0, 0)), 0.0f, 0.2f);
    EXPECT_TRUE(facedTheWay);
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0.0f);
}

// A chaser given its quarry's position every step, as the enemies do: whether the quarry
// drifts about where it stands or crosses to the far side of the wall, the chaser goes round
// the wall and ends where the quarry ended, not where it was first seen.
TEST_F(NavTest, AChaserToldEveryStepEndsWhereItsQuarryEnded) {
    struct Case {
        const char* what;
        glm::vec3 start;
        glm::vec3 end;
    };
    const Case cases[] = {
        {"drifting on its own side", {4, 0, 2}, {5.5f, 0, 4}},
        {"crossing behind the wall", {4, 0, 2}, {-4, 0, -3}},
        {"walking off along the wall", {2, 0, -8}, {2, 0, 8}},
    };
    Level();
    nav.Build(world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavAgent* agent = Agent("Chaser", {-4, 0, 0});
        agent->SetSpeed(5.0f);
        constexpr int STEPS = 150;
        for (int i = 0; i <= STEPS; ++i) {
            agent->SetDestination(glm::mix(c.start, c.end, float(i) / STEPS));
            Step();
            const glm::vec3 p = agent->GetTransform().Position();
            ASSERT_FALSE(InWall(p, 0.3f)) << p.x << " " << p.z;
        }
        for (int i = 0; i < 400 && agent->RemainingDistance() > 0.0f; ++i) {
            agent->SetDestination(c.end);
            Step();
        }
        EXPECT_NEAR(glm::distance(agent->GetTransform().Position(), c.end), 0.0f, 0.2f);
        world.Destroy(&agent->GetEntity());
        Step();
    }
}

// A path the crowd takes several steps to find (a winding way between ten walls, with a dozen
// other agents asking for theirs first, on a floor of their own), its destination moved a
// little while it is looked for and then left alone: the agent winds its way to where its
// destination was last put.
TEST_F(NavTest, ADestinationMovedWhileItsPathIsFoundIsWhereTheAgentEnds) {
    const auto winding = [this](float z) {
        Box("Floor", {0, -0.5f, z}, {60, 1, 20});
        for (int i = 0; i < 10; ++i) {
            const float side = i % 2 ? 2.0f : -2.0f;
            Box("Wall", {-22.5f + 5.0f * float(i), 1, z + side}, {1, 2, 16});
        }
    };
    winding(0.0f);
    winding(50.0f);
    nav.Build(world);
    for (int i = 0; i < 12; ++i) {
        Agent("Other", {-27, 0, 50.0f - 7.7f + 1.4f * float(i)})->SetDestination({27, 0, 50});
    }
    NavAgent* agent = Agent("Chaser", {-27, 0, 0});
    agent->SetSpeed(5.0f);
    agent->SetDestination({25, 0, 0});
    Step();
    const glm::vec3 moved(26.5f, 0, 1);
    agent->SetDestination(moved);
    Step(3000);
    // Where a long winding walk comes to rest; the first destination is 1.8 m from the last.
    EXPECT_LT(glm::distance(agent->GetTransform().Position(), moved), 0.8f);
}

TEST_F(NavTest, StoppingDistanceStopAndResume) {
    Level();
    nav.Build(world);
    NavAgent* agent = Agent("Runner", {3, 0, -8});
    agent->SetStoppingDistance(2.0f);
    agent->SetDestination({3, 0, 8});
    Step(50);
    agent->Stop();
    // It brakes at its acceleration, then stays.
    Step(50);
    const glm::vec3 halted = agent->GetTransform().Position();
    Step(20);
    EXPECT_LT(glm::distance(agent->GetTransform().Position(), halted), 0.01f);
    EXPECT_TRUE(agent->IsStopped());
    agent->Resume();
    Step(400);
    EXPECT_NEAR(glm::distance(agent->GetTransform().Position(), glm::vec3(3, 0, 8)), 2.0f, 0.3f);
}

TEST_F(NavTest, AgentsOffTheMeshSaySoAndJoinWhenPlacedOnIt) {
    NavAgent* early = Agent("Early", {-5, 0, 5});
    EXPECT_FALSE(early->IsOnNavMesh());  // no mesh yet
    Level();
    nav.Build(world);
    EXPECT_TRUE(early->IsOnNavMesh());

    NavAgent* agent = Agent("Lost", {0, 0, 40});
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    Step(10);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->GetTransform().Position(), glm::vec3(0, 0, 40));

    // Put on the mesh by game code, it joins and sets off for the destination it was given.
    agent->GetTransform().SetPosition({5, 0, -5});
    Step();
    EXPECT_TRUE(agent->IsOnNavMesh());
    Step(250);
    EXPECT_NEAR(glm::distance(agent->GetTransform().Position(), glm::vec3(5, 0, 5)), 0.0f, 0.2f);

    agent->GetEntity().SetActive(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
}

TEST_F(NavTest, TwoAgentsPassingEachOtherDoNotOverlap) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    nav.Build(world);
    NavAgent* a = Agent("A", {-6, 0, 0});
    NavAgent* b = Agent("B", {6, 0, 0});
    a->SetDestination({6, 0, 0});
    b->SetDestination({-6, 0, 0});
    float closest = 100.0f;
    for (int i = 0; i < 300; ++i) {
        Step();
        closest = std::min(
            closest, glm::distance(a->GetTransform().Position(), b->GetTransform().Position()));
    }
    EXPECT_GT(closest, 0.8f);  // two radii of 0.5, with a little give
    EXPECT_LT(glm::distance(a->GetTransform().Position(), glm::vec3(6, 0, 0)), 0.5f);
    EXPECT_LT(glm::distance(b->GetTransform().Position(), glm::vec3(-6, 0, 0)), 0.5f);
}

// Content in a temporary folder.
class NavContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTypes(TypeRegistry::Instance());
        RegisterNavTypes(TypeRegistry::Instance());
    }
    void Write(const std::string& relative, const std::string& text) {
        content.Write(relative, text);
    }

    TempContent content;
};

TEST_F(NavContentTest, EachContentSceneRebuildsTheMeshWithItsSettings) {
    Write("scenes/Host.json", R"({"entities": [{"name": "Controller"}]})");
    Write("scenes/Small.json", R"({"entities": [
      {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": 1.0,
        "agentHeight": 2.0, "maxClimb": 0.3, "maxSlope": 40, "cellSize": 0.25,
        "cellHeight": 0.1}]},
      {"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [10, 1, 10]}]},
      {"name": "Enemy", "position": [2, 0, 2], "components": [
        {"type": "NavAgent", "speed": 4, "acceleration": 20, "angularSpeed": 360,
         "stoppingDistance": 0.5, "radius": 0.3, "height": 1.7}]}]})");
    Write("scenes/Big.json", R"({"entities": [
      {"name": "Floor", "position": [100, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [30, 1, 30]}]}]})");
    World world;
    NavWorld& nav = world.AddSystem(std::make_unique<NavWorld>());
    world.AddSystem(std::make_unique<PhysicsWorld>());
    ContentLoader loader(TypeRegistry::Instance());
    world.SetContent(&loader);

    ASSERT_TRUE(world.LoadSceneNow("Host"));
    EXPECT_FALSE(nav.HasNavMesh());

    ASSERT_TRUE(world.LoadSceneNow("Small", true));
    ASSERT_TRUE(nav.HasNavMesh());
    glm::vec3 p;
    ASSERT_TRUE(nav.NearestPoint({4.9f, 0, 0}, p));
    EXPECT_NEAR(p.x, 5.0f - 1.0f, 0.3f);  // eroded by the scene's agent radius
    NavAgent* agent = world.Find("Enemy")->GetComponent<NavAgent>();
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_FLOAT_EQ(agent->Speed(), 4.0f);
    EXPECT_FLOAT_EQ(agent->Acceleration(), 20.0f);
    EXPECT_FLOAT_EQ(agent->AngularSpeed(), 360.0f);
    EXPECT_FLOAT_EQ(agent->StoppingDistance(), 0.5f);
    EXPECT_FLOAT_EQ(agent->Radius(), 0.3f);
    EXPECT_FLOAT_EQ(agent->Height(), 1.7f);

    ASSERT_TRUE(world.LoadSceneNow("Big"));
    ASSERT_TRUE(nav.HasNavMesh());
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1.0f, p));
    ASSERT_TRUE(nav.NearestPoint({114.9f, 0, 0}, p));
    EXPECT_NEAR(p.x, 115.0f - 0.4f, 0.3f);  // the default radius
}

}  // namespace
}  // namespace ink::test
