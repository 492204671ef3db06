#pragma once

#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/EventBinding.h"
#include "engine/scene/Fields.h"
#include "engine/scene/List.h"
#include "engine/scene/Prefab.h"

namespace engine::testing {

enum class Weather { Sunny, Rainy, Foggy };

// A text on the interface that can be clicked: an event field and an operation.
class Signboard : public Behaviour {
 public:
  std::string text;
  Event<> onClick;
  int shown = 0;

  void Show() { ++shown; }

  static void Reflect(TypeBuilder<Signboard>& b) {
    Field(b, "text", &Signboard::text);
    Field(b, "onClick", &Signboard::onClick);
    b.Op("Show", &Signboard::Show);
  }
};

// A scene controller holding one field of every kind scene files set.
class LevelDirector : public Behaviour {
 public:
  int LevelReward = 0;
  float Speed = 0.0f;
  float Radius = 1.0f;
  bool Tutorial = false;
  std::string Title;
  Vec3 Spawn;
  Color Tint;
  Weather weather = Weather::Sunny;
  List<int> Prices;
  List<std::string> Quotes;
  List<Weather> Forecast;
  List<Ref<GameObject>> Levels;
  Ref<Signboard> Board;
  Ref<Prefab> CarPrefab;
  Ref<Material> Paint;
  Ref<Texture> Decal;

  int selected = -1;
  // What Awake saw: scene data is complete before any component wakes.
  size_t levelsAtAwake = 0;
  bool boardAliveAtAwake = false;

  void Select(int level) { selected = level; }
  void Awake() override {
    levelsAtAwake = Levels.size();
    boardAliveAtAwake = Board.IsAlive();
  }

  static inline const EnumNames<Weather> kWeatherNames = {
      {"Sunny", Weather::Sunny}, {"Rainy", Weather::Rainy}, {"Foggy", Weather::Foggy}};

  static void Reflect(TypeBuilder<LevelDirector>& b) {
    Field(b, "LevelReward", &LevelDirector::LevelReward);
    Field(b, "Speed", &LevelDirector::Speed);
    PositiveField(b, "Radius", &LevelDirector::Radius);
    Field(b, "Tutorial", &LevelDirector::Tutorial);
    Field(b, "Title", &LevelDirector::Title);
    Field(b, "Spawn", &LevelDirector::Spawn);
    Field(b, "Tint", &LevelDirector::Tint);
    Field(b, "weather", &LevelDirector::weather, kWeatherNames);
    Field(b, "Prices", &LevelDirector::Prices);
    Field(b, "Quotes", &LevelDirector::Quotes);
    Field(b, "Forecast", &LevelDirector::Forecast, kWeatherNames);
    Field(b, "Levels", &LevelDirector::Levels);
    Field(b, "Board", &LevelDirector::Board);
    Field(b, "CarPrefab", &LevelDirector::CarPrefab);
    Field(b, "Paint", &LevelDirector::Paint);
    Field(b, "Decal", &LevelDirector::Decal);
    b.Op("Select", &LevelDirector::Select);
  }
};

// A car body's paint job: references inside a prefab, and the shared material.
class Paintable : public Behaviour {
 public:
  Ref<Material> paint;
  Ref<GameObject> body;
  static inline int awakeWithBody = 0;

  void Awake() override {
    if (body.IsAlive()) ++awakeWithBody;
  }

  static void Reflect(TypeBuilder<Paintable>& b) {
    Field(b, "paint", &Paintable::paint);
    Field(b, "body", &Paintable::body);
  }
};

// A way out of a scene: the scene it leads to, and the sign it cannot do without.
class Doorway : public Behaviour {
 public:
  std::string leadsTo;
  Ref<Signboard> sign;

  static void Reflect(TypeBuilder<Doorway>& b) {
    SceneNameField(b, "leadsTo", &Doorway::leadsTo);
    RequiredField(b, "sign", &Doorway::sign);
  }
};

// Counts every Awake, so a test sees that a refused scene woke nothing.
class Sentinel : public Behaviour {
 public:
  static inline int awakened = 0;
  void Awake() override { ++awakened; }
};

inline void RegisterTestComponents() {
  RegisterComponent<Signboard>();
  RegisterComponent<LevelDirector>();
  RegisterComponent<Paintable>();
  RegisterComponent<Sentinel>();
  RegisterComponent<Doorway>();
}

}  // namespace engine::testing
