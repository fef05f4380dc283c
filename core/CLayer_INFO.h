/*
 * Describes a map layer: its names and paths, its driver, extent, cell size, grid size and the two
 * special cell values, which have the cell type T. The text getters return pointers into the
 * object's own strings, so a pointer is good only until that string is set again or the object is
 * destroyed. Both clone methods run through one template, which copies the fields into a
 * description of the wanted cell type and converts the special values on the way.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include <boost/numeric/conversion/cast.hpp>

#include "core/ILayer_INFO.h"

namespace plx {

// The setters store what they get and do not compare fields, so keeping extent, cell size and
// counts consistent is up to the caller.
template <typename T>
class CLayer_INFO : public ILayer_INFO<T> {
 public:
  CLayer_INFO(const std::wstring& driverId, const std::wstring& driverName, const std::wstring& driverLib)
      : driver_name_(driverName), driver_lib_(driverLib), driver_id_(driverId) {}

  const wchar_t* GetNameExternal() const override { return name_external_.c_str(); }
  const wchar_t* GetNameInternal() const override { return name_internal_.c_str(); }
  const wchar_t* GetNameCpf() const override { return name_cpf_.c_str(); }
  const wchar_t* GetReferencePath() const override { return reference_path_.c_str(); }
  const wchar_t* GetExtension() const override { return extension_.c_str(); }
  const wchar_t* GetIOInfo() const override { return io_info_.c_str(); }
  const wchar_t* GetDescription() const override { return description_.c_str(); }
  const wchar_t* GetDriverLib() const override { return driver_lib_.c_str(); }
  const wchar_t* GetDriverName() const override { return driver_name_.c_str(); }
  const wchar_t* GetDriverId() const override { return driver_id_.c_str(); }
  double GetXll() const override { return xll_; }
  double GetYll() const override { return yll_; }
  double GetXur() const override { return xur_; }
  double GetYur() const override { return yur_; }
  double GetCellSize() const override { return cell_size_; }
  std::int32_t GetRowCount() const override { return row_count_; }
  std::int32_t GetColCount() const override { return col_count_; }
  std::int32_t GetBand() const override { return band_; }
  std::int32_t GetBandCount() const override { return band_count_; }
  bool GetAllowClassZero() const override { return allow_class_zero_; }
  T GetNoDataValue() const override { return no_data_value_; }
  T GetBackgroundValue() const override { return background_value_; }

  // Text turns null into an empty string, so the text getters never return null. It also builds
  // the new string before the assignment, so a pointer from this object's own getter can be passed
  // in.
  void SetNameExternal(const wchar_t* v) override { name_external_ = Text(v); }
  void SetNameInternal(const wchar_t* v) override { name_internal_ = Text(v); }
  void SetNameCpf(const wchar_t* v) override { name_cpf_ = Text(v); }
  void SetReferencePath(const wchar_t* v) override { reference_path_ = Text(v); }
  void SetExtension(const wchar_t* v) override { extension_ = Text(v); }
  void SetIOInfo(const wchar_t* v) override { io_info_ = Text(v); }
  void SetDescription(const wchar_t* v) override { description_ = Text(v); }
  void SetDriverLib(const wchar_t* v) override { driver_lib_ = Text(v); }
  void SetDriverName(const wchar_t* v) override { driver_name_ = Text(v); }
  void SetDriverId(const wchar_t* v) override { driver_id_ = Text(v); }
  void SetXll(double v) override { xll_ = v; }
  void SetYll(double v) override { yll_ = v; }
  void SetXur(double v) override { xur_ = v; }
  void SetYur(double v) override { yur_ = v; }
  void SetCellSize(double v) override { cell_size_ = v; }
  void SetRowCount(std::int32_t v) override { row_count_ = v; }
  void SetColCount(std::int32_t v) override { col_count_ = v; }
  void SetBand(std::int32_t v) override { band_ = v; }
  void SetBandCount(std::int32_t v) override { band_count_ = v; }
  void SetAllowClassZero(bool v) override { allow_class_zero_ = v; }
  void SetNoDataValue(T v) override { no_data_value_ = v; }
  void SetBackgroundValue(T v) override { background_value_ = v; }

  // The caller owns the returned object. Cloning a float description this way can throw when a
  // special value does not fit an int.
  ILayer_INFO<int>* CloneINT32() const override { return CloneAs<int>(); }
  ILayer_INFO<float>* CloneFLT32() const override { return CloneAs<float>(); }

 private:
  static std::wstring Text(const wchar_t* v) { return v ? std::wstring(v) : std::wstring(); }

  template <typename U>
  static U Convert(T value) {
    // The same type needs no conversion, so a NaN in a float description survives a float clone.
    if constexpr (std::is_same_v<U, T>) {
      return value;
    } else if constexpr (std::is_integral_v<U>) {
      // Truncates toward zero; out of range throws boost's overflow exceptions.
      // NaN has no integer value and would pass numeric_cast unchecked.
      if (value != value) throw boost::numeric::bad_numeric_cast();
      // A nodata value of 9999.7 becomes 9999, while 3e9 throws because it lies above 2147483647.
      return boost::numeric_cast<U>(value);
    } else {
      // A float holds whole numbers exactly only up to 2^24, so 16777217 becomes 16777216 here.
      return static_cast<U>(value);
    }
  }

  // The clone does not take over the external name but does carry the band count, the reverse of
  // CopyLayerInfoINT32 called with withoutPath false.
  template <typename U>
  ILayer_INFO<U>* CloneAs() const {
    // The unique_ptr frees the unfinished clone if a conversion further down throws; release gives
    // it up only once every field is set. The fields go through setters because a CLayer_INFO of
    // another cell type is a different class with its own private members.
    std::unique_ptr<ILayer_INFO<U>> c(new CLayer_INFO<U>(L"", L"", L"built-in"));
    c->SetNameInternal(GetNameInternal());
    c->SetNameCpf(GetNameCpf());
    c->SetReferencePath(GetReferencePath());
    c->SetExtension(GetExtension());
    c->SetIOInfo(GetIOInfo());
    c->SetDescription(GetDescription());
    c->SetDriverLib(GetDriverLib());
    c->SetDriverName(GetDriverName());
    c->SetDriverId(GetDriverId());
    c->SetXll(xll_);
    c->SetYll(yll_);
    c->SetXur(xur_);
    c->SetYur(yur_);
    c->SetCellSize(cell_size_);
    c->SetRowCount(row_count_);
    c->SetColCount(col_count_);
    c->SetBand(band_);
    c->SetBandCount(band_count_);
    c->SetAllowClassZero(allow_class_zero_);
    c->SetNoDataValue(Convert<U>(no_data_value_));
    c->SetBackgroundValue(Convert<U>(background_value_));
    return c.release();
  }

  std::wstring name_internal_;
  std::wstring name_external_;
  std::wstring name_cpf_;
  std::wstring reference_path_;
  std::wstring extension_;
  std::wstring io_info_;
  std::wstring description_;
  std::wstring driver_name_;
  std::wstring driver_lib_;
  std::wstring driver_id_;
  double xll_ = -1.0;
  double yll_ = -1.0;
  double xur_ = -1.0;
  double yur_ = -1.0;
  double cell_size_ = -1.0;
  // Both counts start at -1, so they have to be set before a memory layer takes its geometry from
  // this description.
  std::int32_t row_count_ = -1;
  std::int32_t col_count_ = -1;
  std::int32_t band_ = 1;
  std::int32_t band_count_ = 1;
  bool allow_class_zero_ = true;
  // The two defaults differ in magnitude, which a class map needs: its census refuses nodata and
  // background values of equal magnitude.
  T no_data_value_ = static_cast<T>(9999);
  T background_value_ = static_cast<T>(999);
};

// A new integer description of a built-in driver.
std::shared_ptr<ILayer_INFO<int>> CreateLayerInfoINT32(const std::wstring& driverId,
                                                       const std::wstring& driverName);
// A copy of the source (band_count is not copied); with withoutPath the copy has
// no file path. With no source, a default description.
std::shared_ptr<ILayer_INFO<int>> CopyLayerInfoINT32(const ILayer_INFO<int>* source, bool withoutPath);
std::shared_ptr<ILayer_INFO<int>> CopyLayerInfoINT32(const std::shared_ptr<ILayer_INFO<int>>& source,
                                                     bool withoutPath);

}  // namespace plx
