// The real plx_vis program, started the way plx_gui starts it: "-f" and the
// surface's path as one argument of an argument vector (no shell), here a
// path with a blank in it. A picture of its window, taken on the same X
// display, must show the surface fitted to the window's width, with the cells
// that carry the exported "no value" marker in the canvas background.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "VisTestSupport.h"
#include "support/ChildProgram.h"
#include "support/Patience.h"

using vistest::ScratchDir;
using vistest::WriteRaster;
using plxtest::ChildProgram;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb At(const wxImage& img, int x, int y) {
  return {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)};
}

bool Near(const Rgb& p, const Rgb& q, int tolerance) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
         std::abs(p.b - q.b) <= tolerance;
}

const Rgb kHighColour{139, 0, 0};
const Rgb kCanvasBackground{180, 180, 180};

// The rows of column x that show the high end of the ramp: first and last.
std::pair<int, int> HighColourRun(const wxImage& img, int x) {
  int first = -1, last = -1;
  for (int y = 0; y < img.GetHeight(); ++y) {
    if (!Near(At(img, x, y), kHighColour, 16)) continue;
    if (first < 0) first = y;
    last = y;
  }
  return {first, last};
}

}  // namespace

// plx_gui may run, and start the viewer, in the C locale. A surface in a
// folder whose name is not ASCII is still found and shown; read through the
// locale its path would have lost its letters and "File not found: " would
// come up instead.
TEST(ViewerProgram, PathBeyondAsciiOpensInTheCLocale) {
  const std::filesystem::path program(PLX_VIS_PROGRAM);
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  if (std::system("command -v xwininfo >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xwininfo is needed to find the window";

  ScratchDir dir;
  const std::filesystem::path folder = dir.Path() / "d\xc3\xa9j\xc3\xa0";
  std::filesystem::create_directories(folder);
  const std::string surface = (folder / "map.tif").string();
  WriteRaster(wxString::FromUTF8(surface), 2, 1, {1, 2});

  ChildProgram viewer({program.string(), "-f", surface}, {},
                      plxtest::EnvironmentWith(plxtest::NoLanguageSettings(), {"LC_ALL=C"}));
  ASSERT_TRUE(viewer.Started());
  EXPECT_FALSE(plxtest::WaitForWindow(viewer, "Patchlens metric surface viewer - map.tif").empty());
  EXPECT_TRUE(viewer.Running());
}

TEST(ViewerProgram, StartedWithAFileShowsItFittedToTheWindowWidth) {
  const std::filesystem::path program(PLX_VIS_PROGRAM);
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  if (std::system("command -v xwininfo >/dev/null 2>&1 && command -v import >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xwininfo and ImageMagick's import are needed to see the window";

  ScratchDir dir;
  const wxString surface = dir.File("map surface.tif");
  // 60 x 20 cells, value = column (0 .. 59); row 10 holds the exported
  // "no value" marker -999 all along.
  constexpr int kWidth = 60, kHeight = 20, kMarkerRow = 10;
  std::vector<double> values(kWidth * kHeight);
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c) values[r * kWidth + c] = r == kMarkerRow ? -999.0 : c;
  WriteRaster(surface, kWidth, kHeight, values);

  ChildProgram viewer({program.string(), "-f", std::string(surface.utf8_str())});
  ASSERT_TRUE(viewer.Started());
  const std::string title = "Patchlens metric surface viewer - map surface.tif";
  const std::string window = plxtest::WaitForWindow(viewer, title);
  ASSERT_FALSE(window.empty()) << "no window titled \"" << title << "\"";

  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  // The picture beside the test program, for a person to look at.
  const std::string shot = std::string(PLX_VIS_SHOT_DIR) + "/plx_vis_started_with_file.png";
  wxImage img;
  std::pair<int, int> run{-1, -1};
  // The fit follows the window's first paint: look until the picture has
  // its fitted height or the time is up.
  const auto wait_fit = std::chrono::steady_clock::now() + plxtest::kPatience;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::remove(shot.c_str());
    if (std::system(("import -window " + window + " '" + shot + "' 2>/dev/null").c_str()) != 0) continue;
    if (!img.LoadFile(shot, wxBITMAP_TYPE_PNG)) continue;
    run = HighColourRun(img, img.GetWidth() - 12);
  } while ((run.first < 0 || run.second - run.first < img.GetWidth() / 6) &&
           std::chrono::steady_clock::now() < wait_fit);
  ASSERT_TRUE(img.IsOk());

  // The window's width is the canvas's: the 60 columns fill it, so the
  // 20 rows stand width / 3 pixels high (give or take the blur of the
  // resampling at the picture's edges). Unfitted, they would be 20.
  const int width = img.GetWidth();
  const double zoom = width / static_cast<double>(kWidth);
  ASSERT_GE(run.first, 0) << "the high end of the ramp is nowhere in the right-hand column";
  EXPECT_NEAR(run.second - run.first + 1, kHeight * zoom, 6.0);
  EXPECT_LT(run.first, 80) << "the picture starts right below the menu bar";

  const int top = run.first;
  const auto row_y = [&](double row) { return top + static_cast<int>(row * zoom); };
  // Column 0 is the low end of the ramp: white.
  EXPECT_TRUE(Near(At(img, 4, row_y(5.5)), Rgb{255, 255, 255}, 12));
  // Half way along a row the ramp is half way between white and dark red.
  const Rgb middle = At(img, width / 2, row_y(5.5));
  EXPECT_GT(middle.r, middle.g + 40);
  EXPECT_GT(middle.g, 60);
  EXPECT_LT(middle.g, 200);
  // The row of -999 markers and the area below the picture show the canvas
  // background, never a ramp colour.
  EXPECT_TRUE(Near(At(img, width / 2, row_y(kMarkerRow + 0.5)), kCanvasBackground, 4));
  EXPECT_TRUE(Near(At(img, width - 12, row_y(kMarkerRow + 0.5)), kCanvasBackground, 4));
  EXPECT_TRUE(Near(At(img, width / 2, row_y(kHeight) + 20), kCanvasBackground, 4));
  EXPECT_TRUE(viewer.Running());
}

// Started under a file-size limit (a shell's ulimit -f), the viewer ignores
// SIGXFSZ: a write of its libraries past the limit fails instead of the
// signal ending the viewer.
TEST(ViewerProgram, StartedUnderAFileSizeLimitItIgnoresTheSignalOfAWritePastIt) {
  const std::filesystem::path program(PLX_VIS_PROGRAM);
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  if (std::system("command -v xwininfo >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xwininfo is needed to find the window";
  ScratchDir dir;
  const std::string surface = (dir.Path() / "limited.tif").string();
  WriteRaster(wxString::FromUTF8(surface), 2, 1, {1, 2});

  ChildProgram viewer({"/usr/bin/prlimit", "--fsize=4096", "--", program.string(), "-f", surface});
  ASSERT_TRUE(viewer.Started());
  ASSERT_FALSE(plxtest::WaitForWindow(viewer, "Patchlens metric surface viewer - limited.tif").empty());
  EXPECT_NE(viewer.Limit("Max file size").find(" 4096 "), std::string::npos) << viewer.Limit("Max file size");
  EXPECT_TRUE(viewer.Ignores(SIGXFSZ));
  EXPECT_TRUE(viewer.Running());
}
