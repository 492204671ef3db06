#pragma once

namespace vehicle {
class CarController;
}

namespace game {

// The car of the running level, or nullptr before it is created.
vehicle::CarController* PlayerCar();

}  // namespace game
