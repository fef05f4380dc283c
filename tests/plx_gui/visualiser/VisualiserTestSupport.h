#pragma once
// Helpers of the grid visualiser's tests: result sets from real
// whole-landscape runs of small maps written for the test (GeoTIFF or text
// grid), the map the tests draw, pictures of the screen, and a stand-in
// viewer program that records the arguments it is started with.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/image.h>

#include "GuiTestSupport.h"

namespace plx {
class IModel_CAT;
class IResultsetSTD;
}  // namespace plx

class CPLX_VisualizerFrame;
class GridVis_ImagePanel;
class wxDialog;
class wxListCtrl;

namespace vistest {

// The map the tests draw: 60 rows of 40 cells of 10 m. Classes 10 (rows
// 0-29, columns 0-19), 20 (rows 0-29, columns 20-39), 30 (rows 30-59,
// columns 0-19) and 40 (rows 30-59, columns 20-39), an island of class 50
// (rows 40-44, columns 25-29) and a second patch of class 10 (rows 50-52,
// columns 30-32) inside class 40, and a block of background (999, rows
// 55-59, columns 0-4) inside class 30. Met row by row, the classes get the
// codes 3 to 7 and the patches the ids 1 to 6 in that order.
constexpr int kRows = 60;
constexpr int kCols = 40;
std::vector<int> MapValues();
// The patch id of each cell of the map (0 for the background).
std::vector<int> MapPatchIds();

// The cell size of the test map in hectares (10 m x 10 m), and the AREA of
// each of its patches: 30 x 20 blocks less what lies inside them (patch 3:
// 25 background cells; patch 4: the island's 25 and class 10's 9).
constexpr double kCellHa = 0.01;
extern const std::map<int, double> kPatchArea;
// The test map's surface of per-patch values (patch id -> value), -999 for
// the background and patches without a value.
std::vector<float> Spread(const std::map<int, double>& byPatch);
// Reads the surface back with GDAL: one Float32 band of the test map's size
// and georeferencing, no nodata value, the expected cells.
void ExpectTestMapSurface(const std::filesystem::path& path, const std::vector<float>& expected);

// Writes a one-band 16-bit GeoTIFF (origin 500000, 4000000; 10 m cells).
void WriteGeoTiff(const std::filesystem::path& path, int rows, int cols, const std::vector<int>& values);
// Writes a text grid of the values, one row a line.
void WriteTextGrid(const std::filesystem::path& path, int cols, const std::vector<int>& values);

// A fixture with a model of its own as the session's active model (the
// export refuses the inputs of its batch list), temporary grids in a folder
// of the test, and no visualiser window left behind.
class VisualiserTest : public guitest::ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the whole-landscape engine over the batch line's raster, with the
  // patch metrics AREA and PERIM (unless the patch level is left out), the
  // class metric CA and the landscape metric TA; the run's set (null when
  // the run made none).
  std::shared_ptr<plx::IResultsetSTD> Run(const std::wstring& batchLine, bool patchLevel = true);
  // The test map as a GeoTIFF in the work folder, and its set.
  std::shared_ptr<plx::IResultsetSTD> RunTestMap(bool patchLevel = true);
  std::wstring GeoTiffLine(const std::filesystem::path& path, int rows, int cols) const;

  // Opens the visualiser of the set as "Visualize ..." does and waits until
  // its map is drawn.
  CPLX_VisualizerFrame* OpenFrame(std::shared_ptr<plx::IResultsetSTD> set);

  std::filesystem::path work_;
  std::shared_ptr<plx::IModel_CAT> model_;

 private:
  std::shared_ptr<plx::IModel_CAT> previous_model_;
  std::string previous_tmp_;
  bool had_tmp_ = false;
};

// The centre of a cell of the map in the panel's window, at the panel's zoom
// and scroll position.
wxPoint CellCentre(GridVis_ImagePanel* panel, double row, double col);
// A left click on the centre of a cell, sent as the panel's own events.
void ClickCell(GridVis_ImagePanel* panel, double row, double col);
// The index of the list's row whose first column reads name; -1 when none.
long RowNamed(wxListCtrl* list, const wxString& name);

// The whole screen as the X server shows it (a picture taken with import).
wxImage ScreenImage();
wxColour PixelAt(const wxImage& image, const wxPoint& screen);

// The rows of a report list: the text of every column, row by row.
std::vector<std::vector<wxString>> Rows(wxListCtrl* list);

// Right-clicks the row of the list with the real mouse; when a menu opens,
// chooses its first entry with the keys. False when no menu opened within
// `waitMs` of each of `clicks` clicks (a test of a row without a menu clicks
// once: each click of such a row may bring a box of its own).
bool RightClickRowAndChooseFirst(wxListCtrl* list, long row, int waitMs = 5000, int clicks = 3);

// A stand-in "plx_vis" in a fresh folder, made the viewer the program
// starts: it writes each argument it gets on a line of args.txt beside it.
std::filesystem::path InstallStandInViewer();
// The stand-in's recorded arguments; empty until it has run.
std::vector<std::string> StandInArguments(const std::filesystem::path& folder, int waitMs = 3000);

// Answers a colour dialog as if the user had chosen the colour: the dialog
// reads its choice from the toolkit's chooser when it closes. False when the
// toolkit's call cannot be found.
bool ChooseColour(wxDialog* colourDialog, const wxColour& colour);

// The titles of the modal dialogs the hook has seen, in order.
std::vector<wxString> SeenTitles();

}  // namespace vistest
