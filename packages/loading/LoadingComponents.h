#pragma once

namespace loading {

// Makes the loading package's components known to scene files by name.
void RegisterLoadingComponents();

}  // namespace loading
