#pragma once
// Shapes a picture box so that every pixel of one colour becomes a hole and
// the window beneath shows through it.

#include <QColor>

namespace vvz {

class Form1;
class PictureBox;

// Cuts every pixel that the box shows in exactly TransparentColor out of the
// box's shape. Pixels the box does not show at that moment (the box or its
// window hidden, covered, or off the screen) stay. The shape keeps its holes when the box
// shows another picture later.
void ShapeWindow(PictureBox& Target, const QColor& TransparentColor);

// The panel's MakeTransparent tick: about three seconds after start it shapes
// the digit boxes and the speaker, once.
void MakeTransparentTick(Form1& panel);

}  // namespace vvz
