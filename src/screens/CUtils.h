#pragma once
// Scene changes, scene entry counters and the store and social links shared by every screen.
#include <memory>
#include <string>

namespace tarvex::engine {
class AsyncOperation;
}

namespace tarvex {

class CUtils {
 public:
  static constexpr const char* kStorePageAddress = "https://play.google.com/store/apps/details?id=";
  static constexpr const char* kSocialPageAddress = "https://www.facebook.com/";

  // `sceneIndex` is logical (0 loading .. 5 achievements) or an already mapped build index.
  static void LoadScene(int sceneIndex, bool useScreenFader);
  // Finishes a background load whose activation was held back.
  static void LoadSceneAsync(const std::shared_ptr<engine::AsyncOperation>& operation,
                             bool useScreenFader);
  static void ReloadScene(bool useScreenFader);

  // The stored key of the scene's visit counter.
  static std::string NumofEnterSceneKey(const std::string& sceneName);
  static int GetNumofEnterScene(const std::string& sceneName);
  static void SetNumofEnterScene(const std::string& sceneName, int count);
  static int IncreaseNumofEnterScene(const std::string& sceneName);

  static void RateGame();
  static void SetRateGame();
  static bool IsGameRated();
  static void OpenStore();
  static void OpenStore(const std::string& packageId);
  static void LikeFacebookPage(const std::string& pageId);
};

}  // namespace tarvex
