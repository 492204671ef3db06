/*
 * Looks the car up afresh on each call, as the CarController on the current Player's own game
 * object.
 */
#include "game/hud/PlayerCar.h"

#include "engine/core/GameObject.h"
#include "game/school/Player.h"
#include "packages/vehicle/CarController.h"

namespace game {

vehicle::CarController* PlayerCar() {
  Player* player = Player::Instance.TryGet();
  return player == nullptr ? nullptr : player->gameObject().GetComponent<vehicle::CarController>();
}

}  // namespace game
