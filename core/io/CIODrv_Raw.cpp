/*
 * Reads and writes headerless grids of little-endian cells, one row at a time, while integer
 * layers in memory hold 32-bit values. One template serves the three cell widths, and the
 * constructors at the end bind each width to its identity. The file says nothing about its own
 * shape, so rows and columns come from the layer's description and the file length is checked
 * against them before any cell is read. Saving passes WriteGridFile a callback that fetches,
 * encodes and writes one row. WidenRawGridToHold writes no file: it changes the driver named in a
 * description when the cells need a wider one.
 */
#include "core/io/CIODrv_Raw.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include <boost/numeric/conversion/cast.hpp>

#include "core/FilePath.h"
#include "core/Format.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IUI.h"
#include "core/ThreadStopReporter.h"
#include "core/io/BuiltinLayers.h"
#include "core/io/GridFileWriter.h"
#include "core/io/ValidateLayerInfo.h"

namespace plx_io {

namespace {

// The three raw identities share the extension .raw, so a file name does not tell the cell width.
// The guid does: WidenRawGridToHold compares it with the driver id in a layer's description.
const DriverIdentity k08 = {
    L"55A839EB-189A-49ee-BC95-71B8AF2AE677",
    L"Raw 8-bit integer grid",
    L".raw",
    L"IDF_8BIT",
    L"Loads and saves datasets as raw 8-bit files (binary)",
    L"Pick a Raw 8-bit file",
    L"Raw 8-bit files (*.raw)|*.raw|All files (*.*)|*.*",
    L"Raw 8-bit file selection cancelled.",
};
const DriverIdentity k16 = {
    L"564E0049-69F4-45ac-964F-BC78C263EEA0",
    L"Raw 16-bit integer grid",
    L".raw",
    L"IDF_16BIT",
    L"Loads and saves datasets as raw 16-bit files (binary)",
    L"Pick a Raw 16-bit file",
    L"Raw 16-bit files (*.raw)|*.raw|All files (*.*)|*.*",
    L"Raw 16-bit file selection cancelled.",
};
const DriverIdentity k32 = {
    L"BB7019CB-319D-41ef-89E7-9C9A0C0F37A2",
    L"Raw 32-bit integer grid",
    L".raw",
    L"IDF_32BIT",
    L"Loads and saves datasets as raw 32-bit files (binary)",
    L"Pick a Raw 32-bit file",
    L"Raw 32-bit files (*.raw)|*.raw|All files (*.*)|*.*",
    L"Raw 32-bit file selection cancelled.",
};

// Known at compile time, so Decode keeps just one of its two 32-bit branches.
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Widens n little-endian elements to signed 32-bit integers, keeping the sign.
template <typename Element>
void Decode(const unsigned char* bytes, std::size_t n, std::int32_t* out) {
  if constexpr (sizeof(Element) == 1) {
    // The cast to a signed byte keeps the sign: 0xFF becomes -1, not 255.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int8_t>(bytes[i]);
  } else if constexpr (sizeof(Element) == 2) {
    // The low byte comes first: FE FF is joined to 0xFFFE, which the signed cast turns into -2.
    for (std::size_t i = 0; i < n; ++i)
      out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
  } else if constexpr (kLittleEndian) {
    // The file's byte order is the machine's here, so the row is copied whole; memcpy also avoids
    // reading the byte buffer through an integer pointer.
    std::memcpy(out, bytes, n * 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      // Each byte is made unsigned 32-bit before its shift, since a byte of 0x80 or more shifted
      // by 24 as a plain int would reach the sign bit.
      const std::uint32_t u = std::uint32_t(bytes[4 * i]) | (std::uint32_t(bytes[4 * i + 1]) << 8) |
                              (std::uint32_t(bytes[4 * i + 2]) << 16) | (std::uint32_t(bytes[4 * i + 3]) << 24);
      out[i] = static_cast<std::int32_t>(u);
    }
  }
}

// Narrows n values to little-endian elements with a range check: a value out
// of the element's range is logged with the target and raises the numeric
// conversion's negative_overflow or positive_overflow.
template <typename Element>
void Encode(const std::int32_t* in, std::size_t n, unsigned char* bytes, const std::wstring& target) {
  for (std::size_t i = 0; i < n; ++i) {
    // A 32-bit element holds every input value, so that instantiation has no check.
    if constexpr (sizeof(Element) < sizeof(std::int32_t)) {
      constexpr int lo = std::numeric_limits<Element>::min();
      constexpr int hi = std::numeric_limits<Element>::max();
      // The check here only words the message; the numeric_cast below does the throwing. For an
      // 8-bit grid the value 200 is logged as outside -128 to 127 and then raises
      // positive_overflow.
      if (in[i] < lo || in[i] > hi) {
        plx::Log(plx::LOG_ERROR, plx::FormatText(L"Value %d does not fit a raw %d-bit grid (%d to %d): %s", in[i],
                                                 static_cast<int>(8 * sizeof(Element)), lo, hi, target));
      }
    }
    // The shifts work on the unsigned bit pattern: -2 in a 16-bit grid is 0xFFFE and is stored as
    // FE FF, the order Decode expects.
    const auto u = static_cast<std::make_unsigned_t<Element>>(boost::numeric_cast<Element>(in[i]));
    for (std::size_t b = 0; b < sizeof(Element); ++b) bytes[i * sizeof(Element) + b] = static_cast<unsigned char>(u >> (8 * b));
  }
}

// Stores the bit pattern of each float, low byte first, without rounding or a range check. 1.0 is
// 0x3F800000 and becomes 00 00 80 3F.
void EncodeFloats(const float* in, std::size_t n, unsigned char* bytes) {
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t u;
    std::memcpy(&u, &in[i], 4);
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<unsigned char>(u >> (8 * b));
  }
}

void WriteBytes(std::ofstream& out, const std::vector<unsigned char>& bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A raw grid holds rows x columns cells of its width and nothing else: a file
// of any other length is of another size or width than described (a 16-bit
// file named as 8-bit, a GeoTIFF named as a raw grid), whose cells would be
// read into the wrong places.
//
// Rows and columns are positive 32-bit counts and a cell at most 4 bytes wide,
// so the size a description asks for is below 2^64 but may pass 2^63: it is
// worked out unsigned, where a signed product would overflow into a negative
// size.
template <typename Element>
std::wstring SizeRefusal(const std::wstring& path, std::uint64_t length, std::uint32_t rows, std::uint32_t cols) {
  constexpr std::uint64_t w = sizeof(Element);
  // Widening rows first makes the whole product 64-bit: 100000 rows by 50000 columns of 4 bytes
  // take 20000000000 bytes, far beyond 32 bits.
  const std::uint64_t size = std::uint64_t{rows} * cols * w;
  // An empty text means the length fits, and callers test for that. A 16-bit grid of 100 by 200
  // cells has 40000 bytes; described as 8-bit it should have 20000 and is refused.
  if (length == size) return std::wstring();
  return plx::FormatText(L"The raw %d-bit grid %s holds %d bytes, but %d rows by %d columns of %d-byte cells take %d "
                         L"bytes: enter the rows, columns and data type the file was written with.",
                         8 * w, path, length, rows, cols, w, size);
}

// The least and the greatest value of the layer's cells (both 0 for none).
void ValueRange(plx::ILayer_INT32& layer, std::int32_t& least, std::int32_t& most) {
  // A layer without columns gives an empty row, which also ends the loop below before
  // minmax_element could yield an end iterator to dereference.
  std::vector<std::int32_t> row(static_cast<std::size_t>(std::max(0, layer.GetEndCol() - layer.GetFirstCol())));
  // The limits start reversed, so the first row read replaces both. If no row is read they stay
  // reversed, which is how the last line recognises a layer without cells.
  least = std::numeric_limits<std::int32_t>::max();
  most = std::numeric_limits<std::int32_t>::min();
  for (int r = layer.GetFirstRow(); r < layer.GetEndRow() && !row.empty(); ++r) {
    layer.GetRow(r, row.data());
    const auto [low, high] = std::minmax_element(row.begin(), row.end());
    least = std::min(least, *low);
    most = std::max(most, *high);
  }
  if (least > most) least = most = 0;
}

// Testing the two ends is enough, as every cell lies between them: -5 to 200 fails for 8 bits and
// passes for 16.
template <typename Element>
bool Holds(std::int32_t least, std::int32_t most) {
  return least >= std::numeric_limits<Element>::min() && most <= std::numeric_limits<Element>::max();
}

}  // namespace

// Compares only the file's length with the description. An empty list does not mean that the file
// can be read: a path that is no regular file, or a size that cannot be queried, also gives one,
// and LoadLayer meets those cases when it opens the file.
template <typename Element>
MessageList CIODrv_RawGrid<Element>::RasterRefusals(const plx::ILayer_INFO<int>& info) {
  MessageList list;
  const std::wstring path = info.GetNameExternal();
  // A size the description itself lacks is refused as such.
  if (info.GetRowCount() < 1 || info.GetColCount() < 1 || !IsRegularFile(path)) return list;
  std::error_code ec;
  const auto length = std::filesystem::file_size(FsPath(path), ec);
  if (ec) return list;
  const std::wstring refusal = SizeRefusal<Element>(path, static_cast<std::uint64_t>(length),
                                                    static_cast<std::uint32_t>(info.GetRowCount()),
                                                    static_cast<std::uint32_t>(info.GetColCount()));
  list.AddIf(plx::LOG_ERROR, refusal, !refusal.empty());
  return list;
}

template <typename Element>
std::shared_ptr<plx::ILayer_INFO<int>> CIODrv_RawGrid<Element>::BrowseAndValidate(
    std::shared_ptr<plx::IUI> ui, std::shared_ptr<plx::ILayer_INFO<int>> info) {
  const std::wstring path = this->Browse(ui);
  // An empty path leaves the description untouched.
  if (path.empty()) return info;
  info->SetNameExternal(path.c_str());
  // Validation messages go to the log only. The description is returned with its new path whether
  // or not there were any, so a caller cannot tell from the result.
  ValidateLayerInfo(*info).FlushToLog();
  return info;
}

// Returns the filled layer, or null when validation, opening, the length check, layer creation, a
// read or a row store fails. The order matters: cheap checks come before the layer is made.
template <typename Element>
std::shared_ptr<plx::ILayer_INT32> CIODrv_RawGrid<Element>::LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info,
                                                                      std::shared_ptr<plx::ISession> session) {
  constexpr std::int64_t w = sizeof(Element);
  const MessageList list = ValidateLayerInfo(*info);
  if (!list.empty()) {
    list.FlushToLog();
    return nullptr;
  }
  const std::wstring path = info->GetNameExternal();
  const std::int64_t cols = info->GetColCount();
  // The cast comes before the product, so a cell count beyond 32 bits is kept.
  const std::int64_t expected = static_cast<std::int64_t>(info->GetRowCount()) * cols;

  std::ifstream in;
  if (IsRegularFile(path)) in.open(FsPath(path), std::ios::in | std::ios::binary);
  if (!in.is_open()) {
    plx::Log(plx::LOG_ERROR, plx::FormatText(L"Cannot open file: %s", path));
    return nullptr;
  }
  // The length decides before the layer is made: a mistyped size pointing at
  // a small file must not first claim the memory of the size described.
  in.seekg(0, std::ios::end);
  // tellg gives -1 on failure; the steps below count that as a length of 0, which the size check
  // refuses.
  const std::int64_t length = static_cast<std::int64_t>(in.tellg());
  in.seekg(0, std::ios::beg);
  const std::int64_t whole = length < 0 ? 0 : length / w;
  // This message covers short files only; SizeRefusal decides. With 100 by 200 cells of 16 bits,
  // 30000 bytes hold 15000 of 20000 elements and both messages appear, while 40001 bytes still
  // hold 20000 whole elements and only the refusal appears.
  if (whole < expected)
    plx::Log(plx::LOG_ERROR, plx::FormatText(L"Size mismatch, expecting %d elements, found only %d.", expected, whole));
  const std::wstring refusal =
      SizeRefusal<Element>(path, static_cast<std::uint64_t>(length < 0 ? 0 : length),
                           static_cast<std::uint32_t>(info->GetRowCount()), static_cast<std::uint32_t>(cols));
  if (!refusal.empty()) {
    plx::Log(plx::LOG_ERROR, refusal);
    return nullptr;
  }
  // The factory says why when no layer is made.
  auto layer = CreateLayerForLoad(session, info);
  if (!layer) return nullptr;
  // Row by row through two reused buffers: the file's bytes and the widened row.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(cols * w));
  std::vector<std::int32_t> row(static_cast<std::size_t>(cols));
  const int first = layer->GetFirstRow();
  // The file's rows count from 0, the layer's from its own first row, so the offset o serves both.
  for (int o = 0; first + o < layer->GetEndRow(); ++o) {
    plx::ThreadStopReporter::ThrowIfStopRequested();
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The length was right when checked, so a short read here means that the file changed or the
    // read failed.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
      // Whole cells read so far: in row offset 3 of a 200-column 16-bit grid, a read of 101 bytes
      // gives 600 + 50 = 650.
      const std::int64_t read = o * cols + in.gcount() / w;
      plx::Log(plx::LOG_ERROR,
               plx::FormatText(L"Size mismatch, expecting %d elements, found only %d.", expected, read));
      return nullptr;
    }
    Decode<Element>(bytes.data(), row.size(), row.data());
    if (!layer->SetRow(first + o, row.data())) return nullptr;
  }
  return layer;
}

