// The game's audio layer: one output device over SDL audio, Ogg Vorbis sample
// sources (libvorbisfile), sound effects decoded once into memory and output
// streams decoded as they play. Every object is reference counted; the last
// reference stops and frees it.
//
// Threads: the SDL callback only mixes what is already decoded (no allocation,
// no file I/O). Streams are decoded ahead into a small ring per stream, either
// by the device's decoder thread (the default) or by AdrDevice::update() on the
// game thread ("decode=manual"). Every public call is made from the game thread
// and is safe against the callback and the decoder thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// ---------------------------------------------------------------------------
// Reference counting

class AdrRefCounted {
public:
    void ref() { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
    void unref()
    {
        if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int refCount() const { return m_nRefs.load(std::memory_order_relaxed); }

protected:
    AdrRefCounted() = default;
    virtual ~AdrRefCounted() = default;
    AdrRefCounted(const AdrRefCounted&) = delete;
    AdrRefCounted& operator=(const AdrRefCounted&) = delete;

private:
    std::atomic<int> m_nRefs{0};
};

// Smart pointer holding one reference.
template <class T>
class AdrRef {
public:
    AdrRef() = default;
    AdrRef(T* p) : m_p(p) { if (m_p) m_p->ref(); }
    AdrRef(const AdrRef& o) : m_p(o.m_p) { if (m_p) m_p->ref(); }
    AdrRef(AdrRef&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~AdrRef() { if (m_p) m_p->unref(); }
    AdrRef& operator=(const AdrRef& o) { AdrRef(o).swap(*this); return *this; }
    AdrRef& operator=(AdrRef&& o) noexcept { AdrRef(std::move(o)).swap(*this); return *this; }
    AdrRef& operator=(T* p) { AdrRef(p).swap(*this); return *this; }
    void swap(AdrRef& o) noexcept { T* t = m_p; m_p = o.m_p; o.m_p = t; }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const T* p) const { return m_p == p; }
    bool operator!=(const T* p) const { return m_p != p; }

private:
    T* m_p = nullptr;
};

// ---------------------------------------------------------------------------
// Constants

// The mix format: 44.1 kHz, stereo, float. Sources in other rates or channel
// counts are converted on the way in.
const int ADR_MIX_RATE = 44100;
const int ADR_MIX_CHANNELS = 2;

enum AdrFileFormat {
    ADR_FF_AUTODETECT = 0,  // detected from the data
    ADR_FF_OGG = 1,
};

enum AdrSoundEffectType {
    SINGLE = 0,    // one voice: play() while playing restarts from the start
    MULTIPLE = 1,  // accepted; plays as SINGLE
};

// The reason the last open call of this thread failed ("" after a success).
const char* AdrGetLastError();

// ---------------------------------------------------------------------------
// Sample source: an opened Ogg Vorbis file, read frame by frame.

class AdrSampleSource : public AdrRefCounted {
public:
    int getChannelCount() const { return m_nChannels; }
    int getSampleRate() const { return m_nRate; }
    // Length in source frames, or -1 when unknown.
    long long getLength() const { return m_nLength; }

    // Up to `maxFrames` frames of planar float data at the source rate; the
    // pointers belong to the decoder and hold until the next call. Returns the
    // frame count, 0 at the end, negative on a decoding fault that ends the data.
    int read(float*** pcm, int maxFrames);
    // Back to the first frame; false when the file cannot seek.
    bool reset();

    ~AdrSampleSource() override;

private:
    friend AdrSampleSource* AdrOpenSampleSource(const char* file, AdrFileFormat format);
    AdrSampleSource() = default;
    struct Impl;
    Impl* m_pImpl = nullptr;
    int m_nChannels = 0;
    int m_nRate = 0;
    long long m_nLength = -1;
};
typedef AdrRef<AdrSampleSource> AdrSampleSourcePtr;

// ---------------------------------------------------------------------------
// Output device and the voices it mixes

class AdrDevice;
struct AdrConverter;

// Something the device mixes. Every member below is touched only with the
// device's mix lock held.
class AdrVoice : public AdrRefCounted {
public:
    float getVolume() const;
    void setVolume(float volume);  // 0..1, linear; glides over a few ms

protected:
    explicit AdrVoice(AdrDevice* device);
    ~AdrVoice() override;
    friend class AdrDevice;
    // Takes the voice out of the mix; called first by every voice's destructor,
    // so the callback never sees a half-destroyed voice.
    void detach();
    // Adds `frames` stereo frames into `out`. Mix lock held.
    virtual void mixInto(float* out, int frames) = 0;
    // Current gain for the next frame, moving toward the target.
    float nextGain()
    {
        if (m_fGain != m_fTarget) {
            if (m_fGain < m_fTarget)
                m_fGain = (m_fTarget - m_fGain > kGainStep) ? m_fGain + kGainStep : m_fTarget;
            else
                m_fGain = (m_fGain - m_fTarget > kGainStep) ? m_fGain - kGainStep : m_fTarget;
        }
        return m_fGain;
    }

    static constexpr float kGainStep = 1.0f / (0.005f * ADR_MIX_RATE);  // full scale in 5 ms
    AdrRef<AdrDevice> m_pDevice;
    bool m_bPlaying = false;
    float m_fGain = 1.0f;    // applied now
    float m_fTarget = 1.0f;  // asked for
};

// Sound effect: the whole sound decoded into memory once.
class AdrSoundEffect : public AdrVoice {
public:
    void play();  // from the start; restarts when already playing
    void stop();  // stops and rewinds
    bool isPlaying() const;
    // Frames of the decoded sound at the mix rate.
    int getLength() const { return int(m_Data.size() / ADR_MIX_CHANNELS); }

private:
    friend AdrSoundEffect* AdrOpenSoundEffect(AdrDevice*, AdrSampleSource*, AdrSoundEffectType);
    AdrSoundEffect(AdrDevice* device, std::vector<float>&& data);
    ~AdrSoundEffect() override;
    void mixInto(float* out, int frames) override;
    std::vector<float> m_Data;  // interleaved stereo at the mix rate
    size_t m_nPos = 0;          // next frame
};
typedef AdrRef<AdrSoundEffect> AdrSoundEffectPtr;

// Output stream: decoded ahead into a short ring as it plays.
class AdrStream : public AdrVoice {
public:
    void play();   // resumes where it stopped; after the end of the data, from the start
    void stop();   // halts without rewinding
    void reset();  // back to the start (keeps playing when playing)
    bool isPlaying() const;
    void setRepeat(bool repeat);  // loop seamlessly at the end of the data
    bool getRepeat() const;
    // Frames (at the mix rate) handed to the mixer so far since the last reset;
    // with repeat on this keeps counting over the loops.
    long long getPosition() const;

    static const int kRingFrames = 16384;  // about 0.37 s of decode-ahead

    ~AdrStream() override;

private:
    friend AdrStream* AdrOpenSound(AdrDevice*, AdrSampleSource*, bool);
    friend class AdrDevice;
    AdrStream(AdrDevice* device, AdrSampleSource* source);
    void mixInto(float* out, int frames) override;
    // Decodes until the ring is full or the data ends. Decoder lock only;
    // takes the mix lock briefly to hand frames over.
    void fill();
    // Converts the next source frames to the mix format into m_Scratch; false
    // when the data has ended. Decoder lock held.
    bool decodeChunk();
    void rewindDecoder();
    void fault(const char* reason);

    // Decoder side (m_DecodeLock)
    std::mutex m_DecodeLock;
    AdrSampleSourcePtr m_pSource;
    AdrConverter* m_pConverter = nullptr;
    std::vector<float> m_Scratch;   // converted frames waiting for the ring
    size_t m_nScratchFrames = 0, m_nScratchUsed = 0;
    bool m_bSourceDone = false;      // the decoder reached the end (without repeat)
    long long m_nPassFrames = 0;     // frames decoded since the source was last rewound
    std::string m_sFault;            // why decoding stopped; logged once
    bool m_bAttached = false;        // in the device's lists (faults from then on are logged)

    // Mixer side (device mix lock)
    std::vector<float> m_Ring;       // kRingFrames stereo frames
    size_t m_nRead = 0, m_nCount = 0;
    bool m_bEndQueued = false;       // no more frames will come after the ring's
    bool m_bEnded = false;           // played to the end of the data
    long long m_nPosition = 0;
    std::atomic<bool> m_bRepeat{false};  // read by the decoder, set by the game thread
};
typedef AdrRef<AdrStream> AdrStreamPtr;

class AdrDevice : public AdrRefCounted {
public:
    // Mixes `frames` stereo frames into `out` (overwritten, clamped to -1..1).
    // The SDL callback calls this; with the "null" device the caller pulls the
    // output itself (tests, benchmarks).
    void mix(float* out, int frames);
    // Game-thread upkeep: logs what the decoder thread had to say and, with
    // "decode=manual", decodes every stream ahead.
    void update();
    // Output sample rate of the mix (always ADR_MIX_RATE).
    int getRate() const { return ADR_MIX_RATE; }
    bool isNull() const { return m_nDevice == 0; }

    ~AdrDevice() override;

private:
    friend AdrDevice* AdrOpenDevice(const char* name, const char* parameters);
    friend class AdrVoice;
    friend class AdrSoundEffect;
    friend class AdrStream;
    friend AdrSoundEffect* AdrOpenSoundEffect(AdrDevice*, AdrSampleSource*, AdrSoundEffectType);
    friend AdrStream* AdrOpenSound(AdrDevice*, AdrSampleSource*, bool);
    AdrDevice() = default;
    static void Callback(void* user, unsigned char* stream, int len);
    void decoderLoop();
    void fillStreams();
    void postLog(const std::string& line);

    unsigned m_nDevice = 0;          // SDL device id; 0 = null device
    bool m_bOwnsSubsystem = false;
    bool m_bManualDecode = false;
    std::mutex m_MixLock;            // taken by the callback around the mix
    std::vector<AdrVoice*> m_Voices;   // mix lock
    std::mutex m_ListLock;           // stream list of the decoder; taken before a stream's decoder lock
    std::vector<AdrStream*> m_Streams;
    std::mutex m_LogLock;
    std::vector<std::string> m_PendingLog;
    std::thread m_Decoder;
    std::mutex m_WakeLock;
    std::condition_variable m_Wake;
    bool m_bStopDecoder = false;     // m_WakeLock
};
typedef AdrRef<AdrDevice> AdrDevicePtr;

// ---------------------------------------------------------------------------
// Entry points. Each returns a new object (its reference count 0: hold it in
// an AdrRef) or null, with the reason in AdrGetLastError().

// name: null, "" or "autodetect" = the default output; "null" = no output, mixed
// only through AdrDevice::mix. parameters: comma-separated key=value pairs;
// "global" is accepted and has no effect, "decode=manual" decodes streams only
// in AdrDevice::update.
AdrDevice* AdrOpenDevice(const char* name = nullptr, const char* parameters = nullptr);
// file: a game path ("data\sound\x.ogg"), mapped through the game's path mapping.
AdrSampleSource* AdrOpenSampleSource(const char* file, AdrFileFormat format = ADR_FF_AUTODETECT);
// Reads the whole source; the source is left at its end.
AdrSoundEffect* AdrOpenSoundEffect(AdrDevice* device, AdrSampleSource* source, AdrSoundEffectType type);
// streaming = false still streams (the data never sits in memory whole).
AdrStream* AdrOpenSound(AdrDevice* device, AdrSampleSource* source, bool streaming = true);
