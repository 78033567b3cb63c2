#pragma once

namespace vvz {

// Hands the core the windows and the panel's look that the designs own.
void WireDesigns();

}  // namespace vvz
