/*
 * Registers factories with the core's upper layers, so that the core reaches this library's
 * DVDAnpassung and Filme windows through their single instances.
 */
#include "library/wiring.h"

#include "core/upperlayers.h"
#include "library/dvdanpassung.h"
#include "library/filme.h"

namespace vvz {

void WireLibrary() {
  UpperLayers& upper = Upper();
  upper.dvdAnpassung = []() -> Form& { return DVDAnpassung::instance(); };
  upper.filme = []() -> Form& { return Filme::instance(); };
}

}  // namespace vvz
