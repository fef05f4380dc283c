/*
 * Lets a GUI test run the application's Run command for real while stopping its worker thread at
 * chosen points. The fixture puts a wrapped session and a wrapped log in place of the real ones;
 * engines created through that session, and log lines posted off the main thread, then wait at
 * gates that the test opens. The worker's thread id, run count and progress reporter land in one
 * watch object shared with the fixture. Dialogs are answered through a hook, which records what
 * the run dialog shows and queues the test's own actions. The remaining helpers click, read trees
 * and grids, and parse result files.
 */
#include "run/RunTestSupport.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/toolbook.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "analysis/engines/IPLX_Engine.h"
#include "core/IEngineFactory.h"
#include "model/IGrd_Batch.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CDLG_Run.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPLX_VisualizerFrame.h"
#include "plx_gui/PLX_Ids.h"
#include "plx_gui/PNL_ResultsTreeCategorical.h"
#include "support/WindowManager.h"
#include "support/Settle.h"

namespace runtest {

using namespace guitest;
namespace fs = std::filesystem;

// ------------------------------------------------------------------ gates

void Gate::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A worker already waiting stays waiting, and the arrival flag is cleared too, so a reused gate
  // reports only arrivals after this call.
  open_ = false;
  reached_ = false;
}

void Gate::Open() {
  {
    // The lock is dropped before the notification, so a woken worker need not block again on the
    // mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
  }
  changed_.notify_all();
}

// The arrival is recorded even when the gate is open and nobody waits. It is not signalled, so a
// test has to poll Reached(). The wait's result is ignored: after the minute the worker goes on as
// if the gate had been opened. An opened gate stays open for later passes until the next Close().
void Gate::Pass() {
  std::unique_lock<std::mutex> lock(mutex_);
  reached_ = true;
  changed_.wait_for(lock, std::chrono::minutes(1), [this] { return open_; });
}

bool Gate::Reached() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reached_;
}

void GateLog::Add(std::uint32_t level, std::wstring text) {
  Gate* gate = nullptr;
  // The main thread runs the test and opens the gates, so it must not wait at one itself; its
  // messages go straight on.
  if (!wxThread::IsMain()) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = gates_.find(text);
    if (it != gates_.end()) gate = it->second.get();
  }
  // The wait happens after mutex_ is released. Held here, the lock would block At(), OpenAll() and
  // the gate lookup of other worker threads for as long as this one waits.
  if (gate != nullptr) gate->Pass();
  if (next_) next_->Add(level, std::move(text));
}

Gate& GateLog::At(const std::wstring& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Asking again for the same text closes the existing gate again and returns the same object.
  // Gates are not erased while the log lives, so the reference, and the pointer Add() holds while
  // waiting, stay valid. The text must equal the whole message, as the lookup is an exact match.
  auto& gate = gates_[text];
  if (!gate) gate = std::make_unique<Gate>();
  gate->Close();
  return *gate;
}

void GateLog::OpenAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : gates_) entry.second->Open();
}

// ------------------------------------------------------- the gated session

namespace {

// Forwards each call to the real engine and adds the gate and the bookkeeping around Run(). The
// watch is held by reference and must outlive the engine.
class GatedEngine : public plx::IPLX_Engine {
 public:
  GatedEngine(std::shared_ptr<plx::IPLX_Engine> inner, EngineWatch& watch) : inner_(std::move(inner)), watch_(watch) {}
  bool IsCellLevel() override { return inner_->IsCellLevel(); }
  bool IsPatchLevel() override { return inner_->IsPatchLevel(); }
  bool IsClassLevel() override { return inner_->IsClassLevel(); }
  bool IsLandscapeLevel() override { return inner_->IsLandscapeLevel(); }
  std::shared_ptr<plx::IProgressReporter> GetProgressReporter() override { return inner_->GetProgressReporter(); }
  std::vector<std::shared_ptr<plx::IResultsetSTD>> Run() override {
    // This is the kernel's thread id, the number used as a folder name under /proc/self/task, so
    // ThreadAlive() can look it up. It and the run count are stored before the gate, so a test
    // that sees the gate reached can already read both.
    watch_.worker = static_cast<pid_t>(syscall(SYS_gettid));
    ++watch_.runs;
    watch_.start.Pass();
    auto sets = inner_->Run();
    // Set only after the real run has come back; an exception from it skips this line.
    watch_.returned = true;
    return sets;
  }
  plx::RunOutcome GetOutcome() override { return inner_->GetOutcome(); }

