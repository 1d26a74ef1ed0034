#pragma once
// A sound as the mixer plays it: mono float samples at their own rate, never changed once made,
// so the audio thread reads them without a lock.
#include <string>
#include <vector>

namespace Platform::Desktop {

struct AudioClip {
    std::string name;
    int sampleRate = 48000;      // Hz
    std::vector<float> samples;  // mono, -1..1
    bool loop = false;           // made to wrap seamlessly (the last sample leads into the first)

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

} // namespace Platform::Desktop