// A value too large for the element leaves the row callback as an exception from Encode, not as a
// false result.
template <typename Element>
bool CIODrv_RawGrid<Element>::SaveINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path,
                                        std::int32_t) {
  const std::wstring target = SaveTarget(path, layer->GetInfo()->GetNameExternal());
  const std::size_t n = static_cast<std::size_t>(layer->GetEndCol() - layer->GetFirstCol());
  std::vector<std::int32_t> row(n);
  std::vector<unsigned char> bytes(n * sizeof(Element));
  // The callback reuses one row buffer and one byte buffer by reference, so rows must be handled
  // one at a time.
  return WriteGridFile(target, std::ios::binary, layer->GetFirstRow(), layer->GetEndRow(),
                       [&](std::ofstream& out, int r) {
                         layer->GetRow(r, row.data());
                         Encode<Element>(row.data(), n, bytes.data(), target);
                         WriteBytes(out, bytes);
                       });
}

// The element type plays no part here: each cell takes 4 bytes under all three drivers, so 200
// columns make 800 bytes a row. LoadLayer would decode such bytes as integers, not floats.
template <typename Element>
bool CIODrv_RawGrid<Element>::SaveFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path,
                                        std::int32_t) {
  const std::wstring target = SaveTarget(path, layer->GetInfo()->GetNameExternal());
  const std::size_t n = static_cast<std::size_t>(layer->GetEndCol() - layer->GetFirstCol());
  std::vector<float> row(n);
  std::vector<unsigned char> bytes(n * 4);
  return WriteGridFile(target, std::ios::binary, layer->GetFirstRow(), layer->GetEndRow(),
                       [&](std::ofstream& out, int r) {
                         layer->GetRow(r, row.data());
                         EncodeFloats(row.data(), n, bytes.data());
                         WriteBytes(out, bytes);
                       });
}

