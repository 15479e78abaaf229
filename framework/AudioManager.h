// The game's sounds and music: named sound effects and named streamed music
// tracks, played by name from anywhere through the engine's audio manager.
// One music track is current at a time; switching tracks cross-fades at 0.2
// volume per second. Without an output device everything is silent and every
// call returns at once.
#pragma once

#include <vector>
#include "platform/Audio.h"

namespace CORVFramework {

// Tracks alive right now; logged by the engine at shutdown.
extern int g_LiveTrackCount;

class CTrack {
public:
    // Room in m_szName: names of up to kMaxNameLength characters.
    static const int kNameSize = 128;
    static const int kMaxNameLength = kNameSize - 1;
    // True when `name` is not null and fits the name field whole.
    static bool FitsName(const char* name);

    // Copies the name (cut to the field when the caller did not check it),
    // stores the volume and takes one reference on the audio object.
    CTrack(const char* name, float volume, AdrRefCounted* source);
    virtual ~CTrack();
    CTrack(const CTrack&) = delete;
    CTrack& operator=(const CTrack&) = delete;

    char m_szName[kNameSize];
    float m_fVolume;
    AdrRefCounted* m_pSource;
};

// A sound effect; m_fVolume is the volume it plays at.
class CSoundTrack : public CTrack {
public:
    CSoundTrack(const char* name, float volume, AdrSoundEffect* effect);
    AdrSoundEffect* Effect() const { return static_cast<AdrSoundEffect*>(m_pSource); }
};

// A streamed music track; m_fVolume is the target of its fade.
class CMusicTrack : public CTrack {
public:
    CMusicTrack(const char* name, float volume, AdrStream* stream);
    AdrStream* Stream() const { return static_cast<AdrStream*>(m_pSource); }

    // Fades in from silence, or takes back a track that is still fading out
    // without restarting it.
    void Play();
    // Steps the fades by 0.2 volume per second.
    void Update(float dt);

    unsigned char m_bFadingIn;
    unsigned char m_bFadingOut;
};

class CAudioManager {
public:
    CAudioManager();
    ~CAudioManager();
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    // Opens the default output; true when a device is open.
    bool OpenDevice();
    // Registers a sound effect / music track under `name`. False (nothing added,
    // one log line) when the file cannot be opened or the name does not fit a
    // track's name field. True at once without a device.
    bool AddSound(const char* name, const char* file);
    bool AddMusic(const char* name, const char* file);
    void SetSoundVolume(float v);
    void SetMusicVolume(float v);
    // Plays every track named exactly `name`; unknown names play nothing.
    void PlaySound(const char* name);
    void PlayMusic(const char* name);
    // Steps the music fades; once per frame.
    void Update(float dt);
    // Stops and deletes every track.
    void Clear();

    AdrDevicePtr m_pDevice;
    std::vector<CSoundTrack*> m_SoundTracks;
    std::vector<CMusicTrack*> m_MusicTracks;
    float m_fSoundVolume;
    float m_fMusicVolume;
    CMusicTrack* m_pCurrentMusic;
};

}  // namespace CORVFramework
