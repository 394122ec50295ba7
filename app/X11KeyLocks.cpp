#include "app/X11KeyLocks.h"

#include <QGuiApplication>

// Xlib after Qt: its macros (None, Bool, Status) would break Qt's headers.
#include <X11/XKBlib.h>

namespace folio {

namespace {

bool indicatorOn(Display* display, const char* name) {
  const Atom atom = XInternAtom(display, name, True);
  Bool on = False;
  if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) {
    return false;
  }
  return on;
}

}  // namespace

KeyLocks readKeyLocks() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display()) return {};
  Display* display = x11->display();
  return {indicatorOn(display, "Caps Lock"), indicatorOn(display, "Num Lock"),
          indicatorOn(display, "Scroll Lock")};
}

}  // namespace folio
