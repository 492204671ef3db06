#pragma once

namespace game {

// The colour picker's widgets and its text fields.
void RegisterColorPickerComponents();

}  // namespace game
