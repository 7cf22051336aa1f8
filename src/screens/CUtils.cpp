/*
 * Wraps scene loading, the stored counters and flags, and the opening of outside pages. Scene
 * loads by index pass through ContrastStrategy's mapping and then go either to the screen fader,
 * if asked for and present, or straight to the engine. Counters and flags are set in CPlayerPrefs
 * under keys built here; nothing here calls its Save, which is left to code such as a scene's
 * controller.
 */
#include "screens/CUtils.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/ConfigController.h"
#include "rules/ContrastStrategy.h"
#include "screens/ScreenFader.h"
#include "services/ads/AdmobController.h"

namespace tarvex {
namespace {
using Corvane::Strategy::ContrastStrategy;

constexpr const char* kEnterScenePrefix = "numof_enter_scene_";
constexpr const char* kRateGameKey = "rate_game";
constexpr const char* kLikePagePrefix = "like_page_";

// Ids come from settings; anything but unreserved URL characters is escaped so an id can only
// ever name a page, never change the address around it.
std::string EscapeUrlPart(const std::string& text) {
  std::string out;
  // Unsigned, because std::isalnum must not be given a negative value and bytes above 0x7F have to
  // print as two hex digits.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // For example "a b/c" becomes "a%20b%2Fc": the space is 0x20 and the slash 0x2F.
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

void OpenPage(const std::string& base, const std::string& id) {
  // An empty id would open the bare base address, so it is logged and skipped.
  if (id.empty()) {
    engine::Log::Warning("No page id configured for {}", base);
    return;
  }
  if (!engine::Device::OpenUrl(base + EscapeUrlPart(id)))
    engine::Log::Warning("Could not open {}{}", base, id);
}
}  // namespace

void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
  engine::App* app = engine::App::Instance();
  if (!app) return;
  int mapped = ContrastStrategy::UI::GetSceneIndex(sceneIndex);
  if (useScreenFader && ScreenFader::Instance()) {
    ScreenFader::Instance()->GotoScene(mapped);
  } else {
    app->Scenes().LoadScene(mapped);
  }
}

void CUtils::LoadSceneAsync(const std::shared_ptr<engine::AsyncOperation>& operation,
                            bool useScreenFader) {
  if (!operation) return;
  if (useScreenFader && ScreenFader::Instance()) {
    ScreenFader::Instance()->GotoSceneAsync(operation);
  } else {
    // Without a fader, letting the held-back load activate is all that is left to do.
    operation->setAllowSceneActivation(true);
  }
}

void CUtils::ReloadScene(bool useScreenFader) {
  engine::App* app = engine::App::Instance();
  if (!app || app->Scenes().activeSceneIndex() < 0) return;
  // The active index is already a build index, yet it goes through the mapping again, so
  // GetSceneIndex has to leave such indexes unchanged.
  LoadScene(app->Scenes().activeSceneIndex(), useScreenFader);
}

std::string CUtils::NumofEnterSceneKey(const std::string& sceneName) {
  return kEnterScenePrefix + sceneName;
}

int CUtils::GetNumofEnterScene(const std::string& sceneName) {
  return CPlayerPrefs::GetInt(NumofEnterSceneKey(sceneName), 0);
}

void CUtils::SetNumofEnterScene(const std::string& sceneName, int count) {
  CPlayerPrefs::SetInt(NumofEnterSceneKey(sceneName), count);
}

int CUtils::IncreaseNumofEnterScene(const std::string& sceneName) {
  // A scene with no stored count reads as 0, so its first entry returns 1.
  int count = GetNumofEnterScene(sceneName) + 1;
  SetNumofEnterScene(sceneName, count);
  return count;
}

void CUtils::RateGame() {
  // Leaving for the store and coming back is no reason for an interstitial.
  if (AdmobController* ads = AdmobController::instance()) ads->CancelAppFocusInterstitial();
  OpenStore();
  SetRateGame();
}

void CUtils::SetRateGame() { CPlayerPrefs::SetBool(kRateGameKey, true); }

bool CUtils::IsGameRated() { return CPlayerPrefs::GetBool(kRateGameKey, false); }

void CUtils::OpenStore() { OpenStore(ConfigController::Config().androidPackageID); }

void CUtils::OpenStore(const std::string& packageId) { OpenPage(kStorePageAddress, packageId); }

void CUtils::LikeFacebookPage(const std::string& pageId) {
  OpenPage(kSocialPageAddress, pageId);
  CPlayerPrefs::SetBool(kLikePagePrefix + pageId, true);
}

}  // namespace tarvex
