// Image files decoded to 8-bit pixels, within the sizes the renderer takes.
// The header is read first, so an image that claims to be enormous is turned
// away before any of it is decoded: a small file cannot make the program
// allocate gigabytes.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace velmora {

// OpenGL 4.x guarantees textures this wide; nothing the demo draws needs more.
inline constexpr int largestImageSide = 16384;
// About 256 MiB decoded as RGBA.
inline constexpr long long largestImagePixels = 8192LL * 8192LL;

struct DecodedImage {
    int width = 0;
    int height = 0;
    int channels = 0;  // of the pixels as decoded: the file's own, or as asked
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, std::free};
};

// Decodes `path` with stb_image, rows in file order, 8 bits a channel (16-bit
// files are narrowed). `channels` 0 keeps the file's own count; 1 to 4
// converts. Nothing when the file cannot be read or decoded, or is larger
// than the limits above.
std::optional<DecodedImage> decodeImageFile(const std::string& path, int channels);

}  // namespace velmora
