/*
 * Checks how the settings panel and the pause panel show, store and apply the player's control,
 * vibration and volume choices. The fixture builds one scene with both panels hidden; a test then
 * activates a panel, moves a slider or calls an operation, and reads the outcome from Prefs, the
 * marker objects, the audio listener and the statics ControlSettings and SettingsSelections. Prefs
 * survive a scene load while Restart resets the statics, so whatever is right after Restart and a
 * fresh opening must have come from the store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingDevice.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiComponents.h"
#include "game/core/Keys.h"
#include "game/settings/PausePanel.h"
#include "game/settings/SettingsComponents.h"
#include "game/settings/SettingsManager.h"
#include "packages/vehicle/ControlSettings.h"

namespace game {
namespace {

using vehicle::ControlMode;
using vehicle::ControlSettings;

constexpr double kFrame = 1.0 / 60.0;

// A settings panel and a pause panel as the scenes hold them: both hidden until opened, the
// sliders bound to their operations, every marker hidden.
class ControlAudioSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // The fixture's JSON names its components by type, so the types are registered before Restart
    // loads the scene. The same goes for the "Settings" builder, which LoadNow looks up by name.
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    RegisterSettingsComponents();
    engine::AudioSystem::Install(engine_);
    engine_.Scenes().RegisterBuilder("Settings", [this](engine::Scene& scene) { Build(scene); });
    Restart();
  }
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    // These statics outlive the fixture and its engine, so a test that left them changed would
    // leak its choices into the next one in the same process.
    SettingsSelections::Vibration = false;
    ControlSettings::Reset();
    engine::Log::SetEcho(true);
  }

  // A new run of the game on the same store: the statics start again, the scene is new.
  void Restart() {
    SettingsSelections::Vibration = false;
    ControlSettings::Reset();
    // A failed ASSERT returns from this helper only. After SetUp, GoogleTest then skips the test
    // body, but a test that calls Restart itself carries on.
    ASSERT_TRUE(engine_.Scenes().LoadNow("Settings"));
    engine_.RunFrames(1, kFrame);
  }

  // Objects named Base0, Base1, ... under `parent`, hidden.
  static nlohmann::json Markers(const std::string& base, int count) {
    // An explicit array keeps a count of 0 as an empty list; a default json value would be null.
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
      objects.push_back({{"name", base + std::to_string(i)}, {"active", false}});
    }
    return objects;
  }
  // Builds the "#Parent/Base0" references that the marker lists use; they must match the names
  // Markers gives and the parent those objects are put under.
  static nlohmann::json Paths(const std::string& parent, const std::string& base, int count) {
    nlohmann::json paths = nlohmann::json::array();
    for (int i = 0; i < count; ++i) paths.push_back("#" + parent + "/" + base + std::to_string(i));
    return paths;
  }
  // Moving the slider calls `op` on the SettingsManager of the Settings object, so a test that
  // uses SetValue takes the same route as a dragged handle. In the nested braces, a list made up
  // of string-keyed pairs becomes a JSON object and one more pair of braces round it makes a
  // one-element array.
  static nlohmann::json Slider(const char* name, float min, float max, const char* op) {
    return {{"name", name},
            {"components",
             {{{"type", "Slider"},
               {"minValue", min},
               {"maxValue", max},
               {"onValueChanged",
                {{{"target", "#Settings"}, {"component", "SettingsManager"}, {"op", op}}}}}}}};
  }

  // Runs on each load of "Settings", so the raw pointers gathered at its end belong to the newest
  // scene. Restart leaves older ones dangling, and a test must read the members again rather than
  // keep copies across it.
  void Build(engine::Scene& scene) {
    nlohmann::json settingsChildren = Markers("Control", 3);
    for (auto& marker : Markers("Vibration", 2)) settingsChildren.push_back(marker);
    settingsChildren.push_back(Slider("Button", 1, 20, "ButtonSensitivity"));
    settingsChildren.push_back(Slider("Tilt", 1, 10, "TiltSensitivity"));
    settingsChildren.push_back(Slider("Sound", 0, 1, "SoundVolume"));
    settingsChildren.push_back(Slider("MusicVolume", 0, 1, "MusicVolume"));
    // The pause panel has six scheme markers for three schemes and four sound markers for two
    // states: one part lights up for the choice in force, the other for the choices not in force.
    nlohmann::json pauseChildren = Markers("Scheme", 6);
    for (auto& marker : Markers("Look", 4)) pauseChildren.push_back(marker);
    const nlohmann::json document = {
        {"objects",
         {{{"name", "Music"}, {"components", {{{"type", "AudioSource"}}}}},
          {{"name", "Settings"},
           {"active", false},
           {"components",
            {{{"type", "SettingsManager"},
              {"Music", "#Music"},
              {"ButtonSens", "#Settings/Button"},
              {"TiltSens", "#Settings/Tilt"},
              {"SoundSlider", "#Settings/Sound"},
              {"MusicSlider", "#Settings/MusicVolume"},
              {"Control", Paths("Settings", "Control", 3)},
              {"_Vibration", Paths("Settings", "Vibration", 2)}}}},
           {"children", settingsChildren}},
          {{"name", "Pause"},
           {"active", false},
           {"components",
            {{{"type", "PausePanel"},
              {"Controls", Paths("Pause", "Scheme", 6)},
              {"Sound", Paths("Pause", "Look", 4)}}}},
           {"children", pauseChildren}}}}};
    engine::SceneFile::Build(scene, document, "settings fixture");
    music_ = scene.Find("Music")->GetComponent<engine::AudioSource>();
    settings_ = scene.Find("Settings")->GetComponent<SettingsManager>();
    pause_ = scene.Find("Pause")->GetComponent<PausePanel>();
    control_ = Children(scene, "Settings", "Control", 3);
    vibration_ = Children(scene, "Settings", "Vibration", 2);
    controls_ = Children(scene, "Pause", "Scheme", 6);
    sound_ = Children(scene, "Pause", "Look", 4);
  }
  // Keeps numeric order, so position i in the result is the object named with i and digit i in the
  // string from Shown.
  static std::vector<engine::GameObject*> Children(engine::Scene& scene, const std::string& parent,
                                                   const std::string& base, int count) {
    std::vector<engine::GameObject*> found;
    for (int i = 0; i < count; ++i) {
      found.push_back(scene.Find(parent + "/" + base + std::to_string(i)));
    }
    return found;
  }

  void OpenSettings() { settings_->gameObject().SetActive(true); }
  void OpenPause() { pause_->gameObject().SetActive(true); }
  void ClosePause() { pause_->gameObject().SetActive(false); }

  // Turns the markers into one digit each, in list order: "010" means that only the second is on.
  // Comparing the whole string also catches a marker left on from an earlier choice.
  static std::string Shown(const std::vector<engine::GameObject*>& markers) {
    std::string shown;
    for (auto* marker : markers) shown += marker->activeSelf() ? '1' : '0';
    return shown;
  }

  engine::Engine engine_;
  engine::AudioSource* music_ = nullptr;
  SettingsManager* settings_ = nullptr;
  PausePanel* pause_ = nullptr;
  std::vector<engine::GameObject*> control_, vibration_, controls_, sound_;
};

// Starts with nothing stored, so the values expected here are the seeded defaults. They are
// checked in the store, on the sliders, and in the audio objects, because seeding without applying
// would pass the first check alone.
TEST_F(ControlAudioSettings, TheFirstOpeningSeedsTheDefaultsAndShowsThem) {
  OpenSettings();
  EXPECT_EQ(engine::Prefs::GetInt(keys::kFirst), 1);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kSound), 0.75f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kMusic), 0.5f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kButtonSensitivity), 10.0f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kTiltSensitivity), 4.0f);
  EXPECT_TRUE(SettingsSelections::Vibration);
  EXPECT_EQ(Shown(control_), "100");
  EXPECT_EQ(Shown(vibration_), "10");
  EXPECT_FLOAT_EQ(settings_->SoundSlider->value(), 0.75f);
  EXPECT_FLOAT_EQ(settings_->MusicSlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(settings_->TiltSens->value(), 4.0f);
  EXPECT_FLOAT_EQ(settings_->ButtonSens->value(), 10.0f);
  EXPECT_FLOAT_EQ(music_->volume(), 0.5f);
  EXPECT_FLOAT_EQ(engine::AudioListener::effectsVolume(), 0.75f);
}

TEST_F(ControlAudioSettings, ALaterRunShowsWhatThePlayerChose) {
  // One change made on a fresh store, with the full state expected after it. Settings the change
  // does not touch are listed at their defaults, so a press that disturbs a neighbour fails too.
  struct Case {
    const char* what;
    const char* press;  // an operation of the settings, or of a slider set to `value`
    // Read only for the two volume presses; the other rows pass 0 as filler.
    float value;
    std::string controlMarkers;
    std::string vibrationMarkers;
    bool vibrates;
    float music;
    float effects;
  };
  for (const Case& c : {
           Case{"music turned down", "MusicVolume", 0.2f, "100", "10", true, 0.2f, 0.75f},
           Case{"effects turned down", "SoundVolume", 0.3f, "100", "10", true, 0.5f, 0.3f},
           Case{"vibration off", "VibrationOFF", 0, "100", "01", false, 0.5f, 0.75f},
           Case{"vibration back on", "VibrationON", 0, "100", "10", true, 0.5f, 0.75f},
           Case{"arrows", "Arrows", 0, "010", "10", true, 0.5f, 0.75f},
           Case{"tilt", "Tilt", 0, "001", "10", true, 0.5f, 0.75f},
       }) {
    SCOPED_TRACE(c.what);
    // Each row gets an empty store, otherwise the choices of the row before would be loaded in
    // place of the defaults.
    engine_.SetPrefs(std::make_unique<engine::MemoryPrefs>());
    Restart();
    OpenSettings();
    const std::string press = c.press;
    if (press == "MusicVolume") {
      settings_->MusicSlider->SetValue(c.value);
    } else if (press == "SoundVolume") {
      settings_->SoundSlider->SetValue(c.value);
    } else {
      // Operations are looked up by the name that scene data would use, so this also needs the
      // name to be registered for SettingsManager.
      engine::TypeOf<SettingsManager>().FindOperation(press)->call(*settings_, {});
    }
    EXPECT_EQ(Shown(control_), c.controlMarkers) << "markers follow the press at once";
    EXPECT_EQ(Shown(vibration_), c.vibrationMarkers);
    EXPECT_EQ(SettingsSelections::Vibration, c.vibrates) << "at once";

    // The store is kept this time, so the second opening has to rebuild everything from Prefs.
    Restart();
    EXPECT_FALSE(SettingsSelections::Vibration) << "off until a settings panel opens";
    OpenSettings();
    EXPECT_EQ(Shown(control_), c.controlMarkers) << "after a restart";
    EXPECT_EQ(Shown(vibration_), c.vibrationMarkers);
    EXPECT_EQ(SettingsSelections::Vibration, c.vibrates);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kMusic), c.music);
    EXPECT_FLOAT_EQ(settings_->MusicSlider->value(), c.music);
    EXPECT_FLOAT_EQ(music_->volume(), c.music);
    EXPECT_FLOAT_EQ(engine::AudioListener::effectsVolume(), c.effects);
  }
}

TEST_F(ControlAudioSettings, SchemesAndSensitivitiesReachTheDrivingControls) {
  OpenSettings();
  settings_->Tilt();
  EXPECT_EQ(engine::Prefs::GetInt(keys::kControl), 2);
  EXPECT_EQ(ControlSettings::Mode(), ControlMode::Tilt);
  // Both values lie inside their slider's range, 1 to 20 and 1 to 10, and differ from the defaults
  // of 10 and 4.
  settings_->ButtonSens->SetValue(15.0f);
  settings_->TiltSens->SetValue(2.5f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kButtonSensitivity), 15.0f);
  EXPECT_FLOAT_EQ(ControlSettings::ButtonSensitivity(), 15.0f);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(keys::kTiltSensitivity), 2.5f);
  EXPECT_FLOAT_EQ(ControlSettings::TiltSensitivity(), 2.5f);

  // A new run: the driving package starts from its own defaults until a level's controls start.
  Restart();
  EXPECT_EQ(ControlSettings::Mode(), ControlSettings::kDefaultMode);
  SettingsManager::ApplyStoredControls();
  EXPECT_EQ(ControlSettings::Mode(), ControlMode::Tilt);
  EXPECT_FLOAT_EQ(ControlSettings::ButtonSensitivity(), 15.0f);
  EXPECT_FLOAT_EQ(ControlSettings::TiltSensitivity(), 2.5f);
}

TEST_F(ControlAudioSettings, ThePausePanelShowsTheStoredChoicesEachTimeItOpens) {
  struct Case {
    int control;
    int audio;
    std::string schemes;
    std::string sound;
    float listener;
  };
  // For the schemes, the first three digits mark the chosen one and the last three the other two:
  // 0 gives 100 then 011, 1 gives 010 then 101. A stored 7 shows the same as 2. For the sound,
  // audio 0 lights the first pair and volume 1, audio 1 the second pair and volume 0.
  for (const Case& c : {Case{0, 0, "100011", "1100", 1.0f}, Case{1, 0, "010101", "1100", 1.0f},
                        Case{2, 0, "001110", "1100", 1.0f}, Case{7, 1, "001110", "0011", 0.0f}}) {
    SCOPED_TRACE("Control " + std::to_string(c.control) + ", Audio " + std::to_string(c.audio));
    engine::Prefs::SetInt(keys::kControl, c.control);
    engine::Prefs::SetInt(keys::kAudio, c.audio);
    // Half volume is neither expected result, so a panel that left the listener alone would fail
    // in every row.
    engine::AudioListener::SetVolume(0.5f);
    OpenPause();
    EXPECT_EQ(Shown(controls_), c.schemes);
    EXPECT_EQ(Shown(sound_), c.sound);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.listener);
    EXPECT_EQ(ControlSettings::Mode(), ControlSettings::kDefaultMode)
        << "showing the panel hands nothing to the driving controls";
    // Closing makes the next round's OpenPause a real change from hidden to shown; activating an
    // open panel would give it no new opening to react to.
    ClosePause();
  }
}

TEST_F(ControlAudioSettings, ThePausePanelsChoicesActAtOnceAndShowNextTime) {
  OpenPause();
  // Unlike merely opening the panel, pressing a scheme also hands the mode to ControlSettings.
  pause_->Tilt();
  EXPECT_EQ(engine::Prefs::GetInt(keys::kControl), 2);
  EXPECT_EQ(ControlSettings::Mode(), ControlMode::Tilt) << "at once";
  EXPECT_EQ(Shown(controls_), "001110");
  pause_->SoundOff();
  EXPECT_EQ(engine::Prefs::GetInt(keys::kAudio), 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f) << "silence at once";
  EXPECT_EQ(Shown(sound_), "0011");
  ClosePause();

  // The menu turns the sound back on without changing the stored choice...
  engine::AudioListener::SetVolume(1.0f);
  OpenPause();
  // ...and the next pause silences the game again and shows tilt.
  EXPECT_EQ(Shown(controls_), "001110");
  EXPECT_EQ(Shown(sound_), "0011");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
  pause_->SoundOn();
  EXPECT_EQ(engine::Prefs::GetInt(keys::kAudio), 0);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_EQ(Shown(sound_), "1100");

  // The settings panel opened later shows the scheme chosen in the pause.
  OpenSettings();
  EXPECT_EQ(Shown(control_), "001");
}

TEST_F(ControlAudioSettings, TheLinkGoesThroughTheDevicesSafeOpener) {
  auto recording = std::make_unique<engine::RecordingDevice>();
  // The plain pointer is taken before the move, since ScopedDevice then owns the device. It may be
  // used only while `scope` lives.
  engine::RecordingDevice* device = recording.get();
  engine::ScopedDevice scope(std::move(recording));
  OpenSettings();
  settings_->OpenUrl("https://drivetown.example.org/privacy");
  settings_->OpenUrl("file:///etc/passwd");
  // Comparing whole lists shows that each address landed in exactly one of them: the web page was
  // opened and the file path refused.
  EXPECT_EQ(device->openedUrls(),
            std::vector<std::string>{"https://drivetown.example.org/privacy"});
  EXPECT_EQ(device->refusedUrls(), std::vector<std::string>{"file:///etc/passwd"});
}

}  // namespace
}  // namespace game
