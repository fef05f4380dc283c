// plx_headless_run: runs a whole analysis without a window front end, the way
// the document's Run command does, for the project's end-to-end tests.
//
//   plx_headless_run [--model FILE.kca] [--batch FILE.kbt] [--type N]
//                    [--metrics NAME,...] [--set NAME=VALUE]... [--out BASE]
//                    [--save-as BASE] [--stop-in-entry N] [--random-seed N]
//                    [--window-sweep parallel|window-by-window]
//                    [--available-memory BYTES] [--stop-in-pass N]
//                    [--stop-at-text TEXT [--stop-at-position N]]
//                    [--stop-at-save N] [--stop-at-sets N]
//                    [--pause-at-line TEXT]
//   plx_headless_run --settings [TYPE]
//   plx_headless_run --help | -h
//
// It starts from a new model or the model file, applies the batch file, the
// analysis type, the selected metrics (internal names such as pAREA) and the
// named options, numerics and texts; switches on the levels that have selected
// metrics (a metric of a level the analysis type does not report is refused
// as the check refuses a model, exit status 2); runs the consistency check; runs the engine of the session's
// factory on the worker thread; and saves the result files as the document
// does: under OUTPUT_FOLDER_PATH when the model's AUTO_SAVE_RESULTS is set.
// --out BASE sets both (like every path of the command line, a relative BASE
// is taken from the current folder); a base the model file holds without a
// folder writes beside the model file, as in plx_gui. So
// the consistency check refuses a BASE whose folder cannot be written before
// anything runs. --save-as BASE then saves every result set of the run as
// the save-run dialog does (the result store's save through a path maker):
// BASE.patch, BASE.class, BASE.land, BASE.adj, BASE.sample (types 3 to 7) and
// the patch-ID grids in the folder BASE.pid. --help (or -h) prints this usage. --settings lists the
// settings each analysis type reads (only those of TYPE when given), each
// with its id, the name the page shows, its rule, its default and when a run
// reads it, all from the settings' declarations (model/SettingDeclaration),
// which the consistency check judges by: the numbers, the options and the
// files (the class property tables, the grids, the result base path). A
// setting given with --set that a run of the type does not read is said in
// the log (a warning naming it and the type). For the tests of stopping, the
// stop is requested on the run's thread as the step begins, and the run sees
// it at its next look at the reporter: --stop-in-entry N as the scanner
// starts on the N-th raster of the batch list, --stop-at-text TEXT as the run
// first reports a step whose text holds TEXT ("Loading dataset.",
// "Processing sample 3 of", ...), or with --stop-at-position N as the
// position of that step first reaches N (in the step's own units: rows of
// windows, sample cells, grids), so that the stop comes in the middle of the
// step's work, --stop-at-save N as the N-th grid the run writes
// (moving-window, cell-metric, patch-ID, tile or sample ID grid) is being
// written, --stop-at-sets N as a raster's samples have kept N result sets
// (the run keeps those N and no more).
// Once a stop was requested, the driver prints on standard output how many
// seconds after the request the run's thread ended. --pause-at-line TEXT
// stops the driver's process (SIGSTOP) right after it logs the first line
// that holds TEXT, until it is continued (SIGCONT): a test acts on what the
// run made so far (a file it wrote) before the run goes on.
// --random-seed N starts the random window centres from seed N (0 to
// 4294967295), so that a run of analysis type 6 or 7 can be repeated.
// For the moving-window analysis, --window-sweep picks the sweep (the
// parallel one unless told) and --stop-in-pass N requests a stop as soon as
// pass N begins. --available-memory stands in for the machine's available
// memory wherever a run plans by it: the passes of the moving window, the
// threads of the kernel metrics, the result sets a sampled run keeps and
// whether a raster fits before it is loaded.
// The log goes to standard error as "[level] text", one line per message.
//
// The run ends with the line the document logs: "Run completed in ..." when
// every line of the batch file was read, every raster analysed and every
// output written, otherwise how many were analysed, what became of the
// others, how many batch lines were not read and what was not written.
//
// SIGINT (Ctrl-C), SIGTERM and SIGHUP stop the run as a requested stop does
// (core/StopSignals): the run ends within a second, a save under way is
// finished whole, the run's temporary folder is removed, the end line names
// the signal ("...; stopped by SIGTERM.") and the status is 3. A signal that
// comes once the run has ended (while its results are saved) stops nothing:
// the save is finished whole and the status is the run's own, 0 for a run
// that completed, with a line before the end line saying the signal came too
// late to stop it: a status of 0 still means every output was written. A
// second signal ends the program at once, as a kill does; the next run
// clears what it left.
//
// Exit status, 0 only when nothing was left out: 0 every line of the batch
// file read, every raster analysed and every output written; 1 bad arguments
// or inputs; 2 the model failed its consistency check; 3 the run was stopped
// (by a stop request or a signal) or halted; 4 a grid (moving-window, tile, sample or patch ID), the result
// files or a selected metric that no analysis type computes was not written;
// 5 a requested stop was never made; 6 the run went through the batch list
// but analysed no raster (none placed a sample, say); 7 some rasters were
// analysed, not all: a raster failed, was left out for lack of memory or
// placed no sample, a sampled raster drew fewer samples than asked for lack
// of memory, or a line of the batch file was not read. Where several meet, the
// first of 3, 6, 7, 4 is the status (plx::RunEndStatus), so that a raster or
// a line left out is never hidden behind an output not written; the end line
// names them all.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include <wx/init.h>

