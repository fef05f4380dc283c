#pragma once
// Small hand-made result sets shared by the result tests.

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "analysis/engines/results/IResultsetSTD.h"
#include "core/TextUtil.h"
#include "model/CMetrics.h"
#include "model/PlxIds.h"

namespace resulttest {

// Building a metric set fills the process-wide acronym map.
inline void EnsureCatalogue() {
  static plx::CMetrics metrics;
  (void)metrics;
}

// Layer "map.tif": landscape, class 3 "forest" with patches 1 and 2, class 5
// "water" with patch 4. Reals, counts, codes and one no-value.
inline std::shared_ptr<plx::IResultsetSTD> MakeSampleSet(int run, const std::wstring& layer,
                                                         int firstPatch = 1, int rule = 8) {
  EnsureCatalogue();
  auto set = plx::MakeResultsetSTD(run, layer, rule);
  const int name = set->AddString(layer);
  const int forest = set->AddString(L"forest");
  const int water = set->AddString(L"water");
  set->PutCode(-1, -1, plx::metric::lLID, name);
  set->PutReal(-1, -1, plx::metric::lTA, 1.5);
  set->PutCount(-1, -1, plx::metric::lNP, 3);
  set->PutCode(3, -1, plx::metric::cLID, name);
  set->PutCode(3, -1, plx::metric::cTYPE, forest);
  set->PutReal(3, -1, plx::metric::cCA, 0.04);
  set->PutNoValue(3, -1, plx::metric::cPLAND);
  set->PutCode(5, -1, plx::metric::cLID, name);
  set->PutCode(5, -1, plx::metric::cTYPE, water);
  set->PutReal(5, -1, plx::metric::cCA, 0.02);
  set->PutReal(5, -1, plx::metric::cPLAND, 100.0 / 3.0);
  const int patches[3][2] = {{3, firstPatch}, {3, firstPatch + 1}, {5, firstPatch + 3}};
  const double areas[3] = {0.03, 0.01, 0.02};
  for (int i = 0; i < 3; ++i) {
    const int scope = patches[i][0];
    const int pid = patches[i][1];
    set->PutCode(scope, pid, plx::metric::pLID, name);
    set->PutCount(scope, pid, plx::metric::pPID, pid);
    set->PutCode(scope, pid, plx::metric::pTYPE, scope == 3 ? forest : water);
    set->PutReal(scope, pid, plx::metric::pAREA, areas[i]);
    set->PutReal(scope, pid, plx::metric::pPERIM, 40.0 * (i + 1));
  }
  return set;
}

// The raw bytes of a file.
inline std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(NarrowString(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace resulttest
