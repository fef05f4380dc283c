/*
 * Answers questions about class codes by joining the census, which has the cell counts, with the
 * descriptor table, which has ids, names and background flags. The constructor totals the census
 * once, so the count getters only return stored numbers. Lookups by code go through Descriptor,
 * which ignores the sign.
 */
#include "analysis/scan/CClassDISTRO.h"

#include <cstdlib>

#include "core/ICensus.h"
#include "core/plx_exception.h"
#include "model/IClassDescriptor.h"
#include "model/ITable_ClassDescriptors.h"

namespace plx {

namespace {
// Widened before the sign is dropped, as the lowest 32-bit value has no positive counterpart in 32
// bits.
std::int64_t Magnitude(std::int32_t code) { return std::llabs(static_cast<std::int64_t>(code)); }
}  // namespace

CClassDISTRO::CClassDISTRO(std::shared_ptr<ICensus> census, std::shared_ptr<ITable_ClassDescriptors> descriptors)
    : census_(std::move(census)), descriptors_(std::move(descriptors)) {
  if (!census_ || !descriptors_) {
    throw plx_exception(L"Model error: ", L"class distribution without census or class descriptor table");
  }
  const std::int64_t end = static_cast<std::int64_t>(census_->GetEndIndex());
  for (std::int64_t i = census_->GetFirstIndex(false); i < end; ++i) {
    const CensusRecord& record = census_->GetRecord(static_cast<std::int32_t>(i));
    const bool background = IsBackground(static_cast<std::int32_t>(i));
    totalCells_ += static_cast<double>(record.insideCount);
    // Background classes count towards the total cells but not the landscape cells.
    if (!background) landscapeCells_ += static_cast<double>(record.insideCount);
    classCount_ += 1;
    if (!background) nonBackgroundClassCount_ += 1;
  }
}

std::shared_ptr<IClassDescriptor> CClassDISTRO::Descriptor(std::int32_t code) const {
  const std::int64_t m = Magnitude(code);
  // A code past the table's end yields null rather than an error, which callers turn into id 0, an
  // empty name or no patch class.
  if (m >= descriptors_->EndIndex()) return nullptr;
  return descriptors_->At(static_cast<std::int32_t>(m));
}

int CClassDISTRO::GetClassId(std::int32_t code) const {
  auto d = Descriptor(code);
  return d ? d->GetId() : 0;
}

std::wstring CClassDISTRO::GetClassName(std::int32_t code) const {
  auto d = Descriptor(code);
  return d ? d->GetName() : std::wstring();
}

bool CClassDISTRO::IsPatchClass(std::int32_t code) const {
  if (Magnitude(code) < 3) return false;
  auto d = Descriptor(code);
  return d && !d->IsBackground();
}

// Codes 7 and -7 get the same answer. Without a descriptor, 0, 1 and -1 count as background but 2
// and above do not, although IsPatchClass refuses those too.
bool CClassDISTRO::IsBackground(std::int32_t code) const {
  auto d = Descriptor(code);
  if (d) return d->IsBackground();
  // Codes without a descriptor (the reserved 0 and nodata) never form patches:
  // they behave like background.
  return Magnitude(code) < 2;
}

std::int32_t CClassDISTRO::GetFirstIndex() const { return census_->GetFirstIndex(false); }

std::int32_t CClassDISTRO::GetEndIndex() const { return static_cast<std::int32_t>(census_->GetEndIndex()); }

std::shared_ptr<IClassDISTRO> MakeClassDISTRO(std::shared_ptr<ICensus> census,
                                              std::shared_ptr<ITable_ClassDescriptors> descriptors) {
  return std::make_shared<CClassDISTRO>(std::move(census), std::move(descriptors));
}

}  // namespace plx
