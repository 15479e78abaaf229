/*
 * Turns Ogg Vorbis files into mixed stereo float output. A source hands planar frames to a
 * converter, which brings them to the mix rate; an effect collects the result whole, while a
 * stream passes it through a scratch buffer into its ring. The device adds up the playing voices
 * and clamps the sum. Where locks nest, the order is list lock, a stream's decode lock, then the
 * mix lock, which keeps the threads from waiting on each other in a circle. The open functions
 * return null on failure and leave the reason in a per-thread string.
 */
#include "platform/Audio.h"

#include <SDL.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "platform/GamePath.h"
#include "platform/HGEImpl.h"

namespace {

thread_local std::string t_LastError;

bool Fail(const std::string& reason)
{
    t_LastError = reason;
    return false;
}

const char* VorbisError(int code)
{
    switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Vorbis audio";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "bad Vorbis header";
    case OV_EFAULT: return "decoder fault";
    case OV_EBADLINK: return "damaged stream";
    case OV_EINVAL: return "invalid stream";
    case OV_ENOSEEK: return "stream can't seek";
    default: return "decoding error";
    }
}

// Sources outside these rates would make the converter produce absurd amounts
// of data per source frame (or none at all).
const int kMinSourceRate = 1000;
// At 1000 Hz one source frame becomes about 44 output frames; at 384000 Hz about 8.7 source frames
// make one.
const int kMaxSourceRate = 384000;
// A sound effect is held whole in memory: anything longer is cut here.
const size_t kMaxEffectFrames = size_t(60) * ADR_MIX_RATE;
// Source frames asked of the decoder at a time.
const int kReadFrames = 1024;

size_t FileRead(void* ptr, size_t size, size_t n, void* fp)
{
    return std::fread(ptr, size, n, static_cast<FILE*>(fp));
}

int FileSeek(void* fp, ogg_int64_t offset, int whence)
{
    return fseeko(static_cast<FILE*>(fp), off_t(offset), whence);
}

long FileTell(void* fp)
{
    return long(ftello(static_cast<FILE*>(fp)));
}

inline float Clamp01(float v)
{
    // The test is negated because a comparison with NaN is false; written as v <= 0 it would let
    // NaN through into the gain.
    if (!(v > 0.0f))  // NaN too
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

}  // namespace

// The pointer leads into this thread's string, so copy the text if it must outlive the next open
// call.
const char* AdrGetLastError()
{
    return t_LastError.c_str();
}

// ---------------------------------------------------------------------------
// Conversion of source frames (any rate, any channel count) to the mix format:
// channels folded to stereo, rate changed by linear interpolation. Same-rate
// sources pass through unchanged.

struct AdrConverter {
    // 22050 Hz gives 0.5, two output frames per source frame; 88200 Hz gives 2, which takes every
    // second source frame.
    double step = 1.0;  // source frames per output frame
    bool passThrough = true;
    // Kept between convert calls together with prev and next, so interpolation runs on across
    // block borders without a jump.
    double t = 0.0;     // output position between prev (0) and next (1)
    float prev[2] = {0, 0}, next[2] = {0, 0};
    bool primed = false;

    explicit AdrConverter(int sourceRate)
    {
        step = double(sourceRate) / ADR_MIX_RATE;
        passThrough = sourceRate == ADR_MIX_RATE;
    }
    // prev and next may keep old values: with primed false the first new frame just fills next,
    // and the second moves it to prev before anything is output.
    void reset()
    {
        t = 0.0;
        primed = false;
    }
    // Appends the converted frames of `n` planar source frames to `out`.
    void convert(float** pcm, int channels, int n, std::vector<float>& out)
    {
        const float* l = pcm[0];
        // Mono feeds both sides; beyond two channels, the first two are used.
        const float* r = channels > 1 ? pcm[1] : pcm[0];
        if (passThrough) {
            size_t at = out.size();
            out.resize(at + size_t(n) * 2);
            float* o = out.data() + at;
            for (int i = 0; i < n; ++i) {
                o[2 * i] = l[i];
                o[2 * i + 1] = r[i];
            }
            return;
        }
        for (int i = 0; i < n; ++i) {
            prev[0] = next[0];
            prev[1] = next[1];
            next[0] = l[i];
            next[1] = r[i];
            if (!primed) {
                primed = true;
                continue;
            }
            // With step 1.5 the first pair gives output at t = 0, then t = 1.5 and 0.5 is carried
            // over; the next pair gives output at 0.5 and carries 1.0, so the third pair gives
            // none and carries 0.
            while (t < 1.0) {
                float f = float(t);
                out.push_back(prev[0] + (next[0] - prev[0]) * f);
                out.push_back(prev[1] + (next[1] - prev[1]) * f);
                t += step;
            }
            // Subtracting keeps the fraction of the overshoot; setting t to zero would make the
            // pitch drift.
            t -= 1.0;
        }
    }
    // At the end of the data: the last source frame, which interpolation holds back.
    void flush(std::vector<float>& out)
    {
        // Pass-through holds nothing back, and clearing primed below makes a second flush add
        // nothing.
        if (passThrough || !primed)
            return;
        out.push_back(next[0]);
        out.push_back(next[1]);
        primed = false;
        t = 0.0;
    }
};