#include "analysis/engines/CEngineRunner.h"
#include "analysis/engines/CEngine_BASE.h"
#include "analysis/engines/CEngine_SAMPLED.h"
#include "analysis/engines/CEngine_XMWA.h"
#include "analysis/engines/EngineBuilders.h"
#include "analysis/engines/IPLX_Engine.h"
#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/RunResultFiles.h"
#include "analysis/scan/RandomInt.h"
#include "core/AddressSpace.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CProgressReporter.h"
#include "core/IIO_Services.h"
#include "core/CgroupMemory.h"
#include "core/CSession.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/IUI.h"
#include "core/MemoryStatus.h"
#include "core/MessageText.h"
#include "core/OutputFolder.h"
#include "core/PathText.h"
#include "core/PlxConstants.h"
#include "core/StopSignals.h"
#include "core/TextUtil.h"
#include "core/TempFolder.h"
#include "core/WorkerThreadsBound.h"
#include "files/CDB_SQLite3.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "model/IMetrics.h"
#include "core/IModel_CAT.h"
#include "model/INumerics.h"
#include "model/IOptions.h"
#include "model/IScenario.h"
#include "model/IStrings.h"
#include "model/AnalysisTypeTable.h"
#include "model/IParameter_Metric.h"
#include "model/PlxIds.h"
#include "model/SettingDeclaration.h"
#include "files/CreateModel.h"

namespace {

class StderrLog : public plx::ILog {
 public:
  void Add(std::uint32_t level, std::wstring text) override {
    bool paused = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::fprintf(stderr, "[%u] %s\n", level, NarrowString(text).c_str());
      // The process stops (every thread) until it is continued. The thread
      // that stops is named, so that a test can send a signal to it: its
      // handler then runs before this thread goes on.
      if (!pauseAt_.empty() && text.find(pauseAt_) != std::wstring::npos) {
        pauseAt_.clear();
        std::fprintf(stderr, "paused in thread %ld\n", static_cast<long>(gettid()));
        std::fflush(stderr);
        std::raise(SIGSTOP);
        paused = true;
      }
      std::fflush(stderr);
      texts_.push_back(text);
    }
    // A stop signal sent while the process stood has been acted on (the
    // run's stop requested) before this thread goes on.
    if (paused) plx::StopSignals::Settle();
  }
  // The line that stops the process once (--pause-at-line).
  void PauseAt(std::wstring text) {
    std::lock_guard<std::mutex> lock(mutex_);
    pauseAt_ = std::move(text);
  }
  bool Contains(const std::wstring& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& t : texts_)
      if (t == text) return true;
    return false;
  }

 private:
  std::mutex mutex_;
  std::vector<std::wstring> texts_;
  std::wstring pauseAt_;
};

// Nobody answers: picks cancel, messages go to the log.
class HeadlessUI : public plx::IUI {
 public:
  std::wstring PickFolder(const std::wstring&, const std::wstring&, const std::wstring&) override { return {}; }
  std::wstring PickFile(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                        const std::wstring&, long) override {
    return {};
  }
  int ShowMessage(const std::wstring& message, const std::wstring& caption, long) override {
    plx::GetLog()->Add(plx::LOG_WARNING, caption + L": " + message);
    return 0;
  }
};

// The run's reporter, which requests a stop on the run's own thread at the
// step the command line names: as the scanner starts on one raster, or as
// the first text that holds a given one is set (a pass, a sample, a phase). The request is seen at the run's next look at the reporter.
class StoppingReporter : public plx::CProgressReporter {
 public:
  std::wstring entryPath;  // the raster whose scan is stopped
  std::wstring textPart;   // a part of the text that stops the run where it is set
  std::int32_t position = -1;  // when 0 or more: the stop waits for this position of that step