 private:
  std::shared_ptr<plx::IPLX_Engine> inner_;
  EngineWatch& watch_;
};

// Acts as session and engine factory in one: GetEngineFactory() returns this object, which is how
// engine creation is caught, while the other session calls go to the real session. The watch must
// outlive it.
class GatedSession : public plx::ISession, public plx::IEngineFactory {
 public:
  GatedSession(std::shared_ptr<plx::ISession> real, EngineWatch& watch) : real_(std::move(real)), watch_(watch) {}
  std::shared_ptr<plx::IUI> GetUI() override { return real_->GetUI(); }
  void SetRunCounter(std::int32_t value) override { real_->SetRunCounter(value); }
  plx::IActiveModel& GetActiveModel() override { return real_->GetActiveModel(); }
  plx::IIO_Services& GetIOServices() override { return real_->GetIOServices(); }
  plx::IBatchLiner& GetBatchLiner() override { return real_->GetBatchLiner(); }
  plx::IEngineFactory& GetEngineFactory() override { return *this; }
  void SetText(std::int32_t id, const std::wstring& text) override { real_->SetText(id, text); }
  std::wstring GetText(std::int32_t id) override { return real_->GetText(id); }

  std::shared_ptr<plx::IPLX_Engine> CreateEngine() override {
    // With no engine, forced by the flag or reported by the real factory, null is passed on and
    // the watch keeps the reporter of the engine before.
    auto inner = watch_.noEngine ? nullptr : real_->GetEngineFactory().CreateEngine();
    if (!inner) return nullptr;
    watch_.reporter = inner->GetProgressReporter();
    return std::make_shared<GatedEngine>(inner, watch_);
  }

 private:
  std::shared_ptr<plx::ISession> real_;
  EngineWatch& watch_;
};

// Text of blanks alone gives an empty string. For "  12 \r" first is 2 and last is 3, so two
// characters from position 2 remain: "12".
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Searches depth first and does not test the parent itself. A match below an earlier child
// therefore wins over a later child with the same text. Each recursion level needs its own cookie,
// as the cookie holds the position of one enumeration.
wxTreeItemId FindItem(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
       child = tree->GetNextChild(parent, cookie)) {
    if (tree->GetItemText(child) == text) return child;
    const wxTreeItemId below = FindItem(tree, child, text);
    if (below.IsOk()) return below;
  }
  return wxTreeItemId();
}

// Reads direct children only. An invalid parent gives an empty list, so asking for the sets of an
// unknown run is harmless.
std::vector<wxString> ChildTexts(wxTreeCtrl* tree, const wxTreeItemId& parent) {
  std::vector<wxString> texts;
  if (!parent.IsOk()) return texts;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
       child = tree->GetNextChild(parent, cookie))
    texts.push_back(tree->GetItemText(child));
  return texts;
}

}  // namespace

std::shared_ptr<plx::ISession> MakeGatedSession(std::shared_ptr<plx::ISession> real, EngineWatch& watch) {
  return std::make_shared<GatedSession>(std::move(real), watch);
}

// ----------------------------------------------------------------- threads

std::set<pid_t> Threads() {
  std::set<pid_t> tids;
  for (const auto& entry : fs::directory_iterator("/proc/self/task")) tids.insert(std::stoi(entry.path().filename()));
  return tids;
}

