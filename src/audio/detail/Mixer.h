#pragma once
// The one SDL2_mixer session of the process. It is open in one of two
// ways: for decoding only (the dummy driver, opened on the first clip
// decoded while no device is open) or as the sound device of an
// AudioOutput. Both use the same format, so clips decoded under one play
// under the other. Channels are lent to sources by owner, so a source
// never halts a channel that the mixer has since given to another.

#include <string>

struct Mix_Chunk;

namespace vexora::detail {

class Mixer {
 public:
  // Any thread (clips may be decoded off the main thread).
  static bool EnsureOpenForDecoding(std::string* error);

  // Main thread only from here on.
  static bool OpenDevice(std::string* driver, std::string* error);
  static void CloseDevice();
  static bool deviceOpen();
  // Counts device openings, so a source can tell that its sound belongs to
  // a device that has gone (0: none yet).
  static int deviceGeneration();

  // Starts the chunk on a free channel for `owner` at `volume` (0..1);
  // -1 without a device or a free channel.
  static int Play(Mix_Chunk* chunk, bool loop, float volume, const void* owner);
  // Whether the channel is still the owner's and sounding.
  static bool Sounding(int channel, const void* owner);
  // These do nothing unless the channel is still the owner's.
  static void Halt(int channel, const void* owner);
  static void Pause(int channel, const void* owner);
  static void Resume(int channel, const void* owner);
  static void SetVolume(int channel, float volume, const void* owner);
  // Scales every channel (AudioListener.volume), kept across openings.
  static void SetMasterVolume(float volume);
  // Halts every channel sounding the chunk's samples, through the chunk
  // itself or a view into it (before the chunk is freed).
  static void HaltSamplesOf(const Mix_Chunk* chunk);
  // Pauses or resumes every channel (AudioListener.pause).
  static void PauseAll(bool pause);
  static int playingChannels();
};

}  // namespace vexora::detail
