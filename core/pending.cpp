// Handlers whose behaviour is not built yet. Each group moves to its own file
// when it is built.

#include "core/panel/form1.h"
#include "core/video/form2.h"

namespace vvz {

// ---- Automatic audio language (core/panel/autolanguage.cpp) ----

void Form1::AutoLanguage_Timer() {}

// ---- Dialog launchers (their dialogs' files) ----

void Form1::Image8_Click(int) {}
void Form1::KapitelNummer_Click() {}
void Form1::Image14_Click(int) {}
void Form1::TimeDigits_Click() {}
void Form1::Image16_Click() {}
void Form1::Image19_Click(int) {}
void Form1::Language_Click() {}
void Form1::SubLanguage_Click() {}

}  // namespace vvz
