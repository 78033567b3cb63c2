#pragma once
// The panel's background picture: the built-in look, a design, or the theme
// picture of the film in the player.

#include <QString>

class QListWidget;

namespace vvz {

class Form1;

// Shows the design DesignTitle on the panel; an empty title takes the stored
// standard design if its picture exists (and is set to it), "Normal" or none
// the built-in look.
void SwichToStandardDesktop(Form1& panel, QString& DesignTitle);
// Shows the theme picture of the film in the player, or else the standard
// design unless the built-in look is already shown.
void ChangeThemeDesktop(Form1& panel);
// Previews the design selected in a design list on the panel.
void PreviewSelectedDesign(const QListWidget* Designs);

}  // namespace vvz
