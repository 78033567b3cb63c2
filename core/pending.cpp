// Handlers whose behaviour is not built yet. Each group moves to its own file
// when it is built.

#include "core/panel/form1.h"
#include "library/dvddatenbank.h"

namespace vvz {

// ---- Online database window (library/dvddatenbank.cpp) ----

void DVDDatenbank::CreateControls(FormWindow*) {}
void DVDDatenbank::Form_Load() {}

}  // namespace vvz
