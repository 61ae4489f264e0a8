// The JPEG loader on a shipped picture, a missing file and bytes that are
// not a JPEG picture.

#include <QTemporaryDir>
#include <QtTest>

#include "ui/JpegImage.h"

using harvel::ui::DecodeJpeg;
using harvel::ui::LoadJpegFile;

class JpegImageTest : public QObject {
    Q_OBJECT
private slots:
    void decodesAShippedPicture() {
        QString error;
        const QImage image = LoadJpegFile(QStringLiteral(HARVEL_PICTURE_DIR "/Inertia005.jpg"), &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), QSize(250, 280));
        const QColor corner = image.pixelColor(2, 2);  // white background
        QVERIFY(corner.red() > 245 && corner.green() > 245 && corner.blue() > 245);
    }

    void namesAMissingFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("icons/Inertia003.jpg");
        QString error;
        QVERIFY(LoadJpegFile(path, &error).isNull());
        QVERIFY(error.contains(path));
        QVERIFY(error.startsWith("Cannot open file"));
    }

    void refusesBytesThatAreNoPicture() {
        QString error;
        QVERIFY(DecodeJpeg(QByteArray("GIF89a, not a JPEG picture at all"), &error).isNull());
        QVERIFY2(error.contains("JPEG"), qPrintable(error));
        QVERIFY(DecodeJpeg(QByteArray(), &error).isNull());
        QVERIFY(!error.isEmpty());

        // A picture cut short after its header fails or decodes; it never crashes.
        QFile file(QStringLiteral(HARVEL_PICTURE_DIR "/Inertia001.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        DecodeJpeg(whole.left(40), &error);
        DecodeJpeg(whole.left(whole.size() / 2), &error);
    }
};

QTEST_GUILESS_MAIN(JpegImageTest)
#include "JpegImageTest.moc"
