/*
 * Turns JPEG data into a QImage by way of libjpeg. LoadJpegFile reads the file and passes its
 * bytes to DecodeJpeg, which has DecodeRaw decompress them into a malloc buffer and then copies
 * that buffer into the image. The work is split this way because libjpeg's fatal errors leave by
 * longjmp, so the Qt objects stay in the callers, outside the frames that are jumped over. A
 * failure comes back as a null image, with a sentence in `error` when the caller gave one.
 */
#include "ui/JpegImage.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace harvel::ui {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back into DecodeRaw with the message kept here.
struct ErrorManager {
    // Has to stay the first member: info->err points at it, and OnError casts that pointer back to
    // the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr) {}  // warnings (such as a truncated file) are not shown

// Plain C-style decoding: nothing with a destructor lives across setjmp.
// On success *pixels holds width*height*3 bytes of RGB allocated with malloc.
bool DecodeRaw(const unsigned char* data, unsigned long size, unsigned char** pixels, int* width, int* height,
               char* message) {
    jpeg_decompress_struct info;
    ErrorManager manager;
    // Volatile because it is assigned after setjmp: otherwise its value after a longjmp would be
    // indeterminate, and the error branch frees it.
    unsigned char* volatile buffer = nullptr;
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = OnError;
    manager.base.output_message = OnMessage;
    manager.message[0] = '\0';
    if (setjmp(manager.jump) != 0) {
        std::free(buffer);
        jpeg_destroy_decompress(&info);
        // strncpy pads with zeros to the full count, so the caller's array must hold
        // JMSG_LENGTH_MAX bytes.
        std::strncpy(message, manager.message, JMSG_LENGTH_MAX);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Belongs between jpeg_read_header, which sets the defaults, and jpeg_start_decompress, which
    // acts on them; the 3 bytes per pixel below rely on it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(info.output_width) * 3;
    buffer = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    if (buffer == nullptr) {
        jpeg_destroy_decompress(&info);
        std::strncpy(message, "Not enough memory for the picture", JMSG_LENGTH_MAX);
        return false;
    }
    // Each read advances output_scanline, which both picks the row's place and ends the loop: 100
    // pixels wide, row 2 starts at byte 600.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = buffer + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    *pixels = buffer;
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& bytes, QString* error) {
    if (bytes.isEmpty()) {
        if (error) {
            *error = QStringLiteral("The picture is empty.");
        }
        return {};
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    char message[JMSG_LENGTH_MAX] = {};
    if (!DecodeRaw(reinterpret_cast<const unsigned char*>(bytes.constData()),
                   static_cast<unsigned long>(bytes.size()), &pixels, &width, &height, message)) {
        if (error) {
            *error = QStringLiteral("The picture cannot be read: %1.").arg(QString::fromLocal8Bit(message));
        }
        return {};
    }
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull()) {
        std::free(pixels);
        if (error) {
            *error = QStringLiteral("Not enough memory for the picture.");
        }
        return {};
    }
    const size_t stride = static_cast<size_t>(width) * 3;
    // Copied row by row because QImage pads its lines to 4 bytes: at width 5 a row has 15 bytes
    // here but 16 in the image.
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), pixels + stride * static_cast<size_t>(y), stride);
    }
    std::free(pixels);
    return image;
}

QImage LoadJpegFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("Cannot open file \"%1\". %2.").arg(path, file.errorString());
        }
        return {};
    }
    const QByteArray bytes = file.readAll();
    QString reason;
    // The reason goes to a local first, so that the file's name can be put in front of it.
    QImage image = DecodeJpeg(bytes, &reason);
    if (image.isNull() && error) {
        *error = QStringLiteral("Cannot read file \"%1\". %2").arg(path, reason);
    }
    return image;
}

}  // namespace harvel::ui
