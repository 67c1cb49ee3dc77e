// vexora-launch: the client's headless shell. Opens the boot scene "Update"
// against an update server, shows the boot screen in the terminal (a
// progress bar with the count and the speed text; the retry dialog as an
// OK/Cancel prompt, or answered by --auto-retry), then runs the main scene
// and the hot-update scripts for a while. With --window the same start is
// drawn in an SDL window, whose mouse clicks the dialog's buttons through
// Input and the event system (the held left button is also the first
// touch), and sound plays through the audio device
// (a line says which driver opened, or why none did); --snapshot writes
// the last frame drawn.
//
// Exit status: 0 the hot-update assembly was loaded and the main scene's
// root object "Canvas" was created; 1 the player chose "Cancel"; 2 bad
// options (the reason, then the usage, on stderr); 3 the start failed
// otherwise (bad or missing settings or scenes, a missing or refused
// hot-update assembly, or a main scene without its root object), with one
// line on stderr that says why.

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "LaunchEvents.h"
#include "LaunchOptions.h"
#include "LaunchSettings.h"
#include "ScreenWatch.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/audio/AudioOutput.h"
#include "vexora/core/Application.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/SceneManager.h"
#include "vexora/core/Template.h"
#include "vexora/input/Input.h"
#include "vexora/input/WindowInput.h"
#include "vexora/launcher/Const.h"
#include "vexora/launcher/ConstBindings.h"
#include "vexora/launcher/HotUpdate.h"
#include "vexora/launcher/LauncherComponents.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/script/LuaScriptHost.h"
#include "vexora/ui/CanvasDrawing.h"