// ---------------------------------------------------------------------------
// Sample source

struct AdrSampleSource::Impl {
    FILE* fp = nullptr;
    OggVorbis_File vf;
    bool open = false;
    // The decoder state is cleared just when opening succeeded, and before the file it reads from
    // is closed.
    ~Impl()
    {
        if (open)
            ov_clear(&vf);
        if (fp)
            std::fclose(fp);
    }
};

AdrSampleSource::~AdrSampleSource()
{
    delete m_pImpl;
}

int AdrSampleSource::read(float*** pcm, int maxFrames)
{
    if (!m_pImpl || !m_pImpl->open || maxFrames <= 0)
        return 0;
    // Holes (lost pages) are skipped; a bounded number of them in a row.
    for (int tries = 0; tries < 64; ++tries) {
        int section = 0;
        long n = ov_read_float(&m_pImpl->vf, pcm, maxFrames, &section);
        if (n == OV_HOLE)
            continue;
        // Other codes go up unchanged, so the stream can name them through VorbisError.
        if (n < 0)
            return int(n);
        if (n > 0) {
            // A chained file may switch formats between its parts; the
            // converter is set up for the first one only.
            vorbis_info* info = ov_info(&m_pImpl->vf, section);
            if (!info || info->channels != m_nChannels || info->rate != m_nRate)
                return OV_EBADLINK;
        }
        return int(n);
    }
    // 64 holes in a row count as a damaged stream.
    return OV_EBADLINK;
}

bool AdrSampleSource::reset()
{
    if (!m_pImpl || !m_pImpl->open)
        return false;
    return ov_pcm_seek(&m_pImpl->vf, 0) == 0;
}

AdrSampleSource* AdrOpenSampleSource(const char* file, AdrFileFormat format)
{
    t_LastError.clear();
    if (!file || !*file) {
        Fail("no file name");
        return nullptr;
    }
    if (format != ADR_FF_AUTODETECT && format != ADR_FF_OGG) {
        Fail(std::string(file) + ": unknown file format");
        return nullptr;
    }
    std::string path;
    if (!MapGamePath(file, path)) {
        Fail(std::string(file) + ": path refused");
        return nullptr;
    }
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) {
        Fail(std::string(file) + ": " + std::strerror(errno));
        return nullptr;
    }
    char magic[4] = {0, 0, 0, 0};
    size_t got = std::fread(magic, 1, 4, fp);
    // The decoder starts at the current file position, so the four bytes read for the check must
    // be given back by the seek. Ogg files with another codec pass here and fail in
    // ov_open_callbacks.
    if (got != 4 || std::memcmp(magic, "OggS", 4) != 0 || std::fseek(fp, 0, SEEK_SET) != 0) {
        std::fclose(fp);
        Fail(std::string(file) + ": not an Ogg Vorbis file");
        return nullptr;
    }

    AdrSampleSource* src = new AdrSampleSource();
    src->m_pImpl = new AdrSampleSource::Impl();
    src->m_pImpl->fp = fp;
    // With no close callback the library leaves the file open, and Impl's destructor stays its one
    // owner.
    ov_callbacks callbacks = {FileRead, FileSeek, nullptr, FileTell};
    int rc = ov_open_callbacks(fp, &src->m_pImpl->vf, nullptr, 0, callbacks);
    if (rc < 0) {
        delete src;  // closes the file
        Fail(std::string(file) + ": " + VorbisError(rc));
        return nullptr;
    }
    src->m_pImpl->open = true;
    vorbis_info* info = ov_info(&src->m_pImpl->vf, -1);
    if (!info || info->channels < 1 || info->rate < kMinSourceRate || info->rate > kMaxSourceRate) {
        // No reference has been taken yet, so a plain delete is right; open is already true, so
        // the decoder state is cleared too.
        delete src;
        Fail(std::string(file) + ": unsupported channel count or sample rate");
        return nullptr;
    }
    src->m_nChannels = info->channels;
    src->m_nRate = int(info->rate);
    // A source that can't seek keeps length -1, and AdrOpenSoundEffect then reserves no memory
    // ahead.
    if (ov_seekable(&src->m_pImpl->vf)) {
        ogg_int64_t total = ov_pcm_total(&src->m_pImpl->vf, -1);
        src->m_nLength = total >= 0 ? (long long)total : -1;
    }
    return src;
}

