#pragma once
// The description of one class of the analysed dataset: its class value, its
// census index, a display name and whether it takes part in the analysis or is
// treated as background.

#include <cstdint>
#include <string>

namespace plx {

class IClassDescriptor {
 public:
  // The class value (a magnitude, as the census holds it).
  virtual std::int32_t GetId() const = 0;
  // The census index of the class.
  virtual std::int32_t GetIndex() const = 0;
  virtual std::wstring GetName() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual bool IsBackground() const = 0;
  // True for the class that is the layer description's background value.
  virtual bool IsLayerBackground() const = 0;
  virtual void SetName(const std::wstring& name) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetBackground(bool background) = 0;
  virtual void SetLayerBackground(bool layerBackground) = 0;
  virtual ~IClassDescriptor() = default;
};

}  // namespace plx
