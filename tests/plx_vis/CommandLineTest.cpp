// The viewer's command line: every bad form gets its own message, checked
// in-process, and the start-up that shows it.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/icon.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include "VisTestSupport.h"
#include "plx_vis/GeotiffApp.h"
#include "plx_vis/GeotiffCanvas.h"
#include "plx_vis/GeotiffFrame.h"
#include "plx_vis/ViewerCommandLine.h"
#include "support/WindowManager.h"

using vistest::PumpUntil;
using vistest::Settle;
using vistest::ScratchDir;
using vistest::ScriptedDialogs;
using vistest::WriteRaster;

namespace {

const wxString kInvalid = wxT("Invalid command line options. Use -h for help.");
const wxString kBadCustom = wxT("Invalid -c parameter. Expected format: ddddd-ddddd (digits 1-9).");

wxArrayString Args(std::initializer_list<wxString> words) {
  wxArrayString a;
  a.Add(wxT("plx_vis"));
  for (const wxString& w : words) a.Add(w);
  return a;
}

}  // namespace

TEST(CommandLine, NoArgumentsOpensTheEmptyViewer) {
  const CommandLineCheck r = CheckCommandLine(Args({}));
  EXPECT_TRUE(r.start);
  EXPECT_TRUE(r.file.empty());
  EXPECT_TRUE(r.custom.empty());
}

// Arguments arrive as bytes. UTF-8 is read as UTF-8 whatever the locale;
// anything else keeps every byte as a character.
TEST(CommandLine, ArgumentsAreReadAsUtf8AndNoByteIsLost) {
  const struct Case {
    const char* bytes;
    const wchar_t* text;
  } cases[] = {
      {"-f", L"-f"},
      {"", L""},
      {"/data/d\xc3\xa9j\xc3\xa0 vu/map.tif", L"/data/d\u00e9j\u00e0 vu/map.tif"},
      {"/data/\xe2\x88\x86h.tif", L"/data/\u2206h.tif"},
  };
  for (const Case& c : cases) EXPECT_EQ(wxString(c.text), ArgumentText(c.bytes)) << c.bytes;
  EXPECT_EQ(wxString(), ArgumentText(nullptr));
  // Latin-1 bytes are no UTF-8: three bytes stay three characters.
  const wxString latin = ArgumentText("\xe9t\xe9");
  EXPECT_EQ(3u, latin.length());
  EXPECT_EQ(wxUniChar('t'), latin[1]);
}

TEST(CommandLine, HelpShowsTheUsageInAnInformationBox) {
  for (const wxString& word : {wxString("-h"), wxString("--help")}) {
    SCOPED_TRACE(word.utf8_string());
    const CommandLineCheck r = CheckCommandLine(Args({word}));
    EXPECT_FALSE(r.start);
    EXPECT_EQ(r.caption, "Usage");
    EXPECT_EQ(r.style, wxOK | wxICON_INFORMATION);
    EXPECT_NE(r.message.Find("Show help message"), wxNOT_FOUND);
    EXPECT_NE(r.message.Find("Path to GeoTIFF file to open"), wxNOT_FOUND);
    EXPECT_NE(r.message.Find("Custom parameter"), wxNOT_FOUND);
    EXPECT_NE(r.message.Find("--cparam"), wxNOT_FOUND);
  }
}

TEST(CommandLine, MalformedLinesAreRefused) {
  ScratchDir dir;
  const wxString file = dir.File("a.tif");
  WriteRaster(file, 1, 1, {1});
  const std::vector<wxArrayString> lines = {
      Args({"-x"}),                        // unknown option
      Args({"--unknown"}),                 // unknown long option
      Args({"-f"}),                        // -f without its value
      Args({"stray"}),                     // a positional word
      Args({"-f", file, "second-half"}),   // an unquoted path with a blank
      Args({"-c"}),                        // -c without its value
      Args({"/-f", file}),                 // "/" is no switch character
  };
  for (const wxArrayString& line : lines) {
    SCOPED_TRACE(wxJoin(line, ' ').utf8_string());
    const CommandLineCheck r = CheckCommandLine(line);
    EXPECT_FALSE(r.start);
    EXPECT_EQ(r.message, kInvalid);
    EXPECT_EQ(r.caption, "Error");
    EXPECT_EQ(r.style, wxOK | wxICON_ERROR);
  }
}