// ---------------------------------------------------------------------------
// Voices

AdrVoice::AdrVoice(AdrDevice* device) : m_pDevice(device)
{
}

AdrVoice::~AdrVoice()
{
    // The derived destructors have detached already; this second call finds nothing to remove.
    detach();
}

// Once this returns, neither the callback nor the decoder thread can reach the voice. Taking the
// list lock also waits out a running decode pass, since fillStreams holds it throughout.
void AdrVoice::detach()
{
    AdrDevice* dev = m_pDevice.get();
    if (!dev)
        return;
    std::lock_guard<std::mutex> list(dev->m_ListLock);
    std::lock_guard<std::mutex> mix(dev->m_MixLock);
    auto& v = dev->m_Voices;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    auto& s = dev->m_Streams;
    // A sound effect finds no match here, as it was put in the voice list alone.
    for (size_t i = 0; i < s.size(); ++i)
        if (static_cast<AdrVoice*>(s[i]) == this) {
            s.erase(s.begin() + long(i));
            break;
        }
    m_bPlaying = false;
}

float AdrVoice::getVolume() const
{
    std::lock_guard<std::mutex> lock(m_pDevice->m_MixLock);
    return m_fTarget;
}

void AdrVoice::setVolume(float volume)
{
    volume = Clamp01(volume);
    std::lock_guard<std::mutex> lock(m_pDevice->m_MixLock);
    m_fTarget = volume;
    // A silent voice takes the new gain at once. A playing one moves by 1/220.5 per frame in
    // nextGain, so going from 1.0 to 0.5 takes 111 frames, about 2.5 ms, and doesn't click.
    if (!m_bPlaying)
        m_fGain = volume;
}

// ---------------------------------------------------------------------------
// Sound effect

AdrSoundEffect::AdrSoundEffect(AdrDevice* device, std::vector<float>&& data)
    : AdrVoice(device), m_Data(std::move(data))
{
}

AdrSoundEffect::~AdrSoundEffect()
{
    detach();
}

void AdrSoundEffect::play()
{
    std::lock_guard<std::mutex> lock(m_pDevice->m_MixLock);
    m_nPos = 0;
    // Starting from silence drops a glide left over from before; a restart in mid-sound lets it
    // run on.
    if (!m_bPlaying)
        m_fGain = m_fTarget;
    m_bPlaying = !m_Data.empty();
}

void AdrSoundEffect::stop()
{
    std::lock_guard<std::mutex> lock(m_pDevice->m_MixLock);
    m_bPlaying = false;
    m_nPos = 0;
}

bool AdrSoundEffect::isPlaying() const
{
    std::lock_guard<std::mutex> lock(m_pDevice->m_MixLock);
    return m_bPlaying;
}

void AdrSoundEffect::mixInto(float* out, int frames)
{
    size_t total = m_Data.size() / 2;
    // m_nPos stays below the total, because reaching the end sets it back to 0, so this unsigned
    // subtraction can't wrap.
    size_t n = std::min(total - m_nPos, size_t(frames));
    const float* d = m_Data.data() + m_nPos * 2;
    // With no glide under way one gain serves the whole block, which saves the per-frame step.
    if (m_fGain == m_fTarget) {
        float g = m_fGain;
        for (size_t i = 0; i < 2 * n; ++i)
            out[i] += d[i] * g;
    } else {
        for (size_t i = 0; i < n; ++i) {
            // One step per frame, shared by both sides; a call per sample would halve the glide
            // time and unbalance the channels.
            float g = nextGain();
            out[2 * i] += d[2 * i] * g;
            out[2 * i + 1] += d[2 * i + 1] * g;
        }
    }
    m_nPos += n;
    if (m_nPos >= total) {
        m_bPlaying = false;
        m_nPos = 0;
    }
}

