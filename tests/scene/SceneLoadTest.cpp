/*
 * Loads the Town fixture through the engine and compares its objects, fields, references, event
 * calls and prefab copies with the values expected of its files. SetUp loads Town before each test
 * and keeps a pointer to its LevelDirector, through which the tests reach fields, lists and the
 * car prefab. Describe turns a scene into lines of text, so that a scene prepared ahead can be
 * compared with one loaded cold. A test that loads another scene has to look the director up
 * again, because the stored pointer belongs to the first Town.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/Fields.h"
#include "tests/scene/SceneFixture.h"

namespace engine::testing {
namespace {

class SceneLoad : public SceneFixture {
 protected:
  // The base SetUp comes first because it installs the scene files that LoadNow reads. A fatal
  // failure here makes GoogleTest skip the test body, so the tests can use director_ without a
  // null check.
  void SetUp() override {
    SceneFixture::SetUp();
    // The last captured log line is read only when the load fails, to show the reason for the
    // refusal.
    ASSERT_TRUE(engine_.Scenes().LoadNow("Town")) << Log::Captured().back().text;
    director_ = scene().FindComponent<LevelDirector>();
    ASSERT_NE(director_, nullptr);
  }
  // Throws because the ASSERT macros work only in functions returning void. GoogleTest reports the
  // exception as a failure of the running test, with the path in its text.
  GameObject& Object(const char* path) {
    GameObject* found = scene().Find(path);
    if (found == nullptr) throw std::runtime_error(std::string("no ") + path);
    return *found;
  }

  LevelDirector* director_ = nullptr;
};

TEST_F(SceneLoad, TheBuildListComesFromBuildJson) {
  EXPECT_EQ(engine_.Scenes().BuildList(), (std::vector<std::string>{"Town", "Empty"}));
  EXPECT_EQ(scene().buildIndex(), 0);
  // LoadScene accepts the request, and the frame run after it brings the new scene in. LoadNow, by
  // contrast, has switched scenes by the time it returns.
  EXPECT_TRUE(engine_.Scenes().LoadScene(1));
  engine_.RunFrames(1, kFrame);
  EXPECT_EQ(scene().name(), "Empty");
  EXPECT_FALSE(engine_.Scenes().LoadScene("Nowhere")) << "only scenes of the build list load";
}

TEST_F(SceneLoad, ObjectsKeepTheirTreeTagsLayersActiveFlagsAndPoses) {
  ASSERT_EQ(scene().Roots().size(), 3u);
  EXPECT_EQ(Object("Director").tag(), "GameController");
  EXPECT_EQ(Object("Canvas").layer(), Layers::kUI);
  EXPECT_EQ(Object("Levels/Level1").layer(), 4);
  EXPECT_FALSE(Object("Canvas/Board").activeSelf());
  // Bonus has its own flag on and is still inactive in the hierarchy, so the flag that is off
  // belongs to an ancestor.
  EXPECT_FALSE(Object("Levels/Level1/Bonus").activeInHierarchy());
  EXPECT_TRUE(Object("Levels/Level1/Bonus").activeSelf());
  EXPECT_EQ(Object("Levels").GetChild(1).Name(), "Level1") << "children keep file order";
  EXPECT_EQ(Object("Levels/Level1/Bonus").tag(), "Finish");

  const Transform& level0 = Object("Levels/Level0").transform();
  EXPECT_FLOAT_EQ(level0.position().x, 10.0f);
  // The angle may carry rounding from the stored rotation, so it gets a tolerance of a thousandth
  // of a degree.
  EXPECT_NEAR(level0.eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Object("Levels/Level1/Bonus").transform().localScale().y, 2.0f);
}

TEST_F(SceneLoad, EveryFieldKindIsSetByName) {
  const LevelDirector& d = *director_;
  EXPECT_EQ(d.LevelReward, 250);
  EXPECT_FLOAT_EQ(d.Speed, 1.5f);
  EXPECT_TRUE(d.Tutorial);
  EXPECT_EQ(d.Title, "Driving School");
  EXPECT_FLOAT_EQ(d.Spawn.z, 3.0f);
  EXPECT_EQ(d.Tint, (Color{0.0f, 0.5f, 1.0f, 1.0f}));
  EXPECT_EQ(d.weather, Weather::Rainy);
  EXPECT_EQ(d.Prices.Items(), (std::vector<int>{0, 500, 1200}));
  EXPECT_EQ(d.Quotes[1], "Slow down");
  EXPECT_EQ(d.Forecast.Items(), (std::vector<Weather>{Weather::Foggy, Weather::Sunny}));
  // Addresses are compared: the field must hold the very asset the registry returns, not an equal
  // copy.
  EXPECT_EQ(d.Paint.TryGet(), Assets::Find<Material>("Paint"));
  EXPECT_EQ(d.CarPrefab.TryGet(), Assets::Find<Prefab>("TestCar"));
  EXPECT_TRUE(d.Decal.IsEmpty()) << "null leaves a reference empty";
}

TEST_F(SceneLoad, ReferencesResolveToTheNamedObjectsAndComponentsInListOrder) {
  ASSERT_EQ(director_->Levels.size(), 3u);
  EXPECT_EQ(director_->Levels[0].TryGet(), &Object("Levels/Level0"));
  EXPECT_EQ(director_->Levels[1].TryGet(), &Object("Levels/Level1"));
  EXPECT_EQ(director_->Levels[2].TryGet(), &Object("Levels/Level1/Bonus"))
      << "an inactive object is found all the same";
  EXPECT_EQ(director_->Board.TryGet(), Object("Canvas/Board").GetComponent<Signboard>());
  EXPECT_EQ(director_->levelsAtAwake, 3u) << "fields are set before Awake";
  EXPECT_TRUE(director_->boardAliveAtAwake) << "references resolve before Awake";
}

TEST_F(SceneLoad, AListNamesItselfWhenIndexedOutOfRange) {
  try {
    (void)director_->Levels[7];
    FAIL() << "no exception";
  } catch (const std::out_of_range& error) {
    // The message gives the field's name, the index asked for and the size, here 7 in a list of 3.
    EXPECT_STREQ(error.what(), "Levels[7] is outside the list of 3");
  }
  // The index is signed, and a negative one must be refused just like one past the end.
  EXPECT_THROW((void)director_->Prices[-1], std::out_of_range);
}

TEST_F(SceneLoad, AClickCallsTheBoundOperationsWithTheirArguments) {
  Signboard& next = *Object("Canvas/NextButton").GetComponent<Signboard>();
  ASSERT_EQ(next.onClick.PersistentCount(), 2u);
  // Runs both bound calls: Select with 3 changes selected from -1 to 3, and Show raises shown from
  // 0 to 1.
  next.onClick.Invoke();
  EXPECT_EQ(director_->selected, 3);
  EXPECT_EQ(director_->Board->shown, 1) << "a call reaches a component on an inactive object";
}

TEST_F(SceneLoad, APrefabInstantiatedTwiceGivesIndependentCopiesSharingTheMaterial) {
  // The counter is static and shared by all Paintables, so it is reset before the two copies are
  // made.
  Paintable::awakeWithBody = 0;
  const Prefab& prefab = *director_->CarPrefab;
  GameObject& first = Instantiate(prefab, Vec3{1, 0, 0}, Quat::Identity());
  GameObject& second = Instantiate(prefab, Vec3{2, 0, 0}, Quat::Euler(0, 180, 0));
  // No frame has run between the two calls and this check, so Instantiate itself must have woken
  // the copies.
  EXPECT_EQ(Paintable::awakeWithBody, 2) << "each copy woke with its references in place";

  ASSERT_NE(&first, &second);
  EXPECT_EQ(first.tag(), "Player");
  EXPECT_FLOAT_EQ(second.transform().position().x, 2.0f);
  auto& a = *first.GetComponent<Paintable>();
  auto& b = *second.GetComponent<Paintable>();
  EXPECT_EQ(a.body.TryGet(), first.Find("Body")) << "a copy's references point into itself";
  EXPECT_EQ(b.body.TryGet(), second.Find("Body"));
  EXPECT_NE(a.body.TryGet(), b.body.TryGet());
  EXPECT_EQ(a.paint.TryGet(), b.paint.TryGet()) << "assets stay shared";

  // The colour is set through one copy and read through the other and through the director, which
  // shows that all three references lead to one Material.
  a.paint->SetColor(Color::Blue());
  EXPECT_EQ(b.paint->color(), Color::Blue());
  EXPECT_EQ(director_->Paint->color(), Color::Blue());

  // Copied out before Destroy, because a is a reference into the object that is about to go. The
  // copied Ref can still be asked afterwards whether its target lives.
  const Ref<GameObject> firstBody = a.body;
  Destroy(first);
  // Destruction is given a frame to take effect before the references are checked.
  engine_.RunFrames(1, kFrame);
  EXPECT_FALSE(firstBody.IsAlive());
  EXPECT_TRUE(b.body.IsAlive()) << "destroying one copy leaves the other";
  EXPECT_EQ(second.Find("Body")->transform().localScale().z, 4.0f);
}

TEST_F(SceneLoad, APrefabUnderAParentTakesItsPoseLocally) {
  GameObject& parent = Object("Levels/Level0");
  GameObject& copy = Instantiate(*director_->CarPrefab, &parent);
  EXPECT_EQ(copy.parent(), &parent);
  // The 5 is the prefab's own position, read as an offset from the parent. Level0 stands at x =
  // 10, so once its turn carries the offset onto world X, the copy ends at 10 + 5 = 15.
  EXPECT_FLOAT_EQ(copy.transform().localPosition().z, 5.0f);
  // Level0 is turned 90° about Y, so the prefab's local +Z becomes world +X.
  EXPECT_NEAR(copy.transform().position().x, 15.0f, 1e-4f);
}

// Every object of a scene as its author would write it: path, tag, layer, active flag, pose,
// and each component with every field it can read back (references as paths in the scene).
std::vector<std::string> Describe(const Scene& scene) {
  std::vector<std::string> lines;
  // A std::function, because the lambda has to call itself by name. Each object's line comes
  // first, then its components, then its children, so a change of order shows up as a difference
  // too.
  std::function<void(const GameObject&, const std::string&)> walk = [&](const GameObject& object,
                                                                        const std::string& path) {
    const Transform& t = object.transform();
    lines.push_back(path + " tag " + object.tag() + " layer " + std::to_string(object.layer()) +
                    (object.activeSelf() ? " active" : " inactive") + " at " +
                    WriteValue(t.localPosition()).dump() + " " +
                    WriteValue(t.localRotation()).dump() + " " + WriteValue(t.localScale()).dump());
    for (const auto& component : object.Components()) {
      std::string fields;
      for (const auto& info : component->Type().fields) {
        // Fields that are not scene fields have no written form to compare and are passed over.
        const auto* field = dynamic_cast<const SceneField*>(info.get());
        if (field == nullptr) continue;
        // References are written as paths and not as addresses, which is what lets two separate
        // loads of one scene give equal lines. A field that yields no value is marked with a
        // question mark.
        const std::optional<nlohmann::json> value = field->Write(*component);
        fields += " " + field->name() + "=" + (value ? value->dump() : "?");
      }
      lines.push_back(path + " " + component->TypeName() + fields);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
      walk(object.GetChild(i), path + "/" + object.GetChild(i).Name());
    }
  };
  for (const auto& root : scene.Roots()) walk(*root, root->Name());
  return lines;
}

// Built ahead while another scene plays, a scene loads as it would have cold: the same objects,
// fields and references, which point into the scene that is now playing.
TEST_F(SceneLoad, ASceneBuiltAheadLoadsAsOneBuiltCold) {
  const std::vector<std::string> cold = Describe(scene());
  // Guards against two nearly empty descriptions passing as equal.
  ASSERT_GT(cold.size(), 10u);
  ASSERT_TRUE(engine_.Scenes().LoadNow("Empty"));
  ASSERT_TRUE(engine_.Scenes().Prepare("Town"));
  // A prepared scene must wait to be asked for, so running frames leaves Empty active.
  engine_.RunFrames(2, kFrame);
  EXPECT_EQ(scene().name(), "Empty");

  engine_.Scenes().LoadScene("Town");
  engine_.RunFrames(1, kFrame);
  ASSERT_EQ(scene().name(), "Town");
  EXPECT_EQ(Describe(scene()), cold);
  EXPECT_EQ(scene().buildIndex(), 0);
  const auto* director = scene().FindComponent<LevelDirector>();
  ASSERT_NE(director, nullptr);
  // Object searches the scene now playing, so a reference left pointing into some other scene
  // would fail here.
  EXPECT_EQ(director->Board.TryGet(), Object("Canvas/Board").GetComponent<Signboard>());
  EXPECT_EQ(director->levelsAtAwake, 3u);
  EXPECT_TRUE(director->boardAliveAtAwake);
}

TEST_F(SceneLoad, MaterialEditsOutliveSceneLoadsAndAssetsLoadOnce) {
  director_->Paint->SetFloat("_Metallic", 0.1f);
  ASSERT_TRUE(engine_.Scenes().LoadNow("Town"));
  // Reads the same folder a second time, which must not replace the edited material with a fresh
  // one from disk.
  LoadAssets(FixturePath("town"));
  // The reload made a new director, and its Paint must be the material that was edited through the
  // old one.
  auto* again = scene().FindComponent<LevelDirector>();
  EXPECT_NE(again, director_);
  EXPECT_FLOAT_EQ(again->Paint->GetFloat("_Metallic"), 0.1f);
}

}  // namespace
}  // namespace engine::testing
