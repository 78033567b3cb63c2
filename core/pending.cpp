// Handlers whose behaviour is not built yet. Each group moves to its own file
// when it is built.

#include "core/panel/form1.h"

namespace vvz {

// ---- Film library launcher (library/filme.cpp) ----

void Form1::Image16_Click() {}

}  // namespace vvz