  bool SetText(const wchar_t* text) override {
    const bool result = CProgressReporter::SetText(text);
    const std::wstring t = text ? text : L"";
    const bool inEntry = !entryPath.empty() && t == L"Scanning landscape for patches." && GetSubText() == entryPath;
    const bool atText = !textPart.empty() && t.find(textPart) != std::wstring::npos;
    // A step's positions are its own: another step's text ends the wait.
    inStep_ = atText && position >= 0;
    if (inEntry || (atText && position < 0)) Request();
    return result;
  }
  // Positions come from the worker threads as well.
  bool SetPos(std::int32_t pos) override {
    const bool result = CProgressReporter::SetPos(pos);
    if (inStep_ && pos >= position) Request();
    return result;
  }
  void Request() {
    if (requested_.exchange(true)) return;
    requestedAt_ = std::chrono::steady_clock::now().time_since_epoch().count();
    SetState(plx::PROGRESS_CANCEL_REQUESTED);
  }
  bool Requested() const { return requested_.load(); }
  // When the stop was requested.
  std::chrono::steady_clock::time_point RequestedAt() const {
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(requestedAt_.load()));
  }

 private:
  std::atomic<bool> requested_{false};
  std::atomic<bool> inStep_{false};
  std::atomic<std::chrono::steady_clock::rep> requestedAt_{0};
};

// The disk I/O services, which request a stop on the reporter as the N-th
// grid of the run is being written (the grid itself is written).
class StopAtSave : public plx::IIO_Services {
 public:
  explicit StopAtSave(std::shared_ptr<plx::IIO_Services> disk) : disk_(std::move(disk)) {}
  void Watch(std::shared_ptr<StoppingReporter> reporter, int saveNumber) {
    reporter_ = std::move(reporter);
    stopAt_ = saveNumber;
  }

  std::wstring MakeUniqueFileName(const std::wstring& path, const std::wstring& pattern,
                                  const plx::ILayer_INFO<int>* info) override {
    return disk_->MakeUniqueFileName(path, pattern, info);
  }
  std::shared_ptr<plx::ILayer_INT32> LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info) override {
    return disk_->LoadLayer(std::move(info));
  }
  MessageList LayerRefusals(const plx::ILayer_INFO<int>& info) override { return disk_->LayerRefusals(info); }
  std::wstring GridMapMismatch(const plx::ILayer_INFO<int>& grid, const plx::ILayer_INFO<int>& map) override {
    return disk_->GridMapMismatch(grid, map);
  }
  int SaveLayerINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path) override {
    Count();
    return disk_->SaveLayerINT32(std::move(layer), path);
  }
  int SaveLayerFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path) override {
    Count();
    return disk_->SaveLayerFLT32(std::move(layer), path);
  }
  std::shared_ptr<plx::ILayer_INT32> CreateLayerINT32(std::shared_ptr<plx::ILayer_INFO<int>> info) override {
    return disk_->CreateLayerINT32(std::move(info));
  }
  std::shared_ptr<plx::ILayer_FLT32> CreateLayerFLT32(std::shared_ptr<plx::ILayer_INFO<float>> info) override {
    return disk_->CreateLayerFLT32(std::move(info));
  }
  std::shared_ptr<plx::ILayer_FLT32> CreateLayerFLT32Like(const plx::ILayer_INFO<int>& info) override {
    return disk_->CreateLayerFLT32Like(info);
  }
  std::shared_ptr<plx::ILayer_FLT32> CreateLayerFLT32Like(std::shared_ptr<plx::ILayer_INFO<int>> info) override {
    return disk_->CreateLayerFLT32Like(std::move(info));
  }
  std::shared_ptr<plx_io::IInputPallette_INT32> GetInputPalletteINT32() override {
    return disk_->GetInputPalletteINT32();
  }
  std::shared_ptr<plx_io::IInputPallette_FLT32> GetInputPalletteFLT32() override {
    return disk_->GetInputPalletteFLT32();
  }

 private:
  void Count() {
    if (reporter_ && ++saves_ == stopAt_) reporter_->Request();
  }
  std::shared_ptr<plx::IIO_Services> disk_;
  std::shared_ptr<StoppingReporter> reporter_;
  int stopAt_ = 0;
  std::atomic<int> saves_{0};
};

struct Options {
  std::wstring model, batch, out, saveAs;
  bool typeGiven = false;
  int type = 0;
  std::vector<std::wstring> metrics;
  std::vector<std::pair<std::wstring, std::wstring>> sets;
  int stopInEntry = 0;
  bool seedGiven = false;
  std::uint32_t seed = 0;
  bool windowByWindow = false;
  long long availableMemory = -1;
  int stopInPass = 0;
  std::wstring stopAtText;
  int stopAtPosition = -1;
  int stopAtSave = 0;
  int stopAtSets = 0;
  std::wstring pauseAtLine;
  std::wstring systemTemp;
};


