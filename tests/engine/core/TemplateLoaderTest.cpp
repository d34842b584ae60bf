// XML templates: reading the files under Prefabs, building their trees, resolving references,
// and refusing bad files with one line each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateBuildHook.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/XmlTemplate.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/HeadlessGame.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;

namespace {

// Points at other objects of its template, and notes what it saw when the tree was whole.
class Pointer : public engine::Component, public engine::TemplateBuildHook {
  public:
    engine::Ref<GameObject> target;
    std::vector<engine::Ref<GameObject>> list;
    bool sawTargetWhenBuilt = false;
    bool awakeBeforeBuilt = false;
    bool awoken = false;

    void Load(engine::FieldReader& fields) {
        // The callback is only stored here. It is called once the whole tree stands, so the target
        // may be an object that comes later in the text.
        fields.Reference("target", [this](GameObject& o) { target = &o; });
        // ReferenceList returns the number of paths, and the list gets that size before any
        // callback writes to list[i]. This works only because the callbacks run later; called from
        // within ReferenceList they would index an empty list.
        list.resize(
            fields.ReferenceList("list", [this](std::size_t i, GameObject& o) { list[i] = &o; }));
    }
    // Runs after the references are set and before Awake. The two flags keep what was true at that
    // moment, since a test can look only after Instantiate has returned.
    void OnTemplateBuilt() override {
        sawTargetWhenBuilt = static_cast<bool>(target);
        awakeBeforeBuilt = awoken;
    }
    void Awake() override { awoken = true; }
};

class TemplateLoaderTest : public ::testing::Test {
  protected:
    // Makes <Pointer> a known element, without which the loader would refuse any template that
    // uses it. The game is a member, so it is already built when this body runs.
    TemplateLoaderTest() { engine().Components().Register<Pointer>("Pointer"); }
    engine::Engine& engine() { return m_game.Engine(); }
    // Returns null when the text is refused at load. On success the template stays registered as
    // "Prefabs/Test", so a test can make further instances of it.
    GameObject* Build(const std::string& text) {
        if (!engine::TemplateLoader::Load(engine(), "Prefabs/Test", text)) return nullptr;
        return engine().Instantiate("Prefabs/Test");
    }

    testing_support::HeadlessGame m_game;
};

// The root folder of a test's own resources, removed afterwards.
class TempResources {
  public:
    // The resource root is shared by the whole process, so the old one is remembered here and put
    // back by the destructor.
    TempResources() : m_previous(engine::Resources::Root()) {
        // The process id and the test's name keep test runs that go on side by side out of each
        // other's folders. It needs a running test, as there is no current test info outside of
        // one.
        m_root = fs::path(::testing::TempDir()) /
                 ("tekko-templates-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same name may have left behind.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Prefabs");
        engine::Resources::Root(m_root.string());
    }
    ~TempResources() {
        engine::Resources::Root(m_previous);
        std::error_code ec;
        // The form with an error code does not throw, which matters in a destructor: a folder that
        // can't be removed must not end the test run.
        fs::remove_all(m_root, ec);
    }
    const fs::path& Root() const { return m_root; }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((m_root / path).parent_path());
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before a loader opens the file.
        std::ofstream(m_root / path) << text;
    }

  private:
    std::string m_previous;
    fs::path m_root;
};

}  // namespace

TEST_F(TemplateLoaderTest, FixtureFolderRegistersByPathAndSkipsTheBrokenFile) {
    const std::string saved = engine::Resources::Root();
    engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/templates");
    engine::LogCapture log;
    EXPECT_EQ(engine::TemplateLoader::LoadAll(engine()), 2);
    // Restored before the first check, because a failing ASSERT leaves the test at once and would
    // hand the fixture folder on to the next test.
    engine::Resources::Root(saved);

    // The key is the file's path below the resources without its extension.
    EXPECT_TRUE(engine().Templates().Has("Prefabs/Effect/Spark"));
    EXPECT_TRUE(engine().Templates().Has("Prefabs/Ui/Line"));
    EXPECT_FALSE(engine().Templates().Has("Prefabs/Broken"));
    // The broken file costs one line and does not stop the others. Being an ASSERT, this also
    // makes sure that there is a first line for the message below.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("# template Prefabs/Broken.xml:4 : malformed XML"))
        << log.Lines()[0].text;
}

