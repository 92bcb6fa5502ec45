/*
 * Opens a media file, decodes its audio and video streams in one pass, and compares the resulting
 * pictures. decodeMedia gives each such stream its own decoder, feeds it packets in file order,
 * and lets one lambda collect what comes out: toRgb converts video frames, while audio adds only
 * its duration. After the last packet every decoder must be flushed to give up the frames it still
 * holds. Failures are reported in the result's error text, beside whatever had been gathered by
 * then. The two comparison functions work on the packed bytes that toRgb produces.
 */
#include "DecodedMedia.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <memory>

namespace velmora::testing {
namespace {

// Owns a codec context so that the early returns in decodeMedia release it. Freeing a null context
// does nothing.
struct Decoder {
    AVCodecContext* context = nullptr;
    ~Decoder() { avcodec_free_context(&context); }
};

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

Picture toRgb(const AVFrame* frame)
{
    Picture picture;
    picture.width = frame->width;
    picture.height = frame->height;
    // Rows are packed without padding, three bytes a pixel: 64 by 48 gives 9216 bytes and a stride
    // of 192. The casts come before the multiplication so that it is done in std::size_t rather
    // than int.
    picture.rgb.resize(static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height) * 3);
    // Source and target have the same size, so this converts the pixel format without resizing the
    // picture; the bicubic filter still matters where chroma is stored at a lower resolution. The
    // colour details must be set before scaling. In that call 0 and 1 select limited and full
    // range, and 1 << 16 is 1.0 in 16.16 fixed point, leaving contrast and saturation unchanged.
    SwsContext* scaler =
        sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                       frame->height, AV_PIX_FMT_RGB24, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    // BT.709 video range in, full-range RGB out.
    sws_setColorspaceDetails(scaler, sws_getCoefficients(SWS_CS_ITU709), 0, sws_getCoefficients(SWS_CS_ITU709), 1, 0,
                             1 << 16, 1 << 16);
    std::uint8_t* const target[1] = {picture.rgb.data()};
    const int targetStride[1] = {frame->width * 3};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, targetStride);
    sws_freeContext(scaler);
    return picture;
}

}  // namespace

DecodedMedia decodeMedia(const std::filesystem::path& path, bool concatList)
{
    DecodedMedia media;
    AVFormatContext* format = nullptr;
    AVDictionary* options = nullptr;
    const AVInputFormat* demuxer = nullptr;
    // A list is plain text, so its demuxer is named rather than left to probing. Setting "safe" to
    // 0 lets the list use absolute paths, which the demuxer refuses by default.
    if (concatList) {
        demuxer = av_find_input_format("concat");
        av_dict_set(&options, "safe", "0", 0);
    }
    // On failure this call frees the format context itself, so the owner below is created only
    // after success. The options dictionary needs freeing either way, as it comes back holding any
    // entries that were not used.
    int status = avformat_open_input(&format, path.c_str(), demuxer, &options);
    av_dict_free(&options);
    if (status < 0) {
        media.error = "cannot open " + path.string() + ": " + errorText(status);
        return media;
    }
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> input(
        format, [](AVFormatContext* f) { avformat_close_input(&f); });
    if ((status = avformat_find_stream_info(format, nullptr)) < 0) {
        media.error = "no stream info: " + errorText(status);
        return media;
    }
    // One slot per stream, indexed by the stream's number in the file; slots for streams that are
    // neither audio nor video stay null and their packets are skipped. Declared after input, the
    // decoders are destroyed before the file is closed.
    std::vector<std::unique_ptr<Decoder>> decoders(format->nb_streams);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* parameters = format->streams[i]->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++media.videoStreams;
            media.videoCodec = avcodec_get_name(parameters->codec_id);
            media.width = parameters->width;
            media.height = parameters->height;
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            ++media.audioStreams;
        } else {
            continue;
        }
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        auto decoder = std::make_unique<Decoder>();
        decoder->context = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder->context, parameters);
        decoder->context->pkt_timebase = format->streams[i]->time_base;
        decoder->context->thread_count = 1;
        // A missing codec is caught here, since allocating a context without one is allowed. The
        // stream counts gathered so far remain in the result.
        if (codec == nullptr || avcodec_open2(decoder->context, codec, nullptr) < 0) {
            media.error = "no decoder for stream " + std::to_string(i);
            return media;
        }
        decoders[i] = std::move(decoder);
    }

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet may yield no frame or several, so this takes frames until the decoder reports a
    // negative status: it wants more input or, after the flush, has reached its end.
    const auto drain = [&](unsigned index) {
        AVCodecContext* context = decoders[index]->context;
        while (avcodec_receive_frame(context, frame) >= 0) {
            if (context->codec_type == AVMEDIA_TYPE_VIDEO) {
                media.frames.push_back(toRgb(frame));
                // Timestamps count in units of the stream's time base: 45000 at 1/90000 is 0.5
                // seconds.
                media.frameSeconds.push_back(static_cast<double>(frame->best_effort_timestamp) *
                                             av_q2d(format->streams[index]->time_base));
            } else {
                // nb_samples counts per channel, so stereo is not counted twice: 1024 samples at
                // 48000 Hz add about 0.021 seconds.
                media.audioSeconds += static_cast<double>(frame->nb_samples) / frame->sample_rate;
            }
            av_frame_unref(frame);
        }
    };
    while ((status = av_read_frame(format, packet)) >= 0) {
        const auto index = static_cast<unsigned>(packet->stream_index);
        if (index < decoders.size() && decoders[index]) {
            if (avcodec_send_packet(decoders[index]->context, packet) >= 0) {
                drain(index);
            } else {
                media.error = "a packet of stream " + std::to_string(index) + " does not decode";
            }
        }
        av_packet_unref(packet);
    }
    if (status != AVERROR_EOF) {
        media.error = "read error: " + errorText(status);
    }
    // A null packet tells a decoder that no more input follows. Decoders hold frames back to put
    // them into display order, so without this step the last pictures of a video could be missing.
    for (unsigned i = 0; i < decoders.size(); ++i) {
        if (decoders[i]) {
            avcodec_send_packet(decoders[i]->context, nullptr);
            drain(i);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    return media;
}

// Bytes 10, 20, 30 against 13, 20, 24 give (3 + 0 + 6) / 3 = 3. Empty pictures count as wholly
// different, which also avoids dividing by zero.
double meanDifference(const Picture& a, const Picture& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) {
        return 255.0;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    }
    return sum / static_cast<double>(a.rgb.size());
}

double differingShare(const Picture& a, const Picture& b, int tolerance)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) {
        return 1.0;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            // A difference equal to the tolerance still passes, and the break counts a pixel once
            // however many channels differ. With tolerance 2, a pixel off by 2 and another off by
            // 3 and 10 give a share of 1 / 2.
            if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(a.rgb.size() / 3);
}

}  // namespace velmora::testing