TEST(CommandLine, FileMustBeAnExistingRegularFile) {
  ScratchDir dir;
  const wxString folder = wxString::FromUTF8(dir.Path().string());
  const wxString missing = dir.File("missing.tif");
  for (const wxString& value : {folder, missing}) {
    SCOPED_TRACE(value.utf8_string());
    const CommandLineCheck r = CheckCommandLine(Args({"-f", value}));
    EXPECT_FALSE(r.start);
    EXPECT_EQ(r.message, "File not found: " + value);
    EXPECT_EQ(r.caption, "Error");
    EXPECT_EQ(r.style, wxOK | wxICON_ERROR);
  }
}

TEST(CommandLine, FileWithBlanksArrivesAsOneArgumentInEitherForm) {
  ScratchDir dir;
  const wxString file = dir.File("my surface.tif");
  WriteRaster(file, 1, 1, {1});
  for (const wxArrayString& line :
       {Args({"-f", file}), Args({"--file", file}), Args({"--file=" + file})}) {
    const CommandLineCheck r = CheckCommandLine(line);
    EXPECT_TRUE(r.start);
    EXPECT_EQ(r.file, file);
  }
}

TEST(CommandLine, CustomParameterIsCheckedThenKept) {
  struct Case {
    const char* value;
    bool valid;
  };
  const Case cases[] = {
      {"12345-67891", true},  {"99999-11111", true},   {"12305-67891", false},
      {"12345-67890", false}, {"1234-567891", false},  {"123456-7891", false},
      {"12345_67891", false}, {"12345-6789", false},   {"12345-678912", false},
      {"", false},            {"a2345-67891", false},  {"12345--7891", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const CommandLineCheck r = CheckCommandLine(Args({"-c", wxString(c.value)}));
    EXPECT_EQ(r.start, c.valid);
    if (c.valid) {
      EXPECT_EQ(r.custom, c.value);
    } else {
      EXPECT_EQ(r.message, kBadCustom);
      EXPECT_EQ(r.caption, "Error");
      EXPECT_EQ(r.style, wxOK | wxICON_ERROR);
    }
  }
  EXPECT_TRUE(CheckCommandLine(Args({"--cparam", "11111-22222"})).start);
}

TEST(CommandLine, BadFileIsReportedBeforeBadCustomParameter) {
  ScratchDir dir;
  const wxString missing = dir.File("gone.tif");
  const CommandLineCheck r = CheckCommandLine(Args({"-c", "0", "-f", missing}));
  EXPECT_EQ(r.message, "File not found: " + missing);
}

// The real start-up: a refusal is a message box without parent and no window.
TEST(ViewerStartUp, RefusalsShowTheirBoxAndOpenNoWindow) {
  struct Case {
    wxArrayString args;
    wxString caption;
    long icon;
  };
  const Case cases[] = {
      {Args({"-h"}), "Usage", wxICON_INFORMATION},
      {Args({"-q"}), "Error", wxICON_ERROR},
      {Args({"-c", "12345-00000"}), "Error", wxICON_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(wxJoin(c.args, ' ').utf8_string());
    ScriptedDialogs dialogs;
    wxString custom = "untouched";
    EXPECT_EQ(StartViewer(c.args, &custom), nullptr);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].title, c.caption);
    EXPECT_TRUE(dialogs.Shown()[0].style & c.icon);
    EXPECT_EQ(custom, "untouched");
    EXPECT_TRUE(wxTopLevelWindows.empty());
  }
}