// A new Linux thread inherits the name of the thread that made it, so one that was never renamed
// still matches. Both names are read with their trailing newline. A thread that ends between
// listing and reading yields an empty name and drops out.
std::set<pid_t> OwnThreads() {
  const std::string own = ReadAll("/proc/self/comm");
  std::set<pid_t> tids;
  for (pid_t tid : Threads()) {
    if (ReadAll("/proc/self/task/" + std::to_string(tid) + "/comm") == own) tids.insert(tid);
  }
  return tids;
}

bool ThreadAlive(pid_t tid) { return fs::exists("/proc/self/task/" + std::to_string(tid)); }

// ----------------------------------------------------------------- fixture

void RunTest::SetUp() {
  settingstest::SettingsTest::SetUp();
  dir_ = FreshDir("run");
  const char* tmp = std::getenv("TMPDIR");
  // Remembers unset apart from empty, so that TearDown() can restore either state. The value is
  // copied because setenv() may invalidate the pointer from getenv().
  had_tmp_ = tmp != nullptr;
  if (had_tmp_) old_tmp_ = tmp;
  fs::create_directories(dir_ / "tmp");
  setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  real_session_ = plx::GetSession();
  plx::SetSession(MakeGatedSession(real_session_, watch_));
  real_log_ = plx::GetLog();
  gates_ = std::make_shared<GateLog>(real_log_);
  plx::SetLog(gates_);
  answers.other = [this](wxDialog* dialog) -> int {
    // Any dialog but the run dialog goes to the test's otherDialog; without one the test fails and
    // the dialog is answered with Cancel.
    auto* run = dynamic_cast<plx::CDLG_Run*>(dialog);
    if (run == nullptr || dialog->GetName() != "ID_TRUNDLG") {
      if (otherDialog) return otherDialog(dialog);
      ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
      return wxID_CANCEL;
    }
    seen.shown = true;
    seen.analysisType = run->m_AnalysisTypeText->GetLabel();
    seen.cell = run->m_CellLevelText->GetLabel();
    seen.patch = run->m_PatchLevelText->GetLabel();
    seen.clazz = run->m_ClassLevelText->GetLabel();
    seen.landscape = run->m_LandscapeLevelText->GetLabel();
    // A handler bound at run time is called before those of the dialog's event table, so it reads
    // the screen before the tick changes it. Skip() then lets the dialog's own timer handler run.
    // Ticks showing A, A, B give two file entries but three gauge values.
    run->Bind(wxEVT_TIMER, [this, run](wxTimerEvent& event) {
      // What the previous tick left on screen.
      const wxString file = run->m_CurrentFileText->GetLabel();
      if (seen.currentFiles.empty() || seen.currentFiles.back() != file) seen.currentFiles.push_back(file);
      seen.gaugeValues.push_back(run->m_Gauge->GetValue());
      event.Skip();
    });
    // Queued rather than called, so the hook returns first and the actions run once an event loop
    // handles pending events.
    run->CallAfter([this, run] {
      if (drive) drive(run);
      else settingstest::Click(run->m_BtnProceed);
    });
    return wxID_NONE;
  };
}

void RunTest::TearDown() {
  // A test that failed half-way must not leave a worker waiting.
  gates_->OpenAll();
  watch_.start.Open();
  settingstest::SettingsTest::TearDown();
  // The real log and session return only after the base teardown, which still runs with the gated
  // ones. They must be back before the fixture goes, since the gated session refers to its watch_
  // member.
  plx::SetLog(real_log_);
  plx::SetSession(real_session_);
  if (had_tmp_) setenv("TMPDIR", old_tmp_.c_str(), 1);
  else unsetenv("TMPDIR");
}

