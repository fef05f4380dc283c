/*
 * Two process-wide stores, each behind its own mutex, gather messages: one for the run, one for
 * the current map. A scope's constructor opens its store, the free functions add to it or return
 * false while it is closed, and the destructor that closes it moves the contents out under the
 * lock. Logging happens after the lock is released, so neither mutex is held here while Log or a
 * note's text function runs.
 */
#include "core/LogOncePerRun.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "core/ILog.h"

namespace plx {

namespace {

struct CountedNote {
  std::uint32_t level;
  std::wstring group;
  std::function<std::wstring(int, int)> text;
  int count;
};

struct SeenTexts {
  std::mutex mutex;
  int scopes = 0;
  std::set<std::wstring> texts;
  std::map<std::wstring, int> items;                                    // by group
  std::vector<CountedNote> notes;                                       // in the order first counted
  // The indexes stay right because notes only grows at its end until the last scope empties both
  // under one lock.
  std::map<std::pair<std::wstring, std::wstring>, std::size_t> noteAt;  // {group, key} -> index in notes
};

SeenTexts& Seen() {
  static SeenTexts seen;
  return seen;
}

struct MapNotes {
  std::mutex mutex;
  bool open = false;
  std::wstring name;
  std::map<std::wstring, std::uint32_t> notes;  // text -> level, in text order
};

MapNotes& Map() {
  static MapNotes map;
  return map;
}

}  // namespace

RunMessageScope::RunMessageScope() {
  SeenTexts& seen = Seen();
  std::lock_guard<std::mutex> lock(seen.mutex);
  ++seen.scopes;
}

RunMessageScope::~RunMessageScope() {
  std::vector<CountedNote> notes;
  std::map<std::wstring, int> items;
  {
    SeenTexts& seen = Seen();
    std::lock_guard<std::mutex> lock(seen.mutex);
    // With two scopes alive, the first to end brings the count from 2 to 1 and leaves everything
    // for the other.
    if (--seen.scopes != 0) return;
    seen.texts.clear();
    notes.swap(seen.notes);
    items.swap(seen.items);
    seen.noteAt.clear();
  }
  // A group never passed to CountRunItem reads as 0 items here. The text function runs only now,
  // so whatever it refers to must live until the last scope ends.
  for (const CountedNote& note : notes) Log(note.level, note.text(note.count, items[note.group]));
}

MapMessageScope::MapMessageScope(const std::wstring& name) {
  MapNotes& map = Map();
  std::lock_guard<std::mutex> lock(map.mutex);
  map.open = true;
  map.name = name;
  map.notes.clear();
}

MapMessageScope::~MapMessageScope() {
  std::map<std::wstring, std::uint32_t> notes;
  {
    MapNotes& map = Map();
    std::lock_guard<std::mutex> lock(map.mutex);
    map.open = false;
    map.name.clear();
    notes.swap(map.notes);
  }
  for (const auto& [text, level] : notes) Log(level, text);
}

std::wstring ScopedMapName() {
  MapNotes& map = Map();
  std::lock_guard<std::mutex> lock(map.mutex);
  return map.name;
}

bool NoteOncePerMap(std::uint32_t level, const std::wstring& text) {
  MapNotes& map = Map();
  std::lock_guard<std::mutex> lock(map.mutex);
  if (!map.open) return false;
  map.notes.emplace(text, level);
  return true;
}

bool CountRunItem(const std::wstring& group) {
  SeenTexts& seen = Seen();
  std::lock_guard<std::mutex> lock(seen.mutex);
  if (seen.scopes == 0) return false;
  ++seen.items[group];
  return true;
}

bool CountInRun(std::uint32_t level, const std::wstring& group, const std::wstring& key,
                std::function<std::wstring(int count, int of)> text) {
  SeenTexts& seen = Seen();
  std::lock_guard<std::mutex> lock(seen.mutex);
  if (seen.scopes == 0) return false;
  // The next free index is stored only for a new {group, key}. Later calls just raise the count,
  // so the first call's level and text are the ones logged.
  const auto [at, added] = seen.noteAt.try_emplace(std::make_pair(group, key), seen.notes.size());
  if (added)
    seen.notes.push_back({level, group, std::move(text), 1});
  else
    ++seen.notes[at->second].count;
  return true;
}

void LogOncePerRun(std::uint32_t level, const std::wstring& text) {
  {
    SeenTexts& seen = Seen();
    std::lock_guard<std::mutex> lock(seen.mutex);
    // The insert is skipped outside a scope, so nothing is remembered there. Inside one, it lets a
    // single thread through when several bring the same text.
    if (seen.scopes > 0 && !seen.texts.insert(text).second) return;
  }
  Log(level, text);
}

}  // namespace plx
