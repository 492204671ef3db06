#pragma once

#include <string>

// Every key the game keeps in the preferences store. Components read a key when they need it and
// write it the moment the value changes; this file is the one list of their names.
namespace game::keys {

// Integers unless marked float.
inline constexpr const char* kCash = "Cash";

// Families: the prefix followed directly by the 0-based index in decimal ("Levels12").
inline constexpr const char* kLevels = "Levels";
inline constexpr const char* kMissions = "Missions";
inline constexpr const char* kOneTouch = "OneTouch";
inline constexpr const char* kCar = "car";
inline constexpr const char* kRim = "Rim";
inline constexpr const char* kDecals = "Decals";
inline constexpr const char* kSpoiler = "spoiler";

// The car in play: which car wears its decal, whether it does, and its spoiler.
inline constexpr const char* kDecal = "decal";
inline constexpr const char* kPlayer = "player";
inline constexpr const char* kSpoilerNo = "SpoilerNo";
// Floats: front and rear suspension distance, front and rear camber.
inline constexpr const char* kFrontSuspension = "FS";
inline constexpr const char* kRearSuspension = "RS";
inline constexpr const char* kFrontCamber = "FC";
inline constexpr const char* kRearCamber = "RC";

// Control and audio settings.
inline constexpr const char* kFirst = "First";
inline constexpr const char* kSound = "Sound";                          // float
inline constexpr const char* kMusic = "Music";                          // float
inline constexpr const char* kButtonSensitivity = "ButtonSensitivity";  // float
inline constexpr const char* kTiltSensitivity = "TiltSensitivity";      // float
inline constexpr const char* kVibration = "Vibration";  // 0 on (also when absent), 1 off
inline constexpr const char* kControl = "Control";      // 0 wheel, 1 arrows, 2 tilt
inline constexpr const char* kAudio = "Audio";          // 0 sound on, 1 muted

// Rebound keys and pad buttons: a prefix, the slot (1 or 2) and the control's name, such as
// "Key1Throttle" or "Pad2Pause". Each holds the key's or button's number, or the number after
// the last one for an empty slot; an absent key leaves the control as it comes.
inline constexpr const char* kKeyBinding = "Key";
inline constexpr const char* kPadBinding = "Pad";

// Visual settings, with the defaults their reads give.
inline constexpr const char* kFirstTime = "FirstTime";
inline constexpr const char* kGraphicsPreset = "GraphicsPreset";
inline constexpr int kGraphicsPresetDefault = 2;
inline constexpr const char* kTextureQuality = "TextureQuality";
inline constexpr int kTextureQualityDefault = 2;
inline constexpr const char* kViewDistance = "ViewDistance";
inline constexpr int kViewDistanceDefault = 1;
inline constexpr const char* kShadowQuality = "ShadowQuality";
inline constexpr int kShadowQualityDefault = 2;
inline constexpr const char* kAntiAliasing = "AntiAliasing";
inline constexpr int kAntiAliasingDefault = 2;
inline constexpr const char* kFpsCounter = "FPSCounter";
inline constexpr int kFpsCounterDefault = 1;

// A family key, built at the moment of the read or write.
inline std::string Family(const char* prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}

}  // namespace game::keys