TEST_F(TemplateLoaderTest, BuildsObjectsComponentsAndChildren) {
    const std::string saved = engine::Resources::Root();
    engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/templates");
    engine::LogCapture log;
    engine::TemplateLoader::LoadAll(engine());
    engine::Resources::Root(saved);
    // The broken file in the same folder has logged its error by now. Clearing it lets the check
    // at the end demand that building adds none.
    log.Clear();

    GameObject& parent = engine::NewObject("Parent");
    // The resource root has already been switched back, so the template is built from what LoadAll
    // read and not from the file.
    GameObject* spark = engine().Instantiate("Prefabs/Effect/Spark", &parent);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->Name(), "Spark");
    EXPECT_EQ(spark->Parent(), &parent);
    EXPECT_EQ(spark->Tag(), "Effect");
    EXPECT_EQ(spark->Layer(), 1);
    EXPECT_EQ(spark->transform().LocalPosition(), (Vector3{1, 2, -1}));
    EXPECT_FLOAT_EQ(spark->transform().LocalRotation(), 45.0f);
    EXPECT_EQ(spark->transform().LocalScale(), (Vector2{2, 1}));

    auto* particles = spark->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->Settings().burstCount, 8);
    EXPECT_FLOAT_EQ(particles->Settings().speedMax, 4.0f);
    EXPECT_FLOAT_EQ(particles->Settings().endSize, 0.0f);
    EXPECT_TRUE(particles->Settings().loop);
    EXPECT_EQ(particles->Settings().endColor, (engine::Color{1, 0, 0, 0}));
    EXPECT_EQ(particles->SortingLayerName(), "Effect");
    EXPECT_EQ(particles->SortingOrder(), 5);

    GameObject* glow = spark->Find("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Layer(), 4);
    // Inactive, yet found by the relative path above.
    EXPECT_FALSE(glow->ActiveSelf());
    auto* sprite = glow->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->Enabled());
    EXPECT_TRUE(sprite->Sprite().Valid());
    EXPECT_EQ(sprite->Size(), (Vector2{0.5f, 0.5f}));
    EXPECT_NEAR(sprite->Color().a, 128 / 255.0f, 1e-6);

    // A root without a name takes the template's last path segment.
    GameObject* line = engine().Instantiate("Prefabs/Ui/Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Name(), "Line");
    auto* renderer = line->GetComponent<engine::LineRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->Positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    EXPECT_FLOAT_EQ(renderer->StartWidth(), 0.2f);
    EXPECT_FLOAT_EQ(renderer->EndWidth(), 0.1f);
    EXPECT_EQ(renderer->StartColor(), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(renderer->EndColor(), (engine::Color{0, 0, 1, 1}));
    EXPECT_FALSE(renderer->UseWorldSpace());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TemplateLoaderTest, MeshAndAnimatorFieldsInTheirCompactForm) {
    engine::LogCapture log;
    // A state is a name and a length. A pose is a state, a path, x y z, a rotation and two scales,
    // with "." for the animator's own object. A transition is a trigger, the state it leaves and
    // the state it enters, with * for whichever state is current.
    GameObject* root = Build(R"(<Object name="Door">
      <MeshFilter/>
      <MeshRenderer color="#808080"/>
      <Animator states="Shut 1; Open 0.5" state="Open"
                poses="Shut Wing 0 0 0 0 1 1; Open Wing 1 0 0 90 1 1; Open . 0 2 0 0 2 2"
                transitions="Close * Shut; Push Shut Open"/>
      <Object name="Wing"/>
    </Object>)");
    ASSERT_NE(root, nullptr);
    // The message is put together only when the check fails, and then there is at least one line
    // to show.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Lines()[0].text;
    EXPECT_NE(root->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_NEAR(root->GetComponent<engine::MeshRenderer>()->Color().r, 128 / 255.0f, 1e-6);

    auto* animator = root->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.5f);
    // The pose of the starting state is in place without a frame having run, even on a child that
    // comes after the Animator in the text.
    EXPECT_EQ(root->Find("Wing")->transform().LocalPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(root->transform().LocalScale(), (Vector2{2, 2}));
    animator->SetTrigger("Close");
    // "Close" leaves from *, so it works from Open. The new state and its pose apply within
    // SetTrigger, and the wing's rotation drops from 90 to 0 at once.
    EXPECT_EQ(animator->CurrentState(), "Shut");
    EXPECT_FLOAT_EQ(root->Find("Wing")->transform().LocalRotation(), 0.0f);
    // "Push" is valid only from Shut, which the trigger before it has brought about.
    animator->SetTrigger("Push");
    EXPECT_EQ(animator->CurrentState(), "Open");
}

TEST_F(TemplateLoaderTest, TextInTheWorldTakesItsTextSizeColourAndOrder) {
    engine::LogCapture log;
    GameObject* root = Build(R"(<Object name="Letter">
      <TextMesh text="R" characterSize="1.4" color="#FF000080" sortingOrder="4"/>
    </Object>)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    auto* text = root->GetComponent<engine::TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "R");
    EXPECT_FLOAT_EQ(text->CharacterSize(), 1.4f);
    // Red, green and blue are compared exactly with the alpha set aside; the alpha, 128 of 255, is
    // not a round number and gets a tolerance.
    EXPECT_EQ(text->Color().WithAlpha(1.0f), engine::Color(1, 0, 0));
    EXPECT_NEAR(text->Color().a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(text->SortingOrder(), 4);
}

TEST_F(TemplateLoaderTest, TextInTheWorldLongerThanALabelIsLeftEmpty) {
    engine::LogCapture log;
    GameObject* banner =
        Build("<Object><TextMesh text=\"" + std::string(300, 'A') + "\"/></Object>");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(log.Contains("text has 300 characters, more than 256; it is left empty"));
    // Text past the limit is dropped whole and not cut to 256 characters, and the object is built
    // all the same.
    EXPECT_EQ(banner->GetComponent<engine::TextMesh>()->Text(), "");
}

TEST_F(TemplateLoaderTest, ReferencesResolveOnceTheTreeIsWholeBeforeAnythingWakes) {
    engine::LogCapture log;
    GameObject* root = Build(R"(<Object name="Rig">
      <Pointer target="Body/Hand" list="Body; .; Body/Hand"/>
      <Object name="Body"><Object name="Hand"/></Object>
    </Object>)");
    ASSERT_NE(root, nullptr);
    auto* pointer = root->GetComponent<Pointer>();
    EXPECT_EQ(pointer->target.Get(), root->Find("Body/Hand"));
    ASSERT_EQ(pointer->list.size(), 3u);
    EXPECT_EQ(pointer->list[0].Get(), root->Find("Body"));
    EXPECT_EQ(pointer->list[1].Get(), root);
    EXPECT_EQ(pointer->list[2].Get(), root->Find("Body/Hand"));
    EXPECT_TRUE(pointer->sawTargetWhenBuilt);
    // Together the three flags give the order: references set, then OnTemplateBuilt, then Awake.
    EXPECT_FALSE(pointer->awakeBeforeBuilt);
    EXPECT_TRUE(pointer->awoken);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Two instances are two trees, each pointing into itself.
    GameObject* second = engine().Instantiate("Prefabs/Test");
    EXPECT_EQ(second->GetComponent<Pointer>()->target.Get(), second->Find("Body/Hand"));
}

// Each bad input is one error line, at load or when built, and never a crash.
TEST(TemplateLoader, BadInputIsOneLineEach) {
    struct Case {
        const char* what;
        const char* text;
        // False when the text is refused at load and no template is registered. True when the
        // fault shows up only while building, where the field is passed over and the object is
        // still made.
        bool loads;
        // A part of the expected line, which may leave out the file, the line number and the
        // object.
        const char* line;
    };
    // Where a line number is given it is that of the offending element. In the first case the
    // closing tag that doesn't match stands on the third line of the text, hence Test.xml:3.
    const Case cases[] = {
        {"not well-formed", "<Object name=\"a\">\n<SpriteRenderer>\n</Object>", false,
         "Prefabs/Test.xml:3 : malformed XML"},
        {"empty file", "", false, "Prefabs/Test.xml:1 : malformed XML"},
        {"unknown component",
         "<Object>\n  <Object name=\"c\">\n    <Wobbler speed=\"2\"/>\n"
         "  </Object>\n</Object>",
         false, "Prefabs/Test.xml:3 : unknown component type Wobbler"},
        {"root is not an object", "<Thing/>", false, "must hold one <Object> element"},
        {"two roots", "<Object/><Object/>", false, "must hold one <Object> element"},
        {"unknown object attribute", "<Object postion=\"1 2\"/>", false,
         "an object has no attribute postion"},
        {"text in an object", "<Object>\n hello </Object>", false, "text inside an object"},
        {"nested component content", "<Object><MeshFilter><Object/></MeshFilter></Object>", false,
         "component MeshFilter takes attributes only"},
        {"attribute given twice",
         "<Object><MeshRenderer color=\"#FFFFFF\" color=\"#000000\"/>"
         "</Object>",
         false, "attribute color is given twice"},
        {"child without a name", "<Object><Object/></Object>", false,
         "a child object needs a name"},
        {"bad enabled", "<Object><MeshFilter enabled=\"maybe\"/></Object>", false,
         "enabled = \"maybe\" is not true or false"},
        {"bad field value",
         "<Object>\n<SpriteRenderer shape=\"Box\" sortingOrder=\"high\"/>\n"
         "</Object>",
         true,
         "Prefabs/Test.xml:2 Test SpriteRenderer : field sortingOrder = "
         "\"high\" is not a whole number"},
        {"unknown shape", "<Object><SpriteRenderer shape=\"Hexagon\"/></Object>", true,
         "shape = \"Hexagon\" is not a shape"},
        {"bad pose", "<Object><Animator states=\"A 1\" poses=\"B . 0 0 0 0 1 1\"/></Object>", true,
         "poses takes"},
        {"unknown reference",
         "<Object><Pointer target=\"Body/Foot\"/>"
         "<Object name=\"Body\"/></Object>",
         true, "field target names no object \"Body/Foot\" in the template"},
        {"bad transform", "<Object position=\"1 two\"/>", true,
         "field position = \"1 two\" is not two or three numbers"},
        {"transform not finite", "<Object rotation=\"inf\"/>", true, "not finite"},
        {"position far out", "<Object position=\"1e38 6\"/>", true,
         "field position: 1e+38 is out of range [-10000, 10000]"},
        {"scale too large", "<Object scale=\"1e20 1\"/>", true,
         "field scale: 1e+20 is out of range"},
        {"outline far out", "<Object><LineRenderer points=\"0 0; 1e30 0; 1 1\"/></Object>", true,
         "LineRenderer : field points: 1e+30 is out of range"},
        {"whole number too large", "<Object><SpriteRenderer sortingOrder=\"4000000000\"/></Object>",
         true, "field sortingOrder: 4000000000 is out of range"},
        {"pose too large",
         "<Object><Animator states=\"A 1\" poses=\"A . 0 0 0 0 1e20 1\"/></Object>", true,
         "field poses: 1e+20 is out of range"},
        {"pose not a number",
         "<Object><Animator states=\"A 1\" poses=\"A . 0 0 x 0 1 1\"/></Object>", true,
         "field poses = \"x\" is not a number"},
        {"unknown layer", "<Object layer=\"Lava\"/>", true,
         "layer \"Lava\" is neither a layer name nor 0..31"},
        {"layer out of range", "<Object layer=\"32\"/>", true, "is neither a layer name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own game, so "Prefabs/Test" is a free name again and the check on Has
        // sees only this case's template. The Pointer type has to be registered anew for the same
        // reason.
        testing_support::HeadlessGame game;
        game.Engine().Components().Register<Pointer>("Pointer");
        engine::LogCapture log;
        const bool loaded = engine::TemplateLoader::Load(game.Engine(), "Prefabs/Test", c.text);
        EXPECT_EQ(loaded, c.loads);
        EXPECT_EQ(game.Engine().Templates().Has("Prefabs/Test"), c.loads);
        if (loaded) {
            // A bad field must not cost the whole object.
            EXPECT_NE(game.Engine().Instantiate("Prefabs/Test"), nullptr);
        }
        // Counts load and build together, so a fault may not be reported once by each.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(std::string("# template ") + c.line) || log.Contains(c.line))
            << log.Lines()[0].text;
    }
}

TEST_F(TemplateLoaderTest, DeepNestingIsRefused) {
    std::string text;
    // The <= opens one object more than the limit, 65 for a limit of 64. The text is well-formed,
    // so the depth is the only reason to refuse it.
    for (int i = 0; i <= engine::XmlTemplate::kMaxDepth; ++i) text += "<Object name=\"n\">";
    for (int i = 0; i <= engine::XmlTemplate::kMaxDepth; ++i) text += "</Object>";
    engine::LogCapture log;
    EXPECT_FALSE(engine::TemplateLoader::Load(engine(), "Prefabs/Deep", text));
    EXPECT_TRUE(log.Contains("objects nest deeper than 64"));
}

TEST_F(TemplateLoaderTest, CodeTemplatesKeepTheirNamesAndAreNotReplaced) {
    TempResources resources;
    resources.Write("Prefabs/MsgBoxPanel.xml", "<Object><MeshFilter/></Object>");
    bool codeRan = false;
    // Same last part as the file above but a different full name, so "MsgBoxPanel" and
    // "Prefabs/MsgBoxPanel" stand side by side.
    engine().Templates().Register("MsgBoxPanel", [&](GameObject&) { codeRan = true; });
    // Registered before LoadAll, so the name is in use when the file of the same path comes up.
    // The first owner keeps it.
    engine().Templates().Register("Prefabs/Taken", [](GameObject&) {});
    resources.Write("Prefabs/Taken.xml", "<Object/>");

    engine::LogCapture log;
    // Only MsgBoxPanel.xml counts; the refused file is left out of the number and logged.
    EXPECT_EQ(engine::TemplateLoader::LoadAll(engine()), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("the name Prefabs/Taken is taken"));
    ASSERT_NE(engine().Instantiate("MsgBoxPanel"), nullptr);
    EXPECT_TRUE(codeRan);
    EXPECT_NE(engine().Instantiate("Prefabs/MsgBoxPanel")->GetComponent<engine::MeshFilter>(),
              nullptr);
}

TEST_F(TemplateLoaderTest, OnlyFilesInsideTheResourcesAreRead) {
    TempResources resources;
    const fs::path outside =
        resources.Root().parent_path() / ("tekko-outside-" + std::to_string(::getpid()) + ".xml");
    // Valid content, so that if this file is refused it can only be for where it lies.
    std::ofstream(outside) << "<Object/>";
    // The link itself is inside Prefabs and only its target is outside, so this checks that links
    // are followed before the place is judged.
    fs::create_symlink(outside, resources.Root() / "Prefabs" / "Linked.xml");
    resources.Write("Prefabs/Inside.xml", "<Object/>");

    engine::LogCapture log;
    EXPECT_EQ(engine::TemplateLoader::LoadAll(engine()), 1);
    EXPECT_TRUE(log.Contains("# template Prefabs/Linked.xml : lies outside the resources"));
    EXPECT_FALSE(engine().Templates().Has("Prefabs/Linked"));
    EXPECT_EQ(engine::TemplateLoader::LoadAll(engine(), "../.."), 0);
    EXPECT_TRUE(log.Contains("is not a folder inside the resources"));
    // Template names are not resolved like paths: "Prefabs/Inside" is registered, but this
    // spelling of it finds nothing.
    EXPECT_EQ(engine().Instantiate("../Prefabs/Inside"), nullptr);
    // The file lies next to the temporary root, so TempResources does not remove it. The checks
    // above are all EXPECTs, which don't leave the test early, so a failed one does not skip this
    // line.
    fs::remove(outside);
}
