#pragma once

namespace vvz {

// Hands the core the windows that the library owns.
void WireLibrary();

}  // namespace vvz