std::wstring RunTest::AddGrid(const std::string& name, const std::string& rows, int nrows, int ncols) {
  const fs::path path = dir_ / name;
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the batch line naming it is added.
  std::ofstream(path, std::ios::binary) << rows;
  std::wstringstream line;
  // After the path come cell size, background value, rows and columns; nrows and ncols must match
  // the text in rows.
  line << path.wstring() << L", 10.0000, 999, " << nrows << L", " << ncols << L", 1, 9999, IDF_ASCII";
  EXPECT_EQ(plx::STATUS_OK, Model().GetBatch()->AddLine(line.str(), true));
  return path.wstring();
}

void RunTest::Configure(const std::wstring& base) {
  using namespace plx;
  Model().SetAnalysisType(ANALYSIS_NSTD);
  for (std::int32_t id : {option::DO_NSTD_PATCH_LEVEL_STATS, option::DO_NSTD_CLASS_LEVEL_STATS,
                          option::DO_NSTD_LANDS_LEVEL_STATS})
    Model().SetOption(id, true);
  for (std::int32_t id : {metric::pAREA, metric::pPERIM, metric::cPLAND, metric::cNP, metric::lTA, metric::lNP})
    Model().SetMetricSelected(id, true);
  // Switch and folder are both written on every call, so an empty base also turns off saving set
  // by an earlier call.
  Model().SetOption(option::AUTO_SAVE_RESULTS, !base.empty());
  Model().SetString(text::OUTPUT_FOLDER_PATH, base);
  View()->OnUpdate(nullptr, nullptr);
  Settle();
}

void RunTest::RunCommand() { SendMenu(plx_ids::ID_MENU_RUN); }

plx::CPNL_ResultsTreeCategorical* RunTest::Results() const { return View()->GetResultsTree(); }

wxTreeCtrl* RunTest::Tree() const { return Results()->m_RunList; }

std::wstring RunTest::ActivityLog() const {
  Settle();  // records of the worker thread are shown when the loop is idle
  return View()->GetActivityLog()->GetValue().ToStdWstring();
}

std::vector<wxString> RunTest::RunItems() const { return ChildTexts(Tree(), Tree()->GetRootItem()); }

std::vector<wxString> RunTest::SetItems(const wxString& run) const {
  return ChildTexts(Tree(), Item(run));
}

wxTreeItemId RunTest::Item(const wxString& text) const { return FindItem(Tree(), Tree()->GetRootItem(), text); }

// Takes the first match in the whole tree: a set name present in two runs selects the one in the
// upper run. A failed assertion leaves only this method, and the calling test goes on.
void RunTest::SelectSet(const wxString& name) {
  const wxTreeItemId item = Item(name);
  ASSERT_TRUE(item.IsOk()) << name.utf8_string();
  Tree()->SelectItem(item);
  Settle();
}

