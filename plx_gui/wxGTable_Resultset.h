#pragma once
// Read-only grid tables over one stored result set: a row for every patch
// (wxGTable_ResultsetPATCH), for every class (wxGTable_ResultsetCLASS) or the
// one landscape row (wxGTable_ResultsetLANDS); a column for every metric id
// of the first row, headed by its acronym. The row keys and metric ids are
// copied once; each cell's text is read from the set whenever the grid draws
// it, so a table of many patches costs time only for the cells on screen.
//
// A table shares ownership of its set: the set stays valid for as long as a
// grid shows it, even when its run is removed from the store meanwhile.
// Reading a cell never changes the set (a missing value reads "R_ERR" and
// leaves nothing behind that a later save would write).

#include <memory>
#include <utility>
#include <vector>

#include <wx/grid.h>

namespace plx {

class IResultsetSTD;

// What the three tables share: the set, the columns and the refusal of every
// edit. GetValue of a subclass reads the cell's key from its rows.
class wxGTable_ResultsetBASE : public wxGridTableBase {
 public:
  int GetNumberCols() override { return static_cast<int>(metric_ids_.size()); }
  bool IsEmptyCell(int, int) override { return false; }
  void SetValue(int, int, const wxString&) override {}
  bool CanSetValueAs(int, int, const wxString&) override { return false; }
  long GetValueAsLong(int, int) override { return -1; }
  double GetValueAsDouble(int, int) override { return -1.0; }
  wxString GetColLabelValue(int col) override;
  // The cell's text. A layer id column (LID) holds the analysed file's whole
  // path, too long for a column: the cell shows its file name only.
  wxString GetValue(int row, int col) override;
  // The set's text of a cell as stored: the whole path in a LID column (the
  // grid's tooltip shows it); empty outside the table.
  wxString GetFullValue(int row, int col) const;
  bool IsLayerIdColumn(int col) const;

 protected:
  explicit wxGTable_ResultsetBASE(std::shared_ptr<const IResultsetSTD> set) : set_(std::move(set)) {}
  // The scope and record of a row; false outside the rows.
  virtual bool KeyOf(int row, int& scope, int& record) const = 0;

  std::shared_ptr<const IResultsetSTD> set_;
  std::vector<int> metric_ids_;
};

// One row per patch, ordered by class code and then patch id.
class wxGTable_ResultsetPATCH : public wxGTable_ResultsetBASE {
 public:
  // set is not null.
  explicit wxGTable_ResultsetPATCH(std::shared_ptr<const IResultsetSTD> set);
  int GetNumberRows() override { return static_cast<int>(rows_.size()); }

 private:
  bool KeyOf(int row, int& scope, int& record) const override;
  std::vector<std::pair<int, int>> rows_;  // class code, patch id
};

// One row per class, ordered by class code.
class wxGTable_ResultsetCLASS : public wxGTable_ResultsetBASE {
 public:
  explicit wxGTable_ResultsetCLASS(std::shared_ptr<const IResultsetSTD> set);
  int GetNumberRows() override { return static_cast<int>(class_codes_.size()); }

 private:
  bool KeyOf(int row, int& scope, int& record) const override;
  std::vector<int> class_codes_;
};

// The one landscape row.
class wxGTable_ResultsetLANDS : public wxGTable_ResultsetBASE {
 public:
  explicit wxGTable_ResultsetLANDS(std::shared_ptr<const IResultsetSTD> set);
  int GetNumberRows() override { return 1; }

 private:
  // The landscape's key, whatever the row.
  bool KeyOf(int row, int& scope, int& record) const override;
};

}  // namespace plx
