#pragma once
// The sound device. While one is open, playing AudioSources sound through
// SDL2_mixer's channels; without one they keep the same play state,
// silently. The driver is SDL's choice (SDL_AUDIODRIVER=dummy opens one
// with no sound card: tests and CI).
//
//   std::string reason;
//   auto output = AudioOutput::Open(&reason);   // shell start-up
//   if (!output) Logger::Warning("no sound: " + reason);
//
// At most one is open at a time; closing it (destruction) halts its
// channels. Main thread only.

#include <memory>
#include <string>

namespace vexora {

class AudioOutput {
 public:
  // The mixer's format, for clips and the device alike.
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;

  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Absent, with the reason, when no device opens or one is open already.
  static std::unique_ptr<AudioOutput> Open(std::string* error = nullptr);
  static bool isOpen();

  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy").
  const std::string& driver() const { return driver_; }
  // Mixer channels sounding now (the device's view, for diagnostics).
  static int playingChannels();

 private:
  explicit AudioOutput(std::string driver) : driver_(std::move(driver)) {}
  std::string driver_;
};

}  // namespace vexora
