/*
 * Loads sounds and music into named tracks, plays them by name and fades the music a little on
 * each update. A file is opened as a sample source, turned into an effect or a stream, and wrapped
 * in a track that holds its own reference on it. PlayMusic mostly sets fade flags; the volume
 * changes happen in Update, so music stays silent unless that is called regularly. OpenDevice has
 * to succeed before anything is added, because without a device the Add methods report success but
 * register nothing.
 */
#include "framework/AudioManager.h"

#include <cmath>
#include <cstring>
#include "platform/HGE.h"

namespace CORVFramework {

int g_LiveTrackCount = 0;

namespace {

// Music volumes move at most this much per second.
const float kFadeSpeed = 0.2f;

template <class... Args>
void AudioLog(const char* format, Args... args)
{
    // hgeCreate hands out a counted reference to the engine interface, so each call here is paired
    // with a Release.
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_Log(format, args...);
    hge->Release();
}

// Volumes come from the ini file, which the player may edit: keep them in 0..1.
bool SaneVolume(float v, float& out)
{
    // NaN fails both comparisons of the clamp below and would pass through it unchanged.
    if (std::isnan(v))
        return false;
    out = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Tracks

bool CTrack::FitsName(const char* name)
{
    // 127 characters fit, 128 do not: the last byte is kept for the terminator.
    return name && std::strlen(name) <= size_t(kMaxNameLength);
}

CTrack::CTrack(const char* name, float volume, AdrRefCounted* source)
    : m_fVolume(volume), m_pSource(source)
{
    // Clearing the whole field and copying at most 127 characters leaves a terminator even when
    // the name is cut.
    std::memset(m_szName, 0, sizeof m_szName);
    if (name)
        std::strncpy(m_szName, name, kMaxNameLength);
    // The smart pointers in AddSound and AddMusic let go of the object when they return; this
    // reference keeps it alive until the destructor gives it back.
    if (m_pSource)
        m_pSource->ref();
    ++g_LiveTrackCount;
}

CTrack::~CTrack()
{
    if (m_pSource)
        m_pSource->unref();
    --g_LiveTrackCount;
}

CSoundTrack::CSoundTrack(const char* name, float volume, AdrSoundEffect* effect)
    : CTrack(name, volume, effect)
{
}

CMusicTrack::CMusicTrack(const char* name, float volume, AdrStream* stream)
    : CTrack(name, volume, stream), m_bFadingIn(0), m_bFadingOut(0)
{
}

void CMusicTrack::Play()
{
    // The flags are set before the early return so that a track still fading out turns round and
    // rises from its current volume.
    m_bFadingIn = 1;
    m_bFadingOut = 0;
    AdrStream* stream = Stream();
    if (!stream || stream->isPlaying())
        return;
    stream->setRepeat(true);
    // Starts silent; Update raises it from there.
    stream->setVolume(0.0f);
    stream->play();
}

void CMusicTrack::Update(float dt)
{
    AdrStream* stream = Stream();
    if (!stream)
        return;
    float step = kFadeSpeed * dt;
    // The flag stays set once the target is reached, so a later SetMusicVolume is also followed
    // gradually, up or down. At 0.2 per second, going from 0 to a target of 0.8 takes 4 seconds.
    if (m_bFadingIn) {
        float v = stream->getVolume();
        if (v < m_fVolume) {
            v += step;
            // Stopping exactly on the target keeps the downward branch below from taking the step
            // back.
            if (v > m_fVolume)
                v = m_fVolume;
        }
        if (v > m_fVolume) {
            v -= step;
            if (v < m_fVolume)
                v = m_fVolume;
        }
        stream->setVolume(v);
    }
    if (m_bFadingOut) {
        float v = stream->getVolume();
        if (v > 0.0f) {
            v -= step;
            if (v < 0.0f)
                v = 0.0f;
            stream->setVolume(v);
        }
        // Tested outside the branch above, so a track that is already at zero is stopped as well.
        if (v <= 0.0f) {
            stream->stop();
            m_bFadingOut = 0;
        }
    }
}

// ---------------------------------------------------------------------------
// Manager

CAudioManager::CAudioManager()
    : m_fSoundVolume(1.0f), m_fMusicVolume(0.8f), m_pCurrentMusic(nullptr)
{
}

CAudioManager::~CAudioManager()
{
    Clear();
}

bool CAudioManager::OpenDevice()
{
    if (m_pDevice)
        return true;
    m_pDevice = AdrOpenDevice(nullptr, "global=false");
    if (!m_pDevice)
        AudioLog("-WARNING: Audio output can't be opened: %s", AdrGetLastError());
    return bool(m_pDevice);
}

bool CAudioManager::AddSound(const char* name, const char* file)
{
    if (!m_pDevice)
        return true;
    if (!CTrack::FitsName(name)) {
        AudioLog("-WARNING: Sound name is too long (%d characters at most): %s",
                 CTrack::kMaxNameLength, file ? file : "(null)");
        return false;
    }
    AdrSampleSourcePtr source = AdrOpenSampleSource(file, ADR_FF_AUTODETECT);
    AdrSoundEffectPtr effect;
    if (source)
        effect = AdrOpenSoundEffect(m_pDevice.get(), source.get(), SINGLE);
    // Catches both failures, a file that did not open and a source that gave no effect.
    if (!effect) {
        AudioLog("-WARNING: Sound %s is not loaded: %s", name, AdrGetLastError());
        return false;
    }
    // The track starts with the manager's current volume, so sounds loaded after a volume change
    // match the others.
    m_SoundTracks.push_back(new CSoundTrack(name, m_fSoundVolume, effect.get()));
    return true;
}

bool CAudioManager::AddMusic(const char* name, const char* file)
{
    if (!m_pDevice)
        return true;
    if (!CTrack::FitsName(name)) {
        AudioLog("-WARNING: Music name is too long (%d characters at most): %s",
                 CTrack::kMaxNameLength, file ? file : "(null)");
        return false;
    }
    AdrSampleSourcePtr source = AdrOpenSampleSource(file, ADR_FF_AUTODETECT);
    AdrStreamPtr stream;
    if (source)
        stream = AdrOpenSound(m_pDevice.get(), source.get(), true);
    if (!stream) {
        AudioLog("-WARNING: Music %s is not loaded: %s", name, AdrGetLastError());
        return false;
    }
    m_MusicTracks.push_back(new CMusicTrack(name, m_fMusicVolume, stream.get()));
    return true;
}

void CAudioManager::SetSoundVolume(float v)
{
    // SaneVolume clamps v in place; a NaN leaves the old volume standing.
    if (!m_pDevice || !SaneVolume(v, v))
        return;
    m_fSoundVolume = v;
    // Only stored here; PlaySound hands it to the effect at the next play.
    for (CSoundTrack* track : m_SoundTracks)
        track->m_fVolume = v;
}

void CAudioManager::SetMusicVolume(float v)
{
    if (!m_pDevice || !SaneVolume(v, v))
        return;
    m_fMusicVolume = v;
    // Sets the fade target, which Update then approaches step by step.
    for (CMusicTrack* track : m_MusicTracks)
        track->m_fVolume = v;
}

void CAudioManager::PlaySound(const char* name)
{
    if (!m_pDevice || !name)
        return;
    for (CSoundTrack* track : m_SoundTracks) {
        if (std::strcmp(track->m_szName, name) != 0)
            continue;
        track->Effect()->setVolume(track->m_fVolume);
        track->Effect()->play();
    }
}

void CAudioManager::PlayMusic(const char* name)
{
    if (!m_pDevice || !name)
        return;
    for (CMusicTrack* track : m_MusicTracks) {
        if (std::strcmp(track->m_szName, name) != 0)
            continue;
        if (m_pCurrentMusic && m_pCurrentMusic != track) {
            // Both flags must change together, or Update would raise and lower the same track in
            // one step.
            m_pCurrentMusic->m_bFadingIn = 0;
            m_pCurrentMusic->m_bFadingOut = 1;
        }
        track->Play();
        m_pCurrentMusic = track;
    }
}

void CAudioManager::Update(float dt)
{
    if (!m_pDevice)
        return;
    // Goes over the whole list, not just the current track, because the previous ones may still be
    // fading out.
    for (CMusicTrack* track : m_MusicTracks)
        track->Update(dt);
    m_pDevice->update();
}

void CAudioManager::Clear()
{
    for (CSoundTrack* track : m_SoundTracks) {
        track->Effect()->stop();
        delete track;
    }
    for (CMusicTrack* track : m_MusicTracks)
        delete track;
    m_SoundTracks.clear();
    m_MusicTracks.clear();
    // Without this, the next PlayMusic would set flags on a deleted track.
    m_pCurrentMusic = nullptr;
}

}  // namespace CORVFramework
