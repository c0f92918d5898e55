// Harness views of drawn images: a window's pixels and reference PNG files.
#include <QImage>

#include "kit/gui_internal.h"
#include "kit/kit_internal.h"

namespace tv::testing {
namespace {

std::vector<int> pixels_of(const QImage& image) {
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // The alpha byte is dropped: red 255, green 1 and blue 0 give 255 + 256 = 511.
            out.push_back(qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c));
        }
    return out;
}

}  // namespace

std::vector<int> surface_pixels(int window) {
    // This has to come before the image is fetched, or pending drawing would be absent from the
    // pixels.
    tv::kit::flush_deferred_drawing();
    const QImage* image = tv::kit::window_image(window);
    return image ? pixels_of(*image) : std::vector<int>();
}

bool read_png(const std::string& path, int& width, int& height, std::vector<int>& pixels) {
    QImage image;
    // A failed load returns before width, height or pixels is written, so the caller's values stay
    // as they were.
    if (!image.load(QString::fromStdString(path), "PNG")) return false;
    width = image.width();
    height = image.height();
    pixels = pixels_of(image);
    return true;
}

}  // namespace tv::testing
