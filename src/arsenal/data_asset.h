#pragma once
// A data asset: plain data that lives for the whole run of the app and is shared by every scene
// (not a scene object). Persisted assets have a JSON form, the engine's one.
#include <string>

#include "platform/content/asset_json.h"

class DataAsset {
 public:
  virtual ~DataAsset() = default;

  // For logs: "sniper rifles".
  std::string assetName;

  // The serialisable fields as one object, keys in field order.
  virtual asset_json::Json ToJson() const = 0;
  // Applies a JSON object over the fields: a key present replaces the field, a list takes the saved
  // number of entries, an absent key leaves the field as it is; unknown keys are ignored.
  // All or nothing: on a value of the wrong shape it throws asset_json::FieldError and the asset
  // keeps every value it had.
  virtual void ApplyJson(const asset_json::Json& j) = 0;

 protected:
  DataAsset() = default;
  DataAsset(const DataAsset&) = default;
  DataAsset& operator=(const DataAsset&) = default;
};
