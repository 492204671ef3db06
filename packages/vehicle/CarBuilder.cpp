/*
 * Assembles a car on two levels: the outer object carries the rigid body, collider and controller,
 * while its child holds the look, which the controller can then slide between physics steps
 * without moving the body. The wheels must be assigned before the first physics step, when the
 * controller reads their positions and throws if one is missing.
 */
#include "packages/vehicle/CarBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarModel.h"

namespace vehicle {

CarController& CarBuilder::Build(engine::Scene& scene, const Options& options) {
  engine::GameObject& car = scene.CreateObject(options.name);
  car.SetTag(options.tag);
  car.transform().SetPositionAndRotation(options.position, engine::Quat::Euler(0, options.yaw, 0));

  auto& body = car.AddComponent<engine::Rigidbody>();
  body.SetMass(options.mass);
  auto& box = car.AddComponent<engine::BoxCollider>();
  box.SetCenter(CarModel::BodyCentre());
  box.SetSize(CarModel::BodySize());

  engine::GameObject& model = scene.CreateObject("Model", &car);
  model.transform().SetLocalPosition({});
  CarModel::AddBody(model, CarModel::Paint(options.paint, options.color));
  const auto positions = CarModel::WheelPositions();
  // Names, positions and the wheels[] indices used below must share this one order, or a wheel
  // lands on the wrong corner.
  const char* names[] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
  engine::GameObject* wheels[4];
  for (int i = 0; i < 4; ++i) wheels[i] = &CarModel::AddWheel(model, names[i], positions[i]);
  const CarModel::Lamps lamps = CarModel::AddLamps(model);

  auto& controller = car.AddComponent<CarController>();
  controller.model = &model;
  controller.frontLeftWheel = wheels[0];
  controller.frontRightWheel = wheels[1];
  controller.rearLeftWheel = wheels[2];
  controller.rearRightWheel = wheels[3];
  // The physics wheels need the drawn radius, or the tyres would float or sink.
  controller.wheelRadius = CarModel::kWheelRadius;
  controller.headlights = lamps.headlights;
  controller.brakeLights = lamps.brakeLights;
  controller.reverseLights = lamps.reverseLights;
  controller.leftSignalLights = lamps.leftSignal;
  controller.rightSignalLights = lamps.rightSignal;
  // Sets only a flag; the headlight objects follow on the next physics step.
  controller.SetLights(true);
  return controller;
}

}  // namespace vehicle
