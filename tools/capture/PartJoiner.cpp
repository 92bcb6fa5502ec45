/*
 * Joins the parts of one capture by copying their packets into one MP4. open() reads a part to its
 * end to prove it complete, checkFits() compares it with the first part and the one before it, and
 * only when all parts have passed does joinParts() make the output. It then reads each part a
 * second time, moving its times by the part's place in the whole. The written file is read back by
 * checkWritten() before it is published, so a mismatch there leaves no output.
 */
#include "capture/PartJoiner.h"

#include "capture/FfmpegHandles.h"
#include "capture/FramePlan.h"
#include "capture/Mp4File.h"
#include "common/Interruption.h"
#include "core/RegularFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

// One part, opened, with its label and frame count.
struct Part {
    std::string name;  // as given
    ff::Input input;
    CaptureLabel label;
    // Stays -1 when the part has no such stream; open() refuses a part without video, but one
    // without audio is allowed.
    int video = -1;  // stream indices
    int audio = -1;
    // Counted from the packets read, not taken from the label.
    long frames = 0;

    AVStream* stream(int index) const { return input->streams[index]; }
};

// Opens a part and reads it whole, so the input it returns stands at its end and must be sought
// back before its packets can be copied.
Part open(const std::filesystem::path& path)
{
    Part part;
    part.name = path.string();
    // A pipe or a device named as a part would hold the reader for ever.
    if (const std::optional<std::string> why =
            whyNotARegularFile(part.name, std::numeric_limits<std::uintmax_t>::max())) {
        throw std::runtime_error("cannot read the part " + part.name + ": " + *why);
    }
    AVFormatContext* format = nullptr;
    const int opened = avformat_open_input(&format, part.name.c_str(), nullptr, nullptr);
    if (opened < 0) {
        throw std::runtime_error("cannot read the part " + part.name + ": " + ff::errorText(opened));
    }
    // From here the handle owns the input and closes it on every throw below.
    part.input.reset(format);
    if (avformat_find_stream_info(format, nullptr) < 0) {
        throw std::runtime_error("cannot read the part " + part.name + ": not a video");
    }
    const AVDictionaryEntry* comment = av_dict_get(format->metadata, "comment", nullptr, 0);
    if (comment == nullptr || !readCaptureLabel(comment->value, part.label)) {
        throw std::runtime_error("the part " + part.name + " is not a part of a velmora-capture video");
    }
    const CaptureLabel& label = part.label;
    part.video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    part.audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (part.video < 0) {
        throw std::runtime_error("the part " + part.name + " has no video");
    }
    // A file cut short still lists every frame in its index; the frames past
    // its end come back short, marked corrupt, or not at all.
    ff::Packet packet = ff::makePacket();
    // Only the packets are read, nothing is decoded. Each video packet counts as one frame, while
    // a corrupt packet of any stream marks the part as cut short.
    int read = 0;
    bool cutShort = false;
    while ((read = av_read_frame(format, packet.get())) >= 0) {
        part.frames += packet->stream_index == part.video ? 1 : 0;
        cutShort = cutShort || (packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
        av_packet_unref(packet.get());
    }
    // Reading must stop at the end of the file; any other error counts as a cut as well.
    if (cutShort || read != AVERROR_EOF) {
        throw std::runtime_error("the part " + part.name + " is cut short: it is not complete");
    }
    // A part labelled 300-600 must hold 300 video packets.
    if (part.frames != label.end - label.first) {
        throw std::runtime_error("the part " + part.name + " holds " + std::to_string(part.frames) + " frames of its " +
                                 std::to_string(label.end - label.first) + ": it is not complete");
    }
    return part;
}

std::string describe(const Part& part)
{
    const AVCodecParameters* video = part.stream(part.video)->codecpar;
    return std::to_string(video->width) + "x" + std::to_string(video->height) + " at " +
           std::to_string(part.label.fps) + " frames/s";
}

// Refuses a part that is not of the first part's capture, or that does not
// start where the part before it ends.
void checkFits(const Part& first, const Part& before, const Part& part)
{
    const AVCodecParameters* a = first.stream(first.video)->codecpar;
    const AVCodecParameters* b = part.stream(part.video)->codecpar;
    // The totals are compared too: parts of the same size and rate but cut from captures of
    // different lengths number their frames against different wholes. Audio must be in both parts
    // or in neither, as the output gets its streams from the first part alone.
    if (a->codec_id != b->codec_id || a->width != b->width || a->height != b->height ||
        first.label.fps != part.label.fps || first.label.total != part.label.total ||
        (first.audio < 0) != (part.audio < 0)) {
        throw std::runtime_error("the part " + part.name + " is " + describe(part) + " of " +
                                 std::to_string(part.label.total) + " frames, the first part " + describe(first) +
                                 " of " + std::to_string(first.label.total) + ": parts of one capture only");
    }
    // END is not included, so parts fit when the two numbers are equal. With 0-100 before 120-200,
    // frames 100 to 119 are reported missing.
    if (part.label.first > before.label.end) {
        throw std::runtime_error("frames " + std::to_string(before.label.end) + " to " +
                                 std::to_string(part.label.first - 1) + " are missing between " + before.name +
                                 " and " + part.name);
    }
    // Tested before the overlap, because a part given too late also starts before the other's end:
    // 0-100 after 100-200 would otherwise be called an overlap.
    if (part.label.first < before.label.first) {
        throw std::runtime_error("the parts are out of order: " + part.name + " (frames " +
                                 std::to_string(part.label.first) + " to " + std::to_string(part.label.end - 1) +
                                 ") comes before " + before.name + " (frames " + std::to_string(before.label.first) +
                                 " to " + std::to_string(before.label.end - 1) + "); give them in their order");
    }
    // What is left starts inside the part before it, or at the same frame, as when one part is
    // given twice.
    if (part.label.first < before.label.end) {
        throw std::runtime_error("the parts " + before.name + " and " + part.name + " overlap (frames " +
                                 std::to_string(part.label.first) + " to " + std::to_string(before.label.end - 1) +
                                 ")");
    }
}

// The same stream in the output, its parameters copied.
AVStream* copyStream(Mp4File& file, const AVStream* from)
{
    AVStream* stream = file.addStream();
    ff::check(avcodec_parameters_copy(stream->codecpar, from->codecpar), "cannot copy a stream");
    // The tag belongs to the container the stream was read from; zero lets the muxer choose its
    // own.
    stream->codecpar->codec_tag = 0;
    // Only a wish to the muxer, which may settle on another base when the header is written.
    stream->time_base = from->time_base;
    stream->avg_frame_rate = from->avg_frame_rate;
    return stream;
}

// Frames and length of the written file's video, read back.
void checkWritten(const std::filesystem::path& written, long frames, std::int64_t endMicroseconds)
{
    AVFormatContext* format = nullptr;
    ff::check(avformat_open_input(&format, written.c_str(), nullptr, nullptr), "cannot read back the joined video");
    const ff::Input input(format);
    ff::check(avformat_find_stream_info(format, nullptr), "cannot read back the joined video");
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ff::check(video, "cannot read back the joined video");
    ff::Packet packet = ff::makePacket();
    long read = 0;
    std::int64_t end = 0;
    while (av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index == video) {
            ++read;
            // Packets come in decoding order, in which the last one need not be the last shown, so
            // the latest end is kept rather than the final packet's.
            end = std::max(end, av_rescale_q(packet->pts + packet->duration, format->streams[video]->time_base,
                                             AVRational{1, 1000000}));
        }
        av_packet_unref(packet.get());
    }
    // The count must match exactly; the end may be off by up to 1000 microseconds, which leaves
    // room for rounding between time bases.
    if (read != frames || std::llabs(end - endMicroseconds) > 1000) {
        throw std::runtime_error("the joined video holds " + std::to_string(read) + " frames ending at " +
                                 std::to_string(static_cast<double>(end) / 1e6) + " s, not the parts' " +
                                 std::to_string(frames) + " ending at " +
                                 std::to_string(static_cast<double>(endMicroseconds) / 1e6) + " s");
    }
}

}  // namespace

