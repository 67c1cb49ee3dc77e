#pragma once
// An engine with a packaged data folder ("data") and a writable folder in
// a fresh temporary directory, its web requests, and a component to run
// routines on. The data-file cache starts and ends empty.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "vexora/assets/AssetRuntime.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/LogCapture.h"
#include "vexora/services/UtilsExtendServices.h"
#include "vexora_test/TempDir.h"

namespace vexora::test {

class RoutineHost : public Behaviour {};

class ServicesFixture : public ::testing::Test {
 protected:
  ServicesFixture() {
    std::filesystem::create_directories(dir_ / "data");
    std::filesystem::create_directories(dir_ / "writable");
    EngineOptions options;
    options.clock = clock_;
    options.streaming_assets_path = dir_ / "data";
    options.persistent_data_path = dir_ / "writable";
    engine_.emplace(options);
    runtime_.emplace(*engine_);
    host_ = GameObject::Create("host")->AddComponent<RoutineHost>();
    UtilsExtend::fileDataCache.clear();
  }
  ~ServicesFixture() override {
    runtime_.reset();
    engine_.reset();
    UtilsExtend::fileDataCache.clear();
  }

  std::filesystem::path DataFile(const std::string& relative) const { return dir_ / "data" / relative; }
  void WriteDataFile(const std::string& relative, std::string_view content) const {
    std::filesystem::create_directories(DataFile(relative).parent_path());
    std::ofstream(DataFile(relative), std::ios::binary) << content;
  }
  std::string ReadDataFile(const std::string& relative) const {
    std::ifstream in(DataFile(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(0.02);
      engine_->Tick();
    }
  }

  // Ticks frames (0.02 s of virtual time each) until `done` holds, for at
  // most a few seconds of real time, which loopback transfers never need.
  bool TickUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      clock_->Advance(0.02);
      engine_->Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  LogCapture log_;
  TempDir dir_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::optional<Engine> engine_;
  std::optional<AssetRuntime> runtime_;
  RoutineHost* host_ = nullptr;
};

}  // namespace vexora::test
