// Ogg Vorbis files for the audio tests: written from samples the test makes,
// and read back whole as plain float frames (the reference the game's own
// decoding is checked against).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace audiotest {

// Writes `frames` frames of `channels` channels at `rate` to a file-system path;
// sample(frame, channel) gives each value (-1..1).
bool WriteOgg(const std::string& fsPath, int channels, int rate, size_t frames,
              const std::function<float(size_t, int)>& sample, float quality = 0.4f);

// Interleaved frames of the whole file (empty when it can't be read).
std::vector<float> DecodeOgg(const std::string& fsPath, int* channels = nullptr, int* rate = nullptr);

// A sine tone with 5 ms fades at both ends.
std::function<float(size_t, int)> Tone(double freq, double amp, int rate, size_t frames);

// Raw bytes to a file (for damaged files).
bool WriteBytes(const std::string& fsPath, const std::string& bytes);
std::string ReadBytes(const std::string& fsPath);

// Bytes the process has allocated right now (the sanitizer's count when built
// with AddressSanitizer, else the C library's).
size_t AllocatedBytes();

}  // namespace audiotest
