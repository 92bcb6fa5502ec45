/*
 * Scores two pictures by reducing each to one brightness value per pixel and comparing them window
 * by window. structuralSimilarity checks its inputs and has luma flatten both images row by row,
 * so one index addresses the same pixel in either. It then gathers five sums per window, turns
 * them into a score and averages the scores with equal weight.
 */
#include "common/Similarity.h"

#include <stdexcept>
#include <vector>

namespace velmora::tools {
namespace {

constexpr int window = 8;
// Half a window, so neighbours overlap. Only whole windows count: a width of 18 gives starts 0, 4
// and 8, and the last two columns are not compared.
constexpr int stride = 4;
// The stabilising constants for 8-bit values: (0.01 * 255)^2 and (0.03 * 255)^2.
constexpr double c1 = 6.5025;
constexpr double c2 = 58.5225;

std::vector<double> luma(const Image& image)
{
    std::vector<double> values(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    std::size_t i = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p = image.at(x, y);
            values[i++] = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        }
    }
    return values;
}

}  // namespace

double structuralSimilarity(const Image& a, const Image& b)
{
    if (a.width() != b.width() || a.height() != b.height()) {
        throw std::invalid_argument("the images differ in size");
    }
    if (a.channels() < 3 || b.channels() < 3) {
        throw std::invalid_argument("the images are not RGB");
    }
    // Guarantees at least one window, so the final division never has a zero count.
    if (a.width() < window || a.height() < window) {
        throw std::invalid_argument("the images are smaller than one window");
    }
    const std::vector<double> la = luma(a);
    const std::vector<double> lb = luma(b);
    const auto width = static_cast<std::size_t>(a.width());
    constexpr double n = window * window;
    double sum = 0.0;
    long windows = 0;
    for (int y0 = 0; y0 + window <= a.height(); y0 += stride) {
        for (int x0 = 0; x0 + window <= a.width(); x0 += stride) {
            double sa = 0.0, sb = 0.0, saa = 0.0, sbb = 0.0, sab = 0.0;
            for (int y = y0; y < y0 + window; ++y) {
                for (int x = x0; x < x0 + window; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
                    sa += la[i];
                    sb += lb[i];
                    saa += la[i] * la[i];
                    sbb += lb[i] * lb[i];
                    sab += la[i] * lb[i];
                }
            }
            const double meanA = sa / n;
            const double meanB = sb / n;
            // Mean of the squares minus the square of the mean, which needs only the running sums
            // and no second pass over the window.
            const double varianceA = saa / n - meanA * meanA;
            const double varianceB = sbb / n - meanB * meanB;
            const double covariance = sab / n - meanA * meanB;
            // Flat windows of 100 and 110 have no variance, so the second factors cancel to 1 and
            // the score is 22006.5 / 22106.5, about 0.995. The constants also keep the divisor
            // above zero when both windows are black.
            sum += ((2.0 * meanA * meanB + c1) * (2.0 * covariance + c2)) /
                   ((meanA * meanA + meanB * meanB + c1) * (varianceA + varianceB + c2));
            ++windows;
        }
    }
    return sum / static_cast<double>(windows);
}

}  // namespace velmora::tools
