/*
 * Acts as the single access point to the program's services and mostly forwards: file work goes to
 * the I/O services it was given, and batch-line conversion to its own liner. It keeps the active
 * model, the texts and the run counter itself. A model must be set before CreateEngine can answer
 * with an engine, because the model's analysis type is what the builders are asked about.
 */
#include "core/CSession.h"

#include "core/CIO_ServicesDISK.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/IModel_CAT.h"

namespace plx {

// The liner is built from the registry, so registry_ must stay declared before liner_ in the
// class: members are initialised in declaration order, whatever the order of this list.
CSession::CSession(std::shared_ptr<IUI> ui, std::shared_ptr<IIO_Services> io, EngineBuilderList builders)
    : ui_(std::move(ui)),
      io_(std::move(io)),
      builders_(std::move(builders)),
      registry_(plx_io::CreateIODrvRegistry()),
      liner_(registry_) {}

std::shared_ptr<CSession> CreateSession(std::shared_ptr<IUI> ui, std::shared_ptr<IIO_Services> io,
                                        EngineBuilderList builders) {
  return std::make_shared<CSession>(std::move(ui), std::move(io), std::move(builders));
}

std::wstring CSession::GetText(std::int32_t id) {
  // Looked up with find, because operator[] would insert an empty entry for an unknown id.
  const auto it = texts_.find(id);
  return it == texts_.end() ? std::wstring() : it->second;
}

std::wstring CSession::MakeUniqueFileName(const std::wstring& path, const std::wstring& pattern,
                                          const ILayer_INFO<int>* info) {
  return io_->MakeUniqueFileName(path, pattern, info);
}

std::shared_ptr<ILayer_INT32> CSession::LoadLayer(std::shared_ptr<ILayer_INFO<int>> info) {
  return io_->LoadLayer(std::move(info));
}

MessageList CSession::LayerRefusals(const ILayer_INFO<int>& info) { return io_->LayerRefusals(info); }
std::wstring CSession::GridMapMismatch(const ILayer_INFO<int>& grid, const ILayer_INFO<int>& map) {
  return io_->GridMapMismatch(grid, map);
}

int CSession::SaveLayerINT32(std::shared_ptr<ILayer_INT32> layer, const std::wstring& path) {
  return io_->SaveLayerINT32(std::move(layer), path);
}

int CSession::SaveLayerFLT32(std::shared_ptr<ILayer_FLT32> layer, const std::wstring& path) {
  return io_->SaveLayerFLT32(std::move(layer), path);
}

std::shared_ptr<ILayer_INT32> CSession::CreateLayerINT32(std::shared_ptr<ILayer_INFO<int>> info) {
  // Goes straight to the disk helpers and not through io_, so a different I/O service passed to
  // the constructor does not affect layers made here; the same holds for CreateLayerFLT32.
  return io_detail::CreateLayerINT32(info);
}

std::shared_ptr<ILayer_FLT32> CSession::CreateLayerFLT32(std::shared_ptr<ILayer_INFO<float>> info) {
  return io_detail::CreateLayerFLT32(info);
}

std::shared_ptr<ILayer_FLT32> CSession::CreateLayerFLT32Like(const ILayer_INFO<int>& info) {
  return io_->CreateLayerFLT32Like(info);
}

std::shared_ptr<ILayer_FLT32> CSession::CreateLayerFLT32Like(std::shared_ptr<ILayer_INFO<int>> info) {
  // Dereferenced without a test, so the description must not be null.
  return CreateLayerFLT32Like(*info);
}

std::shared_ptr<plx_io::IInputPallette_INT32> CSession::GetInputPalletteINT32() {
  // Made on first use and then kept, so later callers share the same palette object and any change
  // one of them makes to it.
  if (!palette_int_) palette_int_ = io_detail::MakePaletteINT32(*registry_);
  return palette_int_;
}

std::shared_ptr<plx_io::IInputPallette_FLT32> CSession::GetInputPalletteFLT32() {
  if (!palette_flt_) palette_flt_ = io_detail::MakePaletteFLT32(*registry_);
  return palette_flt_;
}

std::shared_ptr<ILayer_INFO<int>> CSession::LayerInfoFromLine(const CBatchEntry& entry) {
  return liner_.LayerInfoFromLine(entry);
}

std::shared_ptr<ILayer_INFO<int>> CSession::LayerInfoFromSetting(const std::wstring& text) {
  return liner_.LayerInfoFromSetting(text);
}

std::wstring CSession::LineFromLayerInfo(std::shared_ptr<ILayer_INFO<int>> info) {
  return liner_.LineFromLayerInfo(std::move(info));
}

std::shared_ptr<IPLX_Engine> CSession::CreateEngine() {
  auto model = GetModel();
  if (!model) return nullptr;  // no document has set a model yet
  for (const auto& builder : builders_) {
    // The first builder that returns an engine wins, so list order is priority: if the first
    // answers null, the second is asked, and null comes back when all decline. Builders get the
    // counter's address, not its value, so it is valid only while this session lives.
    if (auto engine = builder->Build(model->GetAnalysisType(), model, &run_counter_)) return engine;
  }
  return nullptr;
}

}  // namespace plx
