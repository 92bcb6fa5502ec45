#include "render/ImageFile.h"

#include "core/RegularFile.h"

#include <stb/stb_image.h>

namespace velmora {

std::optional<DecodedImage> decodeImageFile(const std::string& path, int channels)
{
    int width = 0;
    int height = 0;
    int fileChannels = 0;
    // A pipe or a device in the image's place would hold the decoder.
    if (whyNotARegularFile(path)) {
        return std::nullopt;
    }
    if (stbi_info(path.c_str(), &width, &height, &fileChannels) == 0 || width <= 0 || height <= 0 ||
        width > largestImageSide || height > largestImageSide ||
        static_cast<long long>(width) * height > largestImagePixels) {
        return std::nullopt;
    }
    // The flag is global to stb_image: set it on every call.
    stbi_set_flip_vertically_on_load(0);
    DecodedImage image;
    image.pixels = {stbi_load(path.c_str(), &image.width, &image.height, &fileChannels, channels), stbi_image_free};
    if (!image.pixels) {
        return std::nullopt;
    }
    image.channels = channels == 0 ? fileChannels : channels;
    return image;
}

}  // namespace velmora