// Finds the narrowest wider raw driver that holds the layer's cells and enters it in the
// description, never choosing a narrower one. The cells and the external name stay as they are.
// Equal before and after widths mean that nothing changed.
RawWidening WidenRawGridToHold(plx::ILayer_INT32& layer) {
  RawWidening widening;
  const std::shared_ptr<plx::ILayer_INFO<int>> info = layer.GetInfo();
  const std::wstring driver = info->GetDriverId();
  // 0 stands for a driver that is neither raw 8-bit nor raw 16-bit, the 32-bit one included, and
  // skips the scan of the cells.
  widening.before = driver == k08.guid ? 8 : driver == k16.guid ? 16 : 0;
  widening.after = widening.before;
  if (widening.before == 0) return widening;
  // The scan makes no exception for nodata cells: a cell holding -9999 is enough to move an 8-bit
  // grid to 16 bits.
  ValueRange(layer, widening.least, widening.most);
  const bool in8 = Holds<std::int8_t>(widening.least, widening.most);
  const bool in16 = Holds<std::int16_t>(widening.least, widening.most);
  if ((widening.before == 8 && in8) || (widening.before == 16 && in16)) return widening;
  // A 16-bit grid gets here only when in16 is false, so it goes to 32 bits; an 8-bit grid goes to
  // 16 when that suffices. A greatest value of 200 gives 16, one of 40000 gives 32.
  const DriverIdentity& wider = in16 ? k16 : k32;
  // The id and the name are set together so that the description does not name one driver and
  // identify another.
  info->SetDriverId(wider.guid);
  info->SetDriverName(wider.name);
  widening.after = in16 ? 16 : 32;
  return widening;
}

// The template's member bodies are in this source file, so other units link against these
// instantiations; a further width needs its own line here.
template class CIODrv_RawGrid<std::int8_t>;
template class CIODrv_RawGrid<std::int16_t>;
template class CIODrv_RawGrid<std::int32_t>;

CIODrv_Raw08BIT::CIODrv_Raw08BIT() : CIODrv_RawGrid<std::int8_t>(k08) {}
CIODrv_Raw16BIT::CIODrv_Raw16BIT() : CIODrv_RawGrid<std::int16_t>(k16) {}
CIODrv_Raw32BIT::CIODrv_Raw32BIT() : CIODrv_RawGrid<std::int32_t>(k32) {}

// Both values fit a signed byte, 127 being its maximum, so Encode accepts cells that hold them.
std::shared_ptr<plx::ILayer_INFO<int>> CIODrv_Raw08BIT::NewLayerInfoINT32() {
  auto info = MakeInfoINT32(L"built-in");
  info->SetNoDataValue(127);
  info->SetBackgroundValue(99);
  return info;
}

}  // namespace plx_io
