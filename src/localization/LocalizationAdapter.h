#pragma once
// The base of the adapters that swap a whole set of an element's values per language. The
// element's values as authored are the default set; authored sets for other languages replace
// them while that language is in use. Attached as a child of the element it drives.
#include <map>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "localization/AdaptData.h"
#include "localization/LocalizationController.h"

namespace tarvex {

template <typename T>
class LocalizationAdapter : public engine::Node {
 public:
  LocalizationAdapter(std::string name, std::vector<T> authored)
      : engine::Node(std::move(name)), authored_(std::move(authored)) {
    SetIgnoreLayout(true);
  }

  T defaultAdaptData;
  T currentAdaptData;
  std::map<SystemLanguageEx, T> adaptDataMap;

  // Authoring: the element's values as they are now become the set of `language`.
  void AddAdaptData(SystemLanguageEx language) {
    T data = GetDefaultAdaptData();
    data.language = language;
    authored_.push_back(data);
    adaptDataMap.emplace(language, data);
  }

  void OnCreate() override {
    OnAwake();
    defaultAdaptData = GetDefaultAdaptData();
    defaultAdaptData.language = LocalizationController::DefaultLanguageInfo().language;
    currentAdaptData = defaultAdaptData;
    adaptDataMap = GetAdaptDataMap(GetAdaptDataArray());
    subscription_ = LocalizationController::OnLanguageChanged().Subscribe(
        [this](const LanguageInfo& info) { OnLanguageChanged(info); });
  }
  void OnStart() override { OnLanguageChanged(LocalizationController::GetLanguageInfo()); }
  void OnDestroy() override { subscription_.Reset(); }

 protected:
  virtual std::vector<T> GetAdaptDataArray() { return authored_; }
  virtual T GetDefaultAdaptData() = 0;
  virtual void SetAdaptData(const T& data) = 0;
  virtual void OnAwake() {}
  virtual std::map<SystemLanguageEx, T> GetAdaptDataMap(const std::vector<T>& list) {
    std::map<SystemLanguageEx, T> map;
    for (const T& data : list) map.emplace(data.language, data);  // the first of a language wins
    return map;
  }
  virtual void OnLanguageChanged(const LanguageInfo& info) {
    if (currentAdaptData.language == info.language) return;
    auto it = adaptDataMap.find(info.language);
    const T& data = it != adaptDataMap.end() ? it->second : defaultAdaptData;
    SetAdaptData(data);
    currentAdaptData = data;
  }

 private:
  std::vector<T> authored_;
  engine::Subscription subscription_;
};

}  // namespace tarvex
