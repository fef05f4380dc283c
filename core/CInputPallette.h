/*
 * Keeps a numbered list of I/O drivers for one cell type, each stored with a layer description
 * that the driver makes when it is added. Select only remembers a number and GetSelectedItem looks
 * it up later, so a number may be selected before its driver is added.
 */
#pragma once
// One implementation of both input palettes.

#include <map>
#include <type_traits>

#include "core/IInputPallette.h"

namespace plx_io {

template <typename Interface, typename ItemPtr>
class CInputPallette : public Interface {
 public:
  using Item = typename ItemPtr::element_type;

  void Select(std::int32_t number) override { selected_ = number; }
  std::int32_t GetSelected() override { return selected_; }
  void AddDriver(std::shared_ptr<IIODrv> driver) override {
    auto item = std::make_shared<Item>();
    item->driver = driver;
    // The item type picks the driver call at compile time, so both palettes share this body.
    if constexpr (std::is_same_v<Item, InputPallette_ItemINT32>)
      item->description = driver->NewLayerInfoINT32();
    else
      item->description = driver->NewLayerInfoFLT32();
    items_[count_] = item;
    ++count_;
  }
  std::int64_t FirstNumber() override { return 0; }
  std::int64_t Count() override { return count_; }
  ItemPtr GetItem(std::int32_t number) override {
    // A number without an item, such as the initial selection of -1, gives an empty pointer.
    const auto it = items_.find(number);
    return it == items_.end() ? nullptr : it->second;
  }
  ItemPtr GetSelectedItem() override { return GetItem(selected_); }

 private:
  std::int32_t selected_ = -1;
  std::int32_t count_ = 0;
  std::map<std::int32_t, ItemPtr> items_;
};

using CInputPalletteINT32 = CInputPallette<IInputPallette_INT32, std::shared_ptr<InputPallette_ItemINT32>>;
using CInputPalletteFLT32 = CInputPallette<IInputPallette_FLT32, std::shared_ptr<InputPallette_ItemFLT32>>;

}  // namespace plx_io
