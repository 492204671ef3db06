#pragma once

namespace game {

// Makes the route, finish, arrow and tutorial components of a Driving School run known to scene
// files.
void RegisterRunComponents();

}  // namespace game
