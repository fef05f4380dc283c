/*
 * Default decoding: one fixed text for any code, given text unchanged.
 */
#include "analysis/engines/results/StringDecoder.h"

namespace plx {

std::wstring StringDecoder::Decode(int) const { return L"OOPS"; }

std::wstring StringDecoder::Decode(const std::wstring& text) const { return text; }

}  // namespace plx
