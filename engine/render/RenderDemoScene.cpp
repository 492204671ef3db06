/*
 * Builds two scenes in code for looking at the renderer and timing it. Registration only stores
 * the builders under their names; a builder, when run, gets its meshes and materials by asset name
 * and then fills the scene it is given with a camera, a sun and shapes. The asset names are shared
 * state: both scenes use the same box mesh and ground material, and whichever is built first makes
 * them. The static flag given to each shape decides whether StaticBatcher merges it.
 */
#include "engine/render/RenderDemoScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/MeshShapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Looks the name up first and runs make only on a miss, so a repeated build or the other scene
// reuses the asset already there. The name alone decides: if it is taken, a maker with other
// values is not run. As make is a plain function pointer, it cannot carry captured values.
template <class T>
Ref<T> SharedAsset(const std::string& name, std::shared_ptr<T> (*make)()) {
  if (T* existing = Assets::Find<T>(name)) return Ref<T>(existing);
  auto made = make();
  Assets::Add<T>(name, made);
  return Ref<T>(made);
}

std::shared_ptr<Material> MakeMaterial(Color color, float metallic, float smoothness) {
  auto material = std::make_shared<Material>();
  material->SetColor(color);
  material->SetFloat("_Metallic", metallic);
  material->SetFloat("_Glossiness", smoothness);
  return material;
}

// From the upper left and a little behind the camera, so the box's shadow falls to its right on
// open ground.
GameObject& AddSun(Scene& scene) {
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({50.0f, 60.0f, 0.0f});
  Light& light = sun.AddComponent<Light>();
  light.SetShadows(LightShadows::Soft);
  return sun;
}

// The view direction is target minus position, so the two must differ. RenderWorld::MainCamera
// prefers a camera with this tag over the first one enabled.
GameObject& AddCamera(Scene& scene, Vec3 position, Vec3 target) {
  GameObject& object = scene.CreateObject("Main Camera");
  object.SetTag("MainCamera");
  object.transform().SetPositionAndRotation(position, Quat::LookRotation(target - position));
  object.AddComponent<Camera>();
  return object;
}

// The scale stretches the mesh along each axis, so one unit box serves for shapes of different
// sizes. Pass isStatic for things that stay put: StaticBatcher merges them, and moving one later
// makes it rebuild the batches of the cells concerned.
GameObject& AddShape(Scene& scene, const std::string& name, Ref<Mesh> mesh, Ref<Material> material,
                     Vec3 position, Vec3 scale, bool isStatic) {
  GameObject& object = scene.CreateObject(name);
  object.transform().SetPosition(position);
  object.transform().SetLocalScale(scale);
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.SetMesh(std::move(mesh));
  renderer.SetSharedMaterial(std::move(material));
  renderer.SetStatic(isStatic);
  return object;
}

// A widget laid out from the canvas's upper-left corner, in canvas units.
GameObject& AddWidget(Scene& scene, GameObject& canvas, const std::string& name, Vec2 topLeft,
                      Vec2 size) {
  GameObject& object = scene.CreateObject(name, &canvas);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  rect.SetPivot({0.0f, 1.0f});
  // Anchored positions grow upwards while topLeft counts downwards, hence the minus: the demo
  // label at 60 + 180 + 10 = 250 units down gets y = -250.
  rect.SetAnchoredPosition({topLeft.x, -topLeft.y});
  rect.SetSizeDelta(size);
  return object;
}

// The label's place is computed from the panel's constants, so it stays 10 units below the panel
// when those change.
void AddDemoInterface(Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<RectTransform>();
  GameObject& panel = AddWidget(scene, canvas, "Panel", kDemoPanelTopLeft, kDemoPanelSize);
  panel.AddComponent<Image>().SetColor(kDemoPanelColor);
  GameObject& label = AddWidget(scene, canvas, "Label",
                                {kDemoPanelTopLeft.x, kDemoPanelTopLeft.y + kDemoPanelSize.y + 10},
                                {900.0f, 80.0f});
  Text& text = label.AddComponent<Text>();
  text.SetText("drivetown renderer: sun, shadow, interface");
  text.SetFontSize(44);
  text.SetColor(Color::White());
}