namespace {

using namespace vexora;
using namespace vexora::launchtool;

std::shared_ptr<Template> LoadScene(const std::filesystem::path& file) {
  std::string error;
  std::optional<std::string> text = ReadFileText(file, &error);
  if (!text) throw std::runtime_error(error);
  try {
    return std::shared_ptr<Template>(Template::Parse(*text));
  } catch (const TemplateError& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

int Run(const Options& options) {
  // Settings first: the engine reads them once, from the file given here.
  LaunchSettings settings = LaunchSettings::Prepare(options);

  EngineOptions engineOptions;
  engineOptions.streaming_assets_path = options.package;
  engineOptions.persistent_data_path = options.data;
  engineOptions.settings_file = settings.file();
  std::filesystem::create_directories(options.data);

  Events events(options.json);
  // Every log line becomes an event (JSON) or goes to stderr (terminal).
  Logger::SetConsoleEnabled(false);
  const int sink = Logger::AddSink([&events](LogLevel level, std::string_view text) { events.Log(level, text); });
  struct SinkGuard {
    int token;
    ~SinkGuard() { Logger::RemoveSink(token); }
  } sinkGuard{sink};

  // The host outlives the engine: script components call into it until the
  // engine has destroyed them. The launcher's script modules are declared
  // before the host opens them.
  RegisterLauncherBindings();
  LuaScriptHost host;
  Engine engine(engineOptions);
  Application::buildSettings();  // read now, so the prepared file may go
  settings.Discard();
  // What the start cannot go without, checked before it begins: a missing
  // setting would otherwise stop the boot screen with nothing to retry.
  (void)Const::updateUrl();
  (void)HotUpdate::ScriptName();
  AssetRuntime runtime(engine);
  HotUpdate::scriptHost = &host;
  RegisterLauncherComponents();

  std::shared_ptr<Template> boot = LoadScene(options.scenes / "Update.json");
  std::shared_ptr<Template> main = LoadScene(options.scenes / "main.json");
  SceneManager::AddScene(0, "Update", [boot] { boot->Instantiate()->SetName(boot->rootName()); });
  SceneManager::AddScene(1, "main", [main] { main->Instantiate()->SetName(main->rootName()); });

  DialogAnswers answers(options.autoRetry);
  bool cancelled = false;
  SceneManager::sceneLoaded().Add([&](Scene scene, LoadSceneMode) {
    events.SceneLoaded(scene.name());
    if (scene.name() != "Update") return;
    for (GameObject* root : scene.GetRootGameObjects()) {
      if (root->name() != boot->rootName()) continue;
      // In a window the player answers the dialog, unless --auto-retry does.
      DialogAnswers* answering = options.window && !options.autoRetry ? nullptr : &answers;
      root->AddComponent<ScreenWatch>()->Attach(&events, answering, &cancelled);
    }
  });

  // The drawn screen: a window, or an offscreen surface for --snapshot.
  // Made after the engine and gone before it (it detaches itself).
  std::unique_ptr<FrameRenderer> frame;
  std::shared_ptr<WindowInput> windowInput;
  // Sound with the window; without a device the start goes on silently
  // (sources keep their play state either way).
  std::unique_ptr<AudioOutput> sound;
  if (options.window || options.snapshot) {
    std::string error;
    frame = options.window ? FrameRenderer::CreateWindow(WindowOptions{"Vexora", 1280, 720, false}, &error)
                           : FrameRenderer::CreateOffscreen(1280, 720, &error);
    if (!frame)
      throw std::runtime_error(std::string("cannot open the ") + (options.window ? "window" : "offscreen surface") +
                               ": " + error);
    frame->SetCaptureFrames(options.snapshot.has_value());
    FrameRenderer::Attach(frame.get());
    CanvasDrawing::AddTo(*frame);
    if (options.window) {
      windowInput = std::make_shared<WindowInput>(frame->window());
      Input::Install(windowInput);
      // The game is made for touch screens: the held left button is also
      // the first finger, so widgets that read touches (the floating
      // joystick) answer the mouse.
      Input::SetMouseAsTouch(true);
      std::string reason;
      sound = AudioOutput::Open(&reason);
      if (sound)
        Logger::Info("sound output open (driver " + sound->driver() + ")");
      else
        Logger::Warning("no sound output: " + reason);
    }
  }
  struct FrameGuard {
    ~FrameGuard() {
      Input::SetMouseAsTouch(false);
      Input::Install(nullptr);
      FrameRenderer::Attach(nullptr);
    }
  } frameGuard;

  SceneManager::LoadSceneImmediate(0);

  // The frame loop at 60 frames a second until the main scene has run for
  // the asked time, or the application quits.
  std::optional<double> mainSince;
  long mainFrames = 0;
  engine.SetTargetFrameRate(60);
  engine.RunUntil([&] {
    // Closing the window during the boot screen is the player's "Cancel";
    // in the main scene it ends the run early.
    const bool inMain = SceneManager::GetActiveScene().name() == "main";
    if (windowInput && windowInput->quitRequested()) {
      cancelled = cancelled || !inMain;
      return true;
    }
    if (!inMain) return false;
    const double now = engine.clock().Now();
    if (!mainSince) mainSince = now;
    ++mainFrames;
    const bool framesDone = options.frames && mainFrames >= *options.frames;
    const bool secondsDone = options.seconds && now - *mainSince >= *options.seconds;
    return framesDone || secondsDone;
  });

  int status = 0;
  std::string why;
  if (cancelled) {
    status = 1;
  } else if (!HotUpdate::mainAssembly) {
    why = HotUpdate::assemblyProblem.empty() ? "the hot-update assembly was not loaded"
                                             : "the hot-update assembly was not loaded: " + HotUpdate::assemblyProblem;
    status = 3;
  } else if (GameObject::Find(HotUpdate::RootPrefabName) == nullptr) {
    why = "the main scene has no root object \"" + HotUpdate::RootPrefabName + "\"";
    status = 3;
  }
  if (frame && options.snapshot) {
    std::string error;
    if (!frame->SaveSnapshot(*options.snapshot, &error)) {
      why = "cannot write the snapshot: " + error;
      if (status == 0) status = 3;
    }
  }
  if (!why.empty()) {
    events.Failure(why);
    if (options.json) std::cerr << "vexora-launch: " << why << "\n";
  }
  HotUpdate::scriptHost = nullptr;
  events.Exit(status);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "vexora-launch: " << e.what() << "\n" << Usage();
    return 2;
  }
  if (options->help) {
    std::cout << Usage();
    return 0;
  }
  try {
    return Run(*options);
  } catch (const std::exception& e) {
    std::cerr << "vexora-launch: " << e.what() << "\n";
    return 3;
  }
}