// Goes through the same open() as joining does, so a part accepted here fails there only if it
// does not fit its neighbours or has changed since.
CheckedPart checkPart(const std::filesystem::path& path)
{
    const Part part = open(path);
    const AVCodecParameters* video = part.stream(part.video)->codecpar;
    return CheckedPart{part.label, video->width, video->height};
}

JoinedVideo joinParts(const std::vector<std::filesystem::path>& paths, tools::OutputFile& output)
{
    if (paths.empty()) {
        throw std::runtime_error("no part to join");
    }
    std::vector<Part> parts;
    for (const std::filesystem::path& path : paths) {
        parts.push_back(open(path));
        // Comparing neighbours is enough for the order: if each part starts where the one before
        // it ends, the whole run has no gap.
        if (parts.size() > 1) {
            checkFits(parts.front(), parts[parts.size() - 2], parts.back());
        }
    }
    const Part& first = parts.front();
    // The joined file is labelled like a part, from the first part's start to the last one's end.
    // Joining 0-100 and 100-200 of 400 gives 0-200 of 400, which can itself be joined with
    // 200-400.
    const CaptureLabel whole{first.label.first, parts.back().label.end, first.label.total, first.label.fps};

    Mp4File file(output);
    AVStream* video = copyStream(file, first.stream(first.video));
    AVStream* audio = first.audio >= 0 ? copyStream(file, first.stream(first.audio)) : nullptr;
    file.setComment(captureLabel(whole));
    file.begin();

    // Each part's times start at its own first frame: it goes where its
    // frames lie after the first part's.
    ff::Packet packet = ff::makePacket();
    for (Part& part : parts) {
        // open() has read the input to its end; without going back, the loop below would find no
        // packets.
        ff::check(av_seek_frame(part.input.get(), -1, INT64_MIN, AVSEEK_FLAG_BACKWARD), "cannot read " + part.name);
        const AVRational frameTime{1, whole.fps};
        // Counted from the first part and not from the song's start, so a join that begins at
        // frame 300 still starts at time 0.
        const long offsetFrames = part.label.first - whole.first;
        while (av_read_frame(part.input.get(), packet.get()) >= 0) {
            tools::stopIfInterrupted();
            const int index = packet->stream_index;
            // Packets of other streams are dropped. A missing audio stream is -1, which no
            // packet's index equals.
            AVStream* to = index == part.video ? video : index == part.audio ? audio : nullptr;
            if (to != nullptr) {
                const AVRational base = part.stream(index)->time_base;
                // Worked out in the packet's own base: 300 frames at 30 frames/s are 10 s, or
                // 153600 ticks of 1/15360. Taken from the frame number each time, so rounding does
                // not add up from part to part.
                const std::int64_t offset = av_rescale_q(offsetFrames, frameTime, base);
                // An unset time is a special value and not a number; adding to it would make it
                // look like a real time.
                if (packet->pts != AV_NOPTS_VALUE) {
                    packet->pts += offset;
                }
                if (packet->dts != AV_NOPTS_VALUE) {
                    packet->dts += offset;
                }
                file.write(packet.get(), base, to);
            }
            av_packet_unref(packet.get());
        }
    }

    JoinedVideo joined;
    joined.frames = whole.end - whole.first;
    joined.width = video->codecpar->width;
    joined.height = video->codecpar->height;
    joined.fps = whole.fps;
    joined.seconds = static_cast<double>(joined.frames) / whole.fps;
    // Runs on the closed temporary file before it takes the output's name. The expected end comes
    // from the frame count: 200 frames at 25 frames/s must end at 8 s.
    file.finish([&](const std::filesystem::path& written) {
        checkWritten(written, joined.frames,
                     av_rescale_q(joined.frames, AVRational{1, whole.fps}, AVRational{1, 1000000}));
    });
    return joined;
}

}  // namespace velmora