const char kUsage[] =
    "Usage: plx_headless_run [--model FILE.kca] [--batch FILE.kbt] [--type N]\n"
    "                        [--metrics NAME,...] [--set NAME=VALUE]... [--out BASE]\n"
    "                        [--save-as BASE] [--stop-in-entry N] [--random-seed N]\n"
    "                        [--window-sweep parallel|window-by-window]\n"
    "                        [--available-memory BYTES] [--stop-in-pass N]\n"
    "                        [--stop-at-text TEXT [--stop-at-position N]]\n"
    "                        [--stop-at-save N] [--stop-at-sets N] [--pause-at-line TEXT]\n"
    "                        [--system-temp FOLDER]\n"
    "       plx_headless_run --settings [TYPE]\n"
    "       plx_headless_run --help | -h\n"
    "Runs the analysis of the model (a new one unless --model names a file) over the\n"
    "batch file's rasters, as the Run command of plx_gui does, logging to standard\n"
    "error. --out BASE saves the result files as BASE.patch, BASE.class, BASE.land\n"
    "and BASE.adj, BASE.sample (where each sample lies: analysis types 3 to 7) and,\n"
    "when the model asks for patch-ID grids (GENERATE_PATCH_ID_FILE), the folder\n"
    "BASE.pid (a relative BASE from the current folder); each file only when the run\n"
    "has values for it, earlier files of these names moved aside to BASE.*_bk<n>.\n"
    "Without --out they are saved when the model's automatic saving is set, a base\n"
    "without a folder beside the model file.\n"
    "--save-as BASE saves them as the save-run dialog does: the same files, the\n"
    "patch-ID grids in the folder BASE.pid.\n"
    "--settings lists the settings and files each analysis type reads (TYPE: only its\n"
    "own), with the name the page shows, the id, the rule the check judges, the default\n"
    "and when a run reads it. --set of a setting the type does not read is warned of.\n"
    "--metrics refuses a metric of a level the type does not report.\n"
    "--system-temp FOLDER stands in for the system's temporary folder (/tmp), which\n"
    "takes the place of a TMPDIR that names no folder this program can write.\n"
    "Exit status:\n"
    "  0  done: every batch line read, every raster analysed, every output written\n"
    "  1  bad arguments or inputs\n"
    "  2  the model cannot run (its consistency check failed)\n"
    "  3  the run was stopped (also by SIGINT, SIGTERM or SIGHUP; a signal that comes\n"
    "     after the run has ended stops nothing, and the save is finished) or halted\n"
    "  4  an output (a grid, the result files or a selected metric) was not written\n"
    "  5  a requested stop was never made\n"
    "  6  no raster was analysed\n"
    "  7  some rasters were analysed, not all (a raster failed, was left out for\n"
    "     lack of memory or placed no sample, a raster drew fewer samples than asked\n"
    "     for lack of memory, or a batch line was not read)\n"
    "Where several of 3, 4, 6 and 7 meet, the first in the order 3, 6, 7, 4 is the\n"
    "status: a raster or a batch line left out is never hidden behind an output not\n"
    "written. The run's last log line names every one of them.\n";

int Fail(const std::wstring& text) {
  plx::GetLog()->Add(plx::LOG_ERROR, text);
  return 1;
}

bool ParseInt(const std::wstring& text, int& value) {
  try {
    std::size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

bool ParseSeed(const std::wstring& text, std::uint32_t& seed) {
  if (text.empty() || text.find_first_not_of(L"0123456789") != std::wstring::npos || text.size() > 10) return false;
  const unsigned long long value = std::stoull(text);
  if (value > 0xffffffffull) return false;
  seed = static_cast<std::uint32_t>(value);
  return true;
}

std::vector<std::wstring> SplitCommas(const std::wstring& text) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(L',', start);
    const std::wstring part = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    if (!part.empty()) parts.push_back(part);
    if (comma == std::wstring::npos) return parts;
    start = comma + 1;
  }
}

// What the analysis types read, as --settings lists it: each type's settings
// with their declared rules.
int ListSettings(int type) {
  bool listed = false;
  for (const plx::AnalysisTypeEntry* entry = plx::AnalysisTypesBegin(); entry != plx::AnalysisTypesEnd(); ++entry) {
    if (type != 0 && entry->type != type) continue;
    std::wstring text = plx::FormatText(L"Analysis type %d (%s%s) reads, as --set NAME=VALUE gives them:\n",
                                        entry->type, std::wstring(entry->name), std::wstring(entry->summary));
    for (const plx::SettingDeclaration* setting : plx::SettingsOfType(entry->type))
      text += plx::SettingHelp(*setting);
    std::fputs(NarrowString(text).c_str(), stdout);
    listed = true;
  }
  if (listed) return -1;
  return Fail(plx::FormatText(L"No analysis type %d.", type));
}

