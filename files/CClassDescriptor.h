/*
 * Keeps the properties of one class in memory and hands them out through the IClassDescriptor
 * interface. Id and index are fixed once the object is built; the name and the three flags can be
 * changed later, and no setter checks its value or touches another field.
 */
#pragma once

#include <memory>
#include <string>

#include "model/IClassDescriptor.h"

namespace plx {

class CClassDescriptor : public IClassDescriptor {
 public:
  CClassDescriptor(std::int32_t id, std::int32_t index, const std::wstring& name, bool background)
      : id_(id), index_(index), name_(name), background_(background) {}

  std::int32_t GetId() const override { return id_; }
  std::int32_t GetIndex() const override { return index_; }
  std::wstring GetName() const override { return name_; }
  bool IsEnabled() const override { return enabled_; }
  bool IsBackground() const override { return background_; }
  bool IsLayerBackground() const override { return layer_background_; }
  void SetName(const std::wstring& name) override { name_ = name; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void SetBackground(bool background) override { background_ = background; }
  void SetLayerBackground(bool layerBackground) override { layer_background_ = layerBackground; }

 private:
  std::int32_t id_;
  std::int32_t index_;
  std::wstring name_;
  bool enabled_ = true;
  // Has no default, unlike the flags around it: the constructor must set it.
  bool background_;
  // Independent of background_: setting one leaves the other as it is.
  bool layer_background_ = false;
};

// A new descriptor, enabled, not the layer's background.
std::shared_ptr<IClassDescriptor> CreateClassDescriptor(std::int32_t id, std::int32_t index,
                                                        const std::wstring& name, bool background);

}  // namespace plx
