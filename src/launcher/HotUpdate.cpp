/*
 * Runs the boot screen: it drives the bundle download, shows progress and speed, then brings in
 * the hot-update assembly and the main scene's root object. OnEnable installs two one-shot scene
 * hooks, and Start wires the dialog and launches two coroutines, one for the download and one for
 * the speed text. A completed download loads scene 1. The unload of the scene named "Update" then
 * loads the assembly and the AOT metadata, and the load of "main" instantiates the root template.
 * The hooks are free functions that use static members, so they do not depend on a live HotUpdate
 * component.
 */
#include "vexora/launcher/HotUpdate.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <vector>

#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/core/Application.h"
#include "vexora/core/BuildSettings.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/SceneManager.h"
#include "vexora/core/Template.h"
#include "vexora/core/Transform.h"
#include "vexora/launcher/AOTDefine.h"
#include "vexora/launcher/AssetBundleUpdate.h"
#include "vexora/launcher/Const.h"
#include "vexora/launcher/HUResources.h"
#include "vexora/script/Assembly.h"
#include "vexora/script/ScriptHost.h"
#include "vexora/script/ScriptSigning.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/Text.h"
#include "vexora/utils/UtilsExtendFormat.h"

namespace vexora {

// Static so that the scene hooks can fill them without a component. assemblyProblem is cleared
// when the boot scene unloads and then holds the reason if the assembly could not be loaded.
std::shared_ptr<const Assembly> HotUpdate::mainAssembly;
std::string HotUpdate::assemblyProblem;
ScriptHost* HotUpdate::scriptHost = nullptr;

namespace {

// Changes ASCII letters only, whatever the locale; other bytes, such as UTF-8 sequences, pass
// through as they are.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Null means either that the path does not exist or that the object there has no T; both give the
// same log line. A caller that retries passes report = false to keep the log quiet.
template <class T>
T* FindPart(const Transform& root, std::string_view path, bool report = true) {
  Transform* t = root.Find(path);
  T* part = t ? t->gameObject()->GetComponent<T>() : nullptr;
  if (part == nullptr && report) Logger::Error("boot screen: no " + std::string(path));
  return part;
}

// The span does not own its bytes, so it must be used while the signature asset is still loaded.
// nullopt means there is no signature asset, which is not the same as an empty one.
std::optional<std::span<const std::uint8_t>> SignatureOf(AssetBundle& bundle, std::string_view assetName) {
  auto* sig = bundle.LoadAsset<TextAsset>(ScriptSigning::SignatureAssetName(assetName));
  if (sig == nullptr) return std::nullopt;
  return sig->bytes();
}

// Needs a non-null scriptHost, which the caller has checked. A bad image is logged and skipped, so
// one failure does not hold back the other names.
void LoadMetadataForAOTAssemblies(AssetBundle& scripts) {
  std::optional<std::vector<std::uint8_t>> key;
  try {
    // If this throws, key stays empty and the loop below refuses each image by name instead of
    // loading it unchecked.
    key = Application::buildSettings().ScriptSigningPublicKey();
  } catch (const std::exception& e) {
    Logger::Error(e.what());
  }
  // A pointer, because a reference could not be bound inside the try block and still be used after
  // it.
  const std::vector<std::string>* names = nullptr;
  try {
    names = &AOTDefine::AOTMetaAssemblyNames();
  } catch (const std::exception& e) {
    Logger::Error(e.what());
    return;
  }
  const HomologousImageMode mode = HomologousImageMode::SuperSet;
  for (const std::string& name : *names) {
    auto* image = scripts.LoadAsset<TextAsset>(name);
    if (image == nullptr) {
      Logger::Error(name + ": not in " + HotUpdate::ScriptPackage);
      continue;
    }
    auto signature = SignatureOf(scripts, name);
    // The order matters: key and signature are dereferenced only once both are known to hold a
    // value.
    if (!key || !signature || !ScriptSigning::VerifyMetadataImage(*key, image->bytes(), *signature)) {
      Logger::Error(name + ": missing or bad signature, not loaded");
      continue;
    }
    LoadImageErrorCode code = HotUpdate::scriptHost->LoadMetadataForAOTAssembly(image->bytes(), mode);
    // A refused image is only reported: the start goes on without it.
    Logger::Write(code == LoadImageErrorCode::OK ? LogLevel::Info : LogLevel::Error,
                  name + " mode:" + std::string(ToString(mode)) + " result:" + std::string(ToString(code)));
  }
}

// As the boot scene goes away: the scripts, then every bundle registered
// once more.
void OnBootSceneUnloaded() {
  // These shared pointers keep the bundles alive until they are handed back at the end of the
  // function.
  std::vector<std::shared_ptr<AssetBundle>> bundles = HUResources::Backup();
  std::shared_ptr<AssetBundle> scripts;
  for (const auto& b : bundles) {
    // Only the package constant is lowered, so the match relies on the bundle's own name being in
    // lower case.
    if (b && b->name() == Lower(HotUpdate::ScriptPackage)) {
      scripts = b;
      break;
    }
  }
  // An alias of the static, cleared first so that an earlier failure is not mistaken for this
  // run's result.
  std::string& problem = HotUpdate::assemblyProblem;
  problem.clear();
  if (!scripts) {
    problem = HotUpdate::ScriptPackage + " is not loaded: no hot-update assembly";
    Logger::Error(problem);
  } else if (HotUpdate::scriptHost == nullptr) {
    problem = "no script host: the hot-update assembly is not loaded";
    Logger::Error(problem);
  } else {
    try {
      const std::string scriptName = HotUpdate::ScriptName();
      auto* code = scripts->LoadAsset<TextAsset>(scriptName);
      if (code == nullptr) {
        problem = scriptName + ": not in " + HotUpdate::ScriptPackage;
        Logger::Error(problem);
      } else {
        // A missing signature is passed on as nullopt; the host decides whether to refuse, and its
        // reason comes back in load.error.
        ScriptHost::AssemblyLoad load =
            HotUpdate::scriptHost->LoadAssembly(code->bytes(), SignatureOf(*scripts, scriptName), scriptName);
        // Assigned before the result is tested, so a refused load also replaces any earlier
        // assembly.
        HotUpdate::mainAssembly = load.assembly;
        // The host has logged why a refused assembly was not loaded.
        if (load) {
          Logger::Info("load Assembly");
        } else {
          problem = "the hot-update assembly " + scriptName + " was refused: " + load.error;
        }
      }
    } catch (const std::exception& e) {
      problem = e.what();
      Logger::Error(problem);
    }
    // Reached even when the assembly was missing, refused or threw a standard exception.
    LoadMetadataForAOTAssemblies(*scripts);
  }
  // Common to all the branches above: a script failure does not stop the bundles from being
  // registered.
  HUResources::AddRangeAssetBundle(bundles);
}

void OnMainSceneLoaded() {
  auto* root = HUResources::Load<Template>(HotUpdate::PrefabPackage + "/" + HotUpdate::RootPrefabName);
  if (root == nullptr) {
    Logger::Error("no root template " + HotUpdate::PrefabPackage + "/" + HotUpdate::RootPrefabName);
    return;
  }
  GameObject* canvas = root->Instantiate();
  if (canvas != nullptr) canvas->SetName(HotUpdate::RootPrefabName);
}

void RegisterSceneHooks() {
  // The handler needs its own token to remove itself, but the token exists only after Add returns.
  // The shared box is captured first and filled afterwards.
  auto unloaded = std::make_shared<EventToken>(0);
  *unloaded = SceneManager::sceneUnloaded().Add([unloaded](Scene scene) {
    if (scene.name() != "Update") return;
    // Removed before the work starts, so scene events raised during that work do not run it again.
    SceneManager::sceneUnloaded().Remove(*unloaded);
    OnBootSceneUnloaded();
  });
  auto loaded = std::make_shared<EventToken>(0);
  *loaded = SceneManager::sceneLoaded().Add([loaded](Scene scene, LoadSceneMode) {
    // Matches "main" in any letter case, while the boot scene's name above must match exactly.
    if (Lower(scene.name()) != "main") return;
    SceneManager::sceneLoaded().Remove(*loaded);
    OnMainSceneLoaded();
  });
}

}  // namespace

std::string HotUpdate::ScriptName() { return Application::buildSettings().ScriptName(); }

HotUpdate::HotUpdate() = default;
HotUpdate::~HotUpdate() = default;

void HotUpdate::OnEnable() { RegisterSceneHooks(); }

void HotUpdate::Start() {
  Transform& root = *transform();
  progressImage = FindPart<Image>(root, "pgsDownloader/val");
  if (progressImage) progressImage->SetFillAmount(0);

  Transform* dialog = root.Find("Dialog");
  if (dialog == nullptr) Logger::Error("boot screen: no Dialog");
  dialog_ = dialog ? dialog->gameObject() : nullptr;
  if (dialog != nullptr) {
    // The listeners may outlive this component, so they hold a Ref and test it before use rather
    // than capturing this.
    Ref<HotUpdate> self(this);
    if (auto* ok = FindPart<Button>(*dialog, "btnOk")) {
      // Clears what was already attached, leaving this listener as the sole reaction to OK.
      ok->onClick().RemoveAllListeners();
      ok->onClick().AddListener([self] {
        if (!self) return;
        // Answers the retry predicate that UpdateRun installs after a download error.
        self->tryContinue = true;
        if (self->dialog_) self->dialog_->SetActive(false);
      });
    }
    if (auto* cancel = FindPart<Button>(*dialog, "btnCancel")) {
      cancel->onClick().AddListener([] { Application::Quit(); });
    }
  }

  update_url_ = Const::updateUrl();
  assetBundleUpdate = std::make_unique<AssetBundleUpdate>(update_url_, Application::streamingAssetsPath().string());
  // Started last, because UpdateRun dereferences assetBundleUpdate.
  StartCoroutine(UpdateRun());
  StartCoroutine(SpeedRefresh());
}

Routine HotUpdate::UpdateRun() {
  Ref<Text> progressText = FindPart<Text>(*transform(), "pgsDownloader/txtProgress");
  Ref<HotUpdate> self(this);
  AssetBundleUpdate::UpdateCallback onUpdate = [self, progressText](const LoadingItem& item) {
    if (!self) return;
    // Index counts from zero: item 0 of 4 shows "1/4" and fills the bar to 0.25. A Length of 0
    // skips the bar, which avoids a division by zero.
    const int done = item.Index + 1;
    if (self->progressImage && item.Length > 0)
      self->progressImage->SetFillAmount(static_cast<float>(done) / static_cast<float>(item.Length));
    if (progressText) progressText->SetText(std::to_string(done) + "/" + std::to_string(item.Length));
  };
  // Single mode replaces the boot scene, and that sets off the two scene hooks.
  AssetBundleUpdate::CompleteCallback onComplete = [] { SceneManager::LoadScene(1, LoadSceneMode::Single); };
  AssetBundleUpdate::ExceptionCallback onException = [self](const std::string& error) {
    if (!self) return;
    Logger::Error(self->update_url_ + "-reason:" + error);
    // Reset before the dialog appears, so an OK pressed for an earlier error does not count as the
    // answer to this one.
    self->tryContinue = false;
    if (self->dialog_) self->dialog_->SetActive(true);
    // Turns true once OK is pressed, and yields false if the component is gone.
    self->assetBundleUpdate->SetTryContinue([self] { return self && self->tryContinue; });
  };
  Routine run = assetBundleUpdate->Start(std::move(onUpdate), std::move(onComplete), std::move(onException));
  co_await std::move(run);
}

// Has no exit of its own and does one pass per frame. The text is looked up again for as long as
// it is missing.
Routine HotUpdate::SpeedRefresh() {
  bool reported = false;  // a missing speed text is reported once, not every frame
  for (;;) {
    if (!speedText) {
      speedText = FindPart<Text>(*transform(), "pgsDownloader/txtSpeed", !reported);
      reported = true;
    }
    // At speed 0 the last text stays on screen instead of being overwritten.
    if (AssetBundleUpdate::downloadSpeed != 0 && speedText) {
      GameObject* go = speedText->gameObject();
      if (!go->activeSelf()) go->SetActive(true);
      speedText->SetText(Convert(static_cast<long>(AssetBundleUpdate::downloadSpeed)));
    }
    co_await NextFrame{};
  }
}

// Integer division drops the fraction: 1536 becomes 1 k/s, and 2621440 (2.5 times 1048576) becomes
// 2 m/s.
std::string HotUpdate::Convert(long value) {
  const char* unit = "b/s";
  if (value >= 1048576) {
    value /= 1048576;
    unit = "m/s";
  } else if (value >= 1024) {
    value /= 1024;
    unit = "k/s";
  }
  // A curDataSize of 0 selects the text that says files are being unpacked without using network
  // data; otherwise the text shows downloaded and total size with the speed.
  if (AssetBundleUpdate::curDataSize == 0) return "解压中... (不消耗流量)速率:" + std::to_string(value) + unit;
  return "下载速度 (" + UtilsExtend::NumShow(AssetBundleUpdate::downloadSize) + "/" +
         UtilsExtend::NumShow(AssetBundleUpdate::curDataSize) + " )  " + std::to_string(value) + " " + unit;
}

}  // namespace vexora
