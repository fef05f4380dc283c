/*
 * Stores a class map as signed census codes in one block with a border, next to the census that
 * translates between class values and codes. Rows enter through SetRow, which encodes them, and
 * leave through GetRow, which decodes them unless raw mode is on. CopyWindowFrom and ApplyMask
 * reset the census counts and rebuild them from cells between the borders, so counts and cells
 * belong together. SwapOut, SwapIn and RemoveSwapFile share one file path, which is empty while no
 * swap file is known.
 */
#include "core/CLayer_INT32MEM.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "core/CCheckMap.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CReclassBackground.h"
#include "core/CStencil.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/ParallelFill.h"
#include "core/TextUtil.h"
#include "core/plx_exception.h"

namespace fs = std::filesystem;

namespace plx {

namespace {

// The first "~plx_tmp%dB" from 1 on under which nothing exists, in the folder
// of `dataset` (the path itself when it is a folder or names nothing). The
// session's I/O services name it; without a session (tools, tests) the disk
// services' own rule names it. Errors of the file system other than "not
// found" throw.
fs::path FreeSwapFileName(const std::wstring& dataset) {
  const std::wstring pattern = L"~plx_tmp%dB";
  if (auto session = GetSession()) {
    return plx_io::FsPath(session->GetIOServices().MakeUniqueFileName(dataset, pattern, nullptr));
  }
  return plx_io::FsPath(io_detail::MakeUniqueFileName(nullptr, dataset, pattern, nullptr));
}

}  // namespace

CLayer_INT32MEM::CLayer_INT32MEM(std::shared_ptr<ILayer_INFO<int>> info, int border, std::int32_t maxClasses)
    : info_(std::move(info)) {
  if (!info_) throw plx_exception(L"Data error encountered: ", L"no layer description");
  // A negative limit is passed as 0, meaning no class limit, instead of wrapping to a huge
  // unsigned number.
  census_ = std::make_shared<CCensus>(maxClasses > 0 ? static_cast<std::uint64_t>(maxClasses) : 0u,
                                      info_->GetNoDataValue(), info_->GetBackgroundValue());
  MakeCells(border);
}

// The census is cloned, so counting in this layer leaves the caller's census as it was.
CLayer_INT32MEM::CLayer_INT32MEM(std::shared_ptr<ILayer_INFO<int>> info, int border, const CCensus& census)
    : census_(census.CloneCensus()), info_(std::move(info)) {
  if (!info_) throw plx_exception(L"Data error encountered: ", L"no layer description");
  MakeCells(border);
}

void CLayer_INT32MEM::MakeCells(int border) {
  cellSize_ = info_->GetCellSize();
  geo_ = MakeLayerGeometry(info_->GetRowCount(), info_->GetColCount(), border, sizeof(std::int32_t));
  cells_.reset(new std::int32_t[static_cast<std::size_t>(geo_.cellCount)]);
  // new leaves the integers uninitialised, and SetRow never writes the border, so every cell needs
  // its start value here.
  ParallelFill(cells_.get(), geo_.cellCount, std::int32_t{-2});
  rowTable_.resize(static_cast<std::size_t>(geo_.totalRows));
  for (std::int32_t r = 0; r < geo_.totalRows; ++r) {
    rowTable_[r] = cells_.get() + static_cast<std::int64_t>(r) * geo_.totalCols;
  }
}

CLayer_INT32MEM::~CLayer_INT32MEM() {
  // An exception that left the destructor would end the program.
  try {
    RemoveSwapFile();
  } catch (...) {
  }
}

bool CLayer_INT32MEM::SetRow(int row, const std::int32_t* values) {
  return census_->EncodeRow(values, geo_.cols, info_->GetNoDataValue(), rowTable_[row] + geo_.border);
}

void CLayer_INT32MEM::GetRow(int row, std::int32_t* out) {
  const std::int32_t* src = rowTable_[row] + geo_.border;
  // Raw mode hands out the signed codes as stored, which keeps the inside or outside sign.
  if (rawMode_) {
    std::memcpy(out, src, static_cast<std::size_t>(geo_.cols) * sizeof(std::int32_t));
  } else {
    census_->DecodeRow(src, geo_.cols, out);
  }
}

// Both bounds are inclusive and count in the total grid. Cells are written decoded, whatever the
// raw mode.
std::shared_ptr<std::wofstream> CLayer_INT32MEM::DumpText(const std::wstring& path, int firstRow, int lastRow,
                                                          int firstCol, int lastCol) {
  auto out = std::make_shared<std::wofstream>(plx_io::FsPath(path), std::ios::out | std::ios::trunc);
  if (!out->is_open()) {
    LogError(L"Cannot create file: " + path);
    return out;
  }
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstCol; c <= lastCol; ++c) {
      if (c != firstCol) *out << L", ";
      *out << census_->Decode(rowTable_[r][c]);
    }
    *out << L"\n";
  }
  *out << L"\n";
  return out;
}

