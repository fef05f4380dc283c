#pragma once
// Helpers of the run and results tests: a fixture with a new document whose
// model runs a whole-landscape analysis of small text grids, a session that
// hands out the real engine behind a gate (so a test can hold the worker
// before its run starts, or in the middle of it by a log line, and learn the
// worker's thread id), the threads of the process, and the run dialog driven
// while it is shown for real.

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <wx/treebase.h>

#include "core/ILog.h"
#include "core/ISession.h"
#include "settings/SettingsTestSupport.h"

class CPLX_VisualizerFrame;
class wxGrid;
class wxMenu;
class wxTreeCtrl;

namespace plx {
class CDLG_Run;
class CPNL_ResultsTreeCategorical;
class IProgressReporter;
class IResultsetSTD;
}  // namespace plx

namespace runtest {

// Two small maps for batches, cell size 10 (one cell is 100 m2, 0.01 ha).
//   a, 3 x 3: class 1 three cells, class 2 four, class 3 two; each class
//     one patch.
//   b, 3 x 4: three patches of four cells (two 2 x 2 blocks, a row of 4).
constexpr const char* kMapA = "1 1 2\n1 2 2\n3 3 2\n";
constexpr const char* kMapB = "1 1 2 2\n1 1 2 2\n3 3 3 3\n";

// A worker thread passes a gate only while it is open; a test learns that
// the worker has arrived. A worker waits at most a minute, so a failed test
// cannot hang on it.
class Gate {
 public:
  void Close();
  void Open();
  // Called by the worker.
  void Pass();
  bool Reached() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = true;
  bool reached_ = false;
};

// Passes every message on to the logger it replaces; a worker that posts a
// text with a gate of its own waits at that gate first.
class GateLog : public plx::ILog {
 public:
  explicit GateLog(std::shared_ptr<plx::ILog> next) : next_(std::move(next)) {}
  void Add(std::uint32_t level, std::wstring text) override;
  // A closed gate for the text.
  Gate& At(const std::wstring& text);
  void OpenAll();

 private:
  std::shared_ptr<plx::ILog> next_;
  std::mutex mutex_;
  std::map<std::wstring, std::unique_ptr<Gate>> gates_;
};

// What the gated session saw of the engines it handed out.
struct EngineWatch {
  Gate start;                      // passed before the engine's run begins
  std::atomic<int> runs{0};        // runs begun
  std::atomic<pid_t> worker{0};    // thread id of the last run
  std::atomic<bool> returned{false};
  std::shared_ptr<plx::IProgressReporter> reporter;  // of the last engine
  // The factory finds no engine, as for a type whose engine is not built.
  std::atomic<bool> noEngine{false};
};

// The real session, except that its engine factory wraps each engine so
// that the watch sees it.
std::shared_ptr<plx::ISession> MakeGatedSession(std::shared_ptr<plx::ISession> real, EngineWatch& watch);

// Thread ids of the process and those that carry the process's own name
// (threads the program makes itself; the toolkit names its own).
std::set<pid_t> Threads();
std::set<pid_t> OwnThreads();
bool ThreadAlive(pid_t tid);

// What a test saw of a run dialog while it was up.
struct RunDialogSeen {
  bool shown = false;
  wxString analysisType, cell, patch, clazz, landscape;
  std::vector<wxString> currentFiles;  // ": <path>" at each tick, when changed
  std::vector<int> gaugeValues;        // at each tick
  int result = 0;                      // what ShowModal returned
};

// The fixture: a new document (as in the settings tests), TMPDIR a fresh
// folder, the gated session and the gate log installed; the dialog hook
// drives the run dialog with `drive` (run inside the dialog's own modal
// loop, the dialog found by its window name) and answers message boxes
// with OK.
class RunTest : public settingstest::SettingsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a text grid (cell size 10, background 999) into the work folder
  // and lists it in the batch; returns its path.
  std::wstring AddGrid(const std::string& name, const std::string& rows, int nrows, int ncols);
  // Switches on the three whole-landscape levels with two metrics each
  // (AREA, PERIM; PLAND, NP; TA, NP), automatic saving under base when it is
  // not empty, and shows the model in the panels, so that the Run command's
  // writing of the panels keeps it.
  void Configure(const std::wstring& base);
  // The view's Run command, as the menu sends it.
  void RunCommand();

  plx::CPNL_ResultsTreeCategorical* Results() const;
  wxTreeCtrl* Tree() const;
  std::wstring ActivityLog() const;
  // The run items' texts, and the set names of a run item.
  std::vector<wxString> RunItems() const;
  std::vector<wxString> SetItems(const wxString& run) const;
  // The first item of that text, at any depth; invalid when none.
  wxTreeItemId Item(const wxString& text) const;
  // Selects the set item of that name (the grids show it).
  void SelectSet(const wxString& name);
  // Right-clicks the item for real; once its context menu is open, `look`
  // (when given) sees the menu and the keys are pressed inside the menu's
  // own loop. They must close the menu (an entry chosen, or Escape).
  void OpenItemMenu(const wxString& itemText, const std::function<void(wxMenu&)>& look, const std::vector<int>& keys);
  // Right-clicks the item for real and picks the entry of the context menu
  // at index with the keyboard.
  void ChooseFromMenu(const wxString& itemText, int index);

  std::filesystem::path dir_;
  EngineWatch watch_;
  std::shared_ptr<GateLog> gates_;
  // What the test does while the run dialog is up; default: Proceed.
  std::function<void(plx::CDLG_Run*)> drive;
  RunDialogSeen seen;
  // Further dialogs (the save-run dialog).
  std::function<int(wxDialog*)> otherDialog;

 private:
  std::shared_ptr<plx::ISession> real_session_;
  std::shared_ptr<plx::ILog> real_log_;
  std::string old_tmp_;
  bool had_tmp_ = false;
};

// The visualiser windows open and not being deleted.
std::vector<CPLX_VisualizerFrame*> VisualizerFrames();
// Pumps events until the dialog has ended its modal loop.
bool WaitClosed(wxDialog* dialog, int ms = 10000);
// The texts of a grid's column labels and of one row (without blanks
// around them).
std::vector<std::string> ColumnLabels(wxGrid* grid);
std::vector<std::string> RowCells(wxGrid* grid, int row);
// The fields of a result file's lines (" , " separated, without blanks
// around them); line 0 is the header.
std::vector<std::vector<std::string>> ResultFileRows(const std::filesystem::path& path);
// The whole file.
std::string ReadAll(const std::filesystem::path& path);

}  // namespace runtest
