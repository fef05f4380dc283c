#pragma once
// Messages about an input file's own content, such as a table that holds
// negative edge depths, come out the same for every raster of a batch,
// because each raster reloads its tables: within a run each is logged once.
// The engine's run holds a RunMessageScope; outside one, every message is
// logged as it comes. A note that holds for some of the batch's rasters and
// not others (a class a table names and a map lacks) is counted instead and
// logged once when the run ends, with the count of rasters it held for.

#include <cstdint>
#include <functional>
#include <string>

namespace plx {

// While one lives, LogOncePerRun logs each text once (the first time); the
// texts seen are forgotten when the last scope ends. Scopes may be nested
// and made on any thread.
class RunMessageScope {
 public:
  RunMessageScope();
  ~RunMessageScope();
  RunMessageScope(const RunMessageScope&) = delete;
  RunMessageScope& operator=(const RunMessageScope&) = delete;
};

// While one lives, the map `name` of a run's batch is being analysed (the
// engine holds one for each map, around its analysis; one at a time). A note
// about the map said for any of its landscapes, samples or windows, on any
// thread, is kept once by NoteOncePerMap and logged when the scope ends, the
// notes in the order of their texts: the log is the same whatever the
// thread count and whichever sample said a note first. A map that comes
// twice in a batch is told of twice.
class MapMessageScope {
 public:
  explicit MapMessageScope(const std::wstring& name);
  ~MapMessageScope();
  MapMessageScope(const MapMessageScope&) = delete;
  MapMessageScope& operator=(const MapMessageScope&) = delete;
};

// The name of the map a MapMessageScope holds; empty outside one.
std::wstring ScopedMapName();

// Inside a MapMessageScope: keeps the note for the scope's end (once
// however often it is said) and returns true. False outside one: the caller
// logs the note itself.
bool NoteOncePerMap(std::uint32_t level, const std::wstring& text);

// Log(level, text), except that inside a RunMessageScope a text already
// logged in it is not logged again.
void LogOncePerRun(std::uint32_t level, const std::wstring& text);

// Inside a RunMessageScope: one more item of `group` (a table read for one
// more raster). False outside a scope.
bool CountRunItem(const std::wstring& group);

// Inside a RunMessageScope: the note `key` holds for one more item of
// `group`. When the last scope ends, each note counted is logged once, in the
// order first counted, at `level`, as text(items it held for, items of the
// group counted by CountRunItem). False outside a scope: nothing is counted
// and the caller logs the note itself.
bool CountInRun(std::uint32_t level, const std::wstring& group, const std::wstring& key,
                std::function<std::wstring(int count, int of)> text);

}  // namespace plx