std::shared_ptr<CCheckMap> CLayer_INT32MEM::CreateCheckMap() const {
  return std::make_shared<CCheckMap>(geo_.totalCols, geo_.totalRows, 0, 0);
}

// Cuts the stencil's window out of the source and returns the share of mask-0 cells that have a
// negative code: 5 of 100 give 0.05. With tolerateOutside false, the first such cell ends the copy
// with 1.0. The census has been replaced and part of the cells written by then, so the layer holds
// no usable sample after that.
double CLayer_INT32MEM::CopyWindowFrom(ILayer_INT32& source, const CStencil& stencil, bool tolerateOutside) {
  auto sourceCensus = std::dynamic_pointer_cast<CCensus>(source.GetCensus());
  if (!sourceCensus) {
    LogError(L"Cannot copy a sample from a layer without a class census.");
    return 1.0;
  }
  // Codes are indexes into the source's census, so they keep their meaning here only with a copy
  // of that census. Its counts describe the whole source and are dropped.
  census_ = sourceCensus->CloneCensus();
  census_->ResetCounts();

  const std::int64_t srcRows = source.GetTotalRows();
  const std::int64_t srcCols = source.GetTotalCols();
  const std::int32_t* src = source.GetCells();
  // A window larger than this layer is cut at this layer's total grid.
  const std::int64_t rows =
      std::min<std::int64_t>({stencil.rows, geo_.totalRows, static_cast<std::int64_t>(stencil.rowTable.size())});
  const std::int64_t cols = std::min<std::int64_t>(stencil.cols, geo_.totalCols);
  std::int64_t inside = 0;
  std::int64_t outside = 0;
  for (std::int64_t r = 0; r < rows; ++r) {
    // The window may start above or left of the source. With topRow -2, window rows 0 and 1 lie
    // outside and row 2 reads source row 0.
    const std::int64_t sr = static_cast<std::int64_t>(stencil.topRow) + r;
    const bool rowIn = sr >= 0 && sr < srcRows;
    const std::int32_t* srow = rowIn ? src + sr * srcCols : nullptr;
    const std::int32_t* mask = stencil.rowTable[r];
    std::int32_t* drow = rowTable_[r];
    for (std::int64_t c = 0; c < cols; ++c) {
      const std::int64_t sc = static_cast<std::int64_t>(stencil.leftCol) + c;
      // Positions outside the source's total grid read as background outside.
      const std::int32_t s = (rowIn && sc >= 0 && sc < srcCols) ? srow[sc] : -2;
      switch (mask[c]) {
        // Mask 0 marks the sample proper: the code is copied with its sign, and only these cells
        // enter the returned share.
        case 0:
          ++inside;
          if (s < 0) {
            if (!tolerateOutside) return 1.0;
            ++outside;
          }
          drow[c] = s;
          break;
        case 1:
          // Mask 1 keeps the class but forces the outside sign, so 3 becomes -3 and -3 stays.
          drow[c] = s < 0 ? s : -s;
          break;
        default:
          drow[c] = -2;
          break;
      }
    }
  }
  // Cells of this layer that a smaller window does not cover would keep the
  // codes of an earlier sample and be counted with this one: they lie outside.
  for (std::int64_t r = 0; r < geo_.totalRows; ++r) {
    std::int32_t* drow = rowTable_[r];
    // Rows within the window are cleared from column cols on, later rows from column 0. For a 3 by
    // 3 window in a 5 by 5 grid, row 0 loses columns 3 and 4, and row 3 all five.
    std::fill(drow + (r < rows ? cols : 0), drow + geo_.totalCols, -2);
  }
  for (std::int32_t r = GetFirstRow(); r < GetEndRow(); ++r) {
    census_->CountCodes(rowTable_[r] + geo_.border, geo_.cols);
  }
  return static_cast<double>(outside) / static_cast<double>(inside);
}

// Runs over the total grid, border included, and does not recount the census itself.
void CLayer_INT32MEM::Transform(ITransformerINT32& transformer) {
  std::int32_t* cell = cells_.get();
  const std::int64_t n = geo_.cellCount;
  // The type is tested once, ahead of the loop. This branch calls Map, so a change to Apply in
  // CReclassBackground alone has no effect here.
  if (auto* reclass = dynamic_cast<CReclassBackground*>(&transformer)) {
    for (std::int64_t i = 0; i < n; ++i) cell[i] = reclass->Map(cell[i]);
  } else {
    for (std::int64_t i = 0; i < n; ++i) cell[i] = transformer.Apply(cell[i]);
  }
}

