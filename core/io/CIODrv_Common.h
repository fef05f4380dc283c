#pragma once
// What all raster drivers do alike: identity texts, the accepted data types and
// modes, the own-path saves and the float copy of a description.

#include "core/IIODrv.h"

namespace plx_io {

// The fixed texts of one driver.
struct DriverIdentity {
  const wchar_t* guid;
  const wchar_t* name;
  const wchar_t* extension;
  const wchar_t* formatId;
  const wchar_t* description;
  const wchar_t* dialogTitle;
  const wchar_t* dialogFilter;
  const wchar_t* cancelText;
};

class CIODrv_Common : public IIODrv {
 public:
  explicit CIODrv_Common(const DriverIdentity& identity) : id_(identity) {}

  std::wstring GetGUID() const override { return id_.guid; }
  std::wstring GetName() const override { return id_.name; }
  std::wstring GetExtension() const override { return id_.extension; }
  std::wstring GetFormatId() const override { return id_.formatId; }
  std::wstring GetDescription() const override { return id_.description; }

  bool AcceptsDataType(std::int32_t value) override { return value >= 0 && value <= 2; }
  bool AcceptsMode(std::int32_t value) override { return value == 1 || value == 2; }
  bool AcceptsAltMode(std::int32_t value) override { return value == 1 || value == 2; }

  // The open dialog of this format (style 17: open, the file must exist).
  std::wstring Browse(std::shared_ptr<plx::IUI> ui) override;

  // The program's own formats declare no nodata, lie nowhere on the ground
  // and refuse nothing before their cells are read.
  std::optional<std::int32_t> DeclaredNoData(const std::wstring&, std::int32_t) override { return std::nullopt; }
  std::optional<plx::GridPlacement> Placement(const plx::ILayer_INFO<int>&) override { return std::nullopt; }
  MessageList RasterRefusals(const plx::ILayer_INFO<int>&) override { return MessageList(); }

  bool SaveINT32ToOwnPath(std::shared_ptr<plx::ILayer_INT32> layer, std::int32_t mode) override {
    return SaveINT32(std::move(layer), std::wstring(), mode);
  }
  bool SaveFLT32ToOwnPath(std::shared_ptr<plx::ILayer_FLT32> layer, std::int32_t mode) override {
    return SaveFLT32(std::move(layer), std::wstring(), mode);
  }

  std::shared_ptr<plx::ILayer_INFO<float>> ToLayerInfoFLT32(const plx::ILayer_INFO<int>& info) override;
  std::shared_ptr<plx::ILayer_INFO<float>> ToLayerInfoFLT32(
      const std::shared_ptr<plx::ILayer_INFO<int>>& info) override {
    return ToLayerInfoFLT32(*info);
  }

 protected:
  const DriverIdentity& Identity() const { return id_; }
  // A default description of this driver with the given library name.
  std::shared_ptr<plx::ILayer_INFO<int>> MakeInfoINT32(const wchar_t* lib) const;
  std::shared_ptr<plx::ILayer_INFO<float>> MakeInfoFLT32(const wchar_t* lib) const;

 private:
  DriverIdentity id_;
};

}  // namespace plx_io