AdrSoundEffect* AdrOpenSoundEffect(AdrDevice* device, AdrSampleSource* source, AdrSoundEffectType /*type*/)
{
    if (!device || !source) {
        // A source that failed to open keeps its own reason.
        if (!device)
            Fail("no device");
        else if (t_LastError.empty())
            Fail("no sample source");
        return nullptr;
    }
    t_LastError.clear();
    // Holds a reference while reading: a source passed in with count zero is freed on leaving, one
    // the caller holds lives on.
    AdrSampleSourcePtr hold(source);
    AdrConverter conv(source->getSampleRate());
    std::vector<float> data;
    // One second at 22050 Hz reserves 44102 frames, two floats each. The cap is applied in double
    // before the cast, so a huge stated length can't overflow or claim more than the limit.
    if (source->getLength() > 0)
        data.reserve(size_t(std::min<double>(double(source->getLength()) / conv.step + 2, double(kMaxEffectFrames))) * 2);
    bool cut = false, fault = false;
    for (;;) {
        float** pcm = nullptr;
        int n = source->read(&pcm, kReadFrames);
        if (n < 0) {
            fault = true;
            break;
        }
        if (n == 0)
            break;
        conv.convert(pcm, source->getChannelCount(), n, data);
        // Tested after each block, so the data may run past the limit by part of a block; the
        // resize below trims it.
        if (data.size() / 2 >= kMaxEffectFrames) {
            cut = true;
            break;
        }
    }
    // After a cut the sound goes on in the source, so there is no last frame to add.
    if (!cut)
        conv.flush(data);
    if (data.size() / 2 > kMaxEffectFrames)
        data.resize(kMaxEffectFrames * 2);
    // Damage is fatal just when nothing was decoded before it.
    if (data.empty()) {
        Fail(fault ? "the audio data is damaged" : "no audio data");
        return nullptr;
    }
    if (cut)
        hgeLogLine("-WARNING: A sound effect is longer than 60 seconds; the rest is not loaded.");
    else if (fault)
        hgeLogLine("-WARNING: A sound effect's data is damaged; the part before the damage plays.");
    data.shrink_to_fit();
    AdrSoundEffect* fx = new AdrSoundEffect(device, std::move(data));
    {
        // The mix lock is enough, since an effect never enters the stream list.
        std::lock_guard<std::mutex> lock(device->m_MixLock);
        device->m_Voices.push_back(fx);
    }
    return fx;
}

// ---------------------------------------------------------------------------
// Output stream

AdrStream::AdrStream(AdrDevice* device, AdrSampleSource* source)
    : AdrVoice(device), m_pSource(source), m_pConverter(new AdrConverter(source->getSampleRate())),
      m_Ring(size_t(kRingFrames) * 2, 0.0f)
{
    // Room for 2048 stereo frames: a 1024-frame read at 22050 Hz or above fits, while lower rates
    // make the buffer grow.
    m_Scratch.reserve(size_t(kReadFrames) * 4);
}

AdrStream::~AdrStream()
{
    // After this no thread can be inside fill or mixInto, so the converter can go.
    detach();
    delete m_pConverter;
}

// Keeps the first reason and ignores later ones. Before the stream is attached the reason is just
// stored, for AdrOpenSound to report; afterwards it goes through postLog, as this may run on the
// decoder thread.
void AdrStream::fault(const char* reason)
{
    if (!m_sFault.empty())
        return;
    m_sFault = reason;
    if (m_bAttached)
        m_pDevice->postLog(std::string("-WARNING: Audio stream stopped: ") + reason);
}

// Needs the decode lock. The ring is left alone, so on a loop the frames already queued play out
// and the new pass follows them without a gap.
void AdrStream::rewindDecoder()
{
    m_nScratchFrames = m_nScratchUsed = 0;
    m_Scratch.clear();
    m_pConverter->reset();
    m_nPassFrames = 0;
    m_bSourceDone = !m_pSource->reset();
    if (m_bSourceDone)
        fault("it can't go back to its start");
}