void BuildDemo(Scene& scene) {
  // The unary plus turns the captureless lambda into the function pointer SharedAsset takes.
  Ref<Mesh> box = SharedAsset<Mesh>(
      "RenderDemo/Box", +[] { return MeshShapes::Box(Vec3::One()); });
  Ref<Mesh> ground = SharedAsset<Mesh>(
      "RenderDemo/Ground", +[] {
        return MeshShapes::Plane({60.0f, 60.0f});
      });
  Ref<Material> groundMaterial = SharedAsset<Material>(
      "RenderDemo/GroundMaterial", +[] {
        return MakeMaterial(Color{0.78f, 0.78f, 0.74f, 1}, 0, 0.1f);
      });
  Ref<Material> boxMaterial = SharedAsset<Material>(
      "RenderDemo/BoxMaterial", +[] {
        return MakeMaterial(Color{0.85f, 0.25f, 0.2f, 1}, 0.2f, 0.6f);
      });

  AddCamera(scene, {0.0f, 7.0f, -12.0f}, {0.0f, 0.5f, 1.5f});
  AddSun(scene);
  AddShape(scene, "Ground", ground, groundMaterial, Vec3::Zero(), Vec3::One(), true);
  // A unit box scaled to 2 and centred at height 1 spans heights 0 to 2, so it stands on the
  // ground. It is not static, so StaticBatcher skips it and merges only the ground.
  AddShape(scene, "Box", box, boxMaterial, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, false);
  AddDemoInterface(scene);
}

// Fills a wide field with static boxes that differ in height and colour but share one mesh. With
// StaticBatcher's default 96 m cells, the box origins (x from -80 to 76, z from -100 to 96) fall
// into 2 by 4 cells, and four materials in each make 32 batches out of 2,000 boxes.
void BuildBoxes(Scene& scene) {
  Ref<Mesh> box = SharedAsset<Mesh>(
      "RenderDemo/Box", +[] { return MeshShapes::Box(Vec3::One()); });
  // The name differs from the demo's ground because the size does: under a shared name, the scene
  // built second would get the first one's plane.
  Ref<Mesh> ground = SharedAsset<Mesh>(
      "RenderBoxes/Ground", +[] {
        return MeshShapes::Plane({400.0f, 400.0f});
      });
  const Color palette[4] = {{0.8f, 0.3f, 0.25f, 1},
                            {0.3f, 0.55f, 0.8f, 1},
                            {0.85f, 0.8f, 0.4f, 1},
                            {0.5f, 0.75f, 0.45f, 1}};
  Ref<Material> materials[4];
  for (int i = 0; i < 4; ++i) {
    const std::string name = "RenderBoxes/Material" + std::to_string(i);
    // The maker here would need palette[i], which a plain function pointer cannot capture, so the
    // find-or-add of SharedAsset is written out.
    if (!Assets::Find<Material>(name))
      Assets::Add<Material>(name, MakeMaterial(palette[i], 0.1f, 0.5f));
    materials[i] = Assets::FindRef<Material>(name);
  }
  Ref<Material> groundMaterial = SharedAsset<Material>(
      "RenderDemo/GroundMaterial", +[] {
        return MakeMaterial(Color{0.78f, 0.78f, 0.74f, 1}, 0, 0.1f);
      });

  RenderSettings& settings = RenderSettings::Of(scene);
  // Only the switch changes; the fog distances keep their defaults of 60 and 240. From the camera
  // at z = -110 the rows of boxes lie 10 to 206 away along z, so they reach well into the fog.
  settings.fog = true;
  AddCamera(scene, {0.0f, 30.0f, -110.0f}, {0.0f, 0.0f, 0.0f});
  AddSun(scene);
  AddShape(scene, "Ground", ground, groundMaterial, Vec3::Zero(), Vec3::One(), true);
  // 40 x 50 boxes, 4 m apart, of varied height.
  GameObject& parent = scene.CreateObject("Boxes");
  for (int row = 0; row < 50; ++row) {
    for (int column = 0; column < 40; ++column) {
      // Heights run from 1 to 5 in a fixed pattern, the same on each build so that measurements
      // compare: row 0, column 1 gives 1 + 3 % 5 = 4, and row 1, column 1 gives 1 + 10 % 5 = 1.
      const float height = 1.0f + static_cast<float>((row * 7 + column * 3) % 5);
      // Half the height as y puts the box's foot at 0 whatever its height. Boxes 2 wide at a
      // spacing of 4 leave gaps of 2, and neighbours along a row or column take different
      // materials.
      GameObject& object = AddShape(scene, "Box", box, materials[(row + column) % 4],
                                    {(column - 20) * 4.0f, height * 0.5f, (row - 25) * 4.0f},
                                    {2.0f, height, 2.0f}, true);
      object.SetParent(&parent);
    }
  }
}

}  // namespace

void RegisterRenderDemoScenes(SceneManager& scenes) {
  scenes.RegisterBuilder("RenderDemo", &BuildDemo);
  scenes.RegisterBuilder("RenderBoxes", &BuildBoxes);
}

}  // namespace engine
