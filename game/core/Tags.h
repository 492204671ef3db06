#pragma once

// Every tag and physics layer the game names: scene files write the same names, and this file is
// the one list of them.
namespace game {

namespace tags {
inline constexpr const char* kPlayer = "Player";      // the player's car
inline constexpr const char* kTutorial = "Tutorial";  // zones of the first level's lessons
inline constexpr const char* kFail = "Fail";          // zones that end the run (the river)
inline constexpr const char* kSeatBelt = "SeatBelt";  // the seat-belt check
inline constexpr const char* kCrossing = "Crossing";  // pedestrians on a zebra crossing
}  // namespace tags

namespace layers {
// A layer keeps its slot for good: objects and masks hold the index.
struct Layer {
  int index;
  const char* name;
};
inline constexpr Layer kTraffic{6, "Traffic"};    // the town's AI cars
inline constexpr Layer kObstacle{7, "Obstacle"};  // mission props that cost health when hit
inline constexpr Layer kCar{8, "Car"};            // parked cars in the missions
inline constexpr Layer kFire{9, "Fire"};          // burning zones in the missions
inline constexpr Layer kPlayer{10, "Player"};     // the player's car
inline constexpr Layer kRoad{11, "Road"};
inline constexpr Layer kGround{12, "Ground"};
inline constexpr Layer kPedestrian{13, "Pedestrian"};
inline constexpr Layer kCheckpoint{14, "Checkpoint"};
inline constexpr Layer kBuilding{15, "Building"};
inline constexpr Layer kAll[] = {kTraffic, kRoad,       kObstacle,   kGround, kCar,
                                 kFire,    kPedestrian, kCheckpoint, kPlayer, kBuilding};
}  // namespace layers

// Names the game's layers in the engine's table; every registration of the game's components
// calls it, so a scene can name them however its components were made known.
void RegisterLayers();

}  // namespace game