bool AdrStream::decodeChunk()
{
    m_Scratch.clear();
    m_nScratchFrames = m_nScratchUsed = 0;
    // A read can give no output, as when a single frame only primes the converter, so reading goes
    // on until frames come out or the data ends.
    while (m_nScratchFrames == 0) {
        float** pcm = nullptr;
        int n = m_pSource->read(&pcm, kReadFrames);
        if (n > 0) {
            m_pConverter->convert(pcm, m_pSource->getChannelCount(), n, m_Scratch);
            m_nScratchFrames = m_Scratch.size() / 2;
            m_nPassFrames += n;
            continue;
        }
        if (n < 0)
            fault(VorbisError(n));
        // End of the data. Loop when asked to, unless a pass gave nothing at all
        // (an empty or broken file would spin here forever).
        if (n == 0 && m_bRepeat.load() && m_nPassFrames > 0) {
            rewindDecoder();
            if (m_bSourceDone)
                return false;
            continue;
        }
        // Reached at the end or on a fault: the frame held back by interpolation still goes out.
        // If there is one, this returns true and fill notices the end on its next round.
        m_pConverter->flush(m_Scratch);
        m_nScratchFrames = m_Scratch.size() / 2;
        m_bSourceDone = true;
        return m_nScratchFrames > 0;
    }
    return true;
}

void AdrStream::fill()
{
    // Held for the whole fill, so a reset on the game thread and the decoder thread can't use the
    // source at the same time.
    std::lock_guard<std::mutex> decode(m_DecodeLock);
    for (;;) {
        if (m_nScratchUsed >= m_nScratchFrames) {
            // Repeat may have been switched on after the end was reached; decoding then starts
            // over.
            if (m_bSourceDone && m_bRepeat.load() && m_nPassFrames > 0)
                rewindDecoder();
            if (m_bSourceDone || !decodeChunk()) {
                std::lock_guard<std::mutex> mix(m_pDevice->m_MixLock);
                m_bEndQueued = true;
                return;
            }
        }
        // Taken for the copy alone. Decoding above runs without it, so the callback doesn't wait
        // for file reads.
        std::lock_guard<std::mutex> mix(m_pDevice->m_MixLock);
        size_t space = size_t(kRingFrames) - m_nCount;
        // Frames that didn't fit stay in the scratch buffer and go first next time.
        if (space == 0)
            return;
        size_t n = std::min(space, m_nScratchFrames - m_nScratchUsed);
        const float* src = m_Scratch.data() + m_nScratchUsed * 2;
        // With m_nRead 16000 and 300 frames queued, writing starts at 16300; of 200 new frames 84
        // fit before the ring's end and 116 go to its start.
        size_t write = (m_nRead + m_nCount) % size_t(kRingFrames);
        size_t first = std::min(n, size_t(kRingFrames) - write);
        std::memcpy(m_Ring.data() + write * 2, src, first * 2 * sizeof(float));
        if (n > first)
            std::memcpy(m_Ring.data(), src + first * 2, (n - first) * 2 * sizeof(float));
        m_nCount += n;
        m_nScratchUsed += n;
        // New frames cancel an end marked earlier, before repeat was switched on.
        m_bEndQueued = false;
    }
}

void AdrStream::mixInto(float* out, int frames)
{
    size_t n = std::min(size_t(frames), m_nCount);
    const float* ring = m_Ring.data();
    const size_t size = size_t(kRingFrames);
    size_t pos = m_nRead;
    for (size_t i = 0; i < n; ++i) {
        float g = nextGain();
        out[2 * i] += ring[pos * 2] * g;
        out[2 * i + 1] += ring[pos * 2 + 1] * g;
        if (++pos == size)
            pos = 0;
    }
    m_nRead = pos;
    m_nCount -= n;
    // Counts frames really mixed, so the position stands still while the ring is empty.
    m_nPosition += (long long)n;
    // Running short means the end only if the decoder has said so; otherwise it is merely late,
    // and the voice keeps playing with a gap. If the last frames fill a block exactly, the end is
    // noted in the next one.
    if (n < size_t(frames) && m_bEndQueued) {
        m_bPlaying = false;
        m_bEnded = true;
    }
}