// 0 parsed; otherwise the exit status (-1 after the usage was printed).
int ParseArguments(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return -1;
    }
    if (arg == "--settings") {
      int type = 0;
      if (i + 1 < argc && !ParseInt(WidenString(argv[i + 1]), type))
        return Fail(L"Bad analysis type: " + WidenString(argv[i + 1]));
      return ListSettings(type);
    }
    if (i + 1 >= argc) return Fail(L"Missing value after " + WidenString(arg));
    const std::wstring value = WidenString(argv[++i]);
    if (arg == "--model") {
      o.model = value;
    } else if (arg == "--batch") {
      o.batch = value;
    } else if (arg == "--out") {
      o.out = value;
    } else if (arg == "--save-as") {
      o.saveAs = value;
    } else if (arg == "--type") {
      if (!ParseInt(value, o.type)) return Fail(L"Bad analysis type: " + value);
      o.typeGiven = true;
    } else if (arg == "--metrics") {
      for (const auto& m : SplitCommas(value)) o.metrics.push_back(m);
    } else if (arg == "--set") {
      const std::size_t eq = value.find(L'=');
      if (eq == std::wstring::npos || eq == 0) return Fail(L"Expected NAME=VALUE after --set: " + value);
      o.sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else if (arg == "--stop-in-entry") {
      if (!ParseInt(value, o.stopInEntry) || o.stopInEntry < 1) return Fail(L"Bad entry number: " + value);
    } else if (arg == "--random-seed") {
      if (!ParseSeed(value, o.seed)) return Fail(L"Bad random seed: " + value);
      o.seedGiven = true;
    } else if (arg == "--window-sweep") {
      if (value != L"parallel" && value != L"window-by-window") return Fail(L"Bad window sweep: " + value);
      o.windowByWindow = value == L"window-by-window";
    } else if (arg == "--available-memory") {
      try {
        std::size_t used = 0;
        o.availableMemory = std::stoll(value, &used);
        if (used != value.size() || o.availableMemory < 0) throw std::invalid_argument("bad");
      } catch (const std::exception&) {
        return Fail(L"Bad memory size: " + value);
      }
    } else if (arg == "--stop-in-pass") {
      if (!ParseInt(value, o.stopInPass) || o.stopInPass < 1) return Fail(L"Bad pass number: " + value);
    } else if (arg == "--stop-at-text") {
      if (value.empty()) return Fail(L"Missing text after --stop-at-text");
      o.stopAtText = value;
    } else if (arg == "--stop-at-position") {
      if (!ParseInt(value, o.stopAtPosition) || o.stopAtPosition < 0) return Fail(L"Bad position: " + value);
    } else if (arg == "--pause-at-line") {
      if (value.empty()) return Fail(L"Missing text after --pause-at-line");
      o.pauseAtLine = value;
    } else if (arg == "--system-temp") {
      o.systemTemp = value;
    } else if (arg == "--stop-at-sets") {
      if (!ParseInt(value, o.stopAtSets) || o.stopAtSets < 1) return Fail(L"Bad number of sets: " + value);
    } else if (arg == "--stop-at-save") {
      if (!ParseInt(value, o.stopAtSave) || o.stopAtSave < 1) return Fail(L"Bad save number: " + value);
    } else {
      return Fail(L"Unknown argument: " + WidenString(arg));
    }
  }
  if (o.stopAtPosition >= 0 && o.stopAtText.empty()) return Fail(L"--stop-at-position needs --stop-at-text");
  return 0;
}

// The save of the save-run dialog: every set of the run, the adjacency file
// and the patch-ID grids asked for; the grids refused (see
// IResultStore::ExportPatchIdFiles) are counted in `gridsRefused`.
bool SaveAsTheDialogDoes(plx::IResultStore& store, const std::vector<std::shared_ptr<plx::IResultsetSTD>>& results,
                         const std::wstring& base, std::int32_t& gridsRefused) {
  plx::CPathMaker maker(ParentPathText(base), FileNameText(base));
  for (const auto& set : results)
    if (set) maker.AddItem(set.get());
  return store.ExportPatchIdFiles(maker, gridsRefused);
}

bool ParseBool(const std::wstring& text, bool& value) {
  if (text == L"1" || text == L"true") return value = true, true;
  if (text == L"0" || text == L"false") return value = false, true;
  return false;
}

