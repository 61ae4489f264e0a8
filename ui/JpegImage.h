#pragma once
// Decoding of the JPEG pictures the windows show (the inertia shapes and the
// mechanism drawings). libjpeg is called directly; this is the only JPEG code
// of the program, so it does not depend on which image plug-ins Qt carries.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace harvel::ui {

// Decodes a whole JPEG file. On failure the image is null and `error` (when
// given) says which file and why, in a sentence fit for a message box.
QImage LoadJpegFile(const QString& path, QString* error = nullptr);

// Decodes JPEG bytes held in memory; `error` as above, without a file name.
QImage DecodeJpeg(const QByteArray& bytes, QString* error = nullptr);

}  // namespace harvel::ui