void AdrStream::play()
{
    // The flag is copied out and the lock released, because reset takes the mix lock itself and
    // the mutex isn't recursive.
    bool ended;
    {
        std::lock_guard<std::mutex> lock(m_pDevice->m_MixLock);
        ended = m_bEnded;
    }
    if (ended)
        reset();
    std::lock_guard<std::mutex> lock(m_pDevice->m_MixLock);
    if (!m_bPlaying)
        m_fGain = m_fTarget;
    m_bPlaying = true;
}

void AdrStream::stop()
{
    std::lock_guard<std::mutex> lock(m_pDevice->m_MixLock);
    m_bPlaying = false;
}

void AdrStream::reset()
{
    {
        std::lock_guard<std::mutex> decode(m_DecodeLock);
        rewindDecoder();
        std::lock_guard<std::mutex> mix(m_pDevice->m_MixLock);
        m_nRead = m_nCount = 0;
        m_bEndQueued = m_bEnded = false;
        m_nPosition = 0;
    }
    // Must come after the block above, since fill takes the decode lock again. Refilling here has
    // frames ready before the next callback needs them, if the source can rewind.
    fill();
}

bool AdrStream::isPlaying() const
{
    std::lock_guard<std::mutex> lock(m_pDevice->m_MixLock);
    return m_bPlaying;
}

// Acts when the decoder next reaches the end of the data. As it runs ahead of the sound, switching
// repeat off after it has looped still plays the pass already begun.
void AdrStream::setRepeat(bool repeat)
{
    m_bRepeat.store(repeat);
}

bool AdrStream::getRepeat() const
{
    return m_bRepeat.load();
}

long long AdrStream::getPosition() const
{
    std::lock_guard<std::mutex> lock(m_pDevice->m_MixLock);
    return m_nPosition;
}

AdrStream* AdrOpenSound(AdrDevice* device, AdrSampleSource* source, bool /*streaming*/)
{
    if (!device || !source) {
        // A source that failed to open keeps its own reason.
        if (!device)
            Fail("no device");
        else if (t_LastError.empty())
            Fail("no sample source");
        return nullptr;
    }
    t_LastError.clear();
    AdrSampleSourcePtr hold(source);  // a source handed over without a reference is freed with the stream
    AdrStream* stream = new AdrStream(device, source);
    stream->fill();  // the first frames are ready before the first play
    if (stream->m_nCount == 0) {  // not shared with the mixer yet: no lock needed
        Fail(stream->m_sFault.empty() ? "no audio data" : "the audio data is damaged: " + stream->m_sFault);
        delete stream;
        return nullptr;
    }
    {
        // Both locks are held so the stream enters both lists in one step.
        std::lock_guard<std::mutex> list(device->m_ListLock);
        std::lock_guard<std::mutex> mix(device->m_MixLock);
        device->m_Voices.push_back(stream);
        device->m_Streams.push_back(stream);
    }
    {
        // The decoder thread may already be filling this stream. A fault from before this point
        // was stored without a log line, so it is reported here; under the same lock, setting the
        // flag makes later ones log themselves.
        std::lock_guard<std::mutex> decode(stream->m_DecodeLock);
        stream->m_bAttached = true;
        if (!stream->m_sFault.empty())
            device->postLog("-WARNING: Audio stream stopped: " + stream->m_sFault);
    }
    return stream;
}

// ---------------------------------------------------------------------------
// Device

void AdrDevice::mix(float* out, int frames)
{
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    std::lock_guard<std::mutex> lock(m_MixLock);
    for (AdrVoice* v : m_Voices)
        if (v->m_bPlaying)
            v->mixInto(out, frames);
    for (int i = 0; i < frames * 2; ++i) {
        float x = out[i];
        // NaN is the one value unequal to itself, and the clamp below would pass it on.
        if (x != x)
            x = 0.0f;
        out[i] = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x);
    }
}

