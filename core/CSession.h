#pragma once
// The one session of the program: user-interface callbacks, run counter, texts,
// the active model, the I/O services (forwarded to the disk services), the
// batch-line conversion and the engine factory, which asks the engine builders
// the session is given (the builders live with the engines, above this folder).

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/CBatchLiner.h"
#include "core/IActiveModel.h"
#include "core/IBatchLiner.h"
#include "core/IEngineBuilder.h"
#include "core/IEngineFactory.h"
#include "core/IIO_Services.h"
#include "core/ISession.h"
#include "core/IIODrv_Registry.h"

namespace plx {

class IUI;

class CSession : public ISession,
                 public IActiveModel,
                 public IIO_Services,
                 public IBatchLiner,
                 public IEngineFactory {
 public:
  CSession(std::shared_ptr<IUI> ui, std::shared_ptr<IIO_Services> io, EngineBuilderList builders);

  // ISession
  std::shared_ptr<IUI> GetUI() override { return ui_; }
  void SetRunCounter(std::int32_t value) override { run_counter_ = value; }
  IActiveModel& GetActiveModel() override { return *this; }
  IIO_Services& GetIOServices() override { return *this; }
  IBatchLiner& GetBatchLiner() override { return *this; }
  IEngineFactory& GetEngineFactory() override { return *this; }
  void SetText(std::int32_t id, const std::wstring& text) override { texts_[id] = text; }
  std::wstring GetText(std::int32_t id) override;

  // IActiveModel
  std::shared_ptr<IModel_CAT> GetModel() override { return model_; }
  void SetModel(std::shared_ptr<IModel_CAT> model) override { model_ = std::move(model); }

  // IIO_Services
  std::wstring MakeUniqueFileName(const std::wstring& path, const std::wstring& pattern,
                                  const ILayer_INFO<int>* info = nullptr) override;
  std::shared_ptr<ILayer_INT32> LoadLayer(std::shared_ptr<ILayer_INFO<int>> info) override;
  MessageList LayerRefusals(const ILayer_INFO<int>& info) override;
  std::wstring GridMapMismatch(const ILayer_INFO<int>& grid, const ILayer_INFO<int>& map) override;
  int SaveLayerINT32(std::shared_ptr<ILayer_INT32> layer, const std::wstring& path) override;
  int SaveLayerFLT32(std::shared_ptr<ILayer_FLT32> layer, const std::wstring& path) override;
  std::shared_ptr<ILayer_INT32> CreateLayerINT32(std::shared_ptr<ILayer_INFO<int>> info) override;
  std::shared_ptr<ILayer_FLT32> CreateLayerFLT32(std::shared_ptr<ILayer_INFO<float>> info) override;
  std::shared_ptr<ILayer_FLT32> CreateLayerFLT32Like(const ILayer_INFO<int>& info) override;
  std::shared_ptr<ILayer_FLT32> CreateLayerFLT32Like(std::shared_ptr<ILayer_INFO<int>> info) override;
  std::shared_ptr<plx_io::IInputPallette_INT32> GetInputPalletteINT32() override;
  std::shared_ptr<plx_io::IInputPallette_FLT32> GetInputPalletteFLT32() override;

  // IBatchLiner
  std::shared_ptr<ILayer_INFO<int>> LayerInfoFromLine(const CBatchEntry& entry) override;
  std::wstring LineFromLayerInfo(std::shared_ptr<ILayer_INFO<int>> info) override;
  std::shared_ptr<ILayer_INFO<int>> LayerInfoFromSetting(const std::wstring& text) override;

  // IEngineFactory
  std::shared_ptr<IPLX_Engine> CreateEngine() override;

  std::int32_t GetRunCounter() const { return run_counter_; }
  const EngineBuilderList& GetEngineBuilders() const { return builders_; }
  std::shared_ptr<plx_io::IIODrv_Registry> GetRegistry() const { return registry_; }

 private:
  std::shared_ptr<IUI> ui_;
  std::int32_t run_counter_ = 0;
  std::map<std::int32_t, std::wstring> texts_;
  std::shared_ptr<IModel_CAT> model_;
  std::shared_ptr<IIO_Services> io_;
  EngineBuilderList builders_;
  std::shared_ptr<plx_io::IIODrv_Registry> registry_;
  std::shared_ptr<plx_io::IInputPallette_INT32> palette_int_;
  std::shared_ptr<plx_io::IInputPallette_FLT32> palette_flt_;
  CBatchLiner liner_;
};

// `builders` are the engine builders the factory asks, in order; an empty
// list makes a session that hands out no engine.
std::shared_ptr<CSession> CreateSession(std::shared_ptr<IUI> ui, std::shared_ptr<IIO_Services> io,
                                        EngineBuilderList builders);

}  // namespace plx
