// A raster image as the bytes of an image file. It reads the size from the file's header and draws nothing itself.
#pragma once

#include "foundation/Containers.h"

namespace brelm {

enum class ImageFileFormat { Unknown = 0, Png = 3 };

class ARasterImage {
public:
    /// An image of the bytes; it is invalid, with no size and no bytes, when they are not a file of the format.
    ARasterImage(const void* bytes, int size, ImageFileFormat format);

    /// A PNG image of eight-bit grey pixels, row by row from the top.
    static ARasterImage fromGrey(int width, int height, const Arr<unsigned char>& pixels);

    bool isValid() const { return !m_bytes.empty(); }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    ImageFileFormat getFormat() const { return m_format; }
    /// The file's bytes; empty for an invalid image.
    const Arr<unsigned char>& getBytes() const { return m_bytes; }

private:
    Arr<unsigned char> m_bytes;
    int m_width = 0;
    int m_height = 0;
    ImageFileFormat m_format = ImageFileFormat::Unknown;
};

/// A bitmap handed to a caller, who owns it: an image with its width.
using BitmapHandle = Owner<ARasterImage>;

}  // namespace brelm
