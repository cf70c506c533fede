/*
 * Writes small JSON scenes and templates to a temporary content folder, loads them through a real
 * World and ContentLoader, and checks what was built or which error was reported. The fixture
 * registers Part, a component with fields of many kinds, whose journal records the order of Awake
 * and OnEnable across instances. Files go through Write, which also clears the loader's cache, so
 * a test writes first and loads afterwards. Tests of faults silence the log round the load, then
 * read LastError and, in most cases, check that no entity was left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/TempContent.h"

namespace ink::test {
namespace {

// The names registered for these values in SetUp are what the JSON uses, and what the error for a
// bad name lists.
enum class Mood { Calm, Angry };

// Carries one member for each kind of value the scenes write. The defaults matter: the tests read
// them back where no file sets the field.
class Part : public Component {
public:
    float speed = 1.0f;
    int count = 0;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::vec4 colour{1.0f};
    Mood mood = Mood::Calm;
    // Written as "@" and a path. A leading slash starts at the top of the scene; without it the
    // path starts at the topmost entity of the tree or template the reference is written in.
    Handle<Entity> target;
    // A component reference may add ":Part" to the path. "@/X" without it still needs a matching
    // component on X, or the load fails.
    Handle<Part> buddy;
    std::vector<std::string> names;
    // Expected to be 1 after a load, also where overrides were merged into the component.
    int awakeCount = 0;
    // Where every Part writes "<label>:Awake" and "<label>:OnEnable", when set.
    inline static std::vector<std::string>* journal = nullptr;

    void Awake() override {
        ++awakeCount;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }

private:
    // Does nothing while no journal is set, so tests that do not care about the order need no
    // setup.
    void Note(const char* what) {
        if (journal) {
            journal->push_back(label + ":" + what);
        }
    }
};

class ContentLoaderTest : public ::testing::Test {
protected:
    // The field names given here are the JSON keys a Part accepts; another key, such as "sped", is
    // a load error. The registry is one instance for the whole process, while the loader and world
    // are new for each test.
    void SetUp() override {
        TypeRegistry& r = TypeRegistry::Instance();
        r.AddEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        r.Add<Part>("Part")
            .Field("speed", &Part::speed)
            .Field("count", &Part::count)
            .Field("flag", &Part::flag)
            .Field("label", &Part::label)
            .Field("offset", &Part::offset)
            .Field("colour", &Part::colour)
            .Field("mood", &Part::mood)
            .Field("target", &Part::target)
            .Field("buddy", &Part::buddy)
            .Field("names", &Part::names);
        world.SetContent(&loader);
    }
    void TearDown() override {}
    void Write(const std::string& relative, const std::string& text) {
        content.Write(relative, text);
        // Without this, a load after the write could be served from what was cached before it.
        loader.ClearCache();
    }

    TempContent content;  // before the world, so it outlives it
    // The world is given a pointer to the loader. Members are destroyed in reverse order, so
    // declaring the loader first keeps it alive until the world is gone.
    ContentLoader loader{TypeRegistry::Instance()};
    World world;
};

TEST_F(ContentLoaderTest, SceneFieldsEnumsArraysAndReferencesAreApplied) {
    Write("scenes/Main.json", R"({"entities": [
      {"name": "Canvas", "children": [{"name": "Panel"}]},
      {"name": "Boss", "tag": "Enemy", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Part", "speed": 2.5, "count": 3, "flag": true, "label": "hi",
                       "offset": [1, 0, 0], "colour": [1, 0, 0], "mood": "Angry",
                       "target": "@/Canvas/Panel", "buddy": "@Arm:Part", "names": ["a", "b"]}],
       "children": [{"name": "Arm", "components": [{"type": "Part", "target": "@."}]}]}
    ]})");
    // The streamed text is evaluated only when the assertion fails, so LastError() is not
    // dereferenced after a load that went well.
    ASSERT_TRUE(world.LoadSceneNow("Main")) << loader.LastError()->Text();
    Entity* boss = world.Find("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Tag(), "Enemy");
    EXPECT_EQ(boss->Layer(), 8);
    // A turn of 90 degrees about Y takes the forward axis from +Z to +X.
    EXPECT_NEAR(boss->GetTransform().Forward().x, 1.0f, 1e-5);
    Part* p = boss->GetComponent<Part>();
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    // The file gives three numbers; the fourth component comes out as 1.
    EXPECT_EQ(p->colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->target.Get(), world.Find("/Canvas/Panel"));
    EXPECT_EQ(p->buddy.Get(), boss->Find("Arm")->GetComponent<Part>());
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    // "@." written on Arm gives Boss, not Arm: relative paths start at the top of the tree, not at
    // the entity that holds the component.
    EXPECT_EQ(boss->Find("Arm")->GetComponent<Part>()->target.Get(), boss);
    EXPECT_EQ(p->awakeCount, 1);
}

// Whatever one load makes is awake as a whole before any of it is enabled: an OnEnable may
// reach anything else of its scene or template and find it set up.
TEST_F(ContentLoaderTest, EveryAwakeOfOneLoadComesBeforeAnyOnEnable) {
    Write("Game/Gun.json", R"({"name": "Gun", "components": [{"type": "Part", "label": "gun"}]})");
    Write("Game/Enemy.json", R"({"name": "Enemy", "components": [
        {"type": "Part", "label": "enemy"}],
      "children": [{"name": "Hand", "children": [{"template": "Game/Gun"}]}]})");
    Write("scenes/Main.json", R"({"entities": [
      {"name": "A", "components": [{"type": "Part", "label": "a"}],
       "children": [{"name": "B", "components": [{"type": "Part", "label": "b"}]}]},
      {"template": "Game/Enemy"},
      {"name": "C", "components": [{"type": "Part", "label": "c1"}, {"type": "Part", "label": "c2"}]},
      {"name": "D", "children": [{"template": "Game/Hidden", "active": true,
        "components": [{"type": "Part", "label": "shown"}]}]}
    ]})");
    // Inactive in its own file but made active by the scene. Its Part must therefore wake and be
    // enabled like the rest, once, with the label "shown" merged in.
    Write("Game/Hidden.json", R"({"name": "Hidden", "active": false,
      "components": [{"type": "Part", "label": "hidden"}]})");
    std::vector<std::string> journal;
    Part::journal = &journal;
    struct Load {
        const char* what;
        // Instantiate returns an entity pointer, which converts to true unless it is null, so both
        // kinds of load fit this signature.
        std::function<bool()> run;
        size_t parts;
    };
    // The scene holds seven Parts: a, b, enemy, gun, c1, c2 and shown. The template alone holds
    // two, enemy and gun.
    for (const Load& load :
         {Load{"scene", [&] { return world.LoadSceneNow("Main"); }, 7},
          Load{"template", [&] { return world.Instantiate("Game/Enemy"); }, 2}}) {
        SCOPED_TRACE(load.what);
        journal.clear();
        ASSERT_TRUE(load.run()) << loader.LastError()->Text();
        ASSERT_EQ(journal.size(), 2 * load.parts);
        for (size_t i = 0; i < journal.size(); ++i) {
            // Each Part writes two entries, so the scene gives 14: the first 7 must be Awake and
            // the other 7 OnEnable. The order within each half is left open.
            EXPECT_EQ(journal[i].ends_with(":Awake"), i < load.parts) << journal[i];
        }
    }
    // The pointer is static and the vector is local, so it is reset before the vector goes; a Part
    // made by a later test would otherwise write into freed memory.
    Part::journal = nullptr;
}

// An instance entry with a component type the template already has sets fields on that component.
// Here speed 3 comes from the template and mood from the scene, on a single Part.
TEST_F(ContentLoaderTest, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
    Write("Game/Gun.json", R"({"name": "Gun", "components": [{"type": "Part", "count": 1}]})");
    Write("Game/Enemy.json", R"({"name": "Enemy", "components": [
        {"type": "Part", "speed": 3, "target": "@Hand/Gun"}],
      "children": [{"name": "Hand", "children": [{"template": "Game/Gun"}]}]})");
    Write("scenes/Main.json", R"({"entities": [
      {"template": "Game/Enemy", "name": "Enemy2", "position": [4, 0, 2],
       "components": [{"type": "Part", "mood": "Angry"}],
       "children": [{"name": "Extra"}]}]})");
    ASSERT_TRUE(world.LoadSceneNow("Main")) << loader.LastError()->Text();
    Entity* e = world.Find("Enemy2");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetTransform().Position(), glm::vec3(4, 0, 2));
    ASSERT_EQ(e->GetComponents<Part>().size(), 1u);  // merged, not added
    Part* p = e->GetComponent<Part>();
    EXPECT_FLOAT_EQ(p->speed, 3.0f);
    EXPECT_EQ(p->mood, Mood::Angry);
    // "@Hand/Gun" was written in the template and still resolves inside the instance, although the
    // scene renamed its root to Enemy2.
    EXPECT_EQ(p->target.Get(), e->Find("Hand/Gun"));
    EXPECT_NE(e->Find("Extra"), nullptr);

    // A second instance in the same world must point at its own gun, not at the one under Enemy2.
    // The quaternion is the identity, as glm takes w first.
    Entity* spawned = world.Instantiate("Game/Enemy", glm::vec3(7, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetTransform().Position(), glm::vec3(7, 0, 0));
    EXPECT_EQ(spawned->GetComponent<Part>()->target.Get(), spawned->Find("Hand/Gun"));
}

// An override key is a path from the template's root, with ":Type" added to pick a component. An
// object changes what the key names, or adds the component if the entity has none; null removes
// it.
TEST_F(ContentLoaderTest, OverridesChangeAddAndRemoveAnywhereInsideATemplate) {
    Write("Game/Gun.json", R"({"name": "Gun", "components": [{"type": "Part", "count": 1}],
      "children": [{"name": "Barrel", "components": [{"type": "Part"}]}]})");
    Write("Game/Enemy.json", R"({"name": "Enemy", "children": [
      {"name": "Visual", "children": [
        {"name": "Body", "components": [{"type": "Part", "count": 2, "label": "body"}]},
        {"name": "Old", "children": [{"name": "Older", "components": [{"type": "Part"}]}]}]},
      {"name": "Hand", "children": [{"template": "Game/Gun"}]}]})");
    // A template that is itself an instance with overrides: both layers apply, the outer last.
    Write("Game/Boss.json", R"({"template": "Game/Enemy", "name": "Boss",
      "overrides": {"Visual/Body:Part": {"count": 5, "mood": "Angry"}}})");
    // This covers one override of each sort: fields of a component, a reference into another
    // branch, entity properties with a new child, a removed component, a removed entity together
    // with its child, and a Part added to Visual, which had none.
    Write("scenes/Main.json", R"({"entities": [{"template": "Game/Boss", "overrides": {
      "Visual/Body:Part": {"speed": 7},
      "Hand/Gun:Part": {"label": "nested", "target": "@Visual/Body"},
      "Hand/Gun": {"position": [0, 1, 0], "children": [{"name": "Scope"}]},
      "Hand/Gun/Barrel:Part": null,
      "Visual/Old": null,
      "Visual:Part": {"buddy": "@Hand/Gun:Part"}}}]})");
    ASSERT_TRUE(world.LoadSceneNow("Main")) << loader.LastError()->Text();
    Entity* boss = world.Find("Boss");
    ASSERT_NE(boss, nullptr);
    // The values come from three layers: label from Enemy, count 5 and mood from Boss, which
    // replace Enemy's count 2 and the default mood, and speed 7 from the scene.
    Part* body = boss->Find("Visual/Body")->GetComponent<Part>();
    EXPECT_FLOAT_EQ(body->speed, 7.0f);
    EXPECT_EQ(body->count, 5);
    EXPECT_EQ(body->mood, Mood::Angry);
    EXPECT_EQ(body->label, "body");  // fields nobody overrides keep the template's value
    Entity* gun = boss->Find("Hand/Gun");
    Part* gunPart = gun->GetComponent<Part>();
    EXPECT_EQ(gunPart->label, "nested");
    EXPECT_EQ(gunPart->count, 1);
    // A path in an override starts at the root of the instance, so this finds Boss's Visual/Body
    // although the component sits inside the nested gun.
    EXPECT_EQ(gunPart->target.Get(), boss->Find("Visual/Body"));
    EXPECT_EQ(gun->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_NE(gun->Find("Scope"), nullptr);
    EXPECT_EQ(gun->Find("Barrel")->GetComponent<Part>(), nullptr);
    EXPECT_EQ(boss->Find("Visual/Old"), nullptr);
    EXPECT_EQ(boss->Find("Visual")->GetComponent<Part>()->buddy.Get(), gunPart);
    EXPECT_EQ(gunPart->awakeCount, 1);
    // Boss as written has eight entities. Old and Older go and Scope comes, which leaves seven; a
    // removal that only hid its entity would show here.
    EXPECT_EQ(world.EntityCount(), 7u);  // Boss, Visual, Body, Hand, Gun, Barrel, Scope

    // The template itself is untouched by what one instance changed.
    Entity* plain = world.Instantiate("Game/Boss");
    // The scene's overrides must not have been written into the loader's copy of the template.
    // Speed is back at Part's default of 1, and Older and the Barrel's Part are there again.
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->Find("Visual/Body")->GetComponent<Part>()->speed, 1.0f);
    EXPECT_NE(plain->Find("Visual/Old/Older"), nullptr);
    EXPECT_NE(plain->Find("Hand/Gun/Barrel")->GetComponent<Part>(), nullptr);
}

// A layer may be a name from physics.json, a name known without being listed there, such as
// IgnoreRaycast (2), or a plain number.
TEST_F(ContentLoaderTest, LayersAreWrittenByTheNamesInPhysicsJson) {
    Write("physics.json", R"({"layers": {"Enemy": 8}})");
    Write("scenes/Main.json", R"({"entities": [
      {"name": "A", "layer": "Enemy"}, {"name": "B", "layer": "IgnoreRaycast"},
      {"name": "C", "layer": 12}]})");
    ASSERT_TRUE(world.LoadSceneNow("Main")) << loader.LastError()->Text();
    EXPECT_EQ(world.Find("A")->Layer(), 8);
    EXPECT_EQ(world.Find("B")->Layer(), 2);
    EXPECT_EQ(world.Find("C")->Layer(), 12);
    EXPECT_EQ(Layers::Named("Enemy"), 8);
    // Asking for an unknown name is expected to give -1 here, so the log is silenced for that
    // call.
    Log::SetQuiet(true);
    EXPECT_EQ(Layers::Named("Nowhere"), -1);
    Log::SetQuiet(false);
}

struct BrokenCase {
    // Also becomes the test's name with spaces turned into underscores. Keep it unique and to
    // letters, digits and spaces, since gtest accepts only letters, digits and underscores in such
    // names.
    const char* what;
    const char* scene;
    // A JSON Pointer, in which a slash inside a key is written ~1: the override key "Eye/Lip"
    // appears as "Eye~1Lip". An empty path means the whole document.
    const char* path;     // JSON path the error must name
    const char* message;  // words the message must hold
};

// Takes over the fixture's folder, loader and world, so each case runs in a fresh world and one
// fault cannot affect the next.
class BrokenContentTest : public ContentLoaderTest,
                          public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContentTest, NamesTheFileAndPathAndCreatesNothing) {
    const BrokenCase& c = GetParam();
    // Only the root has a Part; Eye and Lid have none. The cases that remove a missing component
    // or address one by path rely on this shape.
    Write("Game/Good.json", R"({"name": "Good", "components": [{"type": "Part"}],
      "children": [{"name": "Eye", "children": [{"name": "Lid"}]}]})");
    Write("physics.json", R"({"layers": {"Enemy": 8}})");
    Write("scenes/Broken.json", c.scene);
    // Some cases put a sound entity before the faulty one, such as "A" ahead of the unknown type.
    // The count must still be the same afterwards, so a load takes effect as a whole or not at
    // all.
    const size_t before = world.EntityCount();
    Log::SetQuiet(true);
    const bool loaded = world.LoadSceneNow("Broken");
    // The log is switched back on before the first ASSERT, which would leave the test at once on
    // failure and keep later tests silent.
    Log::SetQuiet(false);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(world.EntityCount(), before);
    ASSERT_TRUE(loader.LastError());
    const std::string text = loader.LastError()->Text();
    EXPECT_NE(text.find("Broken.json"), std::string::npos) << text;
    // The path is compared in full, while the message need only contain the expected words and can
    // be reworded round them.
    EXPECT_EQ(loader.LastError()->jsonPath, c.path) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
}

// The two numbers beyond a float, 1e300 and -1e39, do fit a double (a float ends near 3.4e38).
// They parse as JSON and must be refused when the value is applied, so these errors can name the
// exact field.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenContentTest,
    ::testing::Values(
        BrokenCase{"unknown type",
                   R"({"entities": [{"name": "A"}, {"components": [{"type": "Nope"}]}]})",
                   "/entities/1/components/0/type", "unknown component type \"Nope\""},
        BrokenCase{"unknown field",
                   R"({"entities": [{"components": [{"type": "Part", "sped": 1}]}]})",
                   "/entities/0/components/0/sped", "unknown field \"sped\""},
        BrokenCase{"wrong value type",
                   R"({"entities": [{"components": [{"type": "Part", "count": "3"}]}]})",
                   "/entities/0/components/0/count", "expected an integer"},
        BrokenCase{"bad enum name",
                   R"({"entities": [{"components": [{"type": "Part", "mood": "Sad"}]}]})",
                   "/entities/0/components/0/mood", "expected one of Calm, Angry"},
        BrokenCase{
            "unresolved reference",
            R"({"entities": [{"children": [{"template": "Game/Good"}], "components": [{"type": "Part", "target": "@Missing"}]}]})",
            "/entities/0/components/0/target", "names no entity"},
        BrokenCase{
            "wrong component behind reference",
            R"({"entities": [{"name": "X"}, {"components": [{"type": "Part", "buddy": "@/X"}]}]})",
            "/entities/1/components/0/buddy", "has no component"},
        BrokenCase{"missing template", R"({"entities": [{"template": "Game/Gone"}]})",
                   "/entities/0/template", "Game/Gone"},
        BrokenCase{"unknown entity property", R"({"entities": [{"nmae": "A"}]})",
                   "/entities/0/nmae", "unknown entity property"},
        BrokenCase{"vector of wrong size", R"({"entities": [{"position": [1, 2]}]})",
                   "/entities/0/position", "array of 3 numbers"},
        BrokenCase{"not a scene", R"([1, 2])", "", "a scene file holds"},
        BrokenCase{"unknown layer name", R"({"entities": [{"layer": "Enemies"}]})",
                   "/entities/0/layer", "no layer is called \"Enemies\""},
        BrokenCase{"layer out of range", R"({"entities": [{"layer": 32}]})", "/entities/0/layer",
                   "a number from 0 to 31"},
        BrokenCase{
            "override of a missing entity",
            R"({"entities": [{"template": "Game/Good", "overrides": {"Eye/Lip": {"active": false}}}]})",
            "/entities/0/overrides/Eye~1Lip",
            "the template \"Game/Good\" has no entity \"Eye/Lip\""},
        BrokenCase{
            "removal of a missing component",
            R"({"entities": [{"template": "Game/Good", "overrides": {"Eye/Lid:Part": null}}]})",
            "/entities/0/overrides/Eye~1Lid:Part", "has no Part to remove"},
        BrokenCase{
            "override field of a bad type",
            R"({"entities": [{"template": "Game/Good", "overrides": {"Eye:Part": {"count": "x"}}}]})",
            "/entities/0/overrides/Eye:Part/count", "expected an integer"},
        BrokenCase{
            "override of the root",
            R"({"entities": [{"template": "Game/Good", "overrides": {".:Part": {"count": 1}}}]})",
            "/entities/0/overrides/.:Part", "change its root"},
        BrokenCase{"overrides without a template",
                   R"({"entities": [{"name": "A", "overrides": {"B": null}}]})",
                   "/entities/0/overrides", "has no \"template\""},
        BrokenCase{"number beyond a float",
                   R"({"entities": [{"components": [{"type": "Part", "speed": 1e300}]}]})",
                   "/entities/0/components/0/speed", "out of range"},
        BrokenCase{"position beyond a float", R"({"entities": [{"position": [0, -1e39, 0]}]})",
                   "/entities/0/position", "[1]: the number -1e+39 is out of range"},
        BrokenCase{"name of the wrong kind", R"({"entities": [{"name": 5}]})", "/entities/0/name",
                   "expected a text"},
        BrokenCase{"template above the content folder",
                   R"({"entities": [{"template": "../../secret"}]})", "/entities/0/template",
                   "leaves the content folder"},
        BrokenCase{"template at an absolute path",
                   R"({"entities": [{"template": "/etc/hostname"}]})", "/entities/0/template",
                   "leaves the content folder"},
        BrokenCase{"unknown type in an override",
                   R"({"entities": [{"template": "Game/Good", "overrides": {"Eye:Nope": {}}}]})",
                   "/entities/0/overrides/Eye:Nope", "unknown component type \"Nope\""}),
    [](const auto& info) {
        // Without a name generator gtest would number the cases, and a failure would not tell
        // which fault it was.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Two loads fail in a row, and LastError must speak of the later one, the missing template, not of
// the bad scene before it.
TEST_F(ContentLoaderTest, InvalidJsonAndMissingFilesAreReported) {
    Write("scenes/Bad.json", "{\"entities\": [");
    Log::SetQuiet(true);
    EXPECT_FALSE(world.LoadSceneNow("Bad"));
    EXPECT_EQ(world.Instantiate("Game/Nothing"), nullptr);
    Log::SetQuiet(false);
    EXPECT_NE(loader.LastError()->Text().find("Game/Nothing"), std::string::npos);
}

// 1e999 is beyond even a double (about 1.8e308), so the file already fails while being parsed. The
// error has to name the file, and no field path is asked for.
TEST_F(ContentLoaderTest, NumbersNoDoubleHoldsAreAParseError) {
    Write("scenes/Huge.json", R"({"entities": [{"position": [1e999, 0, 0]}]})");
    Log::SetQuiet(true);
    EXPECT_FALSE(world.LoadSceneNow("Huge"));
    Log::SetQuiet(false);
    EXPECT_NE(loader.LastError()->Text().find("Huge.json"), std::string::npos);
    EXPECT_EQ(world.EntityCount(), 0u);
}

// Files no one would write by hand, but that a broken tool or a hostile download can: each
// must end as a load error long before the stack or the memory runs out.
TEST_F(ContentLoaderTest, LoadsBeyondTheLimitsAreErrors) {
    // Far beyond the limit of 64 levels. The text is put together from opening parts, an empty
    // innermost entity and as many closing parts, so it is valid JSON and fails for its depth
    // alone.
    constexpr int DEPTH = 100000;
    std::string deep = R"({"entities": [)";
    for (int i = 0; i < DEPTH; ++i) {
        deep += R"({"children": [)";
    }
    deep += "{}";
    for (int i = 0; i < DEPTH; ++i) {
        deep += "]}";
    }
    deep += "]}";
    Write("scenes/Deep.json", deep);
    // Each template holds two of the next: 2^26 entities asked for by 26 small files.
    for (int i = 0; i < 26; ++i) {
        const std::string next = R"({"template": "Game/T)" + std::to_string(i + 1) + R"("})";
        Write("Game/T" + std::to_string(i) + ".json",
              i == 25 ? "{}" : R"({"children": [)" + next + ", " + next + "]}");
    }
    Log::SetQuiet(true);
    EXPECT_FALSE(world.LoadSceneNow("Deep"));
    EXPECT_NE(loader.LastError()->message.find("nested more than 64 deep"), std::string::npos)
        << loader.LastError()->Text();
    EXPECT_EQ(world.Instantiate("Game/T0"), nullptr);
    EXPECT_NE(loader.LastError()->message.find("at most 20000 entities"), std::string::npos)
        << loader.LastError()->Text();
    Log::SetQuiet(false);
    EXPECT_EQ(world.EntityCount(), 0u);
}

// The cycle has to be recognised as such: the message must say so, instead of the load running on
// until the depth or entity limit reports something less helpful.
TEST_F(ContentLoaderTest, ATemplateThatContainsItselfIsAnError) {
    Write("Game/Loop.json", R"({"children": [{"template": "Game/Loop"}]})");
    Log::SetQuiet(true);
    EXPECT_EQ(world.Instantiate("Game/Loop"), nullptr);
    Log::SetQuiet(false);
    EXPECT_NE(loader.LastError()->message.find("contains itself"), std::string::npos);
    EXPECT_EQ(world.EntityCount(), 0u);
}

// A check builds and discards: no Awake or OnEnable may run, or a component would join a
// process-wide list (the live canvases, say) and leave a freed object behind in it.
TEST_F(ContentLoaderTest, CheckBuildsWithoutRunningComponentCode) {
    // Active from the start, so a real load would run both Awake and OnEnable on its Part.
    Write("Game/Good.json",
          R"({"name": "Good", "components": [{"type": "Part", "label": "good"}]})");
    Write("Game/Hidden.json", R"({"name": "Hidden", "active": false,
      "components": [{"type": "Part", "label": "hidden"}]})");
    // Here the Part becomes active only through the scene's override of the template, a second way
    // in which component code could be started.
    Write("scenes/Shown.json", R"({"entities": [{"name": "Root", "children": [
      {"template": "Game/Hidden", "active": true}]}]})");
    std::vector<std::string> journal;
    Part::journal = &journal;
    for (const char* file : {"Game/Good.json", "scenes/Shown.json"}) {
        SCOPED_TRACE(file);
        journal.clear();
        // Check takes a path with its extension and handles a template and a scene alike. It is
        // handed the real world, so the count below shows that what it built has gone again.
        EXPECT_TRUE(loader.Check(world, file)) << loader.LastError()->Text();
        EXPECT_EQ(journal, std::vector<std::string>{});
        EXPECT_EQ(world.EntityCount(), 0u);
    }
    Part::journal = nullptr;
}

}  // namespace
}  // namespace ink::test
