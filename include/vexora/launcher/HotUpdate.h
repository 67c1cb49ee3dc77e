#pragma once
// The boot screen: runs the content updater, shows its progress and speed,
// asks the player what to do when a step fails, and, when the update is
// done, switches to the main scene. Two class-wide scene hooks finish the
// start: as the boot scene ("Update", exactly) unloads, the hot-update
// assembly and the metadata images are loaded from the scripts bundle; as
// the main scene ("main", any letter case) loads, the root object "Canvas"
// is made from the template bundle.
//
// The boot screen is found under the object that carries this component:
//   "pgsDownloader/val"          Image, the progress bar (set to 0 at start)
//   "pgsDownloader/txtProgress"  Text, "finished/total" of the current queue
//   "pgsDownloader/txtSpeed"     Text, the speed text; activated by the first
//                                non-zero speed
//   "Dialog"                     the error dialog, hidden by the scene; shown
//                                on every failure
//   "Dialog/btnOk"               Button: hides the dialog, the step is retried
//   "Dialog/btnCancel"           Button: quits the application
// A missing piece is logged at error level and its part of the screen is
// left out; the update runs all the same.
//
// Log lines: error  updateUrl + "-reason:" + error      each failure
//            info   "load Assembly"                      the host loaded the assembly
//                   (a refused one: the host's error line, and assemblyProblem)
//            info   name + " mode:" + mode + " result:" + code   each metadata image
//                   (error level when the host refused it)
//            error  name + ": missing or bad signature, not loaded"
// The scripts bundle carries "<name>.sig" beside the assembly and each
// metadata image (see ScriptSigning.h); the assembly's signature is checked
// by the script host, a metadata image's here, with the build setting
// "ScriptSigningPublicKey", before its bytes reach the host.
//
// Class-wide state lives for the process: the hooks outlive the component
// (each OnEnable registers both once more; each removes itself once it has
// acted), and mainAssembly keeps the loaded assembly. Main thread only.

#include <memory>
#include <string>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Routine.h"

namespace vexora {

class Assembly;
class AssetBundleUpdate;
class GameObject;
class Image;
class ScriptHost;
class Text;

class HotUpdate : public Behaviour {
 public:
  static inline const std::string PackageSuffix = "_p";
  static inline const std::string PrefabPackage = "prefab" + PackageSuffix;
  static inline const std::string ScriptPackage = "scripts" + PackageSuffix;
  static inline const std::string RootPrefabName = "Canvas";
  // The build setting "ScriptName": the hot-update assembly's asset name in
  // the scripts bundle. Throws SettingsError when it is not set.
  static std::string ScriptName();

  // The loaded hot-update assembly; absent until the boot-scene hook loaded
  // one (and absent when the host refused it).
  static std::shared_ptr<const Assembly> mainAssembly;
  // Why the boot-scene hook left mainAssembly absent (no scripts bundle, no
  // host, no such asset, or the host's refusal); empty once it is loaded
  // and before the hook has acted.
  static std::string assemblyProblem;
  // The host the boot-scene hook hands the scripts to. Not owned: the
  // shell sets it before the boot scene opens and keeps it alive for the
  // process. Without one the hook logs an error and loads nothing.
  static ScriptHost* scriptHost;

  HotUpdate();
  ~HotUpdate() override;

  void OnEnable() override;
  void Start() override;

  Ref<Image> progressImage;
  Ref<Text> speedText;
  // The player's answer: false while the dialog is open, true after "OK".
  bool tryContinue = false;
  std::unique_ptr<AssetBundleUpdate> assetBundleUpdate;

 private:
  friend struct HotUpdateTestPeer;

  Routine UpdateRun();
  Routine SpeedRefresh();
  // The speed text for `value` bytes per second (see the counters of
  // AssetBundleUpdate).
  static std::string Convert(long value);

  Ref<GameObject> dialog_;
  std::string update_url_;
};

}  // namespace vexora
