/*
 * Registers the layers and then the four mission components, among them the car, whose contact
 * handlers compare object layers with the fire, obstacle and car indexes.
 */
#include "game/parking/ParkingComponents.h"

#include "engine/core/GameObject.h"
#include "game/core/Tags.h"
#include "game/parking/Gameplay.h"
#include "game/parking/ParkingPlayer.h"
#include "game/parking/ParkingPoint.h"
#include "game/parking/TextureChange.h"

namespace game {

void RegisterParkingComponents() {
  RegisterLayers();
  engine::RegisterComponent<Gameplay>();
  engine::RegisterComponent<TextureChange>();
  engine::RegisterComponent<ParkingPlayer>();
  engine::RegisterComponent<ParkingPoint>();
}

}  // namespace game
