#pragma once
// The class descriptor table of a dataset: one descriptor per census index of
// the dataset's integer layer, from the background's index (2) on. Read and
// written as class descriptor files (*.kcd):
//   ID, Name, Enabled, IsBackground
//   3, Forest, true, false

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/IClassDescriptor.h"

namespace plx {

class ITable_ClassDescriptors {
 public:
  // The descriptor at |index| (a class index or a cell code); empty below the
  // first index and from the end index on.
  virtual std::shared_ptr<IClassDescriptor> At(std::int32_t index) const = 0;
  // The first descriptor, in index order, whose class value equals |id|.
  virtual std::shared_ptr<IClassDescriptor> FindById(std::int32_t id) const = 0;
  virtual std::int32_t FirstIndex() const = 0;
  // One past the last class index.
  virtual std::int32_t EndIndex() const = 0;
  // Writes the class descriptor file: 1 when written, 10 on failure.
  virtual int Save(const std::wstring& path) const = 0;
  // Applies a class descriptor file: 1, or 10 when it cannot be read or its
  // header is wrong (then nothing changes).
  virtual int Load(const std::wstring& path) = 0;
  virtual int Reserved1() = 0;
  virtual int Reserved2() = 0;
  // The path of the last file loaded successfully; empty before.
  virtual std::wstring GetPath() const = 0;
  virtual void SetPath(const std::wstring& path) = 0;
  // The descriptors from the first index on, by ascending class value.
  virtual std::vector<std::shared_ptr<IClassDescriptor>> GetSortedById() const = 0;
  // Descriptors that are enabled and not background.
  virtual std::int32_t CountEnabledClasses() const = 0;
  // Indexes of the descriptors marked background, in index order.
  virtual std::vector<std::int32_t> GetBackgroundIndexes() const = 0;
  virtual ~ITable_ClassDescriptors() = default;
};

}  // namespace plx
