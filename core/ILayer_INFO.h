#pragma once
// The description of one raster dataset: file, driver, extent, grid size, band
// and the nodata and background values of a class map.

#include <cstdint>

namespace plx {

template <typename T>
class ILayer_INFO {
 public:
  // Text reads stay valid until the field is written again.
  virtual const wchar_t* GetNameExternal() const = 0;
  virtual const wchar_t* GetNameInternal() const = 0;
  virtual const wchar_t* GetNameCpf() const = 0;
  virtual const wchar_t* GetReferencePath() const = 0;
  virtual const wchar_t* GetExtension() const = 0;
  virtual const wchar_t* GetIOInfo() const = 0;
  virtual const wchar_t* GetDescription() const = 0;
  virtual const wchar_t* GetDriverLib() const = 0;
  virtual const wchar_t* GetDriverName() const = 0;
  virtual const wchar_t* GetDriverId() const = 0;
  virtual double GetXll() const = 0;
  virtual double GetYll() const = 0;
  virtual double GetXur() const = 0;
  virtual double GetYur() const = 0;
  virtual double GetCellSize() const = 0;
  virtual std::int32_t GetRowCount() const = 0;
  virtual std::int32_t GetColCount() const = 0;
  virtual std::int32_t GetBand() const = 0;
  virtual std::int32_t GetBandCount() const = 0;
  virtual bool GetAllowClassZero() const = 0;
  virtual T GetNoDataValue() const = 0;
  virtual T GetBackgroundValue() const = 0;

  virtual void SetNameExternal(const wchar_t* v) = 0;
  virtual void SetNameInternal(const wchar_t* v) = 0;
  virtual void SetNameCpf(const wchar_t* v) = 0;
  virtual void SetReferencePath(const wchar_t* v) = 0;
  virtual void SetExtension(const wchar_t* v) = 0;
  virtual void SetIOInfo(const wchar_t* v) = 0;
  virtual void SetDescription(const wchar_t* v) = 0;
  virtual void SetDriverLib(const wchar_t* v) = 0;
  virtual void SetDriverName(const wchar_t* v) = 0;
  virtual void SetDriverId(const wchar_t* v) = 0;
  virtual void SetXll(double v) = 0;
  virtual void SetYll(double v) = 0;
  virtual void SetXur(double v) = 0;
  virtual void SetYur(double v) = 0;
  virtual void SetCellSize(double v) = 0;
  virtual void SetRowCount(std::int32_t v) = 0;
  virtual void SetColCount(std::int32_t v) = 0;
  virtual void SetBand(std::int32_t v) = 0;
  virtual void SetBandCount(std::int32_t v) = 0;
  virtual void SetAllowClassZero(bool v) = 0;
  virtual void SetNoDataValue(T v) = 0;
  virtual void SetBackgroundValue(T v) = 0;

  // A new description of the same dataset geometry and driver with an empty
  // file path; the caller owns it. Converting float nodata or background to an
  // integer throws boost's negative_overflow / positive_overflow.
  virtual ILayer_INFO<int>* CloneINT32() const = 0;
  virtual ILayer_INFO<float>* CloneFLT32() const = 0;
  virtual ~ILayer_INFO() = default;
};

using ILayer_INFO_INT32 = ILayer_INFO<int>;
using ILayer_INFO_FLT32 = ILayer_INFO<float>;

}  // namespace plx