TEST(ViewerStartUp, OpensTheFrameWithTheFileAndKeepsTheCustomParameter) {
  ScratchDir dir;
  const wxString file = dir.File("map.tif");
  // 300 x 2 cells, value = column; -999 in the last cell.
  std::vector<double> values(600);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 300);
  values.back() = -999;
  WriteRaster(file, 300, 2, values);
  ScriptedDialogs dialogs;
  wxString custom;
  GeotiffFrame* frame = StartViewer(Args({"-f", file, "-c", "12345-67891"}), &custom);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_EQ(custom, "12345-67891");
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->GetTitle(), "Patchlens metric surface viewer - map.tif");
  EXPECT_EQ(frame->GetSurface().width, 300u);
  // Once on screen the surface fills the canvas's width.
  GeotiffCanvas* canvas = frame->GetCanvas();
  PumpUntil([&] { return !canvas->IsFitPending(); }, 10000);
  Settle();
  EXPECT_FALSE(canvas->IsFitPending());
  EXPECT_EQ(canvas->GetZoom(), canvas->GetClientSize().x / 300.0);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Size: 300x2");
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "Size: 300x2  Range: [0.0000 - 299.0000]");
  frame->Destroy();
  Settle();
}

TEST(ViewerStartUp, UnreadableFileIsReportedThenTheEmptyFrameOpens) {
  ScratchDir dir;
  const wxString file = dir.File("notes.tif");
  {
    FILE* f = std::fopen(file.utf8_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("hello\n", f);
    std::fclose(f);
  }
  ScriptedDialogs dialogs;
  GeotiffFrame* frame = StartViewer(Args({"-f", file}), nullptr);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].message, "Failed to load metric surface: " + file);
  EXPECT_EQ(dialogs.Shown()[0].title, "Error");
  EXPECT_EQ(frame->GetTitle(), "Patchlens metric surface viewer (GeoTiff only)");
  EXPECT_EQ(frame->GetCanvas()->GetSurface(), nullptr);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "");
  frame->Destroy();
  Settle();
}

// Whether the canvas shows its whole surface of width x height cells at its
// fit: the picture lies inside the client area, at the top left, and fills
// it along one side, up to the width of a scroll bar that the fit takes away.
static ::testing::AssertionResult ShowsWhole(GeotiffCanvas* canvas, int width, int height) {
  if (canvas->IsFitPending()) return ::testing::AssertionFailure() << "the fit still waits";
  const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, canvas);
  const wxSize client = canvas->GetClientSize();
  const wxSize picture = canvas->GetZoomedSize();
  const wxPoint view = canvas->GetViewStart();
  auto failure = [&] {
    return ::testing::AssertionFailure() << "zoom " << canvas->GetZoom() << ", picture " << picture.x << " x "
                                         << picture.y << " at " << view.x << "," << view.y << ", client "
                                         << client.x << " x " << client.y;
  };
  if (client.x <= 0 || client.y <= 0) return failure();
  if (picture.x > client.x || picture.y > client.y || view != wxPoint(0, 0)) return failure();
  // The scale is the smaller of the two that fit a side.
  if (canvas->GetZoom() * width > client.x + 0.001 || canvas->GetZoom() * height > client.y + 0.001)
    return failure();
  if (client.x - canvas->GetZoom() * width > bar + 0.001 && client.y - canvas->GetZoom() * height > bar + 0.001)
    return failure();
  return ::testing::AssertionSuccess();
}

