/*
 * Asks GTK which event it is handling and reports whether that is a key press, through three
 * functions looked up by name in the running process.
 */
#include "plx_gui/forms/KeyboardFocus.h"

#include <dlfcn.h>

namespace {

// GDK_KEY_PRESS in GTK 3's GdkEventType.
constexpr int kKeyPress = 8;

template <typename F>
F Find(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

bool HandlingKeyPress() {
  using Current = void* (*)();
  using TypeOf = int (*)(const void*);
  using Free = void (*)(void*);
  // Static, so each lookup runs once, on the first call; a missing function stays null and makes
  // every call return false.
  static const auto current = Find<Current>("gtk_get_current_event");
  static const auto type_of = Find<TypeOf>("gdk_event_get_event_type");
  static const auto free_event = Find<Free>("gdk_event_free");
  if (current == nullptr || type_of == nullptr || free_event == nullptr) return false;
  void* event = current();  // a copy, or null outside any event
  if (event == nullptr) return false;
  const bool key = type_of(event) == kKeyPress;
  free_event(event);
  return key;
}
