#include "app/Logo.h"

#include "common/Exception.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

// The bytes of logo.jpg, written into the build at configure time.
extern const unsigned char kLogoJpeg[];
extern const size_t kLogoJpegSize;

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return;
// it jumps back into the step that was running. Each step below sets its own
// jump point and holds nothing that needs destroying.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about a damaged but readable picture are nobody's business at run time.
void onMessage(j_common_ptr) {}

bool startDecoding(jpeg_decompress_struct *info, ErrorManager *errors, const unsigned char *data,
                   size_t size)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    return true;
}

bool readRows(jpeg_decompress_struct *info, ErrorManager *errors, unsigned char *pixels,
              size_t stride)
{
    if (setjmp(errors->jump))
        return false;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + info->output_scanline * stride;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

QImage decodeJpeg(const unsigned char *data, size_t size)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = onMessage;

    const auto fail = [&](const char *reason) {
        jpeg_destroy_decompress(&info);
        throw Exception(formatText("Cannot decode picture: %s", reason));
    };
    if (!startDecoding(&info, &errors, data, size))
        fail(errors.message);
    if (info.output_components != 3)
        fail("not a colour picture");
    QImage image(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 QImage::Format_RGB888);
    if (image.isNull())
        fail("too large");
    if (!readRows(&info, &errors, image.bits(), static_cast<size_t>(image.bytesPerLine())))
        fail(errors.message);
    jpeg_destroy_decompress(&info);
    return image;
}

QImage logoImage()
{
    return decodeJpeg(kLogoJpeg, kLogoJpegSize);
}
