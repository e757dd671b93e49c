#pragma once
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "online/nakama/nakama_storage_manager.h"

// One value of the cloud copy, by the kind the key registry records for its key. Each is written as
// {"Data": value}.
namespace online {

struct NakamaIntWrappedData : INakamaWrappedData {
  explicit NakamaIntWrappedData(int data = 0) : Data(data) {}
  int Data;
};

struct NakamaFloatWrappedData : INakamaWrappedData {
  explicit NakamaFloatWrappedData(float data = 0) : Data(data) {}
  float Data;
};

struct NakamaStringWrappedData : INakamaWrappedData {
  explicit NakamaStringWrappedData(std::string data = {}) : Data(std::move(data)) {}
  std::string Data;
};

// The double whose shortest text is the float's own shortest text (0.1f is written 0.1, not
// 0.10000000149011612), so the copy reads the way the value was set and parses back to the same float.
inline double ShortestDouble(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  double out = value;
  std::from_chars(text, written.ptr, out);
  return out;
}

template <class BasicJsonType>
void to_json(BasicJsonType& json, const std::shared_ptr<INakamaWrappedData>& wrapped) {
  json = BasicJsonType::object();
  if (auto* i = dynamic_cast<const NakamaIntWrappedData*>(wrapped.get()))
    json["Data"] = i->Data;
  else if (auto* f = dynamic_cast<const NakamaFloatWrappedData*>(wrapped.get()))
    // A float is always a JSON number with a fraction (2 is written 2.0), so it reads back as a float.
    json["Data"] = ShortestDouble(f->Data);
  else if (auto* s = dynamic_cast<const NakamaStringWrappedData*>(wrapped.get()))
    json["Data"] = s->Data;
  else
    throw std::invalid_argument("not a wrapped value of the cloud copy");
}

}  // namespace online