// Under a window manager the frame is shown at a provisional size and given
// its real one afterwards: the surface is fitted whole to the canvas's real
// size (a fit at the provisional width left a speck of a 1000-cell map),
// fitted again when the window is resized, and kept at the user's zoom once
// the user has zoomed.
TEST(ViewerOnScreen, ALargeSurfaceIsFittedToTheWindowItGetsAndFollowsItsResizes) {
  plxtest::WindowManager manager;
  if (!manager.IsRunning()) std::printf("no window manager: the frame is sized by the bare X server\n");
  ScratchDir dir;
  const wxString file = dir.File("large.tif");
  std::vector<double> values(1000 * 1000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 1000);
  WriteRaster(file, 1000, 1000, values);
  ScriptedDialogs dialogs;
  GeotiffFrame* frame = StartViewer(Args({"-f", file}), nullptr);
  ASSERT_NE(frame, nullptr);
  GeotiffCanvas* canvas = frame->GetCanvas();
  auto fitted = [canvas] { return static_cast<bool>(ShowsWhole(canvas, 1000, 1000)); };
  PumpUntil([&] { return fitted() && canvas->GetClientSize().x > 400; }, 10000);
  // Whatever the window manager still does to the window: it gives the
  // focus last, once it has placed the window.
  if (plxtest::WindowManager::Managed()) PumpUntil([&] { return frame->IsActive(); }, 5000);
  Settle();
  const int cw = canvas->GetClientSize().x;
  EXPECT_GT(cw, 400);
  EXPECT_TRUE(ShowsWhole(canvas, 1000, 1000));
  EXPECT_TRUE(canvas->IsFollowingWhole());

  // A smaller window: fitted again.
  frame->SetSize(wxSize(640, 520));
  PumpUntil([&] { return fitted() && canvas->GetClientSize().x < cw; }, 10000);
  EXPECT_LT(canvas->GetClientSize().x, cw);
  EXPECT_TRUE(ShowsWhole(canvas, 1000, 1000));

  // Once the user zooms, a resize keeps the user's zoom.
  canvas->SetZoom(0.25);
  const int smaller = canvas->GetClientSize().x;
  frame->SetSize(wxSize(800, 600));
  PumpUntil([&] { return canvas->GetClientSize().x != smaller; }, 10000);
  Settle();
  EXPECT_EQ(canvas->GetZoom(), 0.25);
  EXPECT_FALSE(canvas->IsFollowingWhole());
  EXPECT_FALSE(canvas->IsFollowingWidth());
  frame->Destroy();
  Settle();
}

// The first view of a grid shows all of it, however its sides compare with
// the window's: a tall grid (200 columns, 430 rows) is not cut at the bottom
// as a fit of the width alone cut it, and the wide one (430 x 200) not at
// the right. The last row is drawn on screen: a picture of the whole screen
// is written beside the test program for a person to look at.
TEST(ViewerOnScreen, TheFirstViewShowsTheWholeGrid) {
  plxtest::WindowManager manager;
  ScratchDir dir;
  for (const auto& [columns, rows] : {std::pair{200, 430}, std::pair{430, 200}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    const wxString file = dir.File("grid" + std::to_string(columns) + "x" + std::to_string(rows) + ".tif");
    // value = row: the last row holds the ramp's high end.
    std::vector<double> values(static_cast<size_t>(columns) * rows);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i / columns);
    WriteRaster(file, columns, rows, values);
    ScriptedDialogs dialogs;
    GeotiffFrame* frame = StartViewer(Args({"-f", file}), nullptr);
    ASSERT_NE(frame, nullptr);
    GeotiffCanvas* canvas = frame->GetCanvas();
    PumpUntil([&] { return static_cast<bool>(ShowsWhole(canvas, columns, rows)); }, 10000);
    if (plxtest::WindowManager::Managed()) PumpUntil([&] { return frame->IsActive(); }, 5000);
    Settle();
    EXPECT_TRUE(ShowsWhole(canvas, columns, rows));
    EXPECT_TRUE(canvas->IsFollowingWhole());
    // The picture's last row and column lie inside the canvas on screen.
    const wxRect shown = canvas->GetScreenRect();
    const wxSize picture = canvas->GetZoomedSize();
    EXPECT_TRUE(shown.Contains(canvas->ClientToScreen(wxPoint(picture.x - 1, picture.y - 1))));
    const std::string shot = std::string(PLX_VIS_SHOT_DIR) + "/plx_vis_first_view_" + std::to_string(columns) +
                             "x" + std::to_string(rows) + ".png";
    if (std::system("command -v import >/dev/null 2>&1") == 0) {
      EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
    }
    frame->Destroy();
    Settle();
  }
}