// Recounts the census from the cells the mask keeps. The others become -2 with clearUnmasked;
// without it they keep their codes but are not counted.
void CLayer_INT32MEM::ApplyMask(const CCheckMap& mask, bool clearUnmasked) {
  census_->ResetCounts();
  const std::int64_t rowOff = mask.GetRowOffset();
  const std::int64_t colOff = mask.GetColOffset();
  for (std::int32_t r = GetFirstRow(); r < GetEndRow(); ++r) {
    std::int32_t* row = rowTable_[r];
    // A row before the mask's offset wraps to a huge number: row 1 with offset 3 gives 2^64 - 2.
    // What happens to such a cell is thus decided by Test.
    const std::uint64_t y = static_cast<std::uint64_t>(r - rowOff);
    // Count runs of kept cells in one call each.
    std::int32_t runStart = -1;
    for (std::int32_t c = GetFirstCol(); c < GetEndCol(); ++c) {
      const bool kept = mask.Test(static_cast<std::uint64_t>(c - colOff), y);
      if (kept) {
        if (runStart < 0) runStart = c;
        continue;
      }
      if (runStart >= 0) {
        // If columns 1 to 4 are kept and 5 is not, the run is counted at column 5 as 5 - 1 = 4
        // cells.
        census_->CountCodes(row + runStart, c - runStart);
        runStart = -1;
      }
      if (clearUnmasked) row[c] = -2;
    }
    // A run that reaches the last column has no unkept cell after it to close it.
    if (runStart >= 0) census_->CountCodes(row + runStart, GetEndCol() - runStart);
  }
}

// Writes the block but keeps it in memory. A later call reuses the known path and overwrites the
// earlier copy.
bool CLayer_INT32MEM::SwapOut() {
  fs::path path;
  try {
    path = swapPath_.empty() ? FreeSwapFileName(info_->GetNameExternal()) : plx_io::FsPath(swapPath_);
    bool written = false;
    {
      std::ofstream out(path, std::ios::binary | std::ios::out | std::ios::trunc);
      if (out.is_open()) {
        // The path is recorded only once the file is open. If a first call cannot open it,
        // swapPath_ stays empty and the cleanup below removes nothing.
        swapPath_ = WidenString(path.u8string());
        out.write(reinterpret_cast<const char*>(cells_.get()),
                  static_cast<std::streamsize>(geo_.cellCount * static_cast<std::int64_t>(sizeof(std::int32_t))));
        // Closing flushes the buffer, so a full disk may show only now; the state is therefore
        // read afterwards.
        out.close();
        written = !out.fail();
      }
    }
    if (!written) {
      LogError(L"Cannot create file: " + WidenString(path.u8string()));
      // A partial copy must never be read back.
      if (!swapPath_.empty()) {
        std::error_code ec;
        fs::remove(path, ec);
        swapPath_.clear();
      }
      return false;
    }
    return true;
  } catch (...) {
    // The path is still empty if finding a free name threw, so the message then names the dataset.
    LogError(L"Cannot create file: " +
             (path.empty() ? std::wstring(info_->GetNameExternal()) : WidenString(path.u8string())));
    return false;
  }
}

// Returns false with the cells untouched if the file is unknown, cannot be opened or has the wrong
// size; a total grid of 12 by 12 needs 144 * 4 = 576 bytes. A read that breaks off may already
// have overwritten some cells.
bool CLayer_INT32MEM::SwapIn() {
  if (swapPath_.empty()) return false;
  try {
    const std::uint64_t bytes = static_cast<std::uint64_t>(geo_.cellCount) * sizeof(std::int32_t);
    std::error_code ec;
    const fs::path path = plx_io::FsPath(swapPath_);
    if (fs::file_size(path, ec) != bytes || ec) return false;
    std::ifstream in(path, std::ios::binary | std::ios::in);
    if (!in.is_open()) return false;
    in.read(reinterpret_cast<char*>(cells_.get()), static_cast<std::streamsize>(bytes));
    return static_cast<std::uint64_t>(in.gcount()) == bytes;
  } catch (...) {
    return false;
  }
}

bool CLayer_INT32MEM::RemoveSwapFile() {
  if (swapPath_.empty()) return true;
  const fs::path path = plx_io::FsPath(swapPath_);
  // The path is forgotten before the removal, so the next SwapOut looks for a new name even if the
  // removal fails.
  swapPath_.clear();
  std::error_code ec;
  // A file that is already gone gives false, since remove then reports that it deleted nothing.
  return fs::remove(path, ec) && !ec;
}

std::shared_ptr<ILayer_INT32> CreateLayerINT32MEM(const std::shared_ptr<ILayer_INFO<int>>& info) {
  // Only memory that ran out is reported as such: a description the census
  // or the layer's geometry refuses has already said why.
  try {
    return std::make_shared<CLayer_INT32MEM>(info, 1, 0);
  } catch (const std::bad_alloc&) {
    // This handler has to come before the one for std::exception, from which bad_alloc derives.
    LogError(L"Cannot allocate memory for the input dataset.");
  } catch (const plx_exception&) {
  } catch (const std::exception& e) {
    LogError(FormatText(L"The layer cannot be made: %s", WidenString(e.what())));
  }
  return nullptr;
}

}  // namespace plx
