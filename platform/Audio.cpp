#include "Audio.h"

const char* AdrGetLastError() { return "audio output is not available yet"; }
AdrSampleSource::~AdrSampleSource() {}
int AdrSampleSource::read(float***, int) { return 0; }
bool AdrSampleSource::reset() { return false; }
AdrVoice::AdrVoice(AdrDevice* device) : m_pDevice(device) {}
AdrVoice::~AdrVoice() {}
void AdrVoice::detach() {}
float AdrVoice::getVolume() const { return m_fTarget; }
void AdrVoice::setVolume(float v) { m_fTarget = v; }
AdrSoundEffect::~AdrSoundEffect() {}
void AdrSoundEffect::play() {}
void AdrSoundEffect::stop() {}
bool AdrSoundEffect::isPlaying() const { return false; }
void AdrSoundEffect::mixInto(float*, int) {}
AdrStream::~AdrStream() {}
void AdrStream::play() {}
void AdrStream::stop() {}
void AdrStream::reset() {}
bool AdrStream::isPlaying() const { return false; }
void AdrStream::setRepeat(bool) {}
bool AdrStream::getRepeat() const { return false; }
long long AdrStream::getPosition() const { return 0; }
void AdrStream::mixInto(float*, int) {}
void AdrDevice::mix(float*, int) {}
void AdrDevice::update() {}
AdrDevice::~AdrDevice() {}
AdrDevice* AdrOpenDevice(const char*, const char*) { return nullptr; }
AdrSampleSource* AdrOpenSampleSource(const char*, AdrFileFormat) { return nullptr; }
AdrSoundEffect* AdrOpenSoundEffect(AdrDevice*, AdrSampleSource*, AdrSoundEffectType) { return nullptr; }
AdrStream* AdrOpenSound(AdrDevice*, AdrSampleSource*, bool) { return nullptr; }
