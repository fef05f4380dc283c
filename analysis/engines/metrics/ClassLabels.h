#pragma once
// The labels a result set shows its classes by. The engines store class
// values under their census index (the scope), a number the user never
// sees in the map; the labels give each index back its class value, read
// from the layer's census, and the class name when the model's class
// descriptors give one.

#include <map>

#include "analysis/engines/results/IResultsetSTD.h"

namespace plx {

class ILayer_INT32;
class IModel_CAT;

// The label of every class code of the set's scopes and of its patches. A
// code the census does not hold keeps its code as value; a class without
// descriptor (or without a descriptor table), or with the name the table
// gives a class it was not told the name of ("cls_" and the value), gets an
// empty name.
std::map<int, ClassLabel> MakeClassLabels(const IResultsetSTD& set, ILayer_INT32& layer, IModel_CAT& model);

}  // namespace plx
