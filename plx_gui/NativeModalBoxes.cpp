/*
 * Reaches GLib and GTK through function pointers looked up by name at each call, and gives up with
 * false or 0 when one is not found. Work for the window thread is handed to GLib as a C callback
 * with one data pointer, and the callback's return value decides whether GLib calls it again.
 */
#include "plx_gui/NativeModalBoxes.h"

#include <dlfcn.h>

#include <vector>

namespace {

// Null when no loaded library has the name. F must match the C function's signature exactly, as
// the cast checks nothing.
template <typename F>
F Find(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// GLib's list cell and its "remove this source" answer.
struct GList {
  // The fields keep GLib's order, because cells that GLib allocated are read through them.
  void* data;
  GList* next;
  GList* prev;
};
constexpr int kSourceRemove = 0;
constexpr int kResponseDeleteEvent = -4;  // GTK_RESPONSE_DELETE_EVENT

int RunCall(void* data) {
  auto* call = static_cast<std::function<void()>*>(data);
  (*call)();
  // The heap copy belongs to this callback, which must therefore run only once.
  delete call;
  return kSourceRemove;
}

}  // namespace

bool CallOnWindowThread(std::function<void()> call) {
  using Invoke = void (*)(void*, int (*)(void*), void*);
  const auto invoke = Find<Invoke>("g_main_context_invoke");
  if (invoke == nullptr) return false;
  invoke(nullptr, RunCall, new std::function<void()>(std::move(call)));
  return true;
}

namespace {
// The data pointer is the step function itself, so there is nothing to free when the timer ends.
int RunStep(void* data) { return reinterpret_cast<bool (*)()>(data)() ? 1 : kSourceRemove; }
}  // namespace

bool RepeatOnWindowThread(unsigned milliseconds, bool (*step)()) {
  using TimeoutAdd = unsigned (*)(unsigned, int (*)(void*), void*);
  const auto add = Find<TimeoutAdd>("g_timeout_add");
  if (add == nullptr) return false;
  add(milliseconds, RunStep, reinterpret_cast<void*>(step));
  return true;
}

int AnswerNativeModalBoxes() {
  using Toplevels = GList* (*)();
  using FreeList = void (*)(GList*);
  using TypeGetter = unsigned long (*)();
  using IsA = int (*)(void*, unsigned long);
  using Flag = int (*)(void*);
  using Object = void* (*)(void*);
  using Unref = void (*)(void*);
  using Response = void (*)(void*, int);
  const auto toplevels = Find<Toplevels>("gtk_window_list_toplevels");
  const auto freeList = Find<FreeList>("g_list_free");
  const auto dialogType = Find<TypeGetter>("gtk_dialog_get_type");
  const auto isA = Find<IsA>("g_type_check_instance_is_a");
  const auto modal = Find<Flag>("gtk_window_get_modal");
  const auto visible = Find<Flag>("gtk_widget_get_visible");
  const auto ref = Find<Object>("g_object_ref");
  const auto unref = Find<Unref>("g_object_unref");
  const auto respond = Find<Response>("gtk_dialog_response");
  if (!toplevels || !freeList || !dialogType || !isA || !modal || !visible || !ref || !unref || !respond) return 0;
  std::vector<void*> boxes;
  GList* list = toplevels();
  // Boxes are gathered before any is answered, since an answer may close windows and change the
  // list. The reference keeps each one valid until its turn.
  for (GList* cell = list; cell != nullptr; cell = cell->next)
    if (isA(cell->data, dialogType()) && modal(cell->data) && visible(cell->data)) boxes.push_back(ref(cell->data));
  // Frees the cells only, not the windows.
  freeList(list);
  for (void* box : boxes) {
    respond(box, kResponseDeleteEvent);
    unref(box);
  }
  return static_cast<int>(boxes.size());
}
