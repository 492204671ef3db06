#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/core/EngineFixture.h"

namespace engine::testing {
namespace {

// A second interface beside the component hierarchy, looked up as an interface is.
class Honks {
 public:
  virtual ~Honks() = default;
  virtual std::string Honk() const = 0;
};

class Vehicle : public Behaviour {};
class Car : public Vehicle, public Honks {
 public:
  std::string Honk() const override { return "car " + gameObject().Name(); }
};
class Truck : public Vehicle {};
class Horn : public Behaviour, public Honks {
 public:
  std::string Honk() const override { return "horn " + gameObject().Name(); }
};

template <class T>
std::vector<std::string> NamesOf(const std::vector<T*>& found) {
  std::vector<std::string> names;
  for (const T* item : found)
    names.push_back(dynamic_cast<const Component*>(item)->gameObject().Name());
  return names;
}

using Names = std::vector<std::string>;

class FindComponents : public EngineFixture {};

TEST_F(FindComponents, FindsByClassBaseAndInterfaceGroupedByTypeInOrderAdded) {
  scene().CreateObject("car1").AddComponent<Car>();
  scene().CreateObject("truck1").AddComponent<Truck>();
  GameObject& parent = scene().CreateObject("parent");
  scene().CreateObject("car2", &parent).AddComponent<Car>();
  scene().CreateObject("horn", &parent).AddComponent<Horn>();

  EXPECT_EQ(NamesOf(scene().FindComponents<Car>()), (Names{"car1", "car2"}));
  EXPECT_EQ(NamesOf(scene().FindComponents<Vehicle>()), (Names{"car1", "car2", "truck1"}));
  EXPECT_EQ(NamesOf(scene().FindComponents<Honks>()), (Names{"car1", "car2", "horn"}));
  EXPECT_EQ(scene().FindComponents<Honks>()[2]->Honk(), "horn horn") << "the interface is usable";
  EXPECT_EQ(scene().FindComponent<Truck>()->gameObject().Name(), "truck1");
  EXPECT_EQ(scene().FindComponents<Transform>().size(), 5u);

  // A type that turns up after a look-up was made is still found by it.
  scene().CreateObject("horn2").AddComponent<Horn>();
  EXPECT_EQ(NamesOf(scene().FindComponents<Honks>()), (Names{"car1", "car2", "horn", "horn2"}));
  EXPECT_EQ(scene().FindComponents<Vehicle>().size(), 3u);
}

TEST_F(FindComponents, InactiveObjectsOnlyWhenAskedAndNeverWhatIsNotInTheScene) {
  GameObject& parent = scene().CreateObject("parent");
  scene().CreateObject("child", &parent).AddComponent<Car>();
  scene().CreateObject("shown").AddComponent<Car>();
  std::shared_ptr<GameObject> detached = scene().CreateDetached("detached");
  detached->AddComponent<Car>();
  scene().CreateObject("under detached", detached.get()).AddComponent<Car>();

  parent.SetActive(false);
  EXPECT_EQ(NamesOf(scene().FindComponents<Car>()), (Names{"shown"}));
  EXPECT_EQ(NamesOf(scene().FindComponents<Car>(true)), (Names{"child", "shown"}));
  // A disabled component on an active object is still found, as a walk of the tree finds it.
  scene().Find("shown")->GetComponent<Car>()->SetEnabled(false);
  EXPECT_EQ(NamesOf(scene().FindComponents<Car>()), (Names{"shown"}));

  parent.SetActive(true);
  scene().AttachRoot(detached);
  EXPECT_EQ(NamesOf(scene().FindComponents<Car>()),
            (Names{"child", "shown", "detached", "under detached"}));
}

TEST_F(FindComponents, DestroyedComponentsAndObjectsLeaveAtTheEndOfTheFrame) {
  GameObject& a = scene().CreateObject("a");
  Car& car = a.AddComponent<Car>();
  a.AddComponent<Horn>();
  GameObject& b = scene().CreateObject("b");
  b.AddComponent<Car>();
  scene().CreateObject("c", &b).AddComponent<Horn>();

  Destroy(car);
  Destroy(b);
  Frames(1);
  EXPECT_TRUE(scene().FindComponents<Car>().empty());
  EXPECT_EQ(NamesOf(scene().FindComponents<Honks>()), (Names{"a"}));
  EXPECT_EQ(scene().FindComponents<Transform>().size(), 1u);

  // A copy that is dropped before it joins the scene (a prefab build that failed) takes its
  // components out with it.
  { scene().CreateDetached("dropped")->AddComponent<Horn>(); }
  scene().CreateObject("d").AddComponent<Horn>();
  EXPECT_EQ(NamesOf(scene().FindComponents<Honks>(true)), (Names{"a", "d"}));
}

TEST_F(FindComponents, AnUnloadedSceneLeavesNothingBehindAndANewSceneStartsEmpty) {
  scene().CreateObject("a").AddComponent<Car>();
  // A detached copy that outlives its scene must not reach into it when it goes.
  std::shared_ptr<GameObject> kept = scene().CreateDetached("kept");
  kept->AddComponent<Car>();
  ASSERT_TRUE(engine_.Scenes().LoadNow("Other"));
  EXPECT_TRUE(scene().FindComponents<Car>(true).empty());
  scene().CreateObject("b").AddComponent<Car>();
  EXPECT_EQ(NamesOf(scene().FindComponents<Car>()), (Names{"b"}));
  kept.reset();
}

}  // namespace
}  // namespace engine::testing