// A boolean option, numeric or text parameter by its fixed name.
int ApplySetting(plx::IModel_CAT& model, const std::wstring& name, const std::wstring& value) {
  std::shared_ptr<plx::IScenario> scenario = model.GetCurrentScenario();
  for (std::int32_t id : scenario->GetOptions()->GetIds()) {
    if (scenario->GetOptions()->NameById(id) != name) continue;
    bool flag = false;
    if (!ParseBool(value, flag)) return Fail(L"Bad boolean value for " + name + L": " + value);
    return model.SetOption(id, flag) == plx::STATUS_OK ? 0 : Fail(L"Cannot set " + name);
  }
  for (std::int32_t id : scenario->GetNumerics()->GetIds()) {
    if (scenario->GetNumerics()->NameById(id) != name) continue;
    double number = 0;
    try {
      std::size_t used = 0;
      number = std::stod(value, &used);
      if (used != value.size()) throw std::invalid_argument("trailing text");
    } catch (const std::exception&) {
      return Fail(L"Bad numeric value for " + name + L": " + value);
    }
    return model.SetNumeric(id, number) == plx::STATUS_OK ? 0 : Fail(L"Cannot set " + name);
  }
  for (std::int32_t id : scenario->GetStrings()->GetIds()) {
    if (scenario->GetStrings()->NameById(id) != name) continue;
    return model.SetString(id, value) == plx::STATUS_OK ? 0 : Fail(L"Cannot set " + name);
  }
  return Fail(L"No option, numeric or text parameter named " + name);
}

// Warns of each setting given with --set that a run of the model's analysis
// type does not read at all (a setting of another type, one no run reads):
// the value is stored in the model and changes nothing in this run.
void WarnOfSettingsNotRead(plx::IModel_CAT& model, const std::vector<std::pair<std::wstring, std::wstring>>& sets) {
  const std::int32_t type = model.GetAnalysisType();
  const plx::AnalysisTypeEntry* entry = plx::FindAnalysisType(type);
  if (!entry) return;  // the check refuses the type
  for (const auto& set : sets) {
    const plx::SettingDeclaration* setting = plx::FindSettingByName(set.first);
    if (!setting || plx::ReadByType(type, setting->id)) continue;
    plx::GetLog()->Add(plx::LOG_WARNING,
                       plx::FormatText(L"%s (--set) is not read by a run of analysis type %d (%s): the value is kept "
                                       L"in the model and changes nothing in this run.",
                                       plx::SettingTitle(*setting), type, std::wstring(entry->name)));
  }
}

// Logs each metric of `names` whose level the model's analysis type does not
// report; false when there is one.
bool MetricsOfReportedLevels(plx::IModel_CAT& model, const std::vector<std::wstring>& names) {
  static const wchar_t* const kLevels[] = {L"cell", L"patch", L"class", L"landscape"};
  const plx::AnalysisTypeEntry* entry = plx::FindAnalysisType(model.GetAnalysisType());
  auto metrics = model.GetCurrentScenario()->GetMetrics();
  bool ok = true;
  for (const std::wstring& name : names) {
    std::shared_ptr<plx::IParameter_Metric> metric = metrics->GetMetric(metrics->IdByName(name));
    if (!entry || !metric) continue;
    const std::int32_t level = metric->GetLevel();
    if (level < plx::LEVEL_CELL || level > plx::LEVEL_LANDSCAPE || plx::HasLevel(*entry, level)) continue;
    plx::LogError(plx::FormatText(L"The metric %s (--metrics) is a %s metric: analysis type %d (%s) reports no %s "
                                  L"metrics.",
                                  name, kLevels[level - plx::LEVEL_CELL], entry->type, std::wstring(entry->name),
                                  kLevels[level - plx::LEVEL_CELL]));
    ok = false;
  }
  return ok;
}

