/*
 * Makes Ogg Vorbis files from computed samples, decodes them back to floats, and offers raw file
 * access and a count of allocated memory. WriteOgg pulls each value from a callback such as the
 * one Tone returns, and passes it through the encoder, its packets and the Ogg pages to disk.
 * DecodeOgg goes the other way with vorbisfile. The functions share no state, so they can be
 * called in any order.
 */
#include "support/AudioTestFiles.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <malloc.h>
#include <vorbis/vorbisenc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, while GCC defines __SANITIZE_ADDRESS__;
// either one sets the same switch.
#define CORV_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CORV_TEST_ASAN 1
#endif
#ifdef CORV_TEST_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace audiotest {

bool WriteOgg(const std::string& fsPath, int channels, int rate, size_t frames,
              const std::function<float(size_t, int)>& sample, float quality)
{
    FILE* fp = std::fopen(fsPath.c_str(), "wb");
    if (!fp)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(fp);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed stream serial number, so it adds no difference between files made from the same
    // samples.
    ogg_stream_init(&os, 1234);
    ogg_page og;
    ogg_packet op, h1, h2, h3;
    bool ok = true;
    // The write stands before "&& ok", so it is done even after a failure, and an earlier failure
    // is not forgotten.
    auto page = [&]() {
        ok = std::fwrite(og.header, 1, size_t(og.header_len), fp) == size_t(og.header_len) && ok;
        ok = std::fwrite(og.body, 1, size_t(og.body_len), fp) == size_t(og.body_len) && ok;
    };
    vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_stream_packetin(&os, &h3);
    // The three header packets are flushed onto pages of their own, because Vorbis audio has to
    // begin on a fresh page.
    while (ogg_stream_flush(&os, &og))
        page();
    // Takes out every block the encoder has ready and writes the pages that are full. Samples and
    // packets that don't fill one yet wait for the next call.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    page();
            }
        }
    };
    // Feeds the encoder in pieces: 10000 frames go in as 4096, 4096 and 1808.
    for (size_t at = 0; at < frames; at += 4096) {
        size_t n = std::min<size_t>(4096, frames - at);
        float** buf = vorbis_analysis_buffer(&vd, int(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buf[c][i] = sample(at + i, c);
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    // Zero samples tell the encoder that the input is over, so the next drain gets the remaining
    // blocks and the end-of-stream mark.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    // The last page is seldom full, so it must be forced out.
    while (ogg_stream_flush(&os, &og))
        page();
    // The block and the analysis state refer to the info structure, so that one is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose writes out what is still buffered, so its result counts too. It comes first in order
    // to close the file even when ok is false.
    return std::fclose(fp) == 0 && ok;
}

std::vector<float> DecodeOgg(const std::string& fsPath, int* channels, int* rate)
{
    std::vector<float> out;
    OggVorbis_File vf;
    if (ov_fopen(fsPath.c_str(), &vf) != 0)
        return out;
    vorbis_info* vi = ov_info(&vf, -1);
    if (channels)
        *channels = vi->channels;
    if (rate)
        *rate = int(vi->rate);
    for (;;) {
        float** pcm;
        int section;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        // A hole is a gap in the data, after which decoding can go on. Its code is negative, so it
        // must be tested before the check below, which ends the loop on the end of the file or
        // another error and keeps the frames read so far.
        if (n == OV_HOLE)
            continue;
        if (n <= 0)
            break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < vi->channels; ++c)
                out.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return out;
}

std::function<float(size_t, int)> Tone(double freq, double amp, int rate, size_t frames)
{
    // Captures by value, since the function is used after Tone has returned. The index must not
    // exceed frames, or the unsigned subtraction wraps.
    return [=](size_t i, int) {
        // The smallest of the three factors wins. At a rate of 8000 a fade lasts 40 frames, so
        // frame 0 is silent, frame 20 has half the amplitude and frame 40 all of it.
        double fade = std::min({1.0, double(i) / (0.005 * rate), double(frames - i) / (0.005 * rate)});
        return float(amp * fade * std::sin(2 * M_PI * freq * double(i) / rate));
    };
}

bool WriteBytes(const std::string& fsPath, const std::string& bytes)
{
    std::ofstream out(fsPath, std::ios::binary);
    out << bytes;
    return bool(out);
}

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& fsPath)
{
    std::ifstream in(fsPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

size_t AllocatedBytes()
{
#ifdef CORV_TEST_ASAN
    // The sanitizer replaces malloc, so the C library's own counters would miss these allocations.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

}  // namespace audiotest
