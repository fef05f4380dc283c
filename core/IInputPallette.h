#pragma once
// The numbered kinds of input dataset, one per registered driver, from which
// the front end lets the user choose how an input raster is read. Each item
// keeps the working description the input dialog fills for its kind.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ILayer_INFO.h"
#include "core/IIODrv.h"

namespace plx_io {

struct InputPallette_ItemINT32 {
  std::wstring label;
  std::shared_ptr<IIODrv> driver;
  std::shared_ptr<plx::ILayer_INFO<int>> description;
};

struct InputPallette_ItemFLT32 {
  std::wstring label;
  std::shared_ptr<IIODrv> driver;
  std::shared_ptr<plx::ILayer_INFO<float>> description;
};

class IInputPallette_INT32 {
 public:
  using Item = InputPallette_ItemINT32;
  // Unchecked: any number, also one without an item.
  virtual void Select(std::int32_t number) = 0;
  // -1 when nothing is selected.
  virtual std::int32_t GetSelected() = 0;
  // Adds an item for the driver under the next number.
  virtual void AddDriver(std::shared_ptr<IIODrv> driver) = 0;
  virtual std::int64_t FirstNumber() = 0;
  virtual std::int64_t Count() = 0;
  // Empty when no item has the number.
  virtual std::shared_ptr<Item> GetItem(std::int32_t number) = 0;
  virtual std::shared_ptr<Item> GetSelectedItem() = 0;
  virtual ~IInputPallette_INT32() = default;
};

class IInputPallette_FLT32 {
 public:
  using Item = InputPallette_ItemFLT32;
  virtual void Select(std::int32_t number) = 0;
  virtual std::int32_t GetSelected() = 0;
  virtual void AddDriver(std::shared_ptr<IIODrv> driver) = 0;
  virtual std::int64_t FirstNumber() = 0;
  virtual std::int64_t Count() = 0;
  virtual std::shared_ptr<Item> GetItem(std::int32_t number) = 0;
  virtual std::shared_ptr<Item> GetSelectedItem() = 0;
  virtual ~IInputPallette_FLT32() = default;
};

}  // namespace plx_io