int Main(int argc, char** argv, StderrLog& log) {
  Options o;
  if (int status = ParseArguments(argc, argv, o)) return status < 0 ? 0 : status;
  log.PauseAt(o.pauseAtLine);
  if (!o.systemTemp.empty()) plx::SetSystemTempFolder(plx_io::FsPath(o.systemTemp));

  auto io = std::make_shared<StopAtSave>(plx::CreateIOServicesDISK());
  auto session = plx::CreateSession(std::make_shared<HeadlessUI>(), io, plx::EngineBuilders());
  plx::SetSession(session);
  session->SetRunCounter(0);

  std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
  session->SetModel(model);
  if (!o.model.empty()) {
    plx::CDB_SQLite3 store;
    if (store.Open(model, o.model) != plx::STATUS_OK) return Fail(L"Cannot open model file: " + o.model);
    plx::SetOutputModelFile(o.model);
  }
  if (!o.batch.empty() && model->GetBatch()->LoadFile(o.batch, false) != plx::STATUS_OK)
    return Fail(L"Cannot read batch file: " + o.batch);
  if (o.typeGiven && model->SetAnalysisType(o.type) != plx::STATUS_OK)
    return Fail(plx::FormatText(L"Bad analysis type: %d", o.type));
  auto metrics = model->GetCurrentScenario()->GetMetrics();
  for (const auto& name : o.metrics) {
    const std::int32_t id = metrics->IdByName(name);
    if (id < 0 || model->SetMetricSelected(id, true) != plx::STATUS_OK) return Fail(L"Unknown metric: " + name);
  }
  for (const auto& [name, value] : o.sets)
    if (int status = ApplySetting(*model, name, value)) return status;
  WarnOfSettingsNotRead(*model, o.sets);
  if (!o.out.empty()) {
    model->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
    std::error_code ec;
    const std::filesystem::path out = std::filesystem::absolute(plx_io::FsPath(o.out), ec);
    model->SetString(plx::text::OUTPUT_FOLDER_PATH, ec ? o.out : out.wstring());
  }

  std::shared_ptr<plx::IPLX_Engine> engine = session->GetEngineFactory().CreateEngine();
  auto* base = dynamic_cast<plx::CEngine_BASE*>(engine.get());
  if (!base) return Fail(plx::FormatText(L"No engine for analysis type %d.", model->GetAnalysisType()));
  if (auto* xmwa = dynamic_cast<plx::CEngine_XMWA*>(base); xmwa && o.windowByWindow)
    xmwa->SetSweep(plx::CEngine_XMWA::Sweep::kWindowByWindow);
  if (o.availableMemory >= 0) {
    // The figure stands in for the machine's memory as a whole: no control
    // group or address-space limit of the machine the tests run on holds it
    // down.
    const auto bytes = static_cast<std::uint64_t>(o.availableMemory);
    plx::SetMemoryStatusSource([bytes] { return plx::MemoryStatus{bytes, bytes}; });
    plx::SetCgroupFilesRoot(std::string());
    plx::SetAddressSpaceSource([] { return plx::AddressSpace{}; });
  }
  // The levels that have selected metrics are switched on. A metric named
  // for a level the type does not report would be written nowhere: it is
  // refused as a model the check refuses.
  if (!MetricsOfReportedLevels(*model, o.metrics)) {
    plx::GetLog()->Add(plx::LOG_ERROR,
                       L"Model cannot run in its current state, please review log messages for details.");
    return 2;
  }
  const std::int32_t levelOptions[4] = {base->GetCellOption(), base->GetPatchOption(), base->GetClassOption(),
                                        base->GetLandscapeOption()};
  for (int level = plx::LEVEL_CELL; level <= plx::LEVEL_LANDSCAPE; ++level)
    if (model->CountSelectedMetrics(level, true) > 0) model->SetOption(levelOptions[level - 1], true);

  if (!model->CheckConsistency()) {
    plx::GetLog()->Add(plx::LOG_ERROR,
                       L"Model cannot run in its current state, please review log messages for details.");
    return 2;
  }

  // The stops the command line asks for are requested by the run's own
  // reporter and I/O services, at the step they name.
  auto progress = std::make_shared<StoppingReporter>();
  if (o.stopInEntry > 0 && o.stopInEntry <= model->GetBatch()->Count())
    progress->entryPath = model->GetBatch()->At(o.stopInEntry - 1)->GetNameExternal();
  if (o.stopInPass > 0) progress->textPart = plx::FormatText(L"(pass %d of ", o.stopInPass);
  if (!o.stopAtText.empty()) progress->textPart = o.stopAtText;
  progress->position = o.stopAtPosition;
  base->SetProgressReporter(progress);
  io->Watch(progress, o.stopAtSave);
  if (o.stopAtSets > 0)
    plx::CEngine_SAMPLED::SetSetKeptHook([progress, sets = o.stopAtSets](std::int32_t kept) {
      if (kept == sets) progress->Request();
    });
  // A signal stops the run as the requests above do; one that came already
  // stops it at its first look.
  plx::StopSignals::WatchRun(progress);

  if (o.seedGiven) plx::SeedRandomInt(o.seed);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::shared_ptr<plx::IResultsetSTD>> results;
  auto runner = std::make_unique<plx::CEngineRunner>(engine, &results);
  if (!runner->Start()) return 1;
  runner->Join();
  runner.reset();
  plx::CEngine_SAMPLED::SetSetKeptHook({});
  // From here a signal stops nothing: the save below is finished whole.
  plx::StopSignals::WatchRun(nullptr);
  const bool stopRequested = progress->Requested();
  if (stopRequested) {
    // How long the run took to act on the stop, for the tests' output (never
    // judged by them: the time depends on the machine's load).
    const std::chrono::duration<double> delay = std::chrono::steady_clock::now() - progress->RequestedAt();
    std::printf("The run ended %.3f s after the stop was requested.\n", delay.count());
    std::fflush(stdout);
  }

  const int runId = base->GetRunId();
  const bool completed = log.Contains(plx::FormatText(plx::GetMessageText(30), runId));
  auto resultStore = plx::CreateResultStore();
  plx::RunOutcome outcome = engine->GetOutcome();
  if (outcome.stopped && plx::StopSignals::RunStoppedBy() != 0)
    outcome.stopSignal = plx::SignalName(plx::StopSignals::RunStoppedBy());
  outcome.linesNotRead = o.batch.empty() ? 0 : model->GetBatch()->LinesNotRead();
  // The patch-ID grids a save refused because another program replaced them
  // are outputs not written.
  std::int32_t& gridsRefused = outcome.gridsNotWritten[plx::RunOutcome::kSavedPatchIdGrid];
  try {
    resultStore->AddAll(results);
    outcome.resultsNotSaved =
        plx::SaveRunAutomatically(*model, *resultStore, results, &gridsRefused) == plx::AutoSave::kFailed;
    if (!o.saveAs.empty() && !SaveAsTheDialogDoes(*resultStore, results, o.saveAs, gridsRefused))
      outcome.resultsNotSaved = true;
  } catch (const std::bad_alloc&) {
    // The sets of the run stay as they are; the save that found no memory
    // for itself before it placed a file says so, and the run ends as any
    // failed save does. (Once its files are placed, a save reports them
    // saved whatever memory it finds afterwards.)
    plx::LogError(L"Patchlens cannot allocate memory to save the results.");
    outcome.resultsNotSaved = true;
  }
  // The sets go before the end line, which stays the last: what their going
  // says (a temporary grid left to the program that replaced it) comes first.
  results.clear();
  resultStore.reset();
  engine.reset();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  // The signal's own line comes before the end line, which stays the last.
  plx::StopSignals::Settle();
  if (const int late = plx::StopSignals::Received(); late != 0 && !outcome.stopped)
    plx::GetLog()->Add(plx::LOG_WARNING,
                       plx::FormatText(L"%s came after the run had ended: it stopped nothing, and the save of the "
                                       L"results was let finish.",
                                       plx::SignalName(late)));
  plx::GetLog()->Add(plx::RunEndLevel(outcome), plx::RunEndMessage(outcome, plx::FormatRunDuration(elapsed.count())));
  if (o.stopInPass > 0 && !stopRequested) {
    plx::GetLog()->Add(plx::LOG_ERROR,
                       plx::FormatText(L"No stop was requested: pass %d never began.", o.stopInPass));
    return 5;
  }
  if (o.stopInEntry > 0 && !stopRequested) {
    plx::GetLog()->Add(plx::LOG_ERROR,
                       plx::FormatText(L"No stop was requested: entry %d was never scanned.", o.stopInEntry));
    return 5;
  }
  if (!o.stopAtText.empty() && !stopRequested) {
    const std::wstring at = o.stopAtPosition < 0 ? L"" : plx::FormatText(L" up to position %d", o.stopAtPosition);
    plx::GetLog()->Add(plx::LOG_ERROR, L"No stop was requested: no step reported " + o.stopAtText + at + L".");
    return 5;
  }
  if (o.stopAtSets > 0 && !stopRequested) {
    plx::GetLog()->Add(plx::LOG_ERROR,
                       plx::FormatText(L"No stop was requested: no raster kept %d result sets.", o.stopAtSets));
    return 5;
  }
  if (o.stopAtSave > 0 && !stopRequested) {
    plx::GetLog()->Add(plx::LOG_ERROR,
                       plx::FormatText(L"No stop was requested: the run wrote fewer than %d grids.", o.stopAtSave));
    return 5;
  }
  return plx::RunEndStatus(outcome, completed);
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts: the worker threads and allocator arenas stay
  // within the room the memory plans set aside for them.
  const plx::WorkerThreadsBound bound;
  // Past a file-size limit (ulimit -f) a write then fails and the save says
  // so, instead of the signal ending the program mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  auto log = std::make_shared<StderrLog>();
  plx::SetLog(log);
  // SIGINT, SIGTERM and SIGHUP stop the run; the line says so at once.
  const plx::StopSignals signals;
  plx::StopSignals::SetNotice([](int signal) {
    plx::GetLog()->Add(plx::LOG_WARNING,
                       plx::FormatText(L"%s received: a run under way stops as at a requested stop; a save under "
                                       L"way is finished first. A second signal ends the program at once.",
                                       plx::SignalName(signal)));
  });
  wxInitializer init;
  if (!init.IsOk()) {
    log->Add(plx::LOG_ERROR, L"Cannot initialise the thread library.");
    return 1;
  }
  int status = 1;
  try {
    status = Main(argc, argv, *log);
  } catch (const std::exception& e) {
    log->Add(plx::LOG_ERROR, L"Unexpected error: " + WidenString(e.what()));
  }
  // The session's engines and model go before the libraries close.
  plx::SetSession(nullptr);
  plx::StopSignals::SetNotice({});
  return status;
}