void AdrDevice::Callback(void* user, unsigned char* stream, int len)
{
    // A stereo float frame takes 8 bytes, so an 8192-byte buffer asks for 1024 frames.
    static_cast<AdrDevice*>(user)->mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

void AdrDevice::postLog(const std::string& line)
{
    std::lock_guard<std::mutex> lock(m_LogLock);
    // Further lines are dropped once 64 are waiting, so the list can't grow without end if update
    // isn't called.
    if (m_PendingLog.size() < 64)
        m_PendingLog.push_back(line);
}

void AdrDevice::update()
{
    if (m_bManualDecode)
        fillStreams();
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(m_LogLock);
        // Swapping the list out lets the log be written without the lock, so a decoder posting a
        // line doesn't wait for it.
        lines.swap(m_PendingLog);
    }
    for (const std::string& line : lines)
        hgeLogLine(line.c_str());
}

void AdrDevice::fillStreams()
{
    // Held over the whole pass, so no stream can be destroyed while it is being filled.
    std::lock_guard<std::mutex> list(m_ListLock);
    for (AdrStream* s : m_Streams)
        s->fill();
}

void AdrDevice::decoderLoop()
{
    std::unique_lock<std::mutex> lock(m_WakeLock);
    while (!m_bStopDecoder) {
        // Released while decoding, so the destructor can set the stop flag without waiting for the
        // pass.
        lock.unlock();
        fillStreams();
        lock.lock();
        // Ten milliseconds is short against the 0.37 s a full ring holds; the stop flag ends the
        // wait early.
        m_Wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_bStopDecoder; });
    }
}

AdrDevice::~AdrDevice()
{
    // Each voice holds a reference to the device, so none is left by now. The threads stop first,
    // the decoder and then the callback, before the subsystem and the members they use go away.
    if (m_Decoder.joinable()) {
        {
            // Setting the flag under the lock keeps the wake-up from falling between the loop's
            // test and its wait.
            std::lock_guard<std::mutex> lock(m_WakeLock);
            m_bStopDecoder = true;
        }
        m_Wake.notify_all();
        m_Decoder.join();
    }
    if (m_nDevice)
        SDL_CloseAudioDevice(m_nDevice);
    if (m_bOwnsSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // No lock is needed, as no other thread is running any more.
    for (const std::string& line : m_PendingLog)
        hgeLogLine(line.c_str());
}

AdrDevice* AdrOpenDevice(const char* name, const char* parameters)
{
    t_LastError.clear();
    bool manual = false;
    // key=value pairs; "global" and unknown keys have no effect here.
    std::string params = parameters ? parameters : "";
    size_t at = 0;
    // The test includes the end position, so an empty string makes one pass with an empty item; at
    // = end + 1 then ends the loop.
    while (at <= params.size()) {
        size_t end = params.find(',', at);
        if (end == std::string::npos)
            end = params.size();
        std::string item = params.substr(at, end - at);
        // Spaces are removed throughout, so "global, decode=manual" works as well as the form
        // without them.
        item.erase(std::remove(item.begin(), item.end(), ' '), item.end());
        if (item == "decode=manual")
            manual = true;
        at = end + 1;
    }
    std::string dev = name ? name : "";
    AdrDevice* d = new AdrDevice();
    d->m_bManualDecode = manual;
    if (dev != "null") {
        if (dev != "" && dev != "autodetect") {
            Fail("unknown audio device " + dev);
            delete d;
            return nullptr;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Fail(std::string("SDL audio: ") + SDL_GetError());
            delete d;
            return nullptr;
        }
        // Set straight after the init succeeds, so that deleting the device on a later failure
        // also shuts the subsystem down.
        d->m_bOwnsSubsystem = true;
        SDL_AudioSpec want, have;
        SDL_zero(want);
        want.freq = ADR_MIX_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = ADR_MIX_CHANNELS;
        // About 23 ms per callback; a full ring covers 16 of them.
        want.samples = 1024;
        want.callback = &AdrDevice::Callback;
        want.userdata = d;
        // The last 0 allows no format changes, so SDL converts for the hardware and the callback
        // can count on stereo floats at the mix rate.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) {
            Fail(std::string("SDL audio: ") + SDL_GetError());
            delete d;
            return nullptr;
        }
        d->m_nDevice = id;
    }
    // The thread starts after the last step that can fail, so the error paths above have none to
    // stop.
    if (!manual)
        d->m_Decoder = std::thread(&AdrDevice::decoderLoop, d);
    // SDL opens a device paused; the callback starts here, once the device is fully set up.
    if (d->m_nDevice)
        SDL_PauseAudioDevice(d->m_nDevice, 0);
    return d;
}
