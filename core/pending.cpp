// Handlers whose behaviour is not built yet. Each group moves to its own file
// when it is built.

#include "core/panel/form1.h"
#include "core/video/form2.h"
#include "library/dvddatenbank.h"

namespace vvz {

// ---- Full screen (core/video/fullscreen.cpp) ----

void Form1::Image9_Click() {}
void Form1::FullscreenTimer_Timer() {}
void Form2::FullScreen() {}
void Form2::GoBackToNormalMode() {}
void Form2::Controlls_Click(int) {}
void Form2::Image1_Click() {}
void Form2::Image2_Click() {}
void Form2::Image3_Click() {}
void Form2::Image4_Click() {}
void Form2::Image5_Click() {}
void Form2::Image6_Click() {}
void Form2::Image7_Click() {}
void Form2::Image8_Click() {}
void Form2::Image9_Click() {}
void Form2::Image10_Click() {}
void Form2::Image11_Click() {}

// ---- Dialog launchers (their dialogs' files) ----

void Form1::Image16_Click() {}

// ---- Online database window (library/dvddatenbank.cpp) ----

void DVDDatenbank::CreateControls(FormWindow*) {}
void DVDDatenbank::Form_Load() {}

}  // namespace vvz
