#pragma once

namespace engine {

class ScenarioCommands;

// The engine's scenario commands, by theme; ScenarioCommands::Builtin() adds them all.
// Scenes and the clock: content, load, frame, wait, frames.
void AddSceneCommands(ScenarioCommands& commands);
// The interface and keys as a player works them: click, press, release, drag, type, key, hold.
void AddInterfaceCommands(ScenarioCommands& commands);
// Reaching into the game: call, set (fields, statics, preferences, time scale), move.
void AddValueCommands(ScenarioCommands& commands);
// Every "expect" line.
void AddExpectCommands(ScenarioCommands& commands);

}  // namespace engine