void RunTest::OpenItemMenu(const wxString& itemText, const std::function<void(wxMenu&)>& look,
                           const std::vector<int>& keys) {
  const wxTreeItemId item = Item(itemText);
  ASSERT_TRUE(item.IsOk()) << itemText.utf8_string();
  auto* toolbook = View()->GetMetricsToolbook();
  // The tree's page must be showing and the item scrolled into view, or there is no rectangle on
  // screen to click.
  toolbook->SetSelection(toolbook->FindPage(Results()));
  Tree()->EnsureVisible(item);
  // A visualiser window opened before (maximised under a window manager) may
  // lie over the tree: the user brings the main window to the front first.
  Frame()->Raise();
  if (plxtest::WindowManager::Managed())
    PumpUntil([] { return Frame()->IsActive(); }, 3000);
  Settle();
  wxRect rect;
  ASSERT_TRUE(Tree()->GetBoundingRect(item, rect, true));
  // The rectangle covers the label alone, in the tree's client coordinates. With x 40 and width 60
  // the click falls at x 70, then converted to screen coordinates.
  const wxPoint where = Tree()->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
  // The menu's own loop runs until the menu closes: the keys are pressed
  // from inside it, once the menu is open.
  bool opened = false;
  auto onOpen = [&opened, &look, keys](wxMenuEvent& event) {
    event.Skip();
    // Only the first open event acts, so a submenu opening later does not send the keys twice.
    if (opened) return;
    opened = true;
    if (look && event.GetMenu() != nullptr) look(*event.GetMenu());
    // Keys sent directly from this handler would come before the menu takes input. The queued call
    // runs after the handler has returned and so owns a copy of the keys.
    wxTheApp->CallAfter([keys] {
      Settle();
      wxUIActionSimulator simulator;
      for (int key : keys) {
        simulator.Char(key);
        Settle();
      }
    });
  };
  // Until the menu has gone, it holds the pointer: a click that comes
  // sooner (the next menu's) would be lost to it.
  bool closed = false;
  auto onClose = [&closed](wxMenuEvent& event) {
    event.Skip();
    closed = true;
  };
  Results()->Bind(wxEVT_MENU_OPEN, onOpen);
  Results()->Bind(wxEVT_MENU_CLOSE, onClose);
  // On a loaded machine the X server may drop a click that comes while the
  // last menu or dialog still lets go of the pointer; a user clicks again.
  wxUIActionSimulator mouse;
  // Waits up to 4, 4 and 10 seconds, and clicks again only while no menu has opened, as another
  // click could dismiss an open one.
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    plxtest::MovePointer(mouse, where);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpUntil([&] { return opened; }, attempt < 2 ? 4000 : 10000);
  }
  EXPECT_TRUE(opened) << "no context menu for " << itemText.utf8_string();
  if (opened) {
    EXPECT_TRUE(PumpUntil([&] { return closed; }, 10000)) << "the context menu stayed open";
  }
  Settle();
  // The handlers refer to local variables, so they must be gone before this method returns.
  // Unbind() needs the same lambda objects that were bound, which is why they have names.
  Results()->Unbind(wxEVT_MENU_CLOSE, onClose);
  Results()->Unbind(wxEVT_MENU_OPEN, onOpen);
}

void RunTest::ChooseFromMenu(const wxString& itemText, int index) {
  // The first Down lands on entry 0, hence index + 1 presses: index 2 sends three Downs and then
  // Return.
  std::vector<int> keys(index + 1, WXK_DOWN);
  keys.push_back(WXK_RETURN);
  OpenItemMenu(itemText, nullptr, keys);
}

std::vector<CPLX_VisualizerFrame*> VisualizerFrames() {
  std::vector<CPLX_VisualizerFrame*> frames;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<CPLX_VisualizerFrame*>(window))
      if (!frame->IsBeingDeleted()) frames.push_back(frame);
  return frames;
}

bool WaitClosed(wxDialog* dialog, int ms) {
  // Also true for a dialog whose modal loop has not begun, so call it once the dialog is up. The
  // pointer must stay valid throughout the wait.
  return PumpUntil([dialog] { return !dialog->IsModal(); }, ms);
}

std::vector<std::string> ColumnLabels(wxGrid* grid) {
  std::vector<std::string> labels;
  for (int c = 0; c < grid->GetNumberCols(); ++c) labels.push_back(Trim(grid->GetColLabelValue(c).utf8_string()));
  return labels;
}

std::vector<std::string> RowCells(wxGrid* grid, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < grid->GetNumberCols(); ++c) cells.push_back(Trim(grid->GetCellValue(row, c).utf8_string()));
  return cells;
}

// Copies up to the end of the stream rather than asking for a size, which files under /proc report
// as zero. A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::vector<std::string>> ResultFileRows(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(ReadAll(path));
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines are dropped, so row indexes count only lines with content.
    if (Trim(line).empty()) continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      // Only a comma with a blank on each side separates, so a bare comma inside a path stays in
      // its field. In "a , 12 , 7" the separators are found at 1 and 6, the fields start at 0, 4
      // and 9, and the last one runs to the end of the line.
      const std::size_t comma = line.find(" , ", start);
      fields.push_back(Trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 3;
    }
    rows.push_back(fields);
  }
  return rows;
}

}  // namespace runtest
