#pragma once
// The base of the small helpers that keep one element in step with the language: attached as a
// child of the element it drives, it follows every language change until it is destroyed and
// takes the current language when its screen starts.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "localization/LanguageInfo.h"

namespace tarvex {

class LocalizationComponent : public engine::Node {
 public:
  explicit LocalizationComponent(std::string name);

  const std::string& key() const { return key_; }
  const std::vector<std::string>& args() const { return args_; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 protected:
  virtual void OnAwake() {}
  virtual void OnLanguageChanged(const LanguageInfo& /*info*/) {}

  std::string key_;
  std::vector<std::string> args_;

 private:
  engine::Subscription subscription_;
};

}  // namespace tarvex
